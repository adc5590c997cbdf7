#include "CliProject.h"
#include "NearestNames.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "site/AlbumAddress.h"

#include <QFileInfo>

#include <cstdio>
#include <vector>

using namespace kelmo;

namespace {

// The rows a project file holds, without the file's own path, which is written and never read.
bool isProjectSetting(const StyleKeyInfo &info)
{
    return info.inProjectFile && info.type != ValueType::ProjectPath;
}

QString nameOf(StyleKey key)
{
    const std::string_view section = SectionName(key.info().section);
    return QString::fromLatin1(section.data(), qsizetype(section.size())) + u'.' + QLatin1String(key.info().key);
}

// Readable names ("thumbnailMaxSize") when bySection is false.
QStringList settingNames(bool bySection)
{
    QStringList names;
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (isProjectSetting(kStyleKeys[i]))
            names.append(bySection ? nameOf(StyleKey{i}) : QLatin1String(ReadableName(StyleKey{i})));
    }
    return names;
}

// The row "SECTION.KEY" or a readable name names (letter case ignored); nothing, after an error
// that suggests the nearest names of the same kind, when there is none.
std::optional<StyleKey> findSetting(const QString &name, Prompts &prompts)
{
    const qsizetype dot = name.indexOf(u'.');
    const std::optional<StyleKey> key = dot > 0 ? FindStyleKey(name.left(dot), name.mid(dot + 1))
        : dot < 0                               ? FindStyleKeyNamed(name)
                                                : std::nullopt;
    if (key && isProjectSetting(key->info()))
        return key;
    const QStringList near = NearestNames(name, settingNames(dot >= 0));
    prompts.error(QStringLiteral("There is no setting \"%1\"; ").arg(name) +
                  (near.isEmpty() ? QStringLiteral("\"kelmo-cli get --names PROJECT.dps\" lists them all")
                                  : QStringLiteral("did you mean ") + near.join(QStringLiteral(", ")) + u'?'));
    return std::nullopt;
}

// What a row takes, for the message that refuses a value.
QString expectedValue(const StyleKeyInfo &info, const ValueRules &rules)
{
    switch (info.type) {
    case ValueType::Integer: {
        if (info.hasRange())
            return QStringLiteral("a whole number from %1 to %2").arg(info.minimum).arg(info.maximum);
        if (info.listKind == ListKind::None)
            return QStringLiteral("a whole number");
        if (info.listKind == ListKind::NavigationSets)
            return QStringLiteral("-1 (none) or a navigation button set from 0 to %1").arg(rules.navigationSetCount - 1);
        QStringList choices{QStringLiteral("-1 (none)")};
        for (std::size_t i = 0; i < info.entries.size(); ++i)
            choices.append(QStringLiteral("%1 (%2)").arg(i).arg(QLatin1String(info.entries[i])));
        return QStringLiteral("one of ") + choices.join(QStringLiteral(", "));
    }
    case ValueType::Boolean: return QStringLiteral("1 or 0");
    case ValueType::Colour: return QStringLiteral("a colour #RRGGBB");
    case ValueType::Font: return QStringLiteral("an installed font family");
    case ValueType::Folder: return QStringLiteral("an existing folder");
    case ValueType::FilePath: return QStringLiteral("an existing file or ") + QLatin1String(kNone);
    case ValueType::Text:
    case ValueType::LowerText:
    case ValueType::ProjectPath: break;
    }
    return QStringLiteral("one line of text");
}

