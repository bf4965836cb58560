#pragma once

#include "platform/host.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>

class QWidget;

// The frame's window table: one row for each window of the program, with
// what the frame needs to know of it. The shared instances (sharedWindow and
// its accessors), F1 and every window's "?" (help topics), the menus' and
// toolbar's enabling rules and the window menu's tiling read it; a window is
// added by adding its row here and its files.
namespace WindowTable {

// When a command is allowed (its menu item or toolbar button enabled):
// always, while a biorhythm is current (entered or opened without a system),
// while a system is open, in either case, while no system is open, or while
// an open system has members.
enum class Rule { Always, Biorhythm, System, BiorhythmOrSystem, NoSystem, SystemWithMembers };

// How a window stands in the frame.
enum class Size {
    Minimum,  // a child window the user resizes, down to the window's own minimum
    Fixed,    // a child window of fixed size: no resize border, no maximise button
    Dialog,   // a fixed child window without minimise and maximise buttons, closed by Escape
    TopLevel, // a window of its own over the frame, open while it is shown
    Frame,    // the main frame itself
};

struct Row
{
    const char *objectName;
    // The id of a window the frame keeps one shared instance of; none for
    // the windows their owners make (the system's views, the option
    // dialogs, the progress window) and for the frame.
    std::optional<Host::Shared> id = std::nullopt;
    // Makes the shared instance for the frame that keeps it; nullptr where
    // another window makes it.
    QWidget *(*create)(Host &frame) = nullptr;
    Size size = Size::Fixed;
    // The window's page of the help file ("" for the whole file); nullptr
    // for a window without a topic of its own, for which F1 speaks for the
    // window around it.
    const char *helpTopic = nullptr;
    // When the frame's menu item that opens the window is allowed (the
    // toolbar buttons that open it follow the same rule unless their row of
    // the toolbar says otherwise); none where the frame has no such command.
    std::optional<Rule> rule = std::nullopt;
    // The caption a new shared instance takes, before the person's name
    // (nullptr: the command that shows it sets the caption).
    const char *titlePrefix = nullptr;
    // The open instance, for a window that keeps track of it itself.
    QWidget *(*current)() = nullptr;
    // Shown as soon as it is made (the others when their command shows them).
    bool shownAtOnce = false;
};

std::span<const Row> rows();
// The row of a window by its objectName; nullptr for a name that is no
// window of the program.
const Row *find(const QString &objectName);
const Row *find(const QWidget *window);
// The row of a shared window.
const Row &row(Host::Shared id);
// The enabling rule of a shared window's command.
Rule ruleOf(Host::Shared id);

inline constexpr std::size_t SharedCount = std::size_t(Host::Shared::Print) + 1;

} // namespace WindowTable
