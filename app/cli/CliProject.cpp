#include "CliProject.h"

#include "TerminalPrompts.h"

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

}

ValueRules ValueRulesOf(const CliContext &context)
{
    ValueRules rules;
    rules.dataFolder = context.session.folders().dataFolder;
    rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
    const QSet<QString> families = installedFontFamilies();
    if (!families.isEmpty())
        rules.isFontInstalled = [families](const QString &family) { return families.contains(family.toUpper()); };
    return rules;
}

bool OpenProject(CliContext &context, const QString &path, AlbumProject &project)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        context.prompts.warn(QStringLiteral("Cannot open file:\r\n") + file);
        return false;
    }
    const ValueRules rules = ValueRulesOf(context);
    project.style.applyStartValues(context.session.settings().startStyleValues, rules);
    return LoadProject(project, file, rules, context.prompts).loaded;
}

bool SaveProject(CliContext &context, AlbumProject &project)
{
    const WriteResult written = WriteProject(project, project.state.path());
    if (!written.ok)
        context.prompts.error(written.message);
    return written.ok;
}
