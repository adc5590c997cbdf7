/*
 * Reads and writes album project files as UTF-16 INI text, and answers questions about such files
 * without loading them. A load first checks that the file holds project sections, reads the folder
 * values and stops when none of the album folders exists, then reads the other style values, the
 * extra lines and the per-picture entries. The picture count is checked against the keys actually
 * present and against a last line cut short. Pictures whose originals are missing are dropped. A
 * save refuses overlong names, read-only files and non-project files, then clears the INI and
 * rewrites every section in kFileSections order with one store.
 */
#include "core/ProjectFile.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kelmo {

namespace {

// One per-picture key: section, key prefix (+ picture index), default, how the entry takes and gives
// its value, and the key that counts the pictures when the section holds it.
struct PictureKey {
    const char *section;
    const char *prefix;
    const char *defaultValue;
    // read puts a key's text into its ImageEntry field and written gives it back, so loading,
    // cut-line matching and saving all go through this one table.
    void (*read)(ImageEntry &, const QString &);
    QString (*written)(const ImageEntry &);
    // Only the "Thumbs" row sets this; picturesToRead and StoredPictureCount reach it through
    // kOriginals.
    const char *countKey = nullptr;
};

// The rows are referenced by position (kOriginals is row 0, kWebImageNames row 3, kFileSections by
// address), so reordering them changes what those names mean.
constexpr PictureKey kPictureKeys[] = {
    {"Thumbs", "Thumb", "", [](ImageEntry &e, const QString &v) { e.originalPath = v; },
     [](const ImageEntry &e) { return e.originalPath; }, "Count"},
    {"Descr", "Des", ",,", [](ImageEntry &e, const QString &v) { e.descriptions = PictureDescriptions::fromLine(v); },
     [](const ImageEntry &e) { return e.descriptions.line(); }},
    {"EXIF", "I", "", [](ImageEntry &e, const QString &v) { e.exifText = v; }, [](const ImageEntry &e) { return e.exifText; }},
    {"ImName", "In", "", [](ImageEntry &e, const QString &v) { e.webImageName = v; },
     [](const ImageEntry &e) { return e.webImageName; }},
};
constexpr const PictureKey &kOriginals = kPictureKeys[0];
constexpr const PictureKey &kWebImageNames = kPictureKeys[3];

// The sections of a project file in the order a file holds them; every save writes them afresh.
struct FileSection {
    const char *name;
    // A row may carry several kinds of content: "Extra" has both style values and its numbered
    // lines, and WriteProject writes the values first, then the pictures, then the lines.
    std::optional<Section> values = std::nullopt;
    const PictureKey *pictureKey = nullptr;
    bool extraLines = false;
};

// WriteProject writes the sections in this order, and holdsProjectSections takes any one of these
// names as proof of a project file.
const FileSection kFileSections[] = {
    {"Options", Section::Options},
    {"Thumbs", std::nullopt, &kPictureKeys[0]},
    {"Descr", std::nullopt, &kPictureKeys[1]},
    {"EXIF", std::nullopt, &kPictureKeys[2]},
    {"ImName", std::nullopt, &kPictureKeys[3]},
    {"Framed", Section::Framed},
    {"MainPage", Section::MainPage},
    {"PhotoPage", Section::PhotoPage},
    {"Common", Section::Common},
    {"Extra", Section::Extra, nullptr, true},
    {"Screens", Section::Screens},
};

// Used both by LoadProject and by ProjectFileDamage, so a file without sections gets the same
// wording in both.
const QString kNoSections = QStringLiteral("it holds no project sections: it is not a project file, or UTF-16 text "
                                           "without its byte-order mark");
const QString kExtraCountKey = QStringLiteral("count");
const QString kExtraLinePrefix = QStringLiteral("line");

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// One past the highest index n of the keys prefix + n the section holds; a count beyond it names
// only keys the file lacks.
int keysPresent(const Utf16IniFile &ini, const QString &section, const QString &prefix)
{
    // Gaps do not matter, only the highest index does: Thumb0, Thumb1 and Thumb7 give 8.
    int present = 0;
    for (const QString &key : ini.sectionKeys(section)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok, 10);
        // The round trip through QString::number refuses padded or signed digits, so "Thumb07" or
        // "Thumb+3" count as no index; the prefix itself matches in any letter case.
        if (ok && index >= 0 && QString::number(index) == digits)
            present = std::max(present, index + 1);
    }
    return present;
}

