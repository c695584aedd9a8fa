/*
 * Looks up the subcommand's name in a table of functions and returns the exit code of the match; a
 * name without a row ends as a usage error.
 */
#include "app/Commands.h"

#include "app/ExportCommand.h"
#include "platform/CommandLine.h"

#include <QStringList>

namespace Commands {

namespace {

// Keeps argc a reference to the caller's variable, the form Qt's application constructors take.
struct Runner {
    const char *name;
    int (*run)(const QStringList &arguments, int &argc, char **argv);
};

// One line per command of CommandLine::kSubcommands.
constexpr Runner kRunners[] = {
    {"export", &ExportCommand::run},
};

} // namespace

int run(const CommandLine &commandLine, int &argc, char **argv) {
    for (const Runner &runner : kRunners) {
        if (commandLine.subcommand() == QLatin1StringView(runner.name))
            return runner.run(commandLine.subcommandArguments(), argc, argv);
    }
    return CommandLine::Usage;
}

} // namespace Commands
