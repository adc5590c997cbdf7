/*
 * Reads and writes the album collector's collect file through a Unicode INI file, and keeps its
 * album list free of names that differ only in letter case. ReadCollectFile accepts a file only
 * when its Options section carries the marker. It then reads the ColItems settings and the
 * numbered F lines, splits each as a four-field CSV line, and passes them through addAll, so
 * duplicates are dropped on load as well. WriteCollectFile writes the same keys back, erasing and
 * rewriting only ColItems in one batch. The project helpers read a project file's stored texts
 * with fallbacks.
 */
#include "publish/CollectFile.h"

#include "core/Csv.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kelmo {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kItems = QStringLiteral("ColItems");
// The value of Options/test is lowercased before it is compared with this, and WriteCollectFile
// writes it unchanged, so a file written here always passes hasMarker.
const QString kMarker = QStringLiteral("qvd");

// Inner quotes are doubled so that the line still splits into its four fields.
QString quoted(const QString &field)
{
    // The copy is needed because replace works in place and field is const. Example: He said "hi"
    // becomes "He said ""hi""".
    QString text = field;
    return u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString albumLine(const CollectedAlbum &album)
{
    // The field order matches the order ReadCollectFile takes fields 0 to 3 into a CollectedAlbum,
    // so a written line reads back as the same album.
    return quoted(album.name) + u',' + quoted(album.path) + u',' + quoted(album.projectName) + u',' + quoted(album.indexPage);
}

bool hasMarker(const Utf16IniFile &ini)
{
    return ini.readString(kOptions, QStringLiteral("test"), QString()).toLower() == kMarker;
}

}

bool Collection::add(const CollectedAlbum &album)
{
    // The duplicate rule lives in addAll alone. With one album passed in, growth of the vector
    // means it was accepted.
    const std::size_t before = albums.size();
    addAll({album});
    return albums.size() > before;
}

void Collection::addAll(const std::vector<CollectedAlbum> &more)
{
    // The set is seeded with the case-folded names already held, and each accepted name joins it,
    // so duplicates inside more are dropped too. The first occurrence wins and order is kept.
    // Example: with "Paris" held and more = {"PARIS", "Rome", "rome"}, only "Rome" is added.
    QSet<QString> names;
    names.reserve(qsizetype(albums.size() + more.size()));
    for (const CollectedAlbum &held : albums)
        names.insert(held.name.toCaseFolded());
    for (const CollectedAlbum &album : more) {
        const QString name = album.name.toCaseFolded();
        if (!names.contains(name)) {
            names.insert(name);
            albums.push_back(album);
        }
    }
}

void Collection::moveAbove(int from, int onto)
{
    const int count = int(albums.size());
    if (from == onto || from < 0 || onto < 0 || from >= count || onto >= count)
        return;
    const CollectedAlbum moved = albums[std::size_t(from)];
    albums.erase(albums.begin() + from);
    // After the erase, the rows below from move up by one, so a target below the moved row is now
    // at onto - 1. Example: A B C D with moveAbove(0, 2) gives B C D, then B A C D. With
    // moveAbove(3, 1) it gives A B C, then A D B C.
    albums.insert(albums.begin() + (from < onto ? onto - 1 : onto), moved);
}

int Collection::firstAlbumWithDrive() const
{
    for (std::size_t i = 0; i < albums.size(); ++i) {
        // A colon anywhere in the path counts, not only in the second position.
        if (albums[i].path.contains(u':'))
            return int(i);
    }
    return -1;
}

CollectedAlbum AlbumOfProject(const QString &projectPath, const QString &dataFolder)
{
    const Utf16IniFile ini(projectPath);
    // The project name is the file name without its folder, because CollectorPage finds the
    // project file again as the projects folder plus this name.
    return {StoredText(ini, keys::indexTitle).value_or(QStringLiteral("no-title")),
            StoredText(ini, keys::albumFolder).value_or(dataFolder), QFileInfo(projectPath).fileName(),
            StoredText(ini, keys::indexFileName).value_or(QStringLiteral("index.html"))};
}

