/*
 * Tests the command-line parser, the name suggester and the progress output in-process, without
 * starting kelmo-cli. ReadCommandLine takes the full argument list, program path first, and
 * returns a CommandLine whose action says to run, show help or version, or report a usage error,
 * together with the arguments, options, text and matched verb. NearestNames is checked against a
 * fixed list of setting names, and TerminalPrompts writes to a temporary file, once as a terminal
 * and once as a log.
 */
#include "CommandLine.h"
#include "NearestNames.h"
#include "TerminalPrompts.h"

#include "TestSupport.h"

#include <cstdio>

using Action = CommandLine::Action;

namespace {

// Prepends a program path, so each case lists only what a user types; the help test checks that
// this path never appears in usage text.
CommandLine read(const QStringList &arguments)
{
    return ReadCommandLine(QStringList{QStringLiteral("/opt/kelmo/kelmo-cli")} + arguments);
}

}

TEST(CommandLineTest, OptionsStandBeforeOrAfterTheArgumentsAndDoubleDashEndsThem)
{
    // Everything after "--" counts as an argument, even words that look like options or a negative
    // number.
    const struct {
        QStringList arguments;
        QStringList args;
        QStringList switches;
    } cases[] = {
        {{"create-all", "--drop-missing", "a.dps"}, {"a.dps"}, {"drop-missing"}},
        {{"create-all", "a.dps", "--drop-missing"}, {"a.dps"}, {"drop-missing"}},
        {{"save-as", "a.dps", "--force", "b.dps", "--drop-missing"}, {"a.dps", "b.dps"}, {"drop-missing", "force"}},
        {{"add-images", "a.dps", "--", "--drop-missing", "-h.jpg"}, {"a.dps", "--drop-missing", "-h.jpg"}, {}},
        {{"transform", "a.dps", "--", "-1", "fliph"}, {"a.dps", "-1", "fliph"}, {}},
    };
    for (const auto &c : cases) {
        const CommandLine line = read(c.arguments);
        ASSERT_EQ(line.action, Action::Run) << c.arguments.join(u' ').toStdString() << ": " << line.text.toStdString();
        EXPECT_EQ(line.args, c.args);
        // The option names are sorted before comparing, so the result does not depend on the order
        // the options map returns them in.
        QStringList switches = line.options.keys();
        switches.sort();
        EXPECT_EQ(switches, c.switches) << c.arguments.join(u' ').toStdString();
    }

    // A value option takes its value either after "=" or from the next word; an option that was
    // not given is absent from the map, not empty.
    const CommandLine made = read({"new", "--title=Our Trip", "--project", "trip", "--photos", "p", "--album", "w"});
    ASSERT_EQ(made.action, Action::Run) << made.text.toStdString();
    EXPECT_EQ(made.options.value("title"), QStringLiteral("Our Trip"));
    EXPECT_EQ(made.options.value("photos"), QStringLiteral("p"));
    EXPECT_FALSE(made.options.contains("theme"));
}

TEST(CommandLineTest, UsageErrorsSayWhatIsWrong)
{
    // Options are checked per verb: --force is accepted by save-as above but unknown to
    // create-all. A misspelled verb gets a suggestion, while an unknown verb after help gets none.
    const struct {
        QStringList arguments;
        const char *message;
        const char *verb; // the verb whose help the hint names, or nullptr
    } cases[] = {
        {{}, "no verb given", nullptr},
        {{"creat-all", "a.dps"}, "unknown verb \"creat-all\"; did you mean create-all?", nullptr},
        {{"--bogus"}, "unknown option \"--bogus\"", nullptr},
        {{"create-all", "a.dps", "--forse"}, "Unknown option 'forse'.", "create-all"},
        {{"create-all", "--force", "a.dps"}, "Unknown option 'force'.", "create-all"},
        {{"create-all"}, "usage: kelmo-cli create-all [options] PROJECT.dps", "create-all"},
        {{"save-as", "a.dps", "b.dps", "c.dps"}, "usage: kelmo-cli save-as [options] PROJECT.dps NEW.dps", "save-as"},
        {{"folders", "x"}, "folders takes no arguments", "folders"},
        {{"new", "--photos", "p", "--album", "w"}, "--project is required", "new"},
        {{"new", "--photos"}, "Missing value after '--photos'.", "new"},
        {{"help", "frobnicate"}, "unknown verb \"frobnicate\"", nullptr},
    };
    for (const auto &c : cases) {
        const CommandLine line = read(c.arguments);
        EXPECT_EQ(line.action, Action::UsageError) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.text, QString::fromUtf8(c.message)) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.verb ? QString::fromLatin1(line.verb->name) : QString(), QString::fromLatin1(c.verb));
    }
    // HelpHint builds the last stderr line that the CLI test expects: the verb's help when a verb
    // was read, otherwise the program's --help.
    EXPECT_EQ(HelpHint(read({"create-all"}).verb), QStringLiteral("Try \"kelmo-cli help create-all\"."));
    EXPECT_EQ(HelpHint(nullptr), QStringLiteral("Try \"kelmo-cli --help\"."));
}

