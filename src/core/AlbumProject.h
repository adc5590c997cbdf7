#pragma once

#include "core/ProjectState.h"
#include "core/StyleSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelmo {

// One picture's descriptions: short and long text and the web image's width and height, with the
// position the project file's line gives them. The line ("position,"short","long",width,height")
// is parsed when read and composed when written; descriptions no one changed are written back as
// the line they were read from, so a file keeps its bytes.
class PictureDescriptions {
public:
    // A picture the file has no line for: the line ",,".
    PictureDescriptions() = default;
    // Texts trimmed; the long text holds its line breaks as "<br>".
    PictureDescriptions(int position, const QString &shortText, const QString &heldLongText, const QString &width,
                        const QString &height);
    // Fields beyond the line read as empty; every field is trimmed.
    static PictureDescriptions fromLine(const QString &line);

    // A double quote inside a text is doubled, so that the line still splits into its five fields.
    QString line() const;

    const QString &shortDescription() const { return m_shortText; }
    // Line breaks given back as CR LF.
    QString longDescription() const;
    // Line breaks as "<br>", as stored.
    const QString &heldLongDescription() const { return m_longText; }
    const QString &width() const { return m_width; }
    const QString &height() const { return m_height; }

    // The same texts and sizes, written as the same line, however each was made.
    friend bool operator==(const PictureDescriptions &a, const PictureDescriptions &b);

private:
    QString m_position;
    QString m_shortText;
    QString m_longText;
    QString m_width;
    QString m_height;
    // The line the fields were read from; none once they were composed here.
    std::optional<QString> m_readLine = QStringLiteral(",,");
};

// One picture of the album; everything here moves and goes together.
struct ImageEntry {
    QString originalPath;
    QString fileName;
    QString thumbnailPath;
    PictureDescriptions descriptions;
    QString exifText;
    QString webImageName;

    friend bool operator==(const ImageEntry &, const ImageEntry &) = default;
};

// The open album project: its file state, every registry value, the extra code and the pictures in
// album order. Close and New keep the values; Clear empties only what belongs to one album.
class AlbumProject {
public:
    ProjectState state;
    StyleSettings style;
    QStringList extraLines;
    std::vector<ImageEntry> images;
    // Folder of the first picture as loaded; where picture dialogs start.
    QString lastPictureFolder;
    // Set while a project file is read; edits seen meanwhile are not the user's.
    bool loading = false;
    // The file holds more than the project (pictures dropped, a damaged file): only a save the
    // user asks for may store over it, never the automatic save.
    bool autoSaveHeld = false;

    // An entry for a picture file, with its file name and thumbnail path derived.
    ImageEntry entryFor(const QString &originalPath) const;
    // The same for a picture joining the album at position, its name without extension as its
    // short description.
    ImageEntry newPicture(const QString &originalPath, int position) const;
    // thumbsFolder + trimmed prefix + name with ".jpg", or ".jp2" for JPEG 2000 thumbnails.
    QString thumbnailPathFor(const QString &originalPath) const;

    // Out-of-range positions are ignored.
    void movePicture(int from, int to);
    void deletePicture(int position);
    // No project: "[none]", no folders, pictures, extra lines or background images.
    void clear();

    QString shortDescription(int index) const;
    void setShortDescription(int index, const QString &text);
    QString longDescription(int index) const;
    void setLongDescription(int index, const QString &text);
    QString webImageWidth(int index) const;
    QString webImageHeight(int index) const;
    void setWebImageSize(int index, int width, int height);

private:
    bool isPicture(int index) const { return index >= 0 && index < int(images.size()); }
    void recompose(int index, const QString &shortText, const QString &heldLongText, const QString &width, const QString &height);
};

}
