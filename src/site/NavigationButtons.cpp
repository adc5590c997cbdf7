#include "site/NavigationButtons.h"

#include "core/FileUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Resources of a static library are registered only when something refers to them.
static void registerShippedResources()
{
    Q_INIT_RESOURCE(shipped);
}

namespace kelmo {

namespace {

const QString kShippedRoot = QStringLiteral(":/shipped/");

}

NavigationButtons NavigationButtons::ofSet(int set)
{
    const QString number = set > 0 ? QString::number(set) : QString();
    const auto name = [&number](const char *base) { return QLatin1String(base) + number + QLatin1String(".gif"); };
    return {name("first"), name("firstdis"), name("home"), name("last"), name("lastdis"), name("next"), name("previous")};
}

QStringList NavigationButtons::copyOrder() const
{
    return {next, previous, home, first, last, lastdis, firstdis};
}

int InstallShippedData(const QString &dataFolder)
{
    registerShippedResources();
    int written = 0;
    QDirIterator files(kShippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString resource = files.next();
        const QString target = dataFolder + resource.mid(kShippedRoot.size());
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile source(resource);
        // Written, not copied, so the file does not take the resource's read-only mode.
        if (source.open(QIODevice::ReadOnly) && WriteFileAtomically(target, source.readAll()))
            ++written;
    }
    return written;
}

}
