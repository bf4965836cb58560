#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;
class QMdiSubWindow;

// Child windows live in QMdiSubWindows of the main frame. "Outer size" is
// the frame's size (border and title bar included), "client" the widget's.
namespace ChildWindow {

// False once the window was closed, also before its deferred deletion
// (and for a null pointer).
bool isOpen(const QWidget *window);
// The frame used for every child window: it remembers being closed.
QMdiSubWindow *makeFrame(QWidget *window);

// The sub-window holding the widget, or nullptr for a top-level widget.
QMdiSubWindow *frameOf(const QWidget *window);
QSize outerSize(const QWidget *window);
void setOuterSize(QWidget *window, const QSize &size);
void moveOuter(QWidget *window, const QPoint &pos);
// Closes the window (its frame, when it has one); returns false when refused.
bool close(QWidget *window);
// Shows the window and brings it to the front; gives it the focus when asked.
void bringToFront(QWidget *window, bool focus = true);
// A caption shown as written: Qt would read "[*]" in it as the marker of
// unsaved changes. A caption longer than CaptionLength characters is cut
// and ends with "…": eliding a title of thousands of characters takes Qt
// a noticeable time at every repaint.
QString literalTitle(QString caption);
// A text cut to at most `length` characters, ending with "…" when cut.
QString shortened(const QString &text, qsizetype length);
constexpr qsizetype CaptionLength = 120;
// The widget's frame border plus title bar, as outer size minus client size.
QSize decoration(const QWidget *window);

} // namespace ChildWindow
