#include "core/ProjectFile.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace kelmo {

namespace {

// One per-picture key: section, key prefix (+ picture index), default, the entry's field, and the
// key that counts the pictures when the section holds it.
struct PictureKey {
    const char *section;
    const char *prefix;
    const char *defaultValue;
    QString &(*field)(ImageEntry &);
    const char *countKey = nullptr;
};

constexpr PictureKey kPictureKeys[] = {
    {"Thumbs", "Thumb", "", [](ImageEntry &e) -> QString & { return e.originalPath; }, "Count"},
    {"Descr", "Des", ",,", [](ImageEntry &e) -> QString & { return e.descriptorLine.line; }},
    {"EXIF", "I", "", [](ImageEntry &e) -> QString & { return e.exifText; }},
    {"ImName", "In", "", [](ImageEntry &e) -> QString & { return e.webImageName; }},
};
constexpr const PictureKey &kOriginals = kPictureKeys[0];
constexpr const PictureKey &kWebImageNames = kPictureKeys[3];

// The sections of a project file in the order a new file holds them. An erased section is removed
// and written again on every save; the keys of the others are overwritten in place.
struct FileSection {
    const char *name;
    bool erased;
    std::optional<Section> values = std::nullopt;
    const PictureKey *pictureKey = nullptr;
    bool extraLines = false;
};

const FileSection kFileSections[] = {
    {"Options", true, Section::Options},
    {"Thumbs", true, std::nullopt, &kPictureKeys[0]},
    {"Descr", true, std::nullopt, &kPictureKeys[1]},
    {"EXIF", true, std::nullopt, &kPictureKeys[2]},
    {"ImName", false, std::nullopt, &kPictureKeys[3]},
    {"Framed", false, Section::Framed},
    {"MainPage", false, Section::MainPage},
    {"PhotoPage", false, Section::PhotoPage},
    {"Common", false, Section::Common},
    {"Extra", true, Section::Extra, nullptr, true},
};

const QString kExtraCountKey = QStringLiteral("count");
const QString kExtraLinePrefix = QStringLiteral("line");

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// One past the highest index n of the keys prefix + n the section holds; a count beyond it names
// only keys the file lacks.
int keysPresent(const TWIniFile &ini, const QString &section, const QString &prefix)
{
    int present = 0;
    for (const QString &key : ini.sectionKeys(section)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok, 10);
        if (ok && index >= 0 && QString::number(index) == digits)
            present = std::max(present, index + 1);
    }
    return present;
}

void readValue(const TWIniFile &ini, StyleSettings &style, StyleKey key, const ValueRules &rules)
{
    const StyleKeyInfo &info = key.info();
    const QString section = latin1(SectionName(info.section));
    const QString name = QString::fromLatin1(info.key);
    std::optional<QString> stored;
    if (ini.hasKey(section, name))
        stored = ini.readString(section, name, QString());
    style.applyStored(key, stored, rules);
}

bool isFolderRow(const StyleKeyInfo &info)
{
    return info.type == ValueType::Folder;
}

QStringList readExtraLines(const TWIniFile &ini)
{
    const int count = ini.readInteger(QStringLiteral("Extra"), kExtraCountKey, 0);
    if (count < 1)
        return DefaultExtraLines();
    QStringList lines;
    const int present = std::min(count, keysPresent(ini, QStringLiteral("Extra"), kExtraLinePrefix));
    for (int i = 0; i < present; ++i)
        lines.append(ini.readString(QStringLiteral("Extra"), kExtraLinePrefix + QString::number(i), QString()));
    return lines;
}

// Reads the pictures the file names; the count of pictures named beyond the keys present is
// returned, as they are missing too.
int readPictures(const TWIniFile &ini, AlbumProject &project, int count, Prompts &prompts)
{
    const int present = std::min(count, keysPresent(ini, QString::fromLatin1(kOriginals.section),
                                                    QString::fromLatin1(kOriginals.prefix)));
    project.images.reserve(std::size_t(present));
    for (int i = 0; i < present; ++i) {
        ImageEntry entry;
        for (const PictureKey &pictureKey : kPictureKeys) {
            pictureKey.field(entry) = ini.readString(QString::fromLatin1(pictureKey.section),
                                                     QString::fromLatin1(pictureKey.prefix) + QString::number(i),
                                                     QString::fromLatin1(pictureKey.defaultValue));
        }
        entry.fileName = FileNameOf(entry.originalPath);
        entry.thumbnailPath = project.thumbnailPathFor(entry.originalPath);
        project.images.push_back(std::move(entry));
        prompts.pumpEvents();
    }
    return count - present;
}

int dropMissingOriginals(AlbumProject &project)
{
    const auto kept = std::remove_if(project.images.begin(), project.images.end(),
                                     [](const ImageEntry &entry) { return FileSizeOf(entry.originalPath) < 0; });
    const int dropped = int(project.images.end() - kept);
    project.images.erase(kept, project.images.end());
    return dropped;
}

void eraseEvery(TWIniFile &ini, const QString &section)
{
    while (ini.hasSection(section))
        ini.eraseSection(section);
}

void writeValues(TWIniFile &ini, const AlbumProject &project, Section section, const QString &path)
{
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKeyInfo &info = kStyleKeys[i];
        if (info.section != section || !info.inProjectFile)
            continue;
        const QString value = info.type == ValueType::ProjectPath ? path : project.style.storedText(StyleKey{i});
        ini.writeString(latin1(WrittenSectionName(info)), QString::fromLatin1(info.key), value);
    }
}

