/*
 * Wraps child widgets in MDI sub-windows and gives callers one set of operations for framed and
 * top-level windows alike. The functions for size, position, closing and stacking ask frameOf()
 * for the frame and act on it, or on the widget itself when there is none. Closing leaves a mark
 * in a dynamic property that isOpen() reads, so a closed window counts as closed while its object
 * still exists.
 */
#include "platform/childwindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ChildWindow {

namespace {
constexpr const char *ClosedProperty = "ondaraClosed";

class ChildFrame : public QMdiSubWindow
{
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The base class asks the inner widget to close and ignores the event when that refuses,
        // so the mark can be set only after this call.
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted()) {
            setProperty(ClosedProperty, true);
            if (widget())
                widget()->setProperty(ClosedProperty, true);
        }
    }
};
} // namespace

bool isOpen(const QWidget *window)
{
    if (!window || window->property(ClosedProperty).toBool())
        return false;
    const QMdiSubWindow *frame = frameOf(window);
    return !frame || !frame->property(ClosedProperty).toBool();
}

QMdiSubWindow *makeFrame(QWidget *window)
{
    auto *frame = new ChildFrame;
    // setWidget() makes the frame the widget's parent, which is the link frameOf() relies on.
    frame->setWidget(window);
    return frame;
}

QMdiSubWindow *frameOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

QSize outerSize(const QWidget *window)
{
    if (const QMdiSubWindow *frame = frameOf(window))
        return frame->size();
    return window->frameGeometry().size();
}

QString shortened(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // One place is kept for the mark: "Anna Maria" with length 6 is cut to "Anna ", loses its
    // space and becomes "Anna…".
    QString cut = text.left(length - 1);
    // Never split a surrogate pair; the mark follows the last word.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString literalTitle(QString caption)
{
    return shortened(caption, CaptionLength).replace(QLatin1String("[*]"), QLatin1String("[[*]]"));
}

QSize decoration(const QWidget *window)
{
    if (const QMdiSubWindow *frame = frameOf(window))
        return frame->size() - window->size();
    return window->frameGeometry().size() - window->size();
}

void setOuterSize(QWidget *window, const QSize &size)
{
    if (QMdiSubWindow *frame = frameOf(window)) {
        frame->resize(size);
        return;
    }
    // resize() on a top-level widget sets the client size, so the border is taken off first:
    // 400x300 outside with an 8x30 decoration gives 392x270.
    window->resize(size - decoration(window));
}

void moveOuter(QWidget *window, const QPoint &pos)
{
    if (QMdiSubWindow *frame = frameOf(window))
        frame->move(pos);
    else
        window->move(pos);
}

bool close(QWidget *window)
{
    // A null or already closed window counts as closed, so closing twice succeeds.
    if (!isOpen(window))
        return true;
    if (QMdiSubWindow *frame = frameOf(window))
        return frame->close();
    const bool closed = window->close();
    // No ChildFrame sees this close, so the mark is set here.
    if (closed)
        window->setProperty(ClosedProperty, true);
    return closed;
}

void bringToFront(QWidget *window, bool focus)
{
    if (!window)
        return;
    if (QMdiSubWindow *frame = frameOf(window)) {
        // show() alone would leave a minimized frame minimized.
        if (frame->isMinimized())
            frame->showNormal();
        frame->show();
        window->show();
        frame->raise();
        if (focus) {
            if (QMdiArea *area = frame->mdiArea())
                area->setActiveSubWindow(frame);
            // The control that had the focus (or the first one the window
            // chose) gets it back, so typing goes where the user expects.
            QWidget *target = window->focusWidget();
            (target ? target : window)->setFocus();
        }
        return;
    }
    window->show();
    window->raise();
    if (focus)
        window->activateWindow();
}

} // namespace ChildWindow
