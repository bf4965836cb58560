#pragma once

class QMainWindow;
class QWidget;

// F1 on the main frame: opens the help topic of the active window.
namespace HelpKey {

// The topic a window's "?" opens, by its objectName ("" for the main frame
// and for windows without a topic of their own: the whole help file), or
// nullptr when the name is no window of the program.
const char *topicOf(const QWidget *window);

// The window F1 speaks for: the innermost window with a topic around the
// focus, else the active child window of the frame, else the frame.
QWidget *helpWindow(QMainWindow *frame);

// Adds the F1 shortcut to the frame. It works in every window of the
// program (child windows and the dialogs over the frame), and no menu item
// carries it, so the menus keep their captions.
void install(QMainWindow *frame);

} // namespace HelpKey
