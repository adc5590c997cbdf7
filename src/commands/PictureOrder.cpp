/*
 * Orders and removes the project's pictures. A sort builds one text key per picture, sorts a list
 * of positions stably on those keys, moves the entries into that order, and flips the key's
 * direction flag so the next sort on the same key runs the other way. A delete first removes each
 * chosen picture's web image and thumbnail, and their double-size files, through the per-folder
 * written-file records and a cleanup guard. It then stores the records and only after that drops
 * the entries from the project.
 */
#include "commands/PictureOrder.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "site/CleanupGuard.h"
#include "site/PagePieces.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace kelmo {

namespace {

// Pairs a sort key with the style flag that holds its direction for the next sort and the label
// stored as the sorted-by text.
struct SortKeyInfo {
    StyleKey toggle;
    const char *label;
};
// Indexed by int(SortKey), so the rows must stay in the enum's order: Name, Date, Size.
constexpr SortKeyInfo kSortKeys[] = {
    {keys::sortNameAscending, "[name]"},
    {keys::sortDateAscending, "[date]"},
    {keys::sortSizeAscending, "[size]"},
};

// "yyyy-mm-dd hh:nn" style formats use "m" for months and "n" for minutes.
QString QtDateFormat(const QString &format)
{
    QString result;
    // Maps letter by letter, e.g. "yyyy-mm-dd hh:nn" becomes "yyyy-MM-dd hh:mm", Qt's month and
    // minute letters.
    for (const QChar c : format)
        result += c == u'm' ? QChar(u'M') : c == u'n' ? QChar(u'm') : c;
    return result;
}

}

QString OriginalDateText(const QString &path, const QString &dateFormat)
{
    const QDateTime time = QFileInfo(path).lastModified();
    // The C locale keeps digits and names the same whatever the user's language, so date keys
    // compare alike on every system.
    return QLocale::c().toString(time, QtDateFormat(dateFormat + QStringLiteral(" hh:nn")));
}

QStringList SortKeys(const AlbumProject &project, SortKey key, const QString &dateFormat)
{
    QStringList keys;
    for (const ImageEntry &entry : project.images) {
        switch (key) {
        case SortKey::Name: keys << entry.fileName; break;
        case SortKey::Date: keys << OriginalDateText(entry.originalPath, dateFormat); break;
        case SortKey::Size:
            // A missing original gets -1, so it still has a key and keeps its place in the list.
            keys << QString::number(QFileInfo::exists(entry.originalPath) ? FileSizeOf(entry.originalPath) : -1);
            break;
        }
    }
    // Left-padding makes text order match numeric order, e.g. "950" and "12000" become "00950" and
    // "12000". A missing file's "-1" becomes "000-1", which sorts before every real size because
    // '-' comes before '0'.
    if (key == SortKey::Size) {
        qsizetype longest = 0;
        for (const QString &text : keys)
            longest = std::max(longest, text.size());
        for (QString &text : keys)
            text = text.rightJustified(longest, u'0');
    }
    return keys;
}

void SortPictures(AlbumProject &project, SortKey key, const QString &dateFormat)
{
    const SortKeyInfo &info = kSortKeys[int(key)];
    const StyleKey toggle = info.toggle;
    // The flag says which direction this sort uses; it is flipped below for the next call.
    const bool ascending = project.style.flag(toggle);
    const QStringList keys = SortKeys(project, key, dateFormat);
    // Sorting positions rather than entries keeps each key tied to its picture. The stable sort
    // leaves pictures with equal keys in their current order.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // UTF-16 code units compare as the bytes of the text would: upper case before lower case.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = keys[a].compare(keys[b], Qt::CaseSensitive);
        return ascending ? compared < 0 : compared > 0;
    });
    std::vector<ImageEntry> sorted;
    sorted.reserve(order.size());
    for (const int index : order)
        sorted.push_back(std::move(project.images[std::size_t(index)]));
    project.images = std::move(sorted);
    // For example, flag true sorts ascending now and stores false, so the next sort by the same
    // key runs descending.
    project.style.setFlag(toggle, !ascending);
    project.style.setText(keys::sortedBy, QLatin1String(info.label));
}

int DeletePictures(AlbumProject &project, QList<int> positions, const QString &dataFolder)
{
    // Sorting and dropping duplicates keeps a position from being handled twice, and the ascending
    // order is what the reverse loop at the end needs.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    const QString thumbnails = project.style.text(keys::thumbnailsFolder);
    const QString images = project.style.text(keys::imagesFolder);
    // Built while the pictures are still listed, so that none of their originals can go.
    const CleanupGuard guard(project, dataFolder);
    WrittenFiles writtenThumbnails(thumbnails);
    WrittenFiles writtenImages(images);
    // Asked per position before any picture is removed, so positions still match the current list.
    const DoubleSizeNames doubles(project);
    int deleted = 0;
    for (const int position : positions) {
        // An out-of-range position has no entry to read files from.
        if (position < 0 || position >= int(project.images.size()))
            continue;
        const ImageEntry &entry = project.images[std::size_t(position)];
        QStringList webImages{entry.webImageName}, thumbnailNames{FileNameOf(entry.thumbnailPath)};
        // With the files at twice the size for high-density screens, where Kelmo wrote them.
        if (doubles.free(position)) {
            webImages << DoubleSizeName(entry.webImageName);
            thumbnailNames << DoubleSizeName(thumbnailNames.front());
        }
        for (const QString &name : webImages)
            deleted += DeleteWrittenFile(images, name, WrittenKind::WebImage, writtenImages, guard);
        for (const QString &name : thumbnailNames)
            deleted += DeleteWrittenFile(thumbnails, name, WrittenKind::Thumbnail, writtenThumbnails, guard);
    }
    (void)writtenThumbnails.store();
    (void)writtenImages.store();
    // Removes from the highest position down so earlier removals do not shift the ones still to
    // come. For example, removing 2 first would turn the picture at 5 into the old sixth.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        project.deletePicture(*it);
    // Counts deleted files, not pictures.
    return deleted;
}

}
