#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/AppInfo.h"
#include "core/ProgramSession.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kelmo;

namespace {

struct Verb {
    const char *name;
    const char *arguments;
    int minArgs;
    int maxArgs;
    int (*run)(CliContext &);
};

const Verb kVerbs[] = {
    {"folders", "", 0, 0, VerbFolders},
    {"save-as", "PROJECT.dps NEW.dps", 2, 2, VerbSaveAs},
    {"create-css", "PROJECT.dps", 1, 1, VerbCreateCss},
    {"create-html", "PROJECT.dps", 1, 1, VerbCreateHtml},
    {"create-pages", "PROJECT.dps", 1, 1, VerbCreatePages},
    {"create-all", "PROJECT.dps", 1, 1, VerbCreateAll},
    {"create-thumbnails", "PROJECT.dps", 1, 1, VerbCreateThumbnails},
    {"resize-images", "PROJECT.dps", 1, 1, VerbResizeImages},
    {"add-images", "PROJECT.dps FILE...", 2, 1 << 20, VerbAddImages},
    {"transform", "PROJECT.dps INDEX rotate90|rotate270|fliph|flipv", 3, 3, VerbTransform},
    {"save-theme", "PROJECT.dps NAME", 2, 2, VerbSaveTheme},
    {"apply-theme", "PROJECT.dps NAME", 2, 2, VerbApplyTheme},
    {"set-image-path", "PROJECT.dps NEWFOLDER", 2, 2, VerbSetImagePath},
    {"update", "PROJECT.dps", 1, 1, VerbUpdate},
    {"new", "--photos DIR --album DIR --project NAME [--title TEXT] [--theme NAME] [--name N --email E]", 6, 14, VerbNew},
};

int usage()
{
    std::fprintf(stderr, "usage: kelmo-cli --version\n");
    for (const Verb &verb : kVerbs)
        std::fprintf(stderr, "       kelmo-cli %s %s\n", verb.name, verb.arguments);
    return 2;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(kProgramName));
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--version")) {
        std::printf("%s %s\n", kProgramName, kVersion);
        return 0;
    }
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const bool dropMissing = args.removeAll(QStringLiteral("--drop-missing")) > 0;
    const Verb *verb = nullptr;
    for (const Verb &candidate : kVerbs) {
        if (name == QLatin1String(candidate.name))
            verb = &candidate;
    }
    if (!verb || args.size() < verb->minArgs || args.size() > verb->maxArgs)
        return usage();

    TerminalPrompts prompts;
    ProgramSession session(prompts);
    if (!session.start())
        return 1;
    session.startupDone();
    CliContext context{session, prompts, args};
    context.force = force;
    context.dropMissing = dropMissing;
    const int result = verb->run(context);
    if (result == 2)
        usage();
    QString error;
    if (!session.finish(&error))
        std::fprintf(stderr, "warning: the settings could not be written: %s\n", error.toLocal8Bit().constData());
    return result;
}
