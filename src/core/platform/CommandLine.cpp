/*
 * Decides from the arguments whether the window opens, a command runs in its place, or a text is
 * printed and the process ends. parse looks for a command name first and hands the arguments to
 * Qt's parser only when there is none; report later writes whatever texts the result holds. The
 * help and error texts are built during parse, so the application name and version have to be set
 * before it is called.
 */
#include "platform/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Shared by setUp, which registers it, and parse, which asks whether it was given.
const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Shows this help and exits."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("Shows the version and exits."));

// The options QGuiApplication and QApplication take out of argv themselves. A session manager
// restarts the program with -session, and -platform or -style are how users try a backend.
struct QtOption {
    const char *name;
    // Whether the next argument belongs to the option. Without it, "offscreen" in "-platform
    // offscreen" would count as a stray argument and be refused.
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true},
    {"qwindowicon", true},     {"geometry", true},
    {"title", true},           {"icon", true},
    {"display", true},         {"name", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"reverse", false},
    {"widgetcount", false},    {"sync", false},
    {"nograb", false},         {"dograb", false},
    {"visual", true},          {"cmap", false},
};

// Both parse and helpText configure their parser here, so the help describes the same options that
// are accepted.
void setUp(QCommandLineParser &parser) {
    // Qt's options are single-dash words ("-platform"), which must not read as "-p -l -a ...".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("A private, encrypted desktop diary."));
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    for (const QtOption &qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name), QString());
        // A value name is what makes Qt's parser expect a value; an option without one is a plain
        // flag.
        if (qtOption.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

QString CommandLine::helpText() {
    QCommandLineParser parser;
    setUp(parser);
    // Without an application object the parser does not know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName());
    text += QStringLiteral("\nCommands (no window opens):\n");
    for (const Subcommand &command : kSubcommands) {
        text += QStringLiteral("  %1 %2 %3\n      %4\n")
                    .arg(QCoreApplication::applicationName(), QString::fromLatin1(command.name),
                         QString::fromLatin1(command.usage), QString::fromLatin1(command.summary));
    }
    // The numbers repeat the Exit enum by hand, so a change to either has to be made in both.
    text += QStringLiteral(
        "\nExit codes of a command: 0 done; 1 wrong usage; 2 the password does not open the "
        "diary; 3 the diary could not be read; 4 the result could not be written; 5 "
        "interrupted. After 4 or 5 nothing is left at the target.\n");
    return text;
}

QString CommandLine::versionText() {
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion() + QLatin1Char('\n');
}

CommandLine CommandLine::parse(const QStringList &arguments) {
    if (arguments.size() > 1) {
        for (const Subcommand &command : kSubcommands) {
            // A command counts only as the very first argument. In "-style fusion export" the
            // style option takes "fusion", and "export" is then reported as unexpected.
            if (arguments[1] == QLatin1StringView(command.name)) {
                CommandLine result;
                // The texts stay empty and the exit code stays 0, so the caller has to look at
                // subcommand() before treating this result as print and exit.
                result._shouldStart = false;
                result._subcommand = arguments[1];
                // Skips the program and command names. The rest is not examined here, so a --help
                // after the command reaches the command itself.
                result._subcommandArguments = arguments.mid(2);
                return result;
            }
        }
    }
    QCommandLineParser parser;
    setUp(parser);
    CommandLine result;
    QString error;
    // parse() only reports failure, whereas process() would print and end the program on its own.
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());

    // Errors are handled first: --help beside a mistyped option still gives the error and exit
    // code 1, with the help text appended. Given both --help and --version, help wins.
    if (!error.isEmpty()) {
        result._shouldStart = false;
        result._exitCode = 1;
        result._standardError = QCoreApplication::applicationName() + QStringLiteral(": ") + error +
                                QStringLiteral("\n\n") + helpText();
    } else if (parser.isSet(kHelp)) {
        result._shouldStart = false;
        result._standardOutput = helpText();
    } else if (parser.isSet(kVersion)) {
        result._shouldStart = false;
        result._standardOutput = versionText();
    }
    return result;
}

// argv is only read, which leaves Qt's own options in place for the application object.
CommandLine CommandLine::parse(int argc, char **argv) {
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return parse(arguments);
}

int CommandLine::report() const {
    if (!_standardOutput.isEmpty()) {
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid throughout the call.
        std::fputs(_standardOutput.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!_standardError.isEmpty()) {
        std::fputs(_standardError.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    // When the program should start, or a command was found, both texts are empty and this is 0.
    return _exitCode;
}