TEST(CommandLineTest, HelpForTheProgramAndForEachVerb)
{
    // For all three spellings, every verb from AllVerbs must appear on its own line, indented two
    // spaces and followed by a space, together with its summary.
    for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"help"}}) {
        const CommandLine line = read(arguments);
        ASSERT_EQ(line.action, Action::Help);
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("Usage: kelmo-cli VERB [options] [arguments]\n")));
        for (const Verb &verb : AllVerbs()) {
            EXPECT_TRUE(line.text.contains(QStringLiteral("\n  ") + QLatin1String(verb.name) + u' ')) << verb.name;
            EXPECT_TRUE(line.text.contains(QLatin1String(verb.summary))) << verb.name;
        }
    }

    // The same help by "help VERB", "VERB --help" and "VERB -h", also beside missing arguments.
    for (const Verb &verb : AllVerbs()) {
        const QString name = QString::fromLatin1(verb.name);
        const CommandLine help = read({"help", name});
        ASSERT_EQ(help.action, Action::Help) << verb.name;
        // A verb's help is the same text however it is asked for, and -h still gives it when a
        // project argument follows.
        EXPECT_EQ(read({name, "--help"}).text, help.text);
        EXPECT_EQ(read({name, "-h", "x.dps"}).text, help.text);
        EXPECT_FALSE(help.text.contains(QStringLiteral("/opt/kelmo"))) << "the usage line names the verb, not the path";
        for (const VerbOption &option : verb.options)
            EXPECT_TRUE(help.text.contains(QStringLiteral("--") + QLatin1String(option.name))) << verb.name << " " << option.name;
    }
    EXPECT_TRUE(read({"help", "set"})
                    .text.startsWith(
                        QStringLiteral("Usage: kelmo-cli set [options] PROJECT.dps SECTION.KEY=VALUE...\n\nChanges settings")));
    EXPECT_TRUE(read({"help", "new"})
                    .text.startsWith(QStringLiteral("Usage: kelmo-cli new --photos DIR --album DIR --project NAME [options]\n")));

    // The version text has no trailing newline here; the CLI test sees it printed with one.
    const CommandLine version = read({"--version"});
    EXPECT_EQ(version.action, Action::Version);
    EXPECT_EQ(version.text, QStringLiteral("Kelmo 3.4"));
}

TEST(NearestNamesTest, SuggestsCloseNamesClosestFirst)
{
    // Matching ignores case and also compares the key alone, so Options.fontTitle matches both
    // fontTitle keys and nwidht matches Options.nwidth. A name with no close match gets no
    // suggestion.
    const QStringList settings{"MainPage.bgcolor", "PhotoPage.bgcolor",  "MainPage.col",  "MainPage.row",
                               "Framed.fontTitle", "MainPage.fontTitle", "Options.nwidth"};
    const struct {
        const char *given;
        QStringList expected;
    } cases[] = {
        {"MainPage.bgcolr", {"MainPage.bgcolor", "PhotoPage.bgcolor"}},
        {"mainpage.BGCOLOUR", {"MainPage.bgcolor", "PhotoPage.bgcolor"}},
        {"Options.fontTitle", {"Framed.fontTitle", "MainPage.fontTitle"}},
        {"MainPage.cols", {"MainPage.col"}},
        {"nwidht", {"Options.nwidth"}},
        {"Options.thumbnailwidth", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearestNames(QString::fromLatin1(c.given), settings), c.expected) << c.given;
    // The third argument caps the number of suggestions: with 1, only the closer of the two
    // bgcolor names is kept.
    EXPECT_EQ(NearestNames("MainPage.bgcolr", settings, 1), QStringList{"MainPage.bgcolor"});
}

// The bar only on a terminal, with real counts and a percentage; one line per phase either way.
TEST(TerminalPromptsTest, PhasesGiveOneLineEachAndTheBarCounts)
{
    for (const bool terminal : {true, false}) {
        std::FILE *file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            kelmo::TerminalPrompts prompts(file, terminal);
            prompts.progressBegin(100, QStringLiteral("Resize thumbs ... "));
            // The step sets the percentage and the count sets the numbers separately, so the bar
            // reads 37/200 18%.
            prompts.progressStep(18, {});
            prompts.progressCount(37, 200);
            prompts.warn(QStringLiteral("odd picture"));
            prompts.progressCount(200, 200);
            prompts.progressEnd();
            // progressEnd is called twice, yet the phase's final count line must appear only once.
            prompts.progressEnd();
            // Each call counts in its own field, and a failed page is not counted as a page.
            prompts.albumFileDone(kelmo::AlbumFile::Thumbnail, true);
            prompts.albumFileDone(kelmo::AlbumFile::Page, false);
            prompts.albumFileKept(kelmo::AlbumFile::Page);
            EXPECT_EQ(prompts.tally().thumbnails, 1);
            EXPECT_EQ(prompts.tally().failed, 1);
            EXPECT_EQ(prompts.tally().pages, 0);
            EXPECT_EQ(prompts.tally().upToDate, 1);
        }
        std::rewind(file);
        QByteArray text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
            text.append(buffer, qsizetype(n));
        std::fclose(file);

        // Only a terminal gets the bar and escape codes; the warning and the final count line
        // appear in both modes.
        EXPECT_EQ(text.contains("] 37/200 18% Resize thumbs ..."), terminal) << text.constData();
        EXPECT_EQ(text.contains('\x1b'), terminal) << "no escape codes in a log";
        EXPECT_TRUE(text.contains("warning: odd picture\n")) << text.constData();
        EXPECT_TRUE(text.contains("Resize thumbs ... 200/200 (")) << text.constData();
        EXPECT_EQ(text.count("Resize thumbs ... 200/200 ("), 1) << "one line per phase";
    }
}
