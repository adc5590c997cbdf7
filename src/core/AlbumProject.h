#pragma once

#include "core/ProjectState.h"
#include "core/StyleSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelmo {

// One picture's description line: position, "short", "long", web-image width, height. The line is
// kept as stored; a changed field rebuilds the whole line. Fields beyond the line read as empty.
struct DescriptionRecord {
    QString line = QStringLiteral(",,");

    // Field i of the line, trimmed.
    QString field(int index) const;
    QString shortDescription() const { return field(1); }
    // Line breaks are held as "<br>" and given back as CR LF.
    QString longDescription() const;
    QString width() const { return field(3); }
    QString height() const { return field(4); }

    // The line for the held texts (long description with "<br>"); a double quote inside a text is
    // doubled so that the line still splits into its five fields.
    static DescriptionRecord compose(int position, const QString &shortText, const QString &heldLongText, const QString &width,
                                     const QString &height);

    friend bool operator==(const DescriptionRecord &, const DescriptionRecord &) = default;
};

// One picture of the album; everything here moves and goes together.
struct ImageEntry {
    QString originalPath;
    QString fileName;
    QString thumbnailPath;
    DescriptionRecord descriptorLine;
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
    void MovePicture(int from, int to);
    void DeletePicture(int position);
    // No project: "[none]", no folders, pictures, extra lines or background images.
    void Clear();

    QString shortDescription(int index) const;
    void setShortDescription(int index, const QString &text);
    QString longDescription(int index) const;
    void setLongDescription(int index, const QString &text);
    QString webImageWidth(int index) const;
    QString webImageHeight(int index) const;
    void setWebImageSize(int index, int width, int height);

private:
    bool isPicture(int index) const { return index >= 0 && index < int(images.size()); }
    void rebuildLine(int index, const QString &shortText, const QString &heldLongText, const QString &width,
                     const QString &height);
};

}
