/*
 * Implements a picture's description line and the edits of the project's picture list.
 * PictureDescriptions holds five trimmed fields: position, short text, long text with its line
 * breaks stored as "<br>", width and height. It also keeps the exact line it was read from, so an
 * entry that was not edited is written back as read. AlbumProject derives entries and thumbnail
 * paths from an original's path and the style registry, reorders and deletes pictures, and
 * rebuilds the whole description on every edit through recompose.
 */
#include "core/AlbumProject.h"

#include "core/AppInfo.h"
#include "core/Csv.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <tuple>

namespace kelmo {

namespace {

const QString kBreak = QStringLiteral("<br>");

// Doubles each quote in the CSV way, so a"b becomes "a""b".
QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

QString withBreakTags(const QString &text)
{
    QString held = text;
    held.replace(QLatin1String("\r\n"), kBreak);
    held.replace(u'\r', kBreak);
    held.replace(u'\n', kBreak);
    return held;
}

}

// A composed value has no read line, so line() builds its text from the fields.
PictureDescriptions::PictureDescriptions(int position, const QString &shortText, const QString &heldLongText,
                                         const QString &width, const QString &height)
    : m_position(QString::number(position))
    , m_shortText(TrimText(shortText))
    , m_longText(TrimText(heldLongText))
    , m_width(TrimText(width))
    , m_height(TrimText(height))
    , m_readLine(std::nullopt)
{
}

PictureDescriptions PictureDescriptions::fromLine(const QString &line)
{
    CsvLine splitter;
    splitter.setSeparator(QStringLiteral(","));
    splitter.setSourceString(line);
    PictureDescriptions read;
    // The array's order is the column order of the line: position, short, long, width, height.
    QString *fields[] = {&read.m_position, &read.m_shortText, &read.m_longText, &read.m_width, &read.m_height};
    for (qsizetype i = 0; i < qsizetype(std::size(fields)); ++i)
        *fields[i] = TrimText(splitter.field(i));
    read.m_readLine = line;
    return read;
}

QString PictureDescriptions::line() const
{
    // A read line is returned as read, even where trimming changed its fields.
    if (m_readLine)
        return *m_readLine;
    // Only the two texts are quoted: position 3, short "Sea", no long text, 800 by 600 gives
    // 3,"Sea","",800,600.
    return m_position + u',' + quoted(m_shortText) + u',' + quoted(m_longText) + u',' + m_width + u',' + m_height;
}

bool operator==(const PictureDescriptions &a, const PictureDescriptions &b)
{
    const auto fields = [](const PictureDescriptions &d) {
        return std::tie(d.m_position, d.m_shortText, d.m_longText, d.m_width, d.m_height);
    };
    // Equal fields alone are not enough: a read entry and a composed one differ when the read text
    // is not the composed form.
    return fields(a) == fields(b) && a.line() == b.line();
}

QString PictureDescriptions::longDescription() const
{
    QString text = m_longText;
    // Undoes the storing of line breaks as "<br>", giving "\r\n" for display and editing.
    text.replace(kBreak, QLatin1String("\r\n"));
    return text;
}

ImageEntry AlbumProject::entryFor(const QString &originalPath) const
{
    ImageEntry entry;
    entry.originalPath = originalPath;
    entry.fileName = FileNameOf(originalPath);
    entry.thumbnailPath = thumbnailPathFor(originalPath);
    return entry;
}

ImageEntry AlbumProject::newPicture(const QString &originalPath, int position) const
{
    ImageEntry entry = entryFor(originalPath);
    // A new picture's short description is its file name without extension; long text, width and
    // height start empty.
    entry.descriptions = PictureDescriptions(position, NameWithoutExtension(entry.fileName), QString(), QString(), QString());
    return entry;
}

QString AlbumProject::thumbnailPathFor(const QString &originalPath) const
{
    const QString extension = style.flag(keys::jpeg2000) ? QStringLiteral(".jp2") : QStringLiteral(".jpg");
    // The thumbnails folder text is joined as is, so it must carry its own trailing separator;
    // only the prefix is trimmed.
    return style.text(keys::thumbnailsFolder) + TrimText(style.text(keys::thumbnailPrefix)) + NameWithoutExtension(originalPath) +
        extension;
}

void AlbumProject::movePicture(int from, int to)
{
    if (!isPicture(from) || !isPicture(to) || from == to)
        return;
    const auto first = images.begin();
    // Moves one picture and shifts those between by one: from 1 to 3 turns [A,B,C,D] into
    // [A,C,D,B], from 3 to 1 into [A,D,B,C]; stored positions are not renumbered.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void AlbumProject::deletePicture(int position)
{
    if (isPicture(position))
        images.erase(images.begin() + position);
}

void AlbumProject::clear()
{
    // Folders become empty while the three background images are set to the kNone text.
    state.set(QString::fromLatin1(kNone), false);
    for (const StyleKey key : {keys::albumFolder, keys::thumbnailsFolder, keys::imagesFolder})
        style.setText(key, QString());
    for (const StyleKey key : {keys::indexBackgroundImage, keys::cellBackgroundImage, keys::photoBackgroundImage})
        style.setText(key, QString::fromLatin1(kNone));
    images.clear();
    extraLines.clear();
    autoSaveHeld = false;
}

QString AlbumProject::shortDescription(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptions.shortDescription() : QString();
}

void AlbumProject::setShortDescription(int index, const QString &text)
{
    if (!isPicture(index))
        return;
    const PictureDescriptions &line = images[std::size_t(index)].descriptions;
    // The unchanged fields come from the current description and are copied into the new one
    // before it replaces the old.
    recompose(index, text, line.heldLongDescription(), line.width(), line.height());
}

QString AlbumProject::longDescription(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptions.longDescription() : QString();
}

void AlbumProject::setLongDescription(int index, const QString &text)
{
    if (!isPicture(index))
        return;
    const PictureDescriptions &line = images[std::size_t(index)].descriptions;
    // The edited text is stored with its line breaks as "<br>", which longDescription turns back.
    recompose(index, line.shortDescription(), withBreakTags(text), line.width(), line.height());
}

QString AlbumProject::webImageWidth(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptions.width() : QString();
}

QString AlbumProject::webImageHeight(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptions.height() : QString();
}

void AlbumProject::setWebImageSize(int index, int width, int height)
{
    if (!isPicture(index))
        return;
    const PictureDescriptions &line = images[std::size_t(index)].descriptions;
    // The sizes are stored as decimal text, as the description line holds them.
    recompose(index, line.shortDescription(), line.heldLongDescription(), QString::number(width), QString::number(height));
}

void AlbumProject::recompose(int index, const QString &shortText, const QString &heldLongText, const QString &width,
                             const QString &height)
{
    // The rebuilt description takes the picture's index as its position and has no read line, so
    // it is written out composed.
    images[std::size_t(index)].descriptions = PictureDescriptions(index, shortText, heldLongText, width, height);
}

}
