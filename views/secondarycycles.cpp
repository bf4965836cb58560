#include "views/secondarycycles.h"

#include "platform/osservices.h"
#include "platform/twips.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

const QLatin1String Section("CicliSecondari");
const char *const Keys[SecondaryCycleCount] = {"Intuitivo", "Estetico", "Consapevolezza", "Spirituale"};

// Purple, orange, teal and brown: apart from the default blue, red, green and
// yellow of the documented curves, from the grid's grey and from the grey
// tones of the enhance bars.
const QColor Colors[SecondaryCycleCount] = {
    QColor(128, 0, 192),
    QColor(255, 128, 0),
    QColor(0, 150, 150),
    QColor(150, 75, 0),
};

// Days narrower than a dash are drawn column by column, as the documented
// curves are.
constexpr double DashedDayWidth = 4;

// The legend's face and the room between its entries.
constexpr double LegendPoints = 7;
constexpr int LegendGap = 10;

} // namespace

SecondaryCycles *SecondaryCycles::instance()
{
    static SecondaryCycles *one = new SecondaryCycles;
    return one;
}

SecondaryCycles::Choice SecondaryCycles::chosen()
{
    Choice choice{};
    for (int k = 0; k < SecondaryCycleCount; ++k)
        choice[size_t(k)] = Os::readSetting(Section, QLatin1String(Keys[k])) == QLatin1String("TRUE");
    return choice;
}

void SecondaryCycles::setChosen(const Choice &choice)
{
    const Choice before = chosen();
    for (int k = 0; k < SecondaryCycleCount; ++k)
        Os::writeSetting(Section, QLatin1String(Keys[k]),
                         choice[size_t(k)] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    if (before != choice)
        emit instance()->changed();
}

bool SecondaryCycles::anyChosen(const Choice &choice)
{
    for (bool on : choice)
        if (on)
            return true;
    return false;
}

QString SecondaryCycles::name(int index)
{
    switch (index) {
    case 0:
        return tr("Intuitivo");
    case 1:
        return tr("Estetico");
    case 2:
        return tr("Consapevolezza");
    default:
        return tr("Spirituale");
    }
}

QColor SecondaryCycles::color(int index)
{
    return Colors[index];
}

QStringList SecondaryCycles::captions(const Choice &choice, int32_t dayCount)
{
    QStringList lines;
    for (int k = 0; k < SecondaryCycleCount; ++k)
        if (choice[size_t(k)])
            lines << name(k) + QStringLiteral(": ")
                         + QString::number(ScaledValue(SecondaryCycleValue(k, dayCount)));
    return lines;
}

// --- the curves ----------------------------------------------------------------

SecondaryCurveLayer::SecondaryCurveLayer(QWidget *picture)
    : QWidget(picture)
{
    setObjectName(QStringLiteral("SecondaryCurves"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
    hide();
}

bool SecondaryCurveLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SecondaryCurveLayer::setCurves(const SecondaryCycles::Choice &choice, const CurveGeometry &g,
                                    int32_t firstDay)
{
    for (auto &p : m_polylines)
        p.clear();
    for (auto &c : m_columns)
        c.clear();
    if (!SecondaryCycles::anyChosen(choice) || g.S <= 0) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    const int days = 2 * g.N + 1;
    std::vector<double> ys(static_cast<size_t>(days));
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        if (!choice[size_t(k)])
            continue;
        // A cycle's value depends on the remainder of the day count by its
        // period only: each remainder's value once, from the same formula.
        const int period = SecondaryPeriods[size_t(k)];
        std::vector<double> byRemainder(size_t(2 * period - 1));
        for (int r = 1 - period; r < period; ++r)
            byRemainder[size_t(r + period - 1)] = SecondaryCycleValue(k, r);
        for (int i = 0; i < days; ++i) {
            const int32_t r = int32_t((int64_t(firstDay) + i) % period);
            ys[size_t(i)] = g.M - g.A * byRemainder[size_t(r + period - 1)];
        }
        if (g.S >= DashedDayWidth) {
            QPolygon &line = m_polylines[size_t(k)];
            line.reserve(days);
            for (int i = 0; i < days; ++i)
                line << QPoint(RoundHalfEven(g.x(i)), RoundHalfEven(ys[size_t(i)]));
        } else {
            const std::vector<ColumnRange> ranges = PolylineColumnRanges(g.L, g.S, ys);
            const int first = int(std::floor(g.x(0)));
            QVector<QRect> &boxes = m_columns[size_t(k)];
            boxes.reserve(qsizetype(ranges.size()));
            for (size_t q = 0; q < ranges.size(); ++q) {
                if (!ranges[q].set)
                    continue;
                const int top = RoundHalfEven(ranges[q].lo);
                const int bottom = RoundHalfEven(ranges[q].hi);
                boxes << QRect(first + int(q), top, 1, bottom - top + 1);
            }
        }
    }
    show();
    raise();
    update();
}

void SecondaryCurveLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        const QColor c = SecondaryCycles::color(k);
        if (!m_polylines[size_t(k)].isEmpty()) {
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(m_polylines[size_t(k)]);
        }
        if (!m_columns[size_t(k)].isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRects(m_columns[size_t(k)]);
        }
    }
}

// --- the legend ----------------------------------------------------------------

SecondaryLegend::SecondaryLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SecondaryLegend"));
    setFont(Twips::layoutFont(LegendPoints));
    setAccessibleName(SecondaryCycles::tr("Legenda dei cicli secondari"));
    hide();
}

void SecondaryLegend::setChoice(const SecondaryCycles::Choice &choice)
{
    m_choice = choice;
    setAccessibleDescription(text());
    update();
}

QString SecondaryLegend::text() const
{
    QStringList parts;
    for (int k = 0; k < SecondaryCycleCount; ++k)
        if (m_choice[size_t(k)])
            parts << SecondaryCycles::name(k) + QStringLiteral(" (%1)").arg(SecondaryPeriods[size_t(k)]);
    return parts.join(QStringLiteral(", "));
}

int SecondaryLegend::neededWidth() const
{
    int width = 0;
    for (int k = 0; k < SecondaryCycleCount; ++k)
        if (m_choice[size_t(k)]) {
            if (width > 0)
                width += LegendGap;
            width += fontMetrics().horizontalAdvance(SecondaryCycles::name(k)
                                                     + QStringLiteral(" (%1)").arg(SecondaryPeriods[size_t(k)]));
        }
    return width;
}

void SecondaryLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Right-aligned: the entries end under the right edge of the widget.
    int x = std::max(0, width() - neededWidth());
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        if (!m_choice[size_t(k)])
            continue;
        const QString entry = SecondaryCycles::name(k) + QStringLiteral(" (%1)").arg(SecondaryPeriods[size_t(k)]);
        p.setPen(SecondaryCycles::color(k));
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, entry);
        x += fontMetrics().horizontalAdvance(entry) + LegendGap;
    }
}
