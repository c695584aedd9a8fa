#pragma once

#include <QString>
#include <cstdio>
#include <optional>

// A password typed on the command line: from the terminal with its echo off, or as the first
// line of standard input. The line's bytes are wiped once they are a string.
namespace TerminalPassword {

// Writes the prompt to the terminal (not to standard output, which may be a pipe) and reads a
// line with echo off, restoring the terminal's settings afterwards (also on SIGINT/SIGTERM
// while it waits). Absent when there is no terminal or nothing was read.
std::optional<QString> fromTerminal(const QString &prompt);

// The first line of `stream`, without its line ending ("\n" or "\r\n"). Absent at end of input
// before any character.
std::optional<QString> fromStream(std::FILE *stream);

} // namespace TerminalPassword
