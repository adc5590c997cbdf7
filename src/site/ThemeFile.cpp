/*
 * Reads and writes theme files as 8-bit INI files, one value per registry row that has a theme
 * key. themeKeys gives those rows in a fixed order, and every read and write walks it twice: first
 * the non-colour rows, then the colour rows. Dark colours live in a separate "[Dark]" section of
 * the file. Inside a style they are kept as one space-separated list of "Section.key=colour" pairs
 * in the darkColours row. storedDarkColours parses that list, readDarkColours rebuilds it from a
 * file, and WithDarkColours and WriteThemeFile use the parsed form.
 */
#include "site/ThemeFile.h"

#include "core/IniFile.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace kelmo {

namespace {

// The registry rows a theme holds, in the order a new theme file lists them.
const std::vector<StyleKey> &themeKeys()
{
    // The list is built once, on the first call, and sorted by themePosition so that file order
    // does not follow registry index order.
    static const std::vector<StyleKey> keys = [] {
        std::vector<StyleKey> rows;
        for (int i = 0; i < kStyleKeyCount; ++i) {
            if (kStyleKeys[i].themeKey)
                rows.push_back(StyleKey{i});
        }
        std::sort(rows.begin(), rows.end(),
                  [](StyleKey a, StyleKey b) { return a.info().themePosition < b.info().themePosition; });
        return rows;
    }();
    return keys;
}

QString latin1(std::string_view text)
{
    // The length is passed explicitly, so the view needs no terminating zero.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool isColour(StyleKey key)
{
    return key.info().type == ValueType::Colour;
}

void readValue(const AnsiIniFile &ini, StyleSettings &style, StyleKey key, const ValueRules &rules)
{
    const StyleKeyInfo &info = key.info();
    const QString section = latin1(SectionName(info.section));
    const QString name = QString::fromLatin1(info.themeKey);
    // Number rows are read as integers, falling back to themeNumber. Boolean rows are reduced to 0
    // or 1, so a stored 5 is applied as "1".
    if (info.isNumber()) {
        const int value = ini.readInteger(section, name, info.themeNumber);
        const bool isFlag = info.type == ValueType::Boolean;
        style.applyStored(key, QString::number(isFlag ? int(value != 0) : value), rules);
        return;
    }
    // A themeUnchanged row that is missing from the file keeps its current value instead of taking
    // the themeText default.
    if (info.themeUnchanged && !ini.hasKey(section, name))
        return;
    style.applyStored(key, ini.readString(section, name, QString::fromLatin1(info.themeText)), rules);
}

const QString kDarkSection = QStringLiteral("Dark");

QString darkName(StyleKey key)
{
    return latin1(WrittenSectionName(key.info())) + u'.' + QString::fromLatin1(key.info().themeKey);
}

// The theme's colour rows that lookup gives a readable colour for, in theme order; a blank or
// unreadable value is no dark colour.
template <typename Lookup> std::vector<std::pair<StyleKey, QString>> darkColours(const Lookup &lookup)
{
    std::vector<std::pair<StyleKey, QString>> colours;
    for (const StyleKey key : themeKeys()) {
        // Non-colour rows get an empty text, so they never reach ReadColourText.
        const QString text = isColour(key) ? TrimText(lookup(darkName(key))) : QString();
        // The text that ReadColourText returns is kept, not the raw text from the file.
        if (const auto colour = text.isEmpty() ? std::nullopt : ReadColourText(text))
            colours.emplace_back(key, *colour);
    }
    return colours;
}

std::vector<std::pair<StyleKey, QString>> storedDarkColours(const StyleSettings &style)
{
    QHash<QString, QString> stored;
    // Each pair is split at its first '='; a later duplicate name overwrites an earlier one. The
    // lookup then filters again, so only theme colour rows with readable values survive, in theme
    // order.
    for (const QString &pair : style.text(keys::darkColours).split(u' ', Qt::SkipEmptyParts))
        stored.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return darkColours([&](const QString &name) { return stored.value(name); });
}

void readDarkColours(const AnsiIniFile &ini, StyleSettings &style)
{
    QStringList pairs;
    // The row is always overwritten. A file without a "[Dark]" section leaves it empty, which
    // clears any earlier dark colours.
    for (const auto &[key, colour] : darkColours([&](const QString &name) { return ini.readString(kDarkSection, name, {}); }))
        pairs << darkName(key) + u'=' + colour;
    style.setText(keys::darkColours, pairs.join(u' '));
}

}

StyleSettings WithDarkColours(const StyleSettings &style)
{
    // The copy is changed, so the caller's style keeps its light colours.
    StyleSettings dark = style;
    for (const auto &[key, colour] : storedDarkColours(style))
        dark.setText(key, colour);
    return dark;
}

FileResult WriteThemeFile(const StyleSettings &style, const QString &path)
{
    AnsiIniFile ini(path);
    // Writes are batched until store(), which returns the only result.
    ini.setBatchMode(true);
    for (const bool colours : {false, true}) {
        for (const StyleKey key : themeKeys()) {
            // The stored text is written, not the applied value.
            if (isColour(key) == colours)
                ini.writeString(latin1(WrittenSectionName(key.info())), QString::fromLatin1(key.info().themeKey),
                                style.storedText(key));
        }
    }
    for (const auto &[key, colour] : storedDarkColours(style))
        ini.writeString(kDarkSection, darkName(key), colour);
    return ini.store();
}

void ReadThemeFile(StyleSettings &style, const QString &path, const ValueRules &rules)
{
    const AnsiIniFile ini(path);
    // The INI object is still read when the file is missing; every lookup then yields its default.
    const bool exists = QFileInfo(path).isFile();
    for (const bool colours : {false, true}) {
        if (!colours && !exists)
            continue;
        for (const StyleKey key : themeKeys()) {
            if (isColour(key) == colours)
                readValue(ini, style, key, rules);
        }
    }
    // Dark colours are read even for a missing file, so they end up empty.
    readDarkColours(ini, style);
}

QString ThemeNameOf(const QString &path)
{
    return NameWithoutExtension(path);
}

QString ThemeNameWithoutDots(const QString &text)
{
    QString name = text;
    name.remove(u'.');
    return name;
}

std::optional<QString> ThemeNameProblem(const QString &name)
{
    // A blank or whitespace-only name is rejected. The later checks look at the untrimmed name.
    if (TrimText(name).isEmpty())
        return QStringLiteral("Please type a name for the theme");
    // ".." anywhere in the name is refused, so "a..b" fails too.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return QStringLiteral("A theme name cannot hold \"/\", \"\\\" or \"..\":\n") + name;
    return std::nullopt;
}

QString ThemeFilePath(const QString &dataFolder, const QString &name)
{
    // No separator is inserted, so dataFolder must already end with one.
    return dataFolder + name + QLatin1String(kThemeExtension);
}

QStringList ThemeNamesIn(const QString &dataFolder)
{
    QStringList names;
    // Only plain files are listed, sorted by name.
    const QStringList files = QDir(dataFolder).entryList({u'*' + QLatin1String(kThemeExtension)}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names.append(ThemeNameOf(file));
    return names;
}

}
