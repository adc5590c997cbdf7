/*
 * Turns the program's arguments into a CommandLine. The version and help requests are caught
 * first; otherwise the first argument is looked up in the verb table, and the rest is parsed by a
 * QCommandLineParser built from that verb's options. After parsing, --help, the required options
 * and the argument count are checked in that order. Each failure becomes a usage error that names
 * the verb when one was found. The help texts are put together from the same table, so the
 * synopsis, the option list and the program overview follow the verbs' entries.
 */
#include "CommandLine.h"

#include "NearestNames.h"

#include "core/AppInfo.h"

#include <QCommandLineParser>

#include <algorithm>

namespace {

const QString kProgram = QStringLiteral("kelmo-cli");
const QString kHelp = QStringLiteral("help");

const Verb *findVerb(const QString &name)
{
    const auto verbs = AllVerbs();
    const auto found =
        std::find_if(verbs.begin(), verbs.end(), [&](const Verb &verb) { return name == QLatin1String(verb.name); });
    return found == verbs.end() ? nullptr : &*found;
}

CommandLine usageError(const Verb *verb, const QString &text)
{
    CommandLine line;
    line.verb = verb;
    line.text = text;
    return line;
}

CommandLine unknownVerb(const QString &name)
{
    // A leading dash means an option stood where the verb belongs, as in "kelmo-cli --force new";
    // no suggestions are looked for then.
    if (name.startsWith(u'-'))
        return usageError(nullptr, QStringLiteral("unknown option \"%1\"").arg(name));
    QStringList names;
    for (const Verb &verb : AllVerbs())
        names.append(QString::fromLatin1(verb.name));
    // When no verb name is close enough, the message ends after the quoted name with no "did you
    // mean".
    const QStringList near = NearestNames(name, names);
    return usageError(
        nullptr,
        QStringLiteral("unknown verb \"%1\"").arg(name) +
            (near.isEmpty() ? QString() : QStringLiteral("; did you mean ") + near.join(QStringLiteral(", ")) + u'?'));
}

void addOptions(QCommandLineParser &parser, const Verb &verb)
{
    // Every verb's parser gets -h and --help, and --help is checked before the required options,
    // so "VERB --help" works without them.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("Shows this help.")));
    for (const VerbOption &option : verb.options) {
        const QString name = QString::fromLatin1(option.name);
        const QString description =
            QString::fromUtf8(option.description) + (option.required ? QStringLiteral(" Required.") : QString());
        // An option with a valueName takes a value, as in "--port 21"; one without is a flag, and
        // only its presence counts.
        parser.addOption(option.valueName ? QCommandLineOption(name, description, QString::fromLatin1(option.valueName))
                                          : QCommandLineOption(name, description));
    }
}

// The verb's synopsis: its required options, then the others, then its arguments.
QString usageLine(const Verb &verb)
{
    QString line = kProgram + u' ' + QLatin1String(verb.name);
    bool hasOthers = false;
    for (const VerbOption &option : verb.options) {
        // A required option is written with its value name, for example " --account NAME"; all
        // other options together become one " [options]".
        if (option.required)
            line += QStringLiteral(" --%1 %2").arg(QLatin1String(option.name), QLatin1String(option.valueName));
        else
            hasOthers = true;
    }
    if (hasOthers)
        line += QStringLiteral(" [options]");
    // arguments is a C string; an empty one adds nothing to the line.
    if (*verb.arguments)
        line += u' ' + QLatin1String(verb.arguments);
    return line;
}

QString verbHelp(const Verb &verb)
{
    QCommandLineParser parser;
    addOptions(parser, verb);
    // The parser's own usage line names the executable's path; ours names the verb.
    const QString parserText = parser.helpText();
    return QStringLiteral("Usage: ") + usageLine(verb) + QStringLiteral("\n\n") + QString::fromUtf8(verb.summary) +
        QStringLiteral("\n\n") + parserText.mid(parserText.indexOf(QLatin1String("Options:"))).trimmed();
}

QString programHelp()
{
    QString text = QStringLiteral("Usage: kelmo-cli VERB [options] [arguments]\n"
                                  "       kelmo-cli help [VERB]\n"
                                  "       kelmo-cli --help | --version\n\n"
                                  "Makes web albums from pictures without a window: the program's commands on its own\n"
                                  "settings, data and projects folders.\n\nVerbs:\n");
    // Names are padded to the longest verb name, so the summaries line up in one column.
    qsizetype width = 0;
    for (const Verb &verb : AllVerbs())
        width = std::max(width, qsizetype(qstrlen(verb.name)));
    for (const Verb &verb : AllVerbs())
        text += QStringLiteral("  ") + QString::fromLatin1(verb.name).leftJustified(width) + QStringLiteral("  ") +
            QString::fromUtf8(verb.summary) + u'\n';
    text += QStringLiteral("\nOptions may stand before or after the arguments; \"--\" ends them. Every verb takes\n"
                           "--help; \"kelmo-cli help VERB\" shows the same.\n"
                           "Messages go to stderr. Exit status: 0 success; 1 failure, also when a picture failed or\n"
                           "was dropped; 2 usage error.");
    return text;
}

CommandLine help(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Help;
    line.text = text;
    return line;
}

// "help", "--help" or "-h", alone or with one verb.
CommandLine helpRequest(const QStringList &arguments)
{
    // arguments[0] is the program path and arguments[1] is the help word, so a size of 2 means
    // help was asked alone.
    if (arguments.size() == 2)
        return help(programHelp());
    const Verb *verb = findVerb(arguments[2]);
    if (!verb)
        return unknownVerb(arguments[2]);
    // The verb is checked before the count, so "help nosuch extra" reports the unknown verb rather
    // than the extra argument.
    if (arguments.size() > 3)
        return usageError(nullptr, QStringLiteral("help takes one verb"));
    return help(verbHelp(*verb));
}

}

