/*
 * Makes the album's downloads and reports on them. MadeDownloads reads each folder's record to
 * learn which original copies and which zip Kelmo wrote and are still as written, so the pages can
 * link them. UpdateAlbumZip rebuilds the zip only when the SHA-1 digest of its images' names,
 * sizes and modification times differs from the recorded one. It writes a hidden temporary file in
 * the album folder and renames it over the target, so a failed write leaves the old zip as it was.
 */
#include "site/AlbumDownloads.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/ProjectFile.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "site/CleanupGuard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <zip.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace kelmo {

namespace {

const QString kZipName = QString::fromLatin1(kAlbumZipName);

// name is the member's name inside the archive, the bare web image name, so the zip has no
// folders; path is the file read from disk.
struct ZipEntry {
    QString name;
    QString path;
};

// The web images in album order, each once; a name that could leave the folder or does not name
// a plain file there is left out.
std::vector<ZipEntry> zipEntries(const AlbumProject &project, QByteArray &digest)
{
    const QString folder = NormalizeFolder(project.style.text(keys::imagesFolder));
    std::vector<ZipEntry> entries;
    QSet<QString> taken;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const ImageEntry &image : project.images) {
        const QString &name = image.webImageName;
        // An empty name, one PlainFileNameProblem objects to, or one already taken is skipped, so
        // images that share a web image give one member.
        if (name.isEmpty() || !PlainFileNameProblem(name).isEmpty() || taken.contains(name))
            continue;
        const FileStamp stamp = StampOf(folder + name, Links::Keep);
        if (!stamp.isFile())
            continue;
        taken.insert(name);
        entries.push_back({name, folder + name});
        // One tab-separated line per member in album order, so adding, removing, reordering or
        // touching a web image changes the digest.
        hash.addData(name.toUtf8() + '\t' + QByteArray::number(stamp.size) + '\t' + QByteArray::number(stamp.modified) + '\n');
    }
    digest = hash.result().toHex();
    return entries;
}

// libzip writes the archive when it is closed; until then nothing is on disk.
struct ZipCloser {
    // Discarding writes nothing, so every early return in writeZip leaves no archive. After a
    // successful zip_close the pointer is released instead, since zip_close has freed the archive.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

QString zipError(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// The archive at path, which must not exist yet; the reason on failure.
QString writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    int code = 0;
    // ZIP_EXCL makes the open fail when path exists.
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return reason;
    }
    for (const ZipEntry &entry : entries) {
        zip_source_t *source = zip_source_file(archive.get(), QFile::encodeName(entry.path).constData(), 0, -1);
        if (!source)
            return entry.path + QStringLiteral(": ") + zipError(archive.get());
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // libzip takes the source only when adding succeeds, so on failure it is freed here.
        if (index < 0) {
            zip_source_free(source);
            return entry.path + QStringLiteral(": ") + zipError(archive.get());
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
            return zipError(archive.get());
    }
    // On failure the archive stays open, so its error text is read before the unique_ptr discards
    // it.
    if (zip_close(archive.get()) < 0)
        return zipError(archive.get());
    (void)archive.release();
    return {};
}

QString notKelmosFile(const QString &path)
{
    return QStringLiteral("not written over ") + path + QStringLiteral(": the file there is not Kelmo's");
}

}

QString DownloadCopiesFolder(const AlbumProject &project)
{
    return NormalizeFolder(project.style.text(keys::imagesFolder)) + QLatin1String(kDownloadCopiesFolder) + u'/';
}

