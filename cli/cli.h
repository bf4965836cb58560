#pragma once

#include <QStringList>
#include <QTextStream>

class QIODevice;

// Exit codes of the companion.
enum CliExit {
    ExitOk = 0,
    ExitBadFile = 1, // a file that cannot be read or written, or holds no biorhythm or system
    ExitUsage = 2,   // wrong command, option, name or date
};

// Runs one command line (the arguments after the program name): results go
// to `out` (UTF-8, written as they are made), messages to `err`, both in
// Italian. Returns the exit code.
int runCli(const QStringList &arguments, QIODevice &out, QTextStream &err);