void readValue(const Utf16IniFile &ini, StyleSettings &style, StyleKey key, const ValueRules &rules)
{
    // StoredText gives nullopt for an absent key, so applyStored can tell a missing key from an
    // empty value.
    style.applyStored(key, StoredText(ini, key), rules);
}

bool isFolderRow(const StyleKeyInfo &info)
{
    return info.type == ValueType::Folder;
}

QStringList readExtraLines(const Utf16IniFile &ini)
{
    // A missing key reads as 0, which like any count below one gives the example lines;
    // writeExtraLines never writes less than 1 for this reason.
    const int count = ini.readInteger(QStringLiteral("Extra"), kExtraCountKey, 0);
    if (count < 1)
        return DefaultExtraLines();
    QStringList lines;
    // Reading stops at the highest line key present: count=5 with only line0 to line2 gives three
    // lines, and a gap such as a missing line1 reads as an empty line.
    const int present = std::min(count, keysPresent(ini, QStringLiteral("Extra"), kExtraLinePrefix));
    for (int i = 0; i < present; ++i)
        lines.append(ini.readString(QStringLiteral("Extra"), kExtraLinePrefix + QString::number(i), QString()));
    return lines;
}

bool isPlainFileName(const QString &name)
{
    return PlainFileNameProblem(name).isEmpty();
}

bool isIndexPageName(const QString &name)
{
    // The suffix test is case-sensitive and needs a name before it: ".html" alone is refused,
    // "a.htm" is accepted.
    return isPlainFileName(name) &&
        ((name.endsWith(QLatin1String(".html")) && name.size() > 5) || (name.endsWith(QLatin1String(".htm")) && name.size() > 4));
}

// What a list of refused or missing things looks like in a message: the first ten, then the count.
QString firstTen(const QStringList &items)
{
    // With twelve items this gives ten lines and then "... 12 in all".
    QString text = items.mid(0, 10).join(QStringLiteral("\n"));
    if (items.size() > 10)
        text += QStringLiteral("\n... %1 in all").arg(items.size());
    return text;
}

// The last line of a file that ends in the middle of it, with the section it stands in. Every line
// the program writes ends with a line break; a file that does not was cut short.
struct CutLine {
    QString section;
    QString text;
    // The per-picture key the line began to write, when it began one, and the key it names when
    // its "=" is there.
    const PictureKey *pictureKey = nullptr;
    QString key;
};

// In a picture section, a line begins a picture entry when what there is of its key is the
// section's prefix and an index, or a beginning of the prefix.
const PictureKey *pictureKeyBegun(const QString &section, const QString &key)
{
    // The section name is matched in any letter case against the picture rows; a section of any
    // other name gives null.
    const auto found = std::find_if(std::begin(kPictureKeys), std::end(kPictureKeys), [&](const PictureKey &pictureKey) {
        return section.compare(QLatin1String(pictureKey.section), Qt::CaseInsensitive) == 0;
    });
    if (found == std::end(kPictureKeys) || key.isEmpty())
        return nullptr;
    const QString prefix = QString::fromLatin1(found->prefix);
    // Both directions count: in "Thumbs" a line cut to "Th" begins the prefix, and "Thumb3" holds
    // it.
    return key.startsWith(prefix, Qt::CaseInsensitive) || prefix.startsWith(key, Qt::CaseInsensitive) ? found : nullptr;
}

