#include "core/WrittenFiles.h"

#include "core/FileUtils.h"
#include "core/TextUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace kelmo {

namespace {

const char kHeader[] = "# Files Kelmo wrote in this folder: kind, size, time (ms), name. Not for publishing.";

const char *const kKindNames[] = {"thumbnail", "web-image", "site-image"};

}

const QString WrittenFiles::kFileName = QStringLiteral(".kelmo-written");

WrittenFiles::WrittenFiles(const QString &folder) : m_folder(NormalizeFolder(folder))
{
    QFile file(m_folder + kFileName);
    if (m_folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QList<QByteArray> fields = raw.split('\t');
        if (fields.size() != 4)
            continue;
        const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), fields[0]);
        bool sizeOk = false, timeOk = false;
        const qint64 size = fields[1].toLongLong(&sizeOk);
        const qint64 modified = fields[2].toLongLong(&timeOk);
        const QString name = QString::fromUtf8(fields[3]);
        if (kind != std::end(kKindNames) && sizeOk && timeOk && !name.isEmpty())
            m_files.insert(name, {WrittenKind(kind - std::begin(kKindNames)), size, modified});
    }
}

WrittenFiles::Stamp WrittenFiles::stampOf(const QString &name, WrittenKind kind) const
{
    const QFileInfo info(m_folder + name);
    // A link is never Kelmo's: Kelmo replaces paths with files of its own.
    if (!info.isFile() || info.isSymLink())
        return {kind, -1, -1};
    return {kind, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool WrittenFiles::wrote(const QString &name, WrittenKind kind) const
{
    const auto found = m_files.constFind(name);
    if (found == m_files.cend() || found->kind != kind)
        return false;
    const Stamp now = stampOf(name, kind);
    return now.size == found->size && now.modified == found->modified;
}

void WrittenFiles::add(const QString &name, WrittenKind kind)
{
    // A name that would break the record's lines is left unrecorded, so it is never deleted.
    if (name.isEmpty() || name.contains(u'\n') || name.contains(u'\r') || name.contains(u'\t'))
        return;
    const Stamp stamp = stampOf(name, kind);
    if (stamp.size < 0)
        return;
    m_files.insert(name, stamp);
    m_changed = true;
}

void WrittenFiles::remove(const QString &name)
{
    m_changed = m_files.remove(name) > 0 || m_changed;
}

bool WrittenFiles::store(QString *error)
{
    if (!m_changed || m_folder.isEmpty())
        return true;
    QByteArray text = QByteArray(kHeader) + '\n';
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        text += QByteArray(kKindNames[int(it->kind)]) + '\t' + QByteArray::number(it->size) + '\t' +
                QByteArray::number(it->modified) + '\t' + it.key().toUtf8() + '\n';
    }
    if (!ReplaceFile(m_folder + kFileName, text, error))
        return false;
    m_changed = false;
    return true;
}

}
