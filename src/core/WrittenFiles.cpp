/*
 * Keeps one folder's record of the files the program wrote there, keyed by name, with kind, size,
 * modification time and, optionally, what the file was made from. The constructor loads the hidden
 * record file. add and remove change the record in memory and set a changed flag, and store writes
 * the record back only while that flag is set. Every query compares the record with the file's
 * current stamp, so a file whose size or time differs, or that is no longer a regular file, counts
 * as not written.
 */
#include "core/WrittenFiles.h"

#include "core/FileUtils.h"
#include "core/TextUtils.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace kelmo {

namespace {

// The header line has no tabs, so on reading it splits into one field and is skipped like any
// malformed line.
const char kHeader[] = "# Files Kelmo wrote in this folder: kind, size, time (ms), name[, made from: original's size, "
                       "time (ms), settings, width, height, the file's width, height]. Not for publishing.";

// The "made from" field; records without it (or with a broken one) are read as files of unknown origin.
MadeFrom parseMadeFrom(const QByteArray &field)
{
    const QList<QByteArray> parts = field.split(' ');
    // The field has seven space-separated values; this is why add refuses settings digests
    // containing a space, which would change the count.
    if (parts.size() != 7)
        return {};
    bool ok[6] = {};
    MadeFrom from{parts[0].toLongLong(&ok[0]), parts[1].toLongLong(&ok[1]), parts[2],
                  parts[3].toInt(&ok[2]),      parts[4].toInt(&ok[3]),      parts[5].toInt(&ok[4]),
                  parts[6].toInt(&ok[5])};
    // Any failed number or an empty digest turns the whole field into an unknown MadeFrom, which
    // reads as a file of unknown origin.
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && !from.settings.isEmpty() ? from : MadeFrom{};
}

QByteArray madeFromField(const MadeFrom &from)
{
    QByteArray field;
    for (qint64 number : {from.originalSize, from.originalModified})
        field += QByteArray::number(number) + ' ';
    field += from.settings;
    // Fields come out as, for example, "1200 5000 d 40 30 8 6": two original numbers, the digest,
    // then four sizes.
    for (int number : {from.originalWidth, from.originalHeight, from.width, from.height})
        field += ' ' + QByteArray::number(number);
    return field;
}

// Kept in WrittenKind's order, because a kind's index here is its stored name and the reader maps
// a name back through its position.
const char *const kKindNames[] = {"thumbnail", "web-image", "site-image", "download-copy", "album-zip", "site-file"};

}

const QString WrittenFiles::kFileName = QStringLiteral(".kelmo-written");

WrittenFiles::WrittenFiles(const QString &folder)
    : m_folder(NormalizeFolder(folder))
{
    QFile file(m_folder + kFileName);
    // A missing or unreadable file, or an empty folder, leaves the record empty, so nothing there
    // counts as written.
    if (m_folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QList<QByteArray> fields = raw.split('\t');
        // The header line, the empty text after the final newline and any line with another field
        // count are skipped.
        if (fields.size() != 4 && fields.size() != 5)
            continue;
        const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), fields[0]);
        bool sizeOk = false, timeOk = false;
        const qint64 size = fields[1].toLongLong(&sizeOk);
        const qint64 modified = fields[2].toLongLong(&timeOk);
        const QString name = QString::fromUtf8(fields[3]);
        // Unknown kind names, unparsable numbers or an empty name drop the line; a repeated name
        // keeps the later line, since insert replaces.
        if (kind != std::end(kKindNames) && sizeOk && timeOk && !name.isEmpty())
            m_files.insert(name,
                           {WrittenKind(kind - std::begin(kKindNames)), size, modified,
                            fields.size() == 5 ? parseMadeFrom(fields[4]) : MadeFrom{}});
    }
}

WrittenFiles::Stamp WrittenFiles::stampOf(const QString &name, WrittenKind kind) const
{
    return stampOf(StampOf(m_folder + name, Links::Keep), kind);
}

WrittenFiles::Stamp WrittenFiles::stampOf(const FileStamp &now, WrittenKind kind)
{
    // A link is never Kelmo's: Kelmo replaces paths with files of its own.
    if (!now.isFile())
        return {kind, -1, -1, {}};
    return {kind, now.size, now.modified, {}};
}

const WrittenFiles::Stamp *WrittenFiles::unchanged(const QString &name, WrittenKind kind, const FileStamp &now) const
{
    const auto found = m_files.constFind(name);
    if (found == m_files.cend() || found->kind != kind)
        return nullptr;
    const Stamp stamp = stampOf(now, kind);
    // The record holds only while the kind agrees and both size and modification time equal the
    // current stamp exactly.
    return stamp.size == found->size && stamp.modified == found->modified ? &*found : nullptr;
}

// Most names asked about in a run were never written: they cost no look at the disk.
bool WrittenFiles::wrote(const QString &name, WrittenKind kind) const
{
    return m_files.contains(name) && wrote(name, kind, StampOf(m_folder + name, Links::Keep));
}

bool WrittenFiles::wrote(const QString &name, WrittenKind kind, const FileStamp &now) const
{
    return unchanged(name, kind, now) != nullptr;
}

MadeFrom WrittenFiles::madeFrom(const QString &name, WrittenKind kind) const
{
    return m_files.contains(name) ? madeFrom(name, kind, StampOf(m_folder + name, Links::Keep)) : MadeFrom{};
}

MadeFrom WrittenFiles::madeFrom(const QString &name, WrittenKind kind, const FileStamp &now) const
{
    const Stamp *recorded = unchanged(name, kind, now);
    return recorded ? recorded->from : MadeFrom{};
}

QStringList WrittenFiles::names(WrittenKind kind) const
{
    QStringList found;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it->kind == kind)
            found.append(it.key());
    }
    return found;
}

void WrittenFiles::add(const QString &name, WrittenKind kind, const MadeFrom &from)
{
    // A name that would break the record's lines is left unrecorded, so it is never deleted.
    if (name.isEmpty() || name.contains(u'\n') || name.contains(u'\r') || name.contains(u'\t'))
        return;
    // The stamp is taken now, so the record describes the file as it is at this moment and any
    // later change to it breaks the match; a missing file or a link gives size -1 and is not
    // recorded.
    Stamp stamp = stampOf(name, kind);
    if (stamp.size < 0)
        return;
    // A digest that could break the line is not recorded; the file then counts as of unknown origin.
    if (!from.settings.contains(' ') && !from.settings.contains('\t') && !from.settings.contains('\n'))
        stamp.from = from;
    m_files.insert(name, stamp);
    m_changed = true;
}

void WrittenFiles::remove(const QString &name)
{
    // The flag is set only when a name was really removed, and an earlier change keeps it set.
    m_changed = m_files.remove(name) > 0 || m_changed;
}

FileResult WrittenFiles::store()
{
    // An unchanged record costs no write, and an empty folder has no place for the file.
    if (!m_changed || m_folder.isEmpty())
        return FileResult::success();
    QByteArray text = QByteArray(kHeader) + '\n';
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        // Each line holds kind, size, time and the UTF-8 name, separated by tabs, plus the
        // made-from field only when the original's size is known.
        text += QByteArray(kKindNames[int(it->kind)]) + '\t' + QByteArray::number(it->size) + '\t' +
            QByteArray::number(it->modified) + '\t' + it.key().toUtf8() +
            (it->from.known() ? '\t' + madeFromField(it->from) : QByteArray()) + '\n';
    }
    FileResult replaced = ReplaceFile(m_folder + kFileName, text);
    // On failure the flag stays set, so a later store writes again.
    if (replaced.ok())
        m_changed = false;
    return replaced;
}

}
