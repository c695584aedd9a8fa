#pragma once

class CommandLine;

// Runs a command of the command line ("pennory export ...") in place of the window: no window
// opens, the answer is the exit code (CommandLine::Exit).
namespace Commands {

int run(const CommandLine &commandLine, int &argc, char **argv);

} // namespace Commands
