#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Editing the pictures' short and long descriptions without the window: storing an edited text,
// the case commands, and filling descriptions from EXIF data or other values with one level of
// undo. Each command marks the project modified; saving is the caller's automatic save.
namespace kelmo {

class AlbumProject;
class Prompts;

enum class StoreOutcome {
    Stored,
    // A project without a file keeps nothing typed.
    NoProjectFile,
    // "Double Quotes are not allowed" was shown; the edit box keeps its text and the focus.
    DoubleQuote,
};

StoreOutcome StoreShortDescription(AlbumProject &project, int picture, const QString &text, Prompts &prompts);
// Lines are joined with "<br>".
StoreOutcome StoreLongDescription(AlbumProject &project, int picture, const QString &text, Prompts &prompts);
// "Copy Short to Long Description": the short box's text becomes the long description.
StoreOutcome CopyShortToLong(AlbumProject &project, int picture, const QString &shortBoxText, Prompts &prompts);

// The first character and every one after a space, "_" or "-" in upper case, the rest in lower.
QString ProperWords(const QString &text);
// The case commands over every short description; false (nothing done) without pictures.
bool LowerCaseShortDescriptions(AlbumProject &project);
bool ProperWordsShortDescriptions(AlbumProject &project);

// What the "Data to insert" values are taken from; the system's by default, fixed in tests.
struct InsertSources {
    QString dateSeparator;
    QString today;
    struct Exif {
        bool present = false;
        QString photoDate, model, make, makerNote, comment, jpegComment;
        // The caption a photo manager wrote into the picture.
        QString title, description;
    };
    std::function<Exif(const QString &path)> readExif;

    static InsertSources system();
};

// The value item (the index of "Data to insert") gives for a picture; nothing for the separator
// item and for no choice.
std::optional<QString> InsertValue(int item, const AlbumProject &project, int picture, const InsertSources &sources);

// "Replace", "Add" and "Undo" of "Data to insert", on the description " Add to: " names.
class DescriptionInserter {
public:
    void replace(AlbumProject &project, const InsertSources &sources);
    void add(AlbumProject &project, const InsertSources &sources);
    // Puts the texts from before the last Replace or Add back into the description the target
    // setting names now.
    void undo(AlbumProject &project);
    bool canUndo() const { return m_snapshot.has_value(); }

private:
    void insert(AlbumProject &project, const InsertSources &sources, bool append);

    std::optional<QStringList> m_snapshot;
};

}
