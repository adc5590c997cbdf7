#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/ProgramSession.h"
#include "core/ProjectFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

using namespace kelmo;

namespace {

// The font families fontconfig knows (the list Qt's font database is built from on Linux), folded
// to upper case; empty when fontconfig cannot be asked.
QSet<QString> installedFontFamilies()
{
    QProcess process;
    process.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    QSet<QString> families;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return families;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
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
    const QSet<QString> families = installedFontFamilies();
    if (!families.isEmpty())
        rules.isFontInstalled = [families](const QString &family) { return families.contains(family.toUpper()); };
    return rules;
}

}

int VerbSaveAs(CliContext &context)
{
    if (context.args.size() != 2)
        return 2;
    const QString source = QFileInfo(context.args[0]).absoluteFilePath();
    const QString target = QFileInfo(context.args[1]).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        context.prompts.warn(QStringLiteral("Cannot open file:\r\n") + source);
        return 1;
    }

    const ValueRules rules = valueRulesOf(context.session);
    AlbumProject project;
    project.style.applyStartValues(context.session.settings().startStyleValues, rules);
    if (!LoadProject(project, source, rules, context.prompts).loaded)
        return 1;
    const WriteResult written = WriteProject(project, target);
    if (!written.ok) {
        context.prompts.error(written.message);
        return 1;
    }
    context.session.projectState() = project.state;
    return 0;
}
