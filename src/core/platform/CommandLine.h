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
    // argv[0] first, as the process received it.
    static CommandLine parse(const QStringList &arguments);
    static CommandLine parse(int argc, char **argv);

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
};
