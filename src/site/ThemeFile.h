#pragma once

#include "core/FileResult.h"
#include "core/StyleSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// Theme files (".dtf"): the look of an album without its content, as an 8-bit INI file holding the
// registry rows that have a theme key. Themes live in the data folder and are known by name.
namespace kelmo {

inline constexpr const char *kThemeExtension = ".dtf";

// Writes every theme value, the non-colour half before the colour half, in one atomic store; other
// keys of an existing file stay.
FileResult WriteThemeFile(const StyleSettings &style, const QString &path);

// Reads a theme over the style. The non-colour half is read only when the file exists, a missing
// key giving the theme's read default; the colour half is read in any case, a missing colour taking
// its read default or, for most colours, staying as it is. Unreadable colours and fonts that are
// not installed leave the value as it is.
void ReadThemeFile(StyleSettings &style, const QString &path, const ValueRules &rules);

// The dark variant: a theme's "[Dark]" section holds the colours that differ where the visitor's
// system is dark, each under "Section.key" of its light value. Reading a theme keeps its readable
// dark colours in the row darkColours (a theme without the section has none); writing stores them
// there, other keys of the section staying. Projects do not store them: a project's theme file is
// read again as it loads.
// The style with its dark colours in place of the light ones.
StyleSettings WithDarkColours(const StyleSettings &style);

// Theme names are file names without folder and extension.
QString ThemeNameOf(const QString &path);
// The chooser's text as Save Theme and Rename use it: every '.' removed.
QString ThemeNameWithoutDots(const QString &text);
// Why a name cannot address a file of the data folder (empty, a path separator, ".."), or nothing
// when it can.
std::optional<QString> ThemeNameProblem(const QString &name);
// dataFolder + name + ".dtf".
QString ThemeFilePath(const QString &dataFolder, const QString &name);
// The names of the data folder's theme files, sorted.
QStringList ThemeNamesIn(const QString &dataFolder);

}