void writePictureKeys(TWIniFile &ini, AlbumProject &project, const PictureKey &pictureKey)
{
    const QString section = QString::fromLatin1(pictureKey.section);
    const QString prefix = QString::fromLatin1(pictureKey.prefix);
    if (pictureKey.countKey)
        ini.writeInteger(section, QString::fromLatin1(pictureKey.countKey), int(project.images.size()));
    for (std::size_t i = 0; i < project.images.size(); ++i)
        ini.writeString(section, prefix + QString::number(i), pictureKey.field(project.images[i]));
}

void writeExtraLines(TWIniFile &ini, const AlbumProject &project)
{
    ini.writeInteger(QStringLiteral("Extra"), kExtraCountKey, int(project.extraLines.size()));
    for (qsizetype i = 0; i < project.extraLines.size(); ++i)
        ini.writeString(QStringLiteral("Extra"), kExtraLinePrefix + QString::number(i), project.extraLines[i]);
}

bool anyFolderExists(const StyleSettings &style)
{
    return IsFolder(style.text(styleKey("Options", "aMap"))) || IsFolder(style.text(styleKey("Options", "tMap"))) ||
           IsFolder(style.text(styleKey("Options", "iMap")));
}

}

LoadResult LoadProject(AlbumProject &project, const QString &path, const ValueRules &rules, Prompts &prompts,
                       const std::function<void()> &saveChanges)
{
    LoadResult result;
    BusyScope busy(prompts);
    const TWIniFile ini(path);

    if (project.state.isModified() && !project.images.empty() &&
        prompts.message(MessageKind::Confirmation, QStringLiteral("Save changes to current project"), Buttons::YesNo) ==
            Answer::Yes &&
        saveChanges) {
        saveChanges();
    }
    project.Clear();
    project.state.set(path, false);
    prompts.status(QStringLiteral("loading project ..."));
    project.loading = true;

    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (isFolderRow(kStyleKeys[i]))
            readValue(ini, project.style, StyleKey{i}, rules);
    }
    if (!anyFolderExists(project.style)) {
        prompts.error(QStringLiteral("Project folders are not complete"));
        prompts.error(QStringLiteral("Cannot open project"));
        project.state.set(QString::fromLatin1(kNone), false);
        project.loading = false;
        prompts.status(QString());
        return result;
    }
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (kStyleKeys[i].inProjectFile && !isFolderRow(kStyleKeys[i]))
            readValue(ini, project.style, StyleKey{i}, rules);
    }

    const QString themeFile = project.style.text(styleKey("MainPage", "themefile"));
    if (themeFile != QLatin1String(kNone))
        result.themeFile = themeFile;
    project.extraLines = readExtraLines(ini);

    const int count = ini.readInteger(QString::fromLatin1(kOriginals.section), QString::fromLatin1(kOriginals.countKey), 0);
    if (count < 1) {
        prompts.inform(QStringLiteral("No Thumbs in Project, Select Images again"));
    } else {
        const int unnamed = readPictures(ini, project, count, prompts);
        result.droppedPictures = unnamed + dropMissingOriginals(project);
        if (project.images.empty()) {
            prompts.inform(QStringLiteral("There are no original images found,\r\nso your project is empty now,\r\n"
                                          "if you want go on to recreate your project"));
        } else {
            if (result.droppedPictures > 0)
                prompts.inform(QStringLiteral("Not found: %1 original images").arg(result.droppedPictures));
            project.lastPictureFolder = FolderOf(project.images.front().originalPath);
            result.loaded = true;
            result.webImagesOutdated = !ini.hasKey(QString::fromLatin1(kWebImageNames.section),
                                                   QString::fromLatin1(kWebImageNames.prefix) + u'0');
        }
    }

    prompts.status(QString());
    project.loading = false;
    project.state.set(path, false);
    return result;
}

WriteResult WriteProject(AlbumProject &project, const QString &path)
{
    TWIniFile ini(path);
    ini.setBatchMode(true);
    for (const FileSection &section : kFileSections) {
        if (section.erased)
            eraseEvery(ini, QString::fromLatin1(section.name));
        if (section.values)
            writeValues(ini, project, *section.values, path);
        if (section.pictureKey)
            writePictureKeys(ini, project, *section.pictureKey);
        if (section.extraLines)
            writeExtraLines(ini, project);
    }
    if (!ini.store()) {
        project.state.setModified(true);
        return {false, QStringLiteral("Cannot save project\r\n") + path + QStringLiteral("\r\n") + ini.errorString()};
    }
    project.state.set(path, false);
    return {true, QString()};
}

QStringList DefaultExtraLines()
{
    return {QStringLiteral("<p>Add here your extra code for e.g. counter,"),
            QStringLiteral("it is added at the start or end of the first index.html file"),
            QStringLiteral("<b>use HTML tags</b>"), QStringLiteral("<i>to format</i> your code</p>")};
}

int NavigationSetCount(const QString &dataFolder)
{
    const QDir folder(dataFolder);
    return int(folder.entryList({QStringLiteral("next*.gif")}, QDir::Files, QDir::NoSort).size());
}

}
