/*
 * Resolves a theme name against the theme files in the data folder, and lists those themes for the
 * themes verb, one name per line on standard output.
 */
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/ProgramSession.h"
#include "core/TextUtils.h"
#include "site/ThemeFile.h"

#include <cstdio>

using namespace kelmo;

std::optional<QString> InstalledThemeName(CliContext &context, const QString &name)
{
    const QString wanted = TrimText(name);
    const QStringList installed = ThemeNamesIn(context.session.folders().dataFolder);
    // Where two files differ only in letter case, the exact name wins.
    if (installed.contains(wanted))
        return wanted;
    // Otherwise the first installed name that is equal apart from letter case is taken, in the
    // order ThemeNamesIn returns them.
    for (const QString &theme : installed) {
        if (theme.compare(wanted, Qt::CaseInsensitive) == 0)
            return theme;
    }
    context.prompts.error(QStringLiteral("There is no theme \"%1\". Installed themes: %2")
                              .arg(wanted, installed.isEmpty() ? QStringLiteral("none") : installed.join(QStringLiteral(", "))));
    return std::nullopt;
}

int VerbThemes(CliContext &context)
{
    for (const QString &theme : ThemeNamesIn(context.session.folders().dataFolder))
        std::printf("%s\n", theme.toLocal8Bit().constData());
    return 0;
}
