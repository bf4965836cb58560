#pragma once

class QMainWindow;
class QWidget;

// Help for the windows: F1 on the main frame and every window's "?" open
// the topic the window table gives the window.
namespace HelpKey {

// The topic of a window, by its row of the window table ("" for the main
// frame: the whole help file), or nullptr when the window has no topic of
// its own or is no window of the program.
const char *topicOf(const QWidget *window);

// Shows the topic of the window (the whole help file for a window without
// one of its own): the host's help handler, which "?" buttons reach through
// Host::showHelp.
void showHelp(QWidget *window);

// The window F1 speaks for: the innermost window with a topic around the
// focus, else the active child window of the frame, else the frame.
QWidget *helpWindow(QMainWindow *frame);

// Makes showHelp the host's help handler and adds the F1 shortcut to the
// frame. The key works in every window of the program (child windows and
// the dialogs over the frame), and no menu item carries it, so the menus
// keep their captions.
void install(QMainWindow *frame);

} // namespace HelpKey