CommandLine ReadCommandLine(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return usageError(nullptr, QStringLiteral("no verb given"));
    const QString first = arguments[1];
    // --version counts only when it stands alone; with anything after it, it falls through to the
    // verb lookup and is reported as an unknown option.
    if (first == QLatin1String("--version") && arguments.size() == 2) {
        CommandLine line;
        line.action = CommandLine::Action::Version;
        line.text = QStringLiteral("%1 %2").arg(QLatin1String(kelmo::kProgramName), QLatin1String(kelmo::kVersion));
        return line;
    }
    if (first == kHelp || first == QLatin1String("--help") || first == QLatin1String("-h"))
        return helpRequest(arguments);
    const Verb *verb = findVerb(first);
    if (!verb)
        return unknownVerb(first);

    QCommandLineParser parser;
    addOptions(parser, *verb);
    // The parser expects the program name first, so kProgram stands in front of the arguments that
    // follow the verb.
    if (!parser.parse(QStringList{kProgram} + arguments.mid(2)))
        return usageError(verb, parser.errorText());
    // This is checked before the required options, so help also works on an incomplete line.
    if (parser.isSet(kHelp))
        return help(verbHelp(*verb));

    CommandLine line;
    line.verb = verb;
    for (const VerbOption &option : verb->options) {
        const QString name = QString::fromLatin1(option.name);
        // A flag is stored with an empty value; callers test for it with contains.
        if (parser.isSet(name))
            line.options.insert(name, option.valueName ? parser.value(name) : QString());
        else if (option.required)
            return usageError(verb, QStringLiteral("--%1 is required").arg(name));
    }
    line.args = parser.positionalArguments();
    // minArgs and maxArgs bound the positional arguments inclusively; a verb with maxArgs 0 gets
    // the shorter "takes no arguments" message.
    if (line.args.size() < verb->minArgs || line.args.size() > verb->maxArgs) {
        return usageError(verb,
                          verb->maxArgs == 0 ? QStringLiteral("%1 takes no arguments").arg(QLatin1String(verb->name))
                                             : QStringLiteral("usage: ") + usageLine(*verb));
    }
    line.action = CommandLine::Action::Run;
    return line;
}

QString HelpHint(const Verb *verb)
{
    // When no verb is known, the hint points to the program's own help.
    return verb ? QStringLiteral("Try \"kelmo-cli help %1\".").arg(QLatin1String(verb->name))
                : QStringLiteral("Try \"kelmo-cli --help\".");
}
