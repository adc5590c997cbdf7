#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <filesystem>

// File operations shared by every layer above imaging.
namespace kelmo {

// The path for the standard library's file functions, whatever the platform's encoding.
std::filesystem::path FsPath(const QString &path);
// And back.
QString PathText(const std::filesystem::path &path);

// What one status call tells of a path: enough for most questions a run asks of a file, so
// that it asks once.
struct FileStamp {
    enum class Kind { Missing, File, Folder, Link, Other };
    Kind kind = Kind::Missing;
    qint64 size = -1;
    // Milliseconds since 1970 (UTC), rounded down.
    qint64 modified = -1;
    // Names the file has (hard links).
    qint64 names = 0;
    bool isFile() const { return kind == Kind::File; }
};

// The path itself (a link is a link) or, following links, what it leads to.
enum class Links { Follow, Keep };
FileStamp StampOf(const QString &path, Links links = Links::Follow);

// Size in bytes; -1 when the path does not exist or names a folder.
qint64 FileSizeOf(const QString &path);

// The time of the file's last change in milliseconds since 1970 (UTC), following links; -1 when
// it cannot be read. The same number as QFileInfo::lastModified().toMSecsSinceEpoch(), without the
// time-zone look-ups that cost a run two system calls a file.
qint64 ModifiedMSecsOf(const QString &path);

// "9,999 bytes", "120.6 Kb", "4.77 Mb", "1.863 Gb": decimal thresholds, binary divisors,
// five significant digits, separators of the given locale.
QString FileSizeText(qint64 size, const QLocale &locale = QLocale());
QString FileSizeTextOf(const QString &path, const QLocale &locale = QLocale());

bool IsFolder(const QString &path);
// Creates the folder with any missing parents; a failure gives only the reason.
FileResult MakeFolders(const QString &path);

// Copies source over target by replacing it (ReplaceFile).
FileResult CopyFileOver(const QString &source, const QString &target);

// Writes the bytes to a hidden temporary file in the target's folder and renames it over the
// target, so the path itself is replaced: a symbolic link there is replaced, never written
// through, and a read-only file gives way. An existing regular file's permissions are kept. No
// sync: for generated files that the next run makes again.
FileResult ReplaceFile(const QString &path, const QByteArray &bytes);

// True when path is a regular file (no link) that holds exactly these bytes; own is the path's
// status (links not followed) when already at hand.
bool FileHolds(const QString &path, const QByteArray &bytes);
bool FileHolds(const QString &path, const QByteArray &bytes, const FileStamp &own);

// Replaces the file's content in one step: a temporary file beside it, then a rename, so a crash
// or a full disk never leaves half a file. A read-only file is made writable first; the file's
// permissions are kept. A file that already holds the bytes is left as it is. A failure gives
// only the reason.
FileResult WriteFileAtomically(const QString &path, const QByteArray &bytes);

// Makes the file readable and writable by its owner alone, creating it empty when it is missing,
// so that what is written into it later (WriteFileAtomically keeps permissions) is never readable
// by others.
FileResult MakeOwnerOnlyFile(const QString &path);

// Colours as 0x00BBGGRR; each channel is moved by amount and held within 0..255.
std::uint32_t DarkenColor(std::uint32_t color, int amount);
std::uint32_t LightenColor(std::uint32_t color, int amount);

}