std::optional<CutLine> cutLineOf(const QString &text)
{
    // A file ending in a line break, or an empty one, was not cut, so there is no cut line.
    if (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r'))
        return std::nullopt;
    // The cut line starts after the last "\n" or "\r": for "Count=2\r\nThumb1=C:/a" it is
    // "Thumb1=C:/a".
    const qsizetype lineStart = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r')) + 1;
    CutLine cut{QString(), text.mid(lineStart)};
    const QStringList above = text.left(lineStart).split(QRegularExpression(QStringLiteral("[\r\n]")));
    const auto header =
        std::find_if(above.rbegin(), above.rend(), [](const QString &line) { return TrimText(line).startsWith(u'['); });
    if (header != above.rend()) {
        const QString trimmed = TrimText(*header);
        const qsizetype close = trimmed.indexOf(u']');
        // For "[Thumbs]" the close bracket is at 7, so mid(1, 6) gives "Thumbs"; without a "]" the
        // rest of the line is taken.
        cut.section = TrimText(trimmed.mid(1, close < 0 ? -1 : close - 1));
    }
    // The key is the trimmed text before the first "=", or the whole line when it has none.
    const QString key = TrimText(cut.text.section(u'=', 0, 0));
    cut.pictureKey = pictureKeyBegun(cut.section, key);
    // The key is kept only when "=" is there, so readPictures treats an entry as cut only when its
    // whole key was written.
    if (cut.text.contains(u'='))
        cut.key = key;
    return cut;
}

// Reads the first count pictures; count never exceeds the entries the file holds. The entry on a
// cut line takes its default, and a picture whose original is on it is left out.
void readPictures(const Utf16IniFile &ini, AlbumProject &project, int count, const std::optional<CutLine> &cut, Prompts &prompts,
                  QStringList &refused)
{
    project.images.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ImageEntry entry;
        bool originalCut = false;
        for (const PictureKey &pictureKey : kPictureKeys) {
            const QString key = QString::fromLatin1(pictureKey.prefix) + QString::number(i);
            // Only the one entry whose key is the cut key, in the cut line's picture row, is
            // affected; every other entry reads normally.
            const bool isCut = cut && cut->pictureKey == &pictureKey && cut->key.compare(key, Qt::CaseInsensitive) == 0;
            originalCut = originalCut || (isCut && &pictureKey == &kOriginals);
            // A cut value would be partial text, so the row's default is used instead.
            pictureKey.read(entry,
                            isCut ? QString::fromLatin1(pictureKey.defaultValue)
                                  : ini.readString(QString::fromLatin1(pictureKey.section), key,
                                                   QString::fromLatin1(pictureKey.defaultValue)));
        }
        // An original path on the cut line is incomplete, so the whole picture is skipped, not
        // just that value.
        if (originalCut)
            continue;
        if (!entry.webImageName.isEmpty() && !isPlainFileName(entry.webImageName)) {
            // Recorded as "In3=name" for the warning, and cleared so the entry has no web-image
            // name.
            refused << QString::fromLatin1(kWebImageNames.prefix) + QString::number(i) + u'=' + entry.webImageName;
            entry.webImageName.clear();
        }
        // The file name and thumbnail path are derived from the original path, not read from the
        // file.
        entry.fileName = FileNameOf(entry.originalPath);
        entry.thumbnailPath = project.thumbnailPathFor(entry.originalPath);
        project.images.push_back(std::move(entry));
        // Called once per picture, so a long picture list does not hold the prompts' event
        // handling until the end.
        prompts.pumpEvents();
    }
}

QStringList dropMissingOriginals(AlbumProject &project)
{
    QStringList missing;
    const auto kept = std::remove_if(project.images.begin(), project.images.end(), [&](const ImageEntry &entry) {
        // A negative size is taken as a missing original; those entries are removed and their
        // paths collected for the message.
        if (FileSizeOf(entry.originalPath) >= 0)
            return false;
        missing << entry.originalPath;
        return true;
    });
    project.images.erase(kept, project.images.end());
    return missing;
}