// The first unit in which the amount reaches 1 wins. 4,200,000 bytes give 4.2 MB; 9,960,000 give
// 9.96, whose tenths round to 100, so 10 MB; under 1000 bytes, or a negative count, the bare count
// in bytes.
QString DownloadSizeText(qint64 bytes)
{
    struct Unit {
        double size;
        const char *name;
    };
    static constexpr Unit units[] = {{1e9, " GB"}, {1e6, " MB"}, {1e3, " KB"}};
    for (const Unit &unit : units) {
        const double amount = double(bytes) / unit.size;
        if (amount < 1)
            continue;
        // One decimal below ten, unless it rounds up to ten.
        const bool decimal = std::round(amount * 10) < 100;
        return QString::number(amount, 'f', decimal ? 1 : 0) + QLatin1String(unit.name);
    }
    return QString::number(bytes) + QStringLiteral(" bytes");
}

// One copy size per image in project order, all -1 when copies are off, so originalCopy can index
// by picture either way. A size counts only when the record says Kelmo wrote that name as that
// kind and the file still matches.
MadeDownloads::MadeDownloads(const AlbumProject &project)
{
    const auto madeSize = [](const WrittenFiles &record, const QString &folder, const QString &name, WrittenKind kind) {
        const FileStamp now = StampOf(folder + name, Links::Keep);
        return !name.isEmpty() && record.wrote(name, kind, now) ? now.size : qint64(-1);
    };
    if (project.style.flag(keys::downloadOriginals)) {
        const QString folder = DownloadCopiesFolder(project);
        const WrittenFiles record(folder);
        for (const ImageEntry &image : project.images)
            m_copies.push_back(madeSize(record, folder, image.fileName, WrittenKind::DownloadCopy));
    } else {
        m_copies.assign(project.images.size(), -1);
    }
    if (project.style.flag(keys::albumZip)) {
        const QString folder = NormalizeFolder(project.style.text(keys::albumFolder));
        m_zip = madeSize(WrittenFiles(folder), folder, kZipName, WrittenKind::AlbumZip);
    }
}

FileResult UpdateAlbumZip(const AlbumProject &project, const CleanupGuard &guard)
{
    const QString folder = NormalizeFolder(project.style.text(keys::albumFolder));
    WrittenFiles record(folder);
    QByteArray digest;
    const std::vector<ZipEntry> entries =
        project.style.flag(keys::albumZip) ? zipEntries(project, digest) : std::vector<ZipEntry>();
    // Zip off or no usable image: only a zip Kelmo wrote is removed, and the record is stored only
    // when one went.
    if (entries.empty()) {
        if (DeleteWrittenFile(folder, kZipName, WrittenKind::AlbumZip, record, guard))
            return record.store();
        return FileResult::success();
    }
    const QString target = folder + kZipName;
    const FileStamp now = StampOf(target, Links::Keep);
    // A file there that the record does not match, or one the guard spares, is refused, not
    // replaced.
    if (now.kind != FileStamp::Kind::Missing && !record.wrote(kZipName, WrittenKind::AlbumZip, now))
        return FileResult::failure(notKelmosFile(target));
    if (guard.sparesFile(target, now))
        return FileResult::failure(notKelmosFile(target));
    const MadeFrom recorded = record.madeFrom(kZipName, WrittenKind::AlbumZip, now);
    if (recorded.known() && recorded.settings == digest)
        return FileResult::success();

    // A hidden name in the album folder with a random base-36 part, so the rename stays within one
    // folder.
    const QString temporary = folder + u'.' + kZipName + QStringLiteral(".kelmo-") +
        QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    if (const QString reason = writeZip(temporary, entries); !reason.isEmpty()) {
        QFile::remove(temporary);
        return FileResult::failure(QStringLiteral("cannot write ") + target + QStringLiteral(": ") + reason);
    }
    std::error_code code;
    // On failure the temporary file goes and the old zip stays.
    std::filesystem::rename(FsPath(temporary), FsPath(target), code);
    if (code) {
        QFile::remove(temporary);
        return FileResult::failure(QStringLiteral("cannot write ") + target + QStringLiteral(": ") +
                                   QString::fromStdString(code.message()));
    }
    record.add(kZipName, WrittenKind::AlbumZip, {qint64(entries.size()), 0, digest, 0, 0, 0, 0});
    return record.store();
}

}
