#pragma once

#include <QKeySequence>

class MDIForm1;

// The usual keys of a desktop program (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Shift+S,
// Ctrl+W, Ctrl+P, Ctrl+Q) as shortcuts of the frame. No menu item carries
// them, so the menus keep their captions; a key runs the menu item it
// stands for only while that item can be chosen (it and its menu enabled),
// so it asks exactly what the item asks.
namespace StandardKeys {

struct Binding
{
    QKeySequence key;
    // The item the key runs with no system open, and with one (nullptr:
    // the key does nothing while a system is open).
    const char *biorhythmItem;
    const char *systemItem;
};

// The keys in the order the help page lists them.
const Binding *bindings(int *count);

// The menu item (object name) the key stands for now, or nullptr.
const char *itemFor(const MDIForm1 *frame, const QKeySequence &key);

// Runs the item the key stands for when it can be chosen; false otherwise.
bool run(MDIForm1 *frame, const QKeySequence &key);

// Adds the keys to the frame. They work in the frame and in the windows
// inside it.
void install(MDIForm1 *frame);

} // namespace StandardKeys