// The names of "Options" that become file names in the album: refused values take the default.
void checkFileNameValues(StyleSettings &style, const ValueRules &rules, QStringList &refused)
{
    // Each file-name value with its check; the thumbnail prefix may be empty, the index page name
    // may not.
    const struct {
        StyleKey key;
        bool (*valid)(const QString &);
    } names[] = {
        {keys::indexFileName, isIndexPageName},
        {keys::thumbnailPrefix, [](const QString &name) { return name.isEmpty() || isPlainFileName(name); }},
    };
    for (const auto &[key, valid] : names) {
        const QString value = style.text(key);
        if (valid(value))
            continue;
        // The refused value is listed as "key=value", then applyStored with nullopt gives the key
        // its value for a missing key.
        refused << QLatin1String(key.info().key) + u'=' + value;
        style.applyStored(key, std::nullopt, rules);
    }
}

// The sections a project file holds; a file with none of them is not a project file.
bool holdsProjectSections(const Utf16IniFile &ini)
{
    return std::any_of(std::begin(kFileSections), std::end(kFileSections),
                       [&](const FileSection &section) { return ini.hasSection(QString::fromLatin1(section.name)); });
}

// The longest file name the folder's file system takes.
long fileNameLimit(const QString &folder)
{
#ifdef _WIN32
    Q_UNUSED(folder);
    // A fixed limit of 255 on Windows, whatever the folder.
    return 255;
#else
    // When pathconf fails or reports no limit (0 or below), NAME_MAX is used.
    const long limit = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
#endif
}

// A save writes its temporary file NAME.XXXXXX beside the file; the lock NAME.lock is shorter.
bool nameTooLong(const QFileInfo &file)
{
    // sizeof counts the closing null, so the suffix is 7; with a limit of 255, a 249-byte name
    // gives 256 and is too long, a 248-byte one fits.
    constexpr qsizetype temporarySuffix = sizeof ".XXXXXX" - 1;
    return QFile::encodeName(file.fileName()).size() + temporarySuffix > fileNameLimit(file.absolutePath());
}

// SaveRefusal, with the file already read when read is given.
QString saveRefusal(const QString &path, const Utf16IniFile *read)
{
    const QFileInfo file(path);
    QString reason;
    // The length check comes first, so a new file with too long a name is refused too.
    if (nameTooLong(file))
        return SaveFailedMessage(path, QStringLiteral("File name too long"));
    // A file not yet there, or a folder, gives no refusal here.
    if (!file.exists() || file.isDir())
        return {};
    if (!(file.permissions() & QFileDevice::WriteOwner))
        reason = QStringLiteral("the file is read-only");
    else if (file.size() > 0 && !(read ? holdsProjectSections(*read) : holdsProjectSections(Utf16IniFile(path))))
        reason = QStringLiteral("the file is not a Kelmo project and is not replaced");
    return reason.isEmpty() ? QString() : SaveFailedMessage(path, reason);
}

// The number of pictures to read and what is wrong with the file when its count or its end cannot
// be trusted. A damaged count reads every picture entry the file holds.
int picturesToRead(const Utf16IniFile &ini, bool cutShort, QString &damage)
{
    const QString section = QString::fromLatin1(kOriginals.section);
    const QString countKey = QString::fromLatin1(kOriginals.countKey);
    const int present = keysPresent(ini, section, QString::fromLatin1(kOriginals.prefix));
    // Without a usable count, every picture key present is read.
    int count = present;
    if (!ini.hasKey(section, countKey)) {
        // A file with neither count nor picture keys holds no pictures and is not damaged.
        if (present > 0)
            damage = QStringLiteral("it holds %1 pictures but no picture count").arg(present);
    } else {
        const QString text = ini.readString(section, countKey, QString());
        bool ok = false;
        const int stored = text.toInt(&ok, 10);
        if (!ok)
            damage = QStringLiteral("the picture count \"%1\" is not a number").arg(text);
        else if (stored < 0)
            damage = QStringLiteral("the picture count %1 is below 0").arg(stored);
        else if (stored > present)
            damage = QStringLiteral("the picture count is %1 but the file holds %2 pictures").arg(stored).arg(present);
        else
            count = stored;
    }
    // A cut end is reported only when nothing else is; it never changes the count.
    if (damage.isEmpty() && cutShort)
        damage = QStringLiteral("the file ends in the middle of a line: it was cut short");
    return count;
}

