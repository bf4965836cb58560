#pragma once

#include <optional>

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

} // namespace Startup
