#pragma once

#include "core/FileResult.h"
#include "core/FileUtils.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The record of the files Kelmo wrote in one folder, kept there in a hidden file. Clean-ups delete
// only the pictures it lists, and only while each is still the file Kelmo wrote (same size and
// time), so a user's file of the same name is never taken for Kelmo's.
namespace kelmo {

// DownloadCopy: an original's copy for its download link; AlbumZip: the album's zip; SiteFile: a
// file of the album folder other than a picture or a page (the sitemap).
enum class WrittenKind { Thumbnail, WebImage, SiteImage, DownloadCopy, AlbumZip, SiteFile };

// What a picture file was made from: the original as it was then (size, time), a digest of the
// settings that shaped the file, and the original's and the file's pixel sizes.
struct MadeFrom {
    qint64 originalSize = -1;
    qint64 originalModified = -1;
    QByteArray settings;
    int originalWidth = 0;
    int originalHeight = 0;
    int width = 0;
    int height = 0;
    bool known() const { return originalSize >= 0; }
    bool operator==(const MadeFrom &) const = default;
};

class WrittenFiles {
public:
    // Hidden, so that clean-ups, listings and uploads pass it by.
    static const QString kFileName;

    // Reads the folder's record; a folder without one has none of its files recorded.
    explicit WrittenFiles(const QString &folder);

    // True when name was written as kind and the file is still as it was then.
    bool wrote(const QString &name, WrittenKind kind) const;
    // The same, with the file's own status (links not followed) already at hand.
    bool wrote(const QString &name, WrittenKind kind, const FileStamp &now) const;
    // Records the file as it is now on disk, with what it was made from when known.
    void add(const QString &name, WrittenKind kind, const MadeFrom &from = {});
    // What name was made from, when it was written as kind, is still as it was and that was recorded.
    MadeFrom madeFrom(const QString &name, WrittenKind kind) const;
    // The same, with the file's own status (links not followed) already at hand.
    MadeFrom madeFrom(const QString &name, WrittenKind kind, const FileStamp &now) const;
    // The names recorded as kind.
    QStringList names(WrittenKind kind) const;
    void remove(const QString &name);
    // Writes the record back when it changed.
    FileResult store();

private:
    struct Stamp {
        WrittenKind kind;
        qint64 size;
        qint64 modified;
        MadeFrom from;
    };
    Stamp stampOf(const QString &name, WrittenKind kind) const;
    static Stamp stampOf(const FileStamp &now, WrittenKind kind);
    // The record of name as kind while the file (its status now) is still as it was written.
    const Stamp *unchanged(const QString &name, WrittenKind kind, const FileStamp &now) const;

    QString m_folder;
    QHash<QString, Stamp> m_files;
    bool m_changed = false;
};

}
