#include "publish/CollectFile.h"

#include "core/Csv.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"

#include <QFileInfo>

namespace kelmo {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kItems = QStringLiteral("ColItems");
const QString kMarker = QStringLiteral("qvd");

// Inner quotes are doubled so that the line still splits into its four fields.
QString quoted(const QString &field)
{
    QString text = field;
    return u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString albumLine(const CollectedAlbum &album)
{
    return quoted(album.name) + u',' + quoted(album.path) + u',' + quoted(album.projectName) + u',' + quoted(album.indexPage);
}

bool hasMarker(const Utf16IniFile &ini)
{
    return ini.readString(kOptions, QStringLiteral("test"), QString()).toLower() == kMarker;
}

}

bool Collection::add(const CollectedAlbum &album)
{
    for (const CollectedAlbum &held : albums) {
        if (held.name.compare(album.name, Qt::CaseInsensitive) == 0)
            return false;
    }
    albums.push_back(album);
    return true;
}

void Collection::moveAbove(int from, int onto)
{
    const int count = int(albums.size());
    if (from == onto || from < 0 || onto < 0 || from >= count || onto >= count)
        return;
    const CollectedAlbum moved = albums[std::size_t(from)];
    albums.erase(albums.begin() + from);
    albums.insert(albums.begin() + (from < onto ? onto - 1 : onto), moved);
}

int Collection::firstAlbumWithDrive() const
{
    for (std::size_t i = 0; i < albums.size(); ++i) {
        if (albums[i].path.contains(u':'))
            return int(i);
    }
    return -1;
}

CollectedAlbum AlbumOfProject(const QString &projectPath, const QString &dataFolder)
{
    const Utf16IniFile ini(projectPath);
    return {StoredText(ini, keys::indexTitle).value_or(QStringLiteral("no-title")),
            StoredText(ini, keys::albumFolder).value_or(dataFolder), QFileInfo(projectPath).fileName(),
            StoredText(ini, keys::indexFileName).value_or(QStringLiteral("index.html"))};
}

QString AlbumFolderOfProject(const QString &projectPath, const QString &dataFolder)
{
    return StoredText(Utf16IniFile(projectPath), keys::albumFolder).value_or(dataFolder);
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
    const int count = ini.readInteger(kItems, QStringLiteral("Count"), 0);
    CsvLine splitter;
    for (int n = 0; n < count; ++n) {
        const QString line = ini.readString(kItems, QStringLiteral("F") + QString::number(n), QString());
        splitter.setSourceString(line);
        if (splitter.fieldCount() != 4)
            continue;
        collection.add({splitter.field(0), splitter.field(1), splitter.field(2), splitter.field(3)});
    }
    return collection;
}

FileResult WriteCollectFile(const QString &path, const Collection &collection)
{
    Utf16IniFile ini(path);
    if (FileSizeOf(path) > 0 && !hasMarker(ini))
        return FileResult::failure(QStringLiteral("%1 is not a collect file; Kelmo does not replace it.").arg(path));
    ini.setBatchMode(true);
    ini.writeString(kOptions, QStringLiteral("test"), kMarker);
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
    if (!stored.ok())
        return FileResult::failure(WriteFailedMessage(path, stored.error));
    return stored;
}

}
