#pragma once

#include <QHash>
#include <QString>

// The record of the files Kelmo wrote in one folder, kept there in a hidden file. Clean-ups delete
// only the pictures it lists, and only while each is still the file Kelmo wrote (same size and
// time), so a user's file of the same name is never taken for Kelmo's.
namespace kelmo {

enum class WrittenKind { Thumbnail, WebImage, SiteImage };

class WrittenFiles {
public:
    // Hidden, so that clean-ups, listings and uploads pass it by.
    static const QString kFileName;

    // Reads the folder's record; a folder without one has none of its files recorded.
    explicit WrittenFiles(const QString &folder);

    // True when name was written as kind and the file is still as it was then.
    bool wrote(const QString &name, WrittenKind kind) const;
    // Records the file as it is now on disk.
    void add(const QString &name, WrittenKind kind);
    void remove(const QString &name);
    // Writes the record back when it changed; error says why it could not.
    bool store(QString *error = nullptr);

private:
    struct Stamp {
        WrittenKind kind;
        qint64 size;
        qint64 modified;
    };
    Stamp stampOf(const QString &name, WrittenKind kind) const;

    QString m_folder;
    QHash<QString, Stamp> m_files;
    bool m_changed = false;
};

}