bool differsFromMissing(const AlbumProject &project, StyleKey key)
{
    const StyleKeyInfo &info = key.info();
    // The value counts as set when it differs from the table's missing value, compared as a number
    // or as text by the row's kind.
    return info.isNumber() ? project.style.integer(key) != info.number : project.style.text(key) != QLatin1String(info.text);
}

void writeValues(Utf16IniFile &ini, const AlbumProject &project, Section section, const QString &path)
{
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKeyInfo &info = kStyleKeys[i];
        // Rows of another section, rows not kept in project files, and written-when-set rows still
        // at their missing value are not written.
        if (info.section != section || !info.inProjectFile || (info.writtenWhenSet && !differsFromMissing(project, StyleKey{i})))
            continue;
        // A project-path row stores the path being saved, not the value held in memory.
        const QString value = info.type == ValueType::ProjectPath ? path : project.style.storedText(StyleKey{i});
        ini.writeString(latin1(WrittenSectionName(info)), QString::fromLatin1(info.key), value);
    }
}

void writePictureKeys(Utf16IniFile &ini, const AlbumProject &project, const PictureKey &pictureKey)
{
    const QString section = QString::fromLatin1(pictureKey.section);
    const QString prefix = QString::fromLatin1(pictureKey.prefix);
    // The count goes before the entries, and only for rows that have a count key.
    if (pictureKey.countKey)
        ini.writeInteger(section, QString::fromLatin1(pictureKey.countKey), int(project.images.size()));
    // Indexes run 0 to n-1 without gaps, so on reload keysPresent equals the written count.
    for (std::size_t i = 0; i < project.images.size(); ++i)
        ini.writeString(section, prefix + QString::number(i), pictureKey.written(project.images[i]));
}

void writeExtraLines(Utf16IniFile &ini, const AlbumProject &project)
{
    // A count below one reads as the example lines, so no code is a count of one without its line.
    ini.writeInteger(QStringLiteral("Extra"), kExtraCountKey, std::max(1, int(project.extraLines.size())));
    for (qsizetype i = 0; i < project.extraLines.size(); ++i)
        ini.writeString(QStringLiteral("Extra"), kExtraLinePrefix + QString::number(i), project.extraLines[i]);
}

bool anyFolderExists(const StyleSettings &style)
{
    // One existing folder of the three is enough for the project to open.
    return IsFolder(style.text(keys::albumFolder)) || IsFolder(style.text(keys::thumbnailsFolder)) ||
        IsFolder(style.text(keys::imagesFolder));
}

}