QString AlbumFolderOfProject(const QString &projectPath, const QString &dataFolder)
{
    return StoredText(Utf16IniFile(projectPath), keys::albumFolder).value_or(dataFolder);
}

QString CollectorPageNameRefusal(const QString &name)
{
    const auto refused = [&](const char *why) {
        return QStringLiteral("\"%1\" cannot be the collector page's name: %2.").arg(name, QLatin1String(why));
    };
    // The rules are checked in order, and the first one that fails is reported. Example:
    // "sub/main.html" fails the first rule, ".main.html" the second and "main.php" the third.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return refused("it must be a plain file name, without a folder");
    if (name.startsWith(u'.'))
        return refused("a name that starts with \".\" is hidden");
    if (!name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) && !name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return refused("a page's name ends in \".htm\" or \".html\"");
    return {};
}

std::optional<Collection> ReadCollectFile(const QString &path)
{
    const Utf16IniFile ini(path);
    if (!hasMarker(ini))
        return std::nullopt;
    Collection collection;
    collection.pageName = ini.readString(kItems, QStringLiteral("CollectorPageName"), collection.pageName);
    collection.title = ini.readString(kItems, QStringLiteral("CollectorTitle"), collection.title);
    collection.folderLabel = ini.readString(kItems, QStringLiteral("LabelColPath"), QString());
    collection.titleLook = ini.readInteger(kItems, QStringLiteral("cbTitleLookLike"), 0) == 1 ? 1 : 0;
    collection.pageLook = ini.readInteger(kItems, QStringLiteral("cbPageLookLike"), 0) == 1 ? 1 : 0;
    // The key count includes the settings keys, so this is only an upper bound. It still stops an
    // inflated Count from making the loop read, for example, 1000 lines from a section of 7 keys.
    const int count = std::min(ini.readInteger(kItems, QStringLiteral("Count"), 0), int(ini.sectionKeys(kItems).size()));
    std::vector<CollectedAlbum> albums;
    // One splitter is reused for every line.
    CsvLine splitter;
    for (int n = 0; n < count; ++n) {
        const QString line = ini.readString(kItems, QStringLiteral("F") + QString::number(n), QString());
        splitter.setSourceString(line);
        if (splitter.fieldCount() == 4)
            albums.push_back({splitter.field(0), splitter.field(1), splitter.field(2), splitter.field(3)});
    }
    // Lines that split correctly but repeat a name, letter case ignored, are dropped here, so a
    // hand-edited file cannot bring duplicates in.
    collection.addAll(albums);
    return collection;
}

FileResult WriteCollectFile(const QString &path, const Collection &collection)
{
    Utf16IniFile ini(path);
    // A file with content but no marker is refused before anything is written.
    if (FileSizeOf(path) > 0 && !hasMarker(ini))
        return FileResult::failure(QStringLiteral("%1 is not a collect file; Kelmo does not replace it.").arg(path));
    ini.setBatchMode(true);
    ini.writeString(kOptions, QStringLiteral("test"), kMarker);
    // Only ColItems is erased, so other sections and other Options keys survive. Without the
    // erase, a list that shrank from 5 albums to 3 would leave its old F3 and F4 lines behind.
    ini.eraseSection(kItems);
    ini.writeString(kItems, QStringLiteral("CollectorPageName"), collection.pageName);
    ini.writeString(kItems, QStringLiteral("CollectorTitle"), collection.title);
    ini.writeString(kItems, QStringLiteral("LabelColPath"), collection.folderLabel);
    ini.writeInteger(kItems, QStringLiteral("cbTitleLookLike"), collection.titleLook);
    ini.writeInteger(kItems, QStringLiteral("cbPageLookLike"), collection.pageLook);
    ini.writeInteger(kItems, QStringLiteral("Count"), int(collection.albums.size()));
    for (std::size_t n = 0; n < collection.albums.size(); ++n)
        ini.writeString(kItems, QStringLiteral("F") + QString::number(n), albumLine(collection.albums[n]));
    const FileResult stored = ini.store();
    // A failure is reworded so that it names the path, while success passes the stored result
    // through.
    if (!stored.ok())
        return FileResult::failure(WriteFailedMessage(path, stored.error));
    return stored;
}

}
