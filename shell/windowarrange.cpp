// The window menu: tiling, cascading, lining up the icons, the list of open
// windows, and the place a new child window takes in the frame.

#include "shell/mdiform1.h"
#include "shell/windowtable.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

// The windows the arranging commands move: shown and not minimised, in the
// order they were opened.
QList<QMdiSubWindow *> arrangeable(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out << w;
    return out;
}

// A window keeps its size when its row of the window table says so; a
// window the table does not know (none of the program's) when its frame
// cannot be resized.
bool isFixed(const QMdiSubWindow *frame)
{
    if (const WindowTable::Row *row = WindowTable::find(frame->widget()))
        return row->size != WindowTable::Size::Minimum;
    return frame->minimumSize() == frame->maximumSize();
}

// The smallest outer size a window allows: its own minimum plus the frame's
// border and title bar; a fixed window keeps its size.
QSize smallestSize(const QMdiSubWindow *frame)
{
    QSize size = frame->minimumSize().expandedTo(frame->minimumSizeHint());
    if (const QWidget *w = frame->widget())
        size = size.expandedTo(w->minimumSize() + (frame->size() - w->size()));
    if (isFixed(frame))
        size = frame->size();
    return size;
}

// Height of a window's title bar (with the top border): where the widget starts.
int titleBarHeight(const QMdiSubWindow *frame)
{
    const QWidget *w = frame->widget();
    return std::max(w ? w->geometry().top() : 0, 18);
}

// Lengths of the windows along the tiling direction. A fixed window keeps
// its length; the others share what is left, but a window whose smallest
// length is more than an equal share takes that smallest length, and the
// rest share what it leaves, until every remaining share is enough. When
// even the smallest lengths do not fit, every window takes its smallest.
// Pixels that do not divide evenly go one each to the first windows.
std::vector<int> tileLengths(const std::vector<int> &least, const std::vector<bool> &fixed, int room)
{
    const size_t n = least.size();
    std::vector<int> lengths(least);
    std::vector<bool> sharing(n);
    int left = room;
    int sharers = 0;
    for (size_t i = 0; i < n; ++i) {
        sharing[i] = !fixed[i];
        if (sharing[i])
            ++sharers;
        else
            left -= least[i];
    }
    for (bool settled = false; !settled && sharers > 0;) {
        settled = true;
        for (size_t i = 0; i < n; ++i) {
            // Compared as least × sharers > left, so the share is exact.
            if (sharing[i] && qint64(least[i]) * sharers > qint64(left)) {
                sharing[i] = false;
                --sharers;
                left -= least[i];
                settled = false;
            }
        }
    }
    if (sharers == 0)
        return lengths;
    int share = left / sharers;
    int extra = left % sharers;
    for (size_t i = 0; i < n; ++i) {
        if (!sharing[i])
            continue;
        lengths[i] = share + (extra > 0 ? 1 : 0);
        if (extra > 0)
            --extra;
    }
    return lengths;
}

// Tiles the windows along one direction: each takes the full breadth and a
// share of the length (above), never less than its smallest size. Only when
// the smallest sizes together need more than the room do the windows push
// one another on; no window covers another, the area scrolls instead.
void tile(QMdiArea *area, bool horizontal)
{
    const QList<QMdiSubWindow *> windows = arrangeable(area);
    if (windows.isEmpty())
        return;
    QSize room = area->viewport()->size();
    // The room as it is without scroll bars.
    if (area->verticalScrollBar()->isVisible())
        room.rwidth() += area->verticalScrollBar()->width();
    if (area->horizontalScrollBar()->isVisible())
        room.rheight() += area->horizontalScrollBar()->height();
    const auto lengthOf = [horizontal](QSize size) { return horizontal ? size.height() : size.width(); };
    const int n = int(windows.size());
    std::vector<int> least;
    std::vector<bool> fixed;
    for (const QMdiSubWindow *w : windows) {
        least.push_back(lengthOf(smallestSize(w)));
        fixed.push_back(isFixed(w));
    }
    const std::vector<int> lengths = tileLengths(least, fixed, lengthOf(room));
    int total = 0;
    for (int length : lengths)
        total += length;
    int breadth = horizontal ? room.width() : room.height();
    // Windows that need more than the room scroll along it, and the scroll
    // bar takes its width from the breadth.
    if (total > lengthOf(room))
        breadth -= area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    int along = 0;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows[i];
        w->showNormal();
        const QSize smallest = smallestSize(w);
        const QSize size = (horizontal ? QSize(breadth, lengths[size_t(i)]) : QSize(lengths[size_t(i)], breadth))
                               .expandedTo(smallest);
        w->setGeometry(QRect(horizontal ? QPoint(0, along) : QPoint(along, 0), size));
        along += horizontal ? w->height() : w->width();
    }
}

} // namespace

