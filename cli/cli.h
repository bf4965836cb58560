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
// the language of the installed translator (Italian without one). Returns
// the exit code.
int runCli(const QStringList &arguments, QIODevice &out, QTextStream &err);

// Takes "--lingua VALUE" or "--lingua=VALUE" out of `arguments` (before a
// "--"), leaving `language` "it", "en" or empty when the option is not
// given. Returns false, with the value in `language`, when it is neither.
bool takeLanguageOption(QStringList &arguments, QString &language);

// Writes the one-line message for a --lingua value that is neither "it" nor
// "en".
void reportBadLanguage(const QString &value, QTextStream &err);
