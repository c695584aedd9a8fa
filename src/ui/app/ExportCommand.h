#pragma once

#include <QStringList>

// "pennory export --format markdown|html|pdf --to DIR [--from DATE] [--until DATE]
// [--password-stdin]": asks for the password (on the terminal without echo, or the first line
// of standard input), opens the diary as an unlock does and writes the export, without a
// window. Messages go to standard error in the display language; the exit code is one of
// CommandLine::Exit.
namespace ExportCommand {

int run(const QStringList &arguments, int &argc, char **argv);

} // namespace ExportCommand
