#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The process environment around the construction of the QApplication, and
// the command-line requests answered before it exists.
namespace Startup {

// Answers "--help" (or "-h") and "--version" as the first argument: prints the
// short Italian usage or the version on standard output and gives the exit
// status. Any other command line gives nothing and goes to the program, which
// takes its first argument as a file path. Needs no display: call it before
// the QApplication is built.
std::optional<int> answerInformationRequest(int argc, char **argv);

// Call before the QApplication is built. When XDG_RUNTIME_DIR is unset it
// points it at a private folder of the user's (the one Qt would pick, made
// quietly), and it makes Qt read an Italian system locale: Qt's own file
// dialog writes dates and sizes in the system locale, which Qt reads from the
// environment once, while the application object is built.
void prepareEnvironment();

// Call right after the QApplication is built: gives the user's locale
// variables back to the environment and the C library, keeps its character
// type UTF-8, and makes Italian the default locale of every Qt widget.
void finishEnvironment();

// "--nuova-istanza" as the first argument asks for a copy of the program
// of its own, which hands nothing to a running copy: removes it from the
// arguments (after the program name) and says whether it was there.
bool takeNewInstanceFlag(QStringList &arguments);

// The file a start names, as the frame's start-up reads it (the first
// argument, trimmed, one pair of surrounding double quotes dropped), made
// absolute against the current folder so another process can open it; ""
// when the start names none.
QString handOverPath(const QStringList &arguments);

} // namespace Startup
