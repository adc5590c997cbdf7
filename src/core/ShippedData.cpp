#include "core/ShippedData.h"

#include "core/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Resources of a static library are registered only when something refers to them.
static void registerShippedResources()
{
    Q_INIT_RESOURCE(shipped);
    Q_INIT_RESOURCE(viewer);
}

namespace kelmo {

int InstallShippedData(const QString &dataFolder)
{
    registerShippedResources();
    const QString root = QStringLiteral(":/shipped/");
    int written = 0;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString resource = files.next();
        const QString target = dataFolder + resource.mid(root.size());
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile source(resource);
        // Written, not copied, so the file does not take the resource's read-only mode.
        if (source.open(QIODevice::ReadOnly) && WriteFileAtomically(target, source.readAll()).ok())
            ++written;
    }
    return written;
}

QByteArray ViewerFile(const QString &name)
{
    registerShippedResources();
    QFile file(QStringLiteral(":/viewer/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}
