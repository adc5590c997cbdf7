/*
 * Builds the project wrapper that the command-line verbs work on. The constructor takes the
 * session's project, derives value rules from the session's data folder, and gives both to a
 * lifecycle. It then applies the start style values from the settings against those rules. open
 * locks the file by its absolute path, loads it through the lifecycle and inspects the load
 * result. A refused damaged file, or missing originals without --drop-missing, reports an error,
 * clears the project and returns false.
 */
#include "CliProject.h"

#include "TerminalPrompts.h"

#include "core/ProgramSession.h"
#include "core/ProjectFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <memory>
#include <optional>

using namespace kelmo;

namespace {

// The font families fontconfig knows (the list Qt's font database is built from on Linux), folded
// to upper case; empty when fontconfig cannot be asked.
QSet<QString> installedFontFamilies()
{
    QProcess process;
    process.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    QSet<QString> families;
    // A wait of 30 seconds without an answer, or a nonzero exit, gives an empty set, which the
    // font check below reads as every family installed.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return families;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // fc-list prints one line per font, with the font's family names separated by commas, so
        // each name on the line counts.
        for (const QString &family : line.split(u','))
            families.insert(family.trimmed().toUpper());
    }
    return families;
}

ValueRules valueRulesOf(const ProgramSession &session)
{
    ValueRules rules;
    rules.dataFolder = session.folders().dataFolder;
    rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
    // Listed at the first question, once for every copy of the rules: most runs ask none.
    rules.isFontInstalled = [families = std::make_shared<std::optional<QSet<QString>>>()](const QString &family) {
        if (!*families)
            *families = installedFontFamilies();
        // Without fontconfig's answer every family is taken.
        return (*families)->isEmpty() || (*families)->contains(family.toUpper());
    };
    return rules;
}

}

CliAlbum::CliAlbum(CliContext &context)
    : context(context)
    , project(context.session.project())
    , rules(valueRulesOf(context.session))
    , lifecycle(context.session, rules)
{
    // This runs after the members are built, so the start values are checked by the same rules the
    // lifecycle holds.
    project.style.applyStartValues(context.session.settings().startStyleValues, rules);
}

bool CliAlbum::open(const QString &path, Damaged damaged)
{
    if (!lifecycle.lockProject(QFileInfo(path).absoluteFilePath()))
        return false;
    lifecycle.setMissingOriginalsAccepted(context.dropMissing);
    const bool loaded = lifecycle.openCommandLine(path);
    const LoadResult &found = lifecycle.lastLoad();
    QString refusal;
    // Damage is checked first, so a damaged file whose originals are also missing reports only the
    // damage.
    if (!found.damage.isEmpty() && damaged == Damaged::Refused)
        refusal = QStringLiteral("The damaged project file is left as it is; nothing was changed.");
    else if (!found.missingOriginals.isEmpty() && !context.dropMissing)
        refusal = QStringLiteral("Originals are missing; nothing was changed. Run again with --drop-missing to "
                                 "remove their pictures from the project.");
    if (refusal.isEmpty())
        return loaded;
    context.prompts.error(refusal);
    // The project is cleared, so nothing that was partly loaded is left for a later save; the
    // value of loaded is not used on this path.
    project.clear();
    return false;
}
