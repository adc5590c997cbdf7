/*
 * Gives core its file primitives: path conversion, one-call status stamps, size texts, folder
 * creation and two ways of replacing a file. ReplaceFile and CopyFileOver share replaceWith, which
 * fills a fresh hidden temporary file and renames it over the path. WriteFileAtomically first asks
 * FileHolds whether the bytes are already there, and otherwise goes through QSaveFile. StampOf is
 * the single status call that FileSizeOf, ModifiedMSecsOf and FileHolds build on; the colour
 * helpers share shiftChannels.
 */
#include "core/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelmo {

namespace {

namespace fs = std::filesystem;

// Only the owner's write bit is checked; when it is missing, owner and user write are added to the
// file's own bits rather than set in their place.
void makeWritable(const QString &path)
{
    QFile file(path);
    if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner))
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Writes a new file beside path with fill (which gives the reason it failed, or nothing) and
// renames it over path; on failure the temporary file goes.
FileResult replaceWith(const QString &path, const std::function<QString(QFile &)> &fill)
{
    const QFileInfo target(path);
    QFile out;
    bool created = false;
    // Up to 100 names are tried, e.g. ".photo.jpg.kelmo-1x2y3z.tmp" beside "photo.jpg"; NewOnly
    // makes an existing name fail the open instead of truncating that file.
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        out.setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".kelmo-") +
                        QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        created = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        // Only a name already taken is worth another try.
        if (!created && !out.exists())
            break;
    }
    // The temporary file is removed only when this call created it, so a name held by another file
    // is never deleted; every reason is prefixed with the target path.
    auto fail = [&](const QString &reason) {
        if (created)
            QFile::remove(out.fileName());
        return FileResult::failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + reason);
    };
    if (!created)
        return fail(out.errorString());
    const QString reason = fill(out);
    if (!reason.isEmpty())
        return fail(reason);
    // flush and the error check after close catch a write error that only shows once the buffer
    // reaches the disk; without them a short file could still be renamed into place.
    if (!out.flush())
        return fail(out.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(out.errorString());
    std::error_code code;
    const fs::path destination = FsPath(path);
    // A link keeps its own permissions out of this: only a regular file lends its own.
    const fs::file_status existing = fs::symlink_status(destination, code);
    // A failure to copy the permissions leaves the new file with its default ones; the rename
    // resets code, so only a failed rename is reported.
    if (fs::is_regular_file(existing))
        fs::permissions(FsPath(out.fileName()), existing.permissions(), code);
    // The rename replaces the directory entry itself, so whatever stood at the destination, link
    // or file, is swapped out.
    fs::rename(FsPath(out.fileName()), destination, code);
    if (code)
        return fail(QString::fromStdString(code.message()));
    return FileResult::success();
}

// The three low bytes move by delta and are clamped; the top byte is dropped. Example: 0x00102030
// with delta -32 gives 0x30→0x10, 0x20→0x00, 0x10→-16 clamped to 0, so 0x00000010.
std::uint32_t shiftChannels(std::uint32_t color, int delta)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = std::clamp(int((color >> shift) & 0xFF) + delta, 0, 255);
        out |= std::uint32_t(channel) << shift;
    }
    return out;
}

// Five significant digits, as the size texts have always shown them.
double roundToFiveDigits(double value)
{
    // Zero and negatives pass unchanged, since log10 needs a positive value.
    if (value <= 0)
        return value;
    // Example: 123.456 has 3 digits before the point, scale is 10^2, round(12345.6)/100 gives
    // 123.46.
    const int digits = int(std::floor(std::log10(value))) + 1;
    const double scale = std::pow(10.0, 5 - digits);
    return std::round(value * scale) / scale;
}

}

// Converting through UTF-16 keeps non-ASCII names intact on every platform.
fs::path FsPath(const QString &path)
{
    return fs::path(path.toStdU16String());
}

