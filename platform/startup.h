#pragma once

// The process environment around the construction of the QApplication.
namespace Startup {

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