void MDIForm1::mnuWinArrHor_Click()
{
    // Each window takes the full width, one above the other.
    tile(m_area, true);
}

void MDIForm1::mnuWinArrVer_Click()
{
    // Each window takes the full height, side by side.
    tile(m_area, false);
}

void MDIForm1::mnuWinArrCas_Click()
{
    // Each window a title bar lower and to the right of the one before, so
    // every title bar shows; a window that would leave the area starts a new
    // run from the top, shifted right. Windows keep their size where it fits.
    const QList<QMdiSubWindow *> windows = arrangeable(m_area);
    const QSize room = m_area->viewport()->size();
    QPoint at(0, 0);
    int runStart = 0;
    for (QMdiSubWindow *w : windows) {
        w->showNormal();
        const int step = titleBarHeight(w);
        const QSize least = smallestSize(w);
        QSize size = w->size().boundedTo(room - QSize(at.x(), at.y())).expandedTo(least);
        if (at.y() > 0 && at.y() + size.height() > room.height()) {
            runStart += step;
            at = QPoint(runStart, 0);
            size = w->size().boundedTo(room - QSize(at.x(), 0)).expandedTo(least);
        }
        w->setGeometry(QRect(at, size));
        w->raise();
        at += QPoint(step, step);
    }
    if (!windows.isEmpty())
        m_area->setActiveSubWindow(windows.back());
}

void MDIForm1::mnuWinArrIco_Click()
{
    // Minimised windows line up along the bottom edge, left to right.
    const QRect area = m_area->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        w->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void MDIForm1::rebuildWindowMenu()
{
    for (QAction *a : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        ++n;
        QString title = w->windowTitle().replace(QLatin1String("[[*]]"), QLatin1String("[*]"));
        QAction *a = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(n).arg(title.replace(QLatin1Char('&'), QLatin1String("&&"))));
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        connect(a, &QAction::triggered, w, [this, w] {
            if (w->isMinimized())
                w->showNormal();
            m_area->setActiveSubWindow(w);
        });
        m_windowListActions << a;
    }
}

void MDIForm1::placeNewChild(QMdiSubWindow *frame)
{
    const QRect room(QPoint(0, 0), m_area->viewport()->size());
    const auto isDialog = [](const QMdiSubWindow *w) {
        return w->widget() && w->widget()->property(DialogProperty).toBool();
    };
    // A view ignores the dialogs: they close soon (the input dialog right
    // after opening the views) and stand above the views meanwhile. A
    // dialog keeps clear of everything.
    const bool placingView = !isDialog(frame);
    QList<QRect> taken;
    QMdiSubWindow *newest = nullptr;
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (w == frame || !w->isVisible() || w->isMinimized() || (placingView && isDialog(w)))
            continue;
        taken << w->geometry();
        newest = w;
    }
    // Candidate corners: the area's, and right of and below every window.
    QList<QPoint> corners{QPoint(0, 0)};
    for (const QRect &r : std::as_const(taken)) {
        corners << QPoint(r.right() + 1, r.top()) << QPoint(r.left(), r.bottom() + 1)
                << QPoint(r.right() + 1, 0) << QPoint(0, r.bottom() + 1);
    }
    std::sort(corners.begin(), corners.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    const QSize size = frame->size();
    for (const QPoint &corner : std::as_const(corners)) {
        const QRect place(corner, size);
        if (!room.contains(place))
            continue;
        if (std::none_of(taken.cbegin(), taken.cend(), [&](const QRect &r) { return r.intersects(place); })) {
            frame->move(corner);
            return;
        }
    }
    // No free place: a title bar below and right of the newest window,
    // back to the top left when that leaves the area.
    QPoint at(0, 0);
    if (newest) {
        const int step = titleBarHeight(newest);
        at = newest->pos() + QPoint(step, step);
        if (!room.contains(QRect(at, QSize(std::min(size.width(), room.width()), std::min(size.height(), room.height())))))
            at = QPoint(0, 0);
    }
    frame->move(at);
}
