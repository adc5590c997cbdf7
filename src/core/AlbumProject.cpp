#include "core/AlbumProject.h"

#include "core/AppInfo.h"
#include "core/Csv.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace kelmo {

namespace {

const QString kBreak = QStringLiteral("<br>");

QString quoted(const QString &text)
{
    QString inner = TrimText(text);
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

QString DescriptionRecord::field(int index) const
{
    CsvLine splitter;
    splitter.setSeparator(QStringLiteral(","));
    splitter.setSourceString(line);
    return TrimText(splitter.field(index));
}

QString DescriptionRecord::longDescription() const
{
    QString text = field(2);
    text.replace(kBreak, QLatin1String("\r\n"));
    return text;
}

DescriptionRecord DescriptionRecord::compose(int position, const QString &shortText, const QString &heldLongText,
                                             const QString &width, const QString &height)
{
    return {QString::number(position) + u',' + quoted(shortText) + u',' + quoted(heldLongText) + u',' + TrimText(width) + u',' +
            TrimText(height)};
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
    entry.descriptorLine =
        DescriptionRecord::compose(position, NameWithoutExtension(entry.fileName), QString(), QString(), QString());
    return entry;
}

QString AlbumProject::thumbnailPathFor(const QString &originalPath) const
{
    const QString extension = style.flag(keys::jpeg2000) ? QStringLiteral(".jp2") : QStringLiteral(".jpg");
    return style.text(keys::thumbnailsFolder) + TrimText(style.text(keys::thumbnailPrefix)) + NameWithoutExtension(originalPath) +
        extension;
}

void AlbumProject::MovePicture(int from, int to)
{
    if (!isPicture(from) || !isPicture(to) || from == to)
        return;
    const auto first = images.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void AlbumProject::DeletePicture(int position)
{
    if (isPicture(position))
        images.erase(images.begin() + position);
}

void AlbumProject::Clear()
{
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
    return isPicture(index) ? images[std::size_t(index)].descriptorLine.shortDescription() : QString();
}

void AlbumProject::setShortDescription(int index, const QString &text)
{
    if (!isPicture(index))
        return;
    const DescriptionRecord &line = images[std::size_t(index)].descriptorLine;
    rebuildLine(index, text, line.field(2), line.width(), line.height());
}

QString AlbumProject::longDescription(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptorLine.longDescription() : QString();
}

void AlbumProject::setLongDescription(int index, const QString &text)
{
    if (!isPicture(index))
        return;
    const DescriptionRecord &line = images[std::size_t(index)].descriptorLine;
    rebuildLine(index, line.shortDescription(), withBreakTags(text), line.width(), line.height());
}

QString AlbumProject::webImageWidth(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptorLine.width() : QString();
}

QString AlbumProject::webImageHeight(int index) const
{
    return isPicture(index) ? images[std::size_t(index)].descriptorLine.height() : QString();
}

void AlbumProject::setWebImageSize(int index, int width, int height)
{
    if (!isPicture(index))
        return;
    const DescriptionRecord &line = images[std::size_t(index)].descriptorLine;
    rebuildLine(index, line.shortDescription(), line.field(2), QString::number(width), QString::number(height));
}

void AlbumProject::rebuildLine(int index, const QString &shortText, const QString &heldLongText, const QString &width,
                               const QString &height)
{
    images[std::size_t(index)].descriptorLine = DescriptionRecord::compose(index, shortText, heldLongText, width, height);
}

}
