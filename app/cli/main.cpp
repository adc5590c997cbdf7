/*
 * Parses the arguments and answers help, version and usage errors at once, with exit codes 0 and
 * 2. Otherwise it starts a session with terminal prompts and runs the chosen verb on a context
 * built from the parsed options and arguments. After the verb, errors shown or failed album files
 * turn the result into 1, and a summary is printed when anything was tallied. The session is
 * finished at the end so its settings are written, and a failure there only prints a warning.
 */
#include "CommandLine.h"
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/AppInfo.h"
#include "core/ProgramSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace kelmo;

namespace {

int usageError(const CommandLine &line)
{
    std::fprintf(stderr, "kelmo-cli: %s\n%s\n", line.text.toLocal8Bit().constData(),
                 HelpHint(line.verb).toLocal8Bit().constData());
    // Exit code 2 means a usage error, the same value main checks for when a verb returns.
    return 2;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(kProgramName));
    const CommandLine line = ReadCommandLine(app.arguments());
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version: std::printf("%s\n", line.text.toLocal8Bit().constData()); return 0;
    case CommandLine::Action::UsageError: return usageError(line);
    case CommandLine::Action::Run: break;
    }

    QElapsedTimer clock;
    clock.start();
    TerminalPrompts prompts;
    ProgramSession session(prompts);
    if (!session.start())
        return 1;
    session.startupDone();
    CliContext context{session, prompts, line.options, line.args};
    context.force = line.options.contains(QStringLiteral("force"));
    context.dropMissing = line.options.contains(QStringLiteral("drop-missing"));
    int result = line.verb->run(context);
    // A verb returning 2 reports bad usage: the hint is printed and the error and tally checks are
    // skipped, so the 2 is kept.
    if (result == 2) {
        std::fprintf(stderr, "%s\n", HelpHint(line.verb).toLocal8Bit().constData());
    } else {
        // An error shown or an album file that failed is never a success.
        if (prompts.errorCount() > 0 || prompts.tally().failed > 0)
            result = 1;
        if (prompts.tally().any())
            prompts.summary(session.project(), double(clock.elapsed()) / 1000.0);
    }
    if (const kelmo::FileResult finished = session.finish(); !finished.ok())
        std::fprintf(stderr, "warning: the settings could not be written: %s\n", finished.error.toLocal8Bit().constData());
    return result;
}
