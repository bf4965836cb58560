/*
 * Turns wheel, mouse and key input into a zoom level and a day offset, the two things that decide
 * which days the graph shows. Input arrives through eventFilter() or handleKey() and ends in
 * setView(), which limits both values and emits changed() only when the shown period differs.
 * setHome() writes the same state directly and emits nothing, so its caller redraws by itself.
 */
#include "views/curveview.h"

#include "core/cyclemath.h"
#include "core/dates.h"

#include <QDate>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZoomFactor = 1.25;
// A wheel notch.
constexpr int WheelStep = 120;

// The shown days stay between 1 January of the year 100 and 31/12/9999, the
// dates the program writes with four-digit years.
DaySerial firstCalendarDay()
{
    static const DaySerial first = serialFromDate(QDate(100, 1, 1));
    return first;
}

} // namespace

CurveView::CurveView(QWidget *picture, std::function<CurveGeometry()> geometry, QObject *parent)
    : QObject(parent)
    , m_picture(picture)
    , m_geometry(std::move(geometry))
{
    picture->installEventFilter(this);
}

int CurveView::maxHalfSpan()
{
    return INT16_MAX + bio().GraphSpan;
}

void CurveView::setHome(int halfSpan, DaySerial calcDate)
{
    m_home = std::clamp(halfSpan, 1, maxHalfSpan());
    m_calcDate = calcDate;
    m_level = 0;
    m_halfSpan = m_home;
    m_pan = 0;
}

int CurveView::halfSpanAt(int level) const
{
    // With a home of 20, level 1 gives 25, level 2 gives 31.25, so 31, and level -1 gives 16. The
    // cap bounds the power before it is rounded and converted.
    const double n = m_home * std::pow(ZoomFactor, level);
    return int(std::clamp<double>(RoundHalfEven(std::min(n, 1.0e9)), 1, maxHalfSpan()));
}

void CurveView::setView(int level, int pan)
{
    const int n = halfSpanAt(level);
    // A period already past a calendar end (a calculation date near it)
    // may stay there, but is never moved further out.
    const int64_t lowest = std::min<int64_t>(0, int64_t(firstCalendarDay()) - (int64_t(m_calcDate) - n));
    // Since lowest is at most 0 and highest at least 0, the clamp below always gets a valid range.
    // With the calculation date 10 days before the last day, n = 4 allows a pan up to 6, n = 15
    // none.
    const int64_t highest = std::max<int64_t>(0, int64_t(LastCalendarDay) - (int64_t(m_calcDate) + n));
    const int p = int(std::clamp<int64_t>(pan, lowest, highest));
    // Stored even when nothing visible changes: with a home of 1, level 1 also shows 1 day, and
    // goHome() must still bring the level back to 0.
    m_level = level;
    if (n == m_halfSpan && p == m_pan)
        return;
    // Both members are set before the signal, because its receivers read halfSpan() and pan().
    m_halfSpan = n;
    m_pan = p;
    emit changed();
}

void CurveView::zoomBy(int steps)
{
    int level = m_level;
    for (; steps > 0; --steps) {
        // In: fewer days. Levels that round to the same count are skipped.
        const int n = halfSpanAt(level);
        // Lower levels all clamp to 1, so without this stop the loop below would never end.
        if (n <= 1)
            break;
        // With a home of 3, levels -1 to -3 all round to 2, so a step in from -1 goes on to -4,
        // which shows 1.
        while (halfSpanAt(level) == n)
            --level;
    }
    for (; steps < 0; ++steps) {
        const int n = halfSpanAt(level);
        // The same stop for the upper limit, where every higher level clamps to the maximum.
        if (n >= maxHalfSpan())
            break;
        while (halfSpanAt(level) == n)
            ++level;
    }
    // The centre day stays put if it can; a wider span may leave less room before a calendar end,
    // so the pan is limited anew.
    setView(level, m_pan);
}

void CurveView::zoomIn()
{
    zoomBy(1);
}

void CurveView::zoomOut()
{
    zoomBy(-1);
}

void CurveView::goHome()
{
    setView(0, 0);
}

void CurveView::moveTo(int pan)
{
    setView(m_level, pan);
}

bool CurveView::handleKey(QKeyEvent *event)
{
    // Keys of the numeric keypad count like those of the main block.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // "+" takes Shift on many keyboards.
    const bool plus = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
    if (plus && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        zoomIn();
        return true;
    }
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_Minus) {
        zoomOut();
        return true;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Home) {
        goHome();
        return true;
    }
    return false;
}

bool CurveView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        // Away from the user zooms in; a touchpad's small deltas add up to notches.
        m_wheel += static_cast<QWheelEvent *>(event)->angleDelta().y();
        // Division truncates toward zero and the remainder keeps its sign: -150 gives one step out
        // and leaves -30 for the next event.
        const int steps = m_wheel / WheelStep;
        m_wheel -= steps * WheelStep;
        if (steps != 0)
            zoomBy(steps);
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragX = int(mouse->position().x());
            m_dragPan = m_pan;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The button state is checked too, so a drag whose release never arrived does not go on.
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const double s = m_geometry().S;
        if (s <= 0)
            return false;
        // The days follow the pointer: dragging to the right shows the past.
        const double days = (mouse->position().x() - m_dragX) / s;
        // Counted from where the drag began, so rounding does not add up over many moves: from pan
        // 5, 34 pixels at S = 10 are 3 days, giving pan 2. The clamp keeps the conversion within
        // int; setView() applies the calendar limits.
        const int pan = int(std::clamp<double>(m_dragPan - RoundHalfEven(days), INT32_MIN / 2, INT32_MAX / 2));
        if (pan != m_pan)
            m_picture->setCursor(Qt::ClosedHandCursor);
        moveTo(pan);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            m_picture->unsetCursor();
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            goHome();
        return false;
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const CurveGeometry g = m_geometry();
        const int day = g.dayAt(help->pos().x());
        const QString text = day >= 0 && toolTipText ? toolTipText(day) : QString();
        // Left unhandled, the event reaches the picture, which can show its own tip.
        if (text.isEmpty())
            return false;
        // The tip goes when the pointer leaves the day, so that the next day
        // shows its own.
        const int left = int(std::floor(g.x(day) - g.S / 2));
        // Half a day width on each side matches the rounding in dayAt(): x = 50 and S = 10 give 45
        // to 55.
        const int right = int(std::ceil(g.x(day) + g.S / 2));
        QToolTip::showText(help->globalPos(), text, m_picture,
                           QRect(left, 0, std::max(1, right - left), m_picture->height()));
        return true;
    }
    default:
        return false;
    }
}
