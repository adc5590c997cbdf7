#include "site/ThemeFile.h"

#include "core/IniFile.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace kelmo {

namespace {

// The registry rows a theme holds, in the order a new theme file lists them.
const std::vector<StyleKey> &themeKeys()
{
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
    if (info.isNumber()) {
        const int value = ini.readInteger(section, name, info.themeNumber);
        const bool isFlag = info.type == ValueType::Boolean;
        style.applyStored(key, QString::number(isFlag ? int(value != 0) : value), rules);
        return;
    }
    if (info.themeUnchanged && !ini.hasKey(section, name))
        return;
    style.applyStored(key, ini.readString(section, name, QString::fromLatin1(info.themeText)), rules);
}

}

FileResult WriteThemeFile(const StyleSettings &style, const QString &path)
{
    AnsiIniFile ini(path);
    ini.setBatchMode(true);
    for (const bool colours : {false, true}) {
        for (const StyleKey key : themeKeys()) {
            if (isColour(key) == colours)
                ini.writeString(latin1(WrittenSectionName(key.info())), QString::fromLatin1(key.info().themeKey),
                                style.storedText(key));
        }
    }
    return ini.store();
}

void ReadThemeFile(StyleSettings &style, const QString &path, const ValueRules &rules)
{
    const AnsiIniFile ini(path);
    const bool exists = QFileInfo(path).isFile();
    for (const bool colours : {false, true}) {
        if (!colours && !exists)
            continue;
        for (const StyleKey key : themeKeys()) {
            if (isColour(key) == colours)
                readValue(ini, style, key, rules);
        }
    }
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
    if (TrimText(name).isEmpty())
        return QStringLiteral("Please type a name for the theme");
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return QStringLiteral("A theme name cannot hold \"/\", \"\\\" or \"..\":\n") + name;
    return std::nullopt;
}

QString ThemeFilePath(const QString &dataFolder, const QString &name)
{
    return dataFolder + name + QLatin1String(kThemeExtension);
}

QStringList ThemeNamesIn(const QString &dataFolder)
{
    QStringList names;
    const QStringList files = QDir(dataFolder).entryList({u'*' + QLatin1String(kThemeExtension)}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names.append(ThemeNameOf(file));
    return names;
}

}