LoadResult LoadProject(AlbumProject &project, const QString &path, const ValueRules &rules, Prompts &prompts)
{
    LoadResult result;
    BusyScope busy(prompts);
    QFile file(path);
    // The raw bytes serve the empty-file test and the cut-line search; the INI parses the file by
    // itself.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const Utf16IniFile ini(path);

    // The project is emptied and bound to the path, unmodified, before anything is read.
    project.clear();
    project.state.set(path, false);

    const auto damaged = [&](const QString &what) {
        result.damage = what;
        prompts.warn(DamagedFileMessage(path, what));
    };
    // An empty or unreadable file passes this test and goes on to the folder check with missing
    // values.
    if (!bytes.isEmpty() && !holdsProjectSections(ini)) {
        damaged(kNoSections);
        prompts.error(QStringLiteral("Cannot open project"));
        project.state.set(QString::fromLatin1(kNone), false);
        return result;
    }

    prompts.status(QStringLiteral("loading project ..."));
    project.loading = true;

    // Folder rows are read first so that a project whose folders are all gone stops before the
    // rest is read.
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (isFolderRow(kStyleKeys[i]))
            readValue(ini, project.style, StyleKey{i}, rules);
    }
    // This return leaves result.loaded false and undoes the loading flag and the status text set
    // above.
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
    QStringList refused;
    // The file-name checks run after all values, since they read and reset values already applied.
    checkFileNameValues(project.style, rules, refused);

    const QString themeFile = project.style.text(keys::themeFile);
    if (themeFile != QLatin1String(kNone))
        result.themeFile = themeFile;
    project.extraLines = readExtraLines(ini);

    QString damage;
    // The cut line is searched in the decoded text, which the INI parsing does not report.
    const std::optional<CutLine> cut = cutLineOf(DecodeTextFile(bytes));
    const int count = picturesToRead(ini, cut.has_value(), damage);
    if (!damage.isEmpty())
        damaged(damage);
    // Only a cut line in a picture section is listed, as "[Thumbs] Thumb3=C:/...".
    if (cut && cut->pictureKey) {
        result.unreadEntries << u'[' + cut->section + QStringLiteral("] ") + cut->text;
        prompts.warn(QStringLiteral("These picture entries of the project file could not be read:\n") + path +
                     QStringLiteral("\n") + firstTen(result.unreadEntries));
    }
    if (count < 1) {
        prompts.inform(QStringLiteral("No Thumbs in Project, Select Images again"));
    } else {
        readPictures(ini, project, count, cut, prompts, refused);
        // Missing originals are dropped after reading, so the pictures shown are those whose files
        // exist.
        result.missingOriginals = dropMissingOriginals(project);
        const QString missingList = QStringLiteral("\n") + firstTen(result.missingOriginals);
        if (project.images.empty()) {
            prompts.inform(QStringLiteral("There are no original images found,\nso your project is empty now,\n"
                                          "if you want go on to recreate your project") +
                           missingList);
        } else {
            if (!result.missingOriginals.isEmpty())
                prompts.inform(QStringLiteral("Not found: %1 original images").arg(result.missingOriginals.size()) + missingList);
            // The first kept picture's folder becomes the folder the next picture choice starts
            // from.
            project.lastPictureFolder = FolderOf(project.images.front().originalPath);
            result.loaded = true;
            // A file without "In0" in "ImName" holds no web-image names, so they are marked for
            // making again.
            result.webImagesOutdated =
                !ini.hasKey(QString::fromLatin1(kWebImageNames.section), QString::fromLatin1(kWebImageNames.prefix) + u'0');
        }
    }
    if (!refused.isEmpty()) {
        prompts.warn(QStringLiteral("These names in the project file are not plain file names and were not used:\n") + path +
                     QStringLiteral("\n") + firstTen(refused));
        // Pictures whose web-image name was refused get theirs again.
        result.webImagesOutdated = result.loaded;
    }

    prompts.status(QString());
    project.loading = false;
    // The path is set again, unmodified, once all values have been applied.
    project.state.set(path, false);
    return result;
}

