#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. It is read before the application object exists:
// --help, --version and a mistyped option answer without a display and without touching a
// window or a preference.
//
// Qt's own GUI options (-platform, -style, -session ...) are accepted and left in the
// arguments for QApplication to take.
class CommandLine {
public:
    // The commands that run in place of the window ("pennory export ..."), each a line of this
    // table and of the table that runs them (src/ui/app/Commands.cpp).
    struct Subcommand {
        const char *name;
        const char *usage;
        const char *summary;
    };
    static constexpr Subcommand kSubcommands[] = {
        {"export", "--format markdown|html|pdf --to DIR [--from DATE] [--until DATE] [--password-stdin]",
         "Writes the diary, or its days from/until DATE (YYYY-MM-DD), into DIR, a new or empty "
         "folder. The password is asked for on the terminal, or read from the first line of "
         "standard input with --password-stdin."},
    };

    // The exit codes of a command.
    enum Exit {
        Done = 0,
        Usage = 1,          // the command line is wrong
        WrongPassword = 2,  // the password opens no diary here (or there is none)
        DiaryUnreadable = 3,// the diary or the preferences could not be read
        WriteFailed = 4,    // the result could not be written; nothing was left behind
        Interrupted = 5,    // stopped by a signal; nothing was left behind
    };

    // argv[0] first, as the process received it.
    static CommandLine parse(const QStringList &arguments);
    static CommandLine parse(int argc, char **argv);

    // A command to run instead of the window: its name, and the arguments after it.
    const QString &subcommand() const { return _subcommand; }
    const QStringList &subcommandArguments() const { return _subcommandArguments; }

    // True when the program should start; otherwise it prints its texts and exits.
    bool shouldStart() const { return _shouldStart; }
    int exitCode() const { return _exitCode; }
    QString standardOutput() const { return _standardOutput; }
    QString standardError() const { return _standardError; }

    // Writes the texts to stdout and stderr and gives the exit code.
    int report() const;

    static QString helpText();
    // "pennory 1.0.0", from the application name and version.
    static QString versionText();

private:
    bool _shouldStart = true;
    int _exitCode = 0;
    QString _standardOutput;
    QString _standardError;
    QString _subcommand;
    QStringList _subcommandArguments;
};