// Applies a given text to the style by the loader's rules for the row, and tells whether the
// style then holds what was given: a value the loader would replace, limit or ignore is refused.
// Paths are taken relative to the working folder, as every path on the command line.
bool applyGiven(StyleSettings &style, StyleKey key, const QString &given, const ValueRules &rules)
{
    const StyleKeyInfo &info = key.info();
    QString value = TrimText(given);
    if (value.contains(u'\r') || value.contains(u'\n'))
        return false;
    if (info.type == ValueType::Folder || (info.type == ValueType::FilePath && value != QLatin1String(kNone))) {
        if (value.isEmpty())
            return false;
        value = QFileInfo(value).absoluteFilePath();
        if (info.type == ValueType::Folder) {
            if (!IsFolder(value))
                return false;
            value = NormalizeFolder(value);
        }
    }
    style.applyStored(key, value, rules);
    const bool caseMatters = info.type != ValueType::LowerText && info.type != ValueType::Colour;
    return style.storedText(key).compare(value, caseMatters ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// A text the row's type takes yet the value's own rules refuse, with the reason; empty when none.
QString valueRefusal(StyleKey key, const QString &given)
{
    return key == keys::albumAddress ? AlbumAddressRefusal(given) : QString();
}

struct Assignment {
    QString text;
    StyleKey key;
    QString value;
};

// "SECTION.KEY=VALUE" and "NAME=VALUE" arguments; nothing, after an error for each bad one, when one is bad.
std::optional<std::vector<Assignment>> readAssignments(const QStringList &texts, Prompts &prompts)
{
    std::vector<Assignment> assignments;
    bool allGood = true;
    for (const QString &text : texts) {
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0) {
            prompts.error(QStringLiteral("Expected SECTION.KEY=VALUE or NAME=VALUE, not \"%1\"").arg(text));
            allGood = false;
            continue;
        }
        const std::optional<StyleKey> key = findSetting(text.left(equals), prompts);
        if (!key) {
            allGood = false;
        } else if (*key == keys::themeName || *key == keys::themeFile) {
            prompts.error(nameOf(*key) + QStringLiteral(" follows the project's theme; apply-theme changes it"));
            allGood = false;
        } else {
            assignments.push_back({text, *key, text.mid(equals + 1)});
        }
    }
    if (!allGood)
        return std::nullopt;
    return assignments;
}

// Loading re-applies the project's theme over the values it holds; a theme value set here would be
// lost that way, so the project keeps its values and leaves the theme.
void leaveThemeForSetValues(CliAlbum &album, const StyleSettings &before)
{
    const StyleKey themeFile = keys::themeFile;
    if (album.project.style.text(themeFile) == QLatin1String(kNone))
        return;
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (kStyleKeys[i].themeKey && before.storedText(StyleKey{i}) != album.project.style.storedText(StyleKey{i})) {
            album.context.prompts.inform(
                QStringLiteral("The project keeps the values set and no longer follows the theme \"%1\"; "
                               "apply-theme gives it back")
                    .arg(album.lifecycle.themes().chooserText()));
            album.project.style.setText(themeFile, QString::fromLatin1(kNone));
            album.lifecycle.themes().setChooserText(QString());
            return;
        }
    }
}

}

int VerbGet(CliContext &context)
{
    std::vector<StyleKey> keys;
    bool allKnown = true;
    for (const QString &name : context.args.mid(1)) {
        if (const auto key = findSetting(name, context.prompts))
            keys.push_back(*key);
        else
            allKnown = false;
    }
    if (!allKnown)
        return 2;
    if (keys.empty()) {
        for (int i = 0; i < kStyleKeyCount; ++i) {
            if (isProjectSetting(kStyleKeys[i]))
                keys.push_back(StyleKey{i});
        }
    }
    CliAlbum album(context);
    // A project without pictures still has its settings.
    if (!album.open(context.args[0]) && !album.project.state.isOpen())
        return 1;
    // The readable name stands before a tab, so that the rest of the line is what set takes.
    const bool withNames = context.options.contains(QStringLiteral("names"));
    for (const StyleKey key : keys) {
        const QByteArray readable =
            withNames ? QByteArray(ReadableName(key).data(), qsizetype(ReadableName(key).size())) + '\t' : QByteArray();
        std::printf("%s%s=%s\n", readable.constData(), qPrintable(nameOf(key)),
                    album.project.style.storedText(key).toLocal8Bit().constData());
    }
    return 0;
}

int VerbSet(CliContext &context)
{
    const auto assignments = readAssignments(context.args.mid(1), context.prompts);
    if (!assignments)
        return 2;
    CliAlbum album(context);
    if (!album.open(context.args[0]))
        return 1;
    // Every value is tried on a copy first, so one refused value leaves the project as it was.
    StyleSettings style = album.project.style;
    bool allTaken = true;
    for (const Assignment &assignment : *assignments) {
        if (const QString refusal = valueRefusal(assignment.key, assignment.value); !refusal.isEmpty()) {
            context.prompts.error(refusal);
            allTaken = false;
        } else if (!applyGiven(style, assignment.key, assignment.value, album.rules)) {
            context.prompts.error(
                QStringLiteral("\"%1\" is refused: %2 takes %3")
                    .arg(assignment.text, nameOf(assignment.key), expectedValue(assignment.key.info(), album.rules)));
            allTaken = false;
        }
    }
    if (!allTaken) {
        context.prompts.inform(QStringLiteral("Nothing was changed."));
        return 2;
    }
    const StyleSettings before = album.project.style;
    album.project.style = style;
    leaveThemeForSetValues(album, before);
    return album.lifecycle.save() ? 0 : 1;
}