FileResult WriteProject(AlbumProject &project, const QString &path)
{
    // The existing file is parsed here once, both for saveRefusal's section test and as the object
    // then cleared and rewritten.
    Utf16IniFile ini(path);
    const QString refusal = saveRefusal(path, &ini);
    if (!refusal.isEmpty()) {
        // A refused or failed save marks the project modified, so its changes are not taken as
        // saved.
        project.state.setModified(true);
        return FileResult::failure(refusal);
    }
    // Batch mode with clear means nothing is written until the single store below, and no key of
    // the old file survives.
    ini.setBatchMode(true);
    ini.clear();
    for (const FileSection &section : kFileSections) {
        if (section.values)
            writeValues(ini, project, *section.values, path);
        if (section.pictureKey)
            writePictureKeys(ini, project, *section.pictureKey);
        if (section.extraLines)
            writeExtraLines(ini, project);
    }
    if (const FileResult stored = ini.store(); !stored.ok()) {
        project.state.setModified(true);
        return FileResult::failure(SaveFailedMessage(path, stored.error));
    }
    // Only a successful store binds the project to this path as unmodified.
    project.state.set(path, false);
    return FileResult::success();
}

QStringList DefaultExtraLines()
{
    return {QStringLiteral("<p>Add here your extra code for e.g. counter,"),
            QStringLiteral("it is added at the start or end of the first index.html file"),
            QStringLiteral("<b>use HTML tags</b>"), QStringLiteral("<i>to format</i> your code</p>")};
}

QString PlainFileNameProblem(const QString &name)
{
    // An empty name passes every check; the callers decide whether empty is allowed.
    if (name == u"." || name == u"..")
        return QStringLiteral("it names a folder");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("it holds \"/\" or \"\\\"");
    // Any character below 32 is refused, which covers tabs and line breaks that would split an INI
    // line.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; }))
        return QStringLiteral("it holds a control character (a tab, a line break)");
    // A project file's values are read back without the white space around them.
    if (TrimText(name) != name)
        return QStringLiteral("it begins or ends with a space");
    return {};
}

QString SaveFailedMessage(const QString &path, const QString &reason)
{
    return FailureMessage(QStringLiteral("Cannot save project"), path, reason);
}

QString DamagedFileMessage(const QString &path, const QString &damage)
{
    return QStringLiteral("The project file is damaged:\n") + path + QStringLiteral("\n") + damage;
}

// Runs the same tests as LoadProject without loading; an empty or unreadable file reports no
// damage.
QString ProjectFileDamage(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (bytes.isEmpty())
        return {};
    const Utf16IniFile ini(path);
    if (!holdsProjectSections(ini))
        return kNoSections;
    QString damage;
    picturesToRead(ini, cutLineOf(DecodeTextFile(bytes)).has_value(), damage);
    return damage;
}

std::optional<QString> StoredText(const Utf16IniFile &ini, StyleKey key)
{
    const QString section = latin1(SectionName(key.info().section));
    const QString name = QString::fromLatin1(key.info().key);
    // An absent key gives nullopt, so a key stored with an empty value stays distinct from a
    // missing one.
    if (!ini.hasKey(section, name))
        return std::nullopt;
    return ini.readString(section, name, QString());
}

int StoredPictureCount(const Utf16IniFile &ini)
{
    const QString section = QString::fromLatin1(kOriginals.section);
    const int count = ini.readInteger(section, QString::fromLatin1(kOriginals.countKey), 0);
    // A missing count reads as 0, and the result is held between 0 and the entries present:
    // Count=9 with four entries gives 4, Count=-2 gives 0.
    return std::clamp(count, 0, keysPresent(ini, section, QString::fromLatin1(kOriginals.prefix)));
}

QString SaveRefusal(const QString &path)
{
    return saveRefusal(path, nullptr);
}

QString BackupPathOf(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    // Only the last suffix is replaced: "a.b.kp" in folder "p" gives "p/a.b.bak".
    return file.path() + u'/' + file.completeBaseName() + QStringLiteral(".bak");
}

int NavigationSetCount(const QString &dataFolder)
{
    const QDir folder(dataFolder);
    // Counts the files of the folder whose names match "next*.gif".
    return int(folder.entryList({QStringLiteral("next*.gif")}, QDir::Files, QDir::NoSort).size());
}

}