QString PathText(const fs::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

FileStamp StampOf(const QString &path, Links links)
{
#ifndef _WIN32
    // An empty path or a failed stat or lstat gives the default stamp: Missing, size -1, modified
    // -1, no names.
    struct stat info { };
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || (links == Links::Follow ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        return {};
    using Kind = FileStamp::Kind;
    const Kind kind = S_ISREG(info.st_mode) ? Kind::File
        : S_ISDIR(info.st_mode)             ? Kind::Folder
        : S_ISLNK(info.st_mode)             ? Kind::Link
                                            : Kind::Other;
    // tv_nsec is never negative, so this rounds down also before 1970.
    return {kind, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000,
            qint64(info.st_nlink)};
#else
    std::error_code code;
    const fs::path native = FsPath(path);
    // An empty path, an error or a missing target gives the default stamp, as in the POSIX branch.
    const fs::file_status status = links == Links::Follow ? fs::status(native, code) : fs::symlink_status(native, code);
    if (path.isEmpty() || code || !fs::exists(status))
        return {};
    using Kind = FileStamp::Kind;
    const Kind kind = fs::is_regular_file(status) ? Kind::File
        : fs::is_directory(status)                ? Kind::Folder
        : fs::is_symlink(status)                  ? Kind::Link
                                                  : Kind::Other;
    // Size is asked only for a regular file; other kinds carry 0. modified stays -1 when
    // last_write_time fails.
    FileStamp stamp{kind, kind == Kind::File ? qint64(fs::file_size(native, code)) : 0, -1,
                    qint64(fs::hard_link_count(native, code))};
    if (const fs::file_time_type time = fs::last_write_time(native, code); !code) {
        // file_clock is converted to system time so the count starts in 1970 like the POSIX
        // branch; floor rounds down before 1970 too.
        const auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
        stamp.modified = std::chrono::floor<std::chrono::milliseconds>(since1970).count();
    }
    return stamp;
#endif
}

qint64 FileSizeOf(const QString &path)
{
    const FileStamp stamp = StampOf(path);
    // Under Follow a broken link reads as Missing; Other kinds keep the size stat reports.
    return stamp.kind == FileStamp::Kind::Missing || stamp.kind == FileStamp::Kind::Folder ? -1 : stamp.size;
}

qint64 ModifiedMSecsOf(const QString &path)
{
    return StampOf(path).modified;
}

QString FileSizeText(qint64 size, const QLocale &locale)
{
    struct Unit {
        qint64 below;
        double divisor;
        int decimals;
        const char *suffix;
    };
    // Example: 123456 is not below 10000 but is below 1000000, so 123456/1024 = 120.5625, rounded
    // to five digits 120.56, shown with one decimal as "120.6 Kb". The last unit's below of 0
    // makes it take every size from 1000000000 up.
    static constexpr Unit units[] = {
        {10000, 1, 0, " bytes"},
        {1000000, 1024.0, 1, " Kb"},
        {1000000000, 1048576.0, 2, " Mb"},
        {0, 1073741824.0, 3, " Gb"},
    };
    for (const Unit &unit : units) {
        if (unit.below != 0 && size >= unit.below)
            continue;
        if (unit.decimals == 0)
            return locale.toString(size) + QLatin1String(unit.suffix);
        return locale.toString(roundToFiveDigits(double(size) / unit.divisor), 'f', unit.decimals) + QLatin1String(unit.suffix);
    }
    return {};
}

QString FileSizeTextOf(const QString &path, const QLocale &locale)
{
    return FileSizeText(FileSizeOf(path), locale);
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

FileResult MakeFolders(const QString &path)
{
    std::error_code code;
    // create_directories reports no error for a folder that already exists; IsFolder then tells a
    // folder from a file of that name, which gives the second message.
    fs::create_directories(FsPath(path), code);
    if (!code && IsFolder(path))
        return FileResult::success();
    return FileResult::failure(code ? QString::fromStdString(code.message())
                                    : QStringLiteral("a file of that name is in the way"));
}

FileResult CopyFileOver(const QString &source, const QString &target)
{
    // A device or a FIFO may never end, or block the open itself.
    if (const QFileInfo info(source); info.exists() && !info.isFile())
        return FileResult::failure(QStringLiteral("cannot read ") + source + QStringLiteral(": it is not a regular file"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("cannot read ") + source + QStringLiteral(": ") + in.errorString());
    // Streamed rather than read whole: originals can be large. What grows after the open is left.
    qint64 left = in.size();
    return replaceWith(target, [&](QFile &out) -> QString {
        char buffer[1 << 16];
        // A read of 0 means the source shrank since the open; the copy ends there with what was
        // read and still succeeds.
        while (left > 0) {
            const qint64 n = in.read(buffer, std::min<qint64>(left, sizeof buffer));
            if (n < 0)
                return QStringLiteral("cannot read ") + source + QStringLiteral(": ") + in.errorString();
            if (n == 0)
                return {};
            // A short write gives the output file's error as the reason, and replaceWith removes
            // the temporary file.
            if (out.write(buffer, n) != n)
                return out.errorString();
            left -= n;
        }
        return {};
    });
}

FileResult ReplaceFile(const QString &path, const QByteArray &bytes)
{
    return replaceWith(path, [&](QFile &out) { return out.write(bytes) == bytes.size() ? QString() : out.errorString(); });
}

bool FileHolds(const QString &path, const QByteArray &bytes)
{
    return FileHolds(path, bytes, StampOf(path, Links::Keep));
}

bool FileHolds(const QString &path, const QByteArray &bytes, const FileStamp &own)
{
    // The stamp alone rejects a link, a folder or a file of another length without opening
    // anything.
    if (!own.isFile() || own.size != bytes.size())
        return false;
    // One byte more than expected, so that a file grown since its status was taken does not pass.
    QByteArray held(bytes.size() + 1, Qt::Uninitialized);
    qint64 read = -1;
#ifndef _WIN32
    // A rerun compares every page: open, one read and close are all it needs. A regular file gives
    // all it holds in one read; a short one at worst makes the caller write the file again.
    if (const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        read = ::read(fd, held.data(), size_t(held.size()));
        ::close(fd);
    }
#else
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        read = file.read(held.data(), held.size());
#endif
    // held is one byte larger, so a file that grew reads bytes.size()+1 and fails the count check
    // before any compare.
    return read == bytes.size() && QByteArrayView(held.constData(), bytes.size()) == bytes;
}

FileResult WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A save with nothing changed (most of them, in a rerun) would cost a new file and a sync to disk.
    if (FileHolds(path, bytes))
        return FileResult::success();
    makeWritable(path);
    QSaveFile file(path);
    // QSaveFile writes a temporary file and renames it on commit; if any step fails its reason is
    // returned and the target is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return FileResult::failure(file.errorString());
    return FileResult::success();
}

FileResult MakeOwnerOnlyFile(const QString &path)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    // An existing file is not opened, so its content stays and only its permissions change;
    // NewOnly fails if the file appeared since the exists check.
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        return FileResult::failure(file.errorString());
    // Closing a file that was not opened does nothing.
    file.close();
    if (!file.setPermissions(ownerOnly))
        return FileResult::failure(file.errorString());
    return FileResult::success();
}

std::uint32_t DarkenColor(std::uint32_t color, int amount)
{
    // A negative amount lightens instead; each channel is still held within 0..255.
    return shiftChannels(color, -amount);
}

std::uint32_t LightenColor(std::uint32_t color, int amount)
{
    return shiftChannels(color, amount);
}

}
