#include "views/secondarycycles.h"

#include "platform/osservices.h"
#include "platform/twips.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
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
    m_columnImage = QImage();
    if (!SecondaryCycles::anyChosen(choice) || g.S <= 0) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    const int days = 2 * g.N + 1;
    std::array<std::vector<double>, SecondaryCycleCount> ys;
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        if (!choice[size_t(k)])
            continue;
        // A cycle's value depends on the remainder of the day count by its
        // period only: each remainder's value once, from the same formula.
        const int period = SecondaryPeriods[size_t(k)];
        std::vector<double> byRemainder(static_cast<size_t>(2 * period - 1));
        for (int r = 1 - period; r < period; ++r)
            byRemainder[size_t(r + period - 1)] = SecondaryCycleValue(k, r);
        std::vector<double> &y = ys[size_t(k)];
        y.resize(size_t(days));
        for (int i = 0; i < days; ++i) {
            const int32_t r = int32_t((int64_t(firstDay) + i) % period);
            y[size_t(i)] = g.M - g.A * byRemainder[size_t(r + period - 1)];
        }
        if (g.S >= DashedDayWidth) {
            QPolygon &line = m_polylines[size_t(k)];
            line.reserve(days);
            for (int i = 0; i < days; ++i)
                line << QPoint(RoundHalfEven(g.x(i)), RoundHalfEven(y[size_t(i)]));
        }
    }
    if (g.S < DashedDayWidth)
        drawColumns(choice, g, ys);
    show();
    raise();
    update();
}

// The columns are filled one after the other in a buffer that holds each
// column contiguously, then turned into an image of the plot's rows, which
// the paint puts over the picture in one go: a box a pixel wide per column
// and curve painted straight onto the window costs several times the whole
// redraw of the picture when a column spans whole periods.
void SecondaryCurveLayer::drawColumns(const SecondaryCycles::Choice &choice, const CurveGeometry &g,
                                      const std::array<std::vector<double>, SecondaryCycleCount> &ys)
{
    std::array<std::vector<ColumnRange>, SecondaryCycleCount> ranges;
    size_t columns = 0;
    for (int k = 0; k < SecondaryCycleCount; ++k)
        if (choice[size_t(k)]) {
            ranges[size_t(k)] = PolylineColumnRanges(g.L, g.S, ys[size_t(k)]);
            columns = std::max(columns, ranges[size_t(k)].size());
        }
    const int top = std::max(0, g.M - g.A - 1);
    const int bottom = std::max(top, std::min(height() - 1, g.M + g.A + 1));
    const int rows = bottom - top + 1;
    if (columns == 0)
        return;
    m_columnBuffer.assign(columns * size_t(rows), 0);
    const int first = int(std::floor(g.x(0)));
    for (size_t q = 0; q < columns; ++q) {
        QRgb *column = m_columnBuffer.data() + q * size_t(rows);
        // Every fourth column another cycle lies on top. The cycles are
        // filled from the top one down, each only where none above it lies:
        // where a column spans whole periods the ranges overlap almost
        // entirely, and each pixel is written once.
        const int owner = ((first + int(q) - g.L) % 4 + 4) % 4;
        std::array<std::pair<int, int>, SecondaryCycleCount> covered{};
        int coveredCount = 0;
        for (int step = 0; step < SecondaryCycleCount; ++step) {
            const int k = (owner + SecondaryCycleCount - step) % SecondaryCycleCount;
            if (q >= ranges[size_t(k)].size() || !ranges[size_t(k)][q].set)
                continue;
            const int from = std::clamp(RoundHalfEven(ranges[size_t(k)][q].lo) - top, 0, rows - 1);
            const int to = std::clamp(RoundHalfEven(ranges[size_t(k)][q].hi) - top, 0, rows - 1);
            const QRgb colour = SecondaryCycles::color(k).rgba();
            // The rows from..to less the covered ones, which are sorted and apart.
            int y = from;
            for (int c = 0; c < coveredCount && y <= to; ++c) {
                const auto [a, b] = covered[size_t(c)];
                if (b < y)
                    continue;
                if (a > y)
                    std::fill(column + y, column + std::min(a - 1, to) + 1, colour);
                y = std::max(y, b + 1);
            }
            if (y <= to)
                std::fill(column + y, column + to + 1, colour);
            // Merge from..to into the covered rows.
            std::array<std::pair<int, int>, SecondaryCycleCount> merged{};
            int n = 0;
            std::pair<int, int> add{from, to};
            bool placed = false;
            for (int c = 0; c < coveredCount; ++c) {
                const auto r = covered[size_t(c)];
                if (r.second + 1 < add.first) {
                    merged[size_t(n++)] = r;
                } else if (add.second + 1 < r.first) {
                    if (!placed) {
                        merged[size_t(n++)] = add;
                        placed = true;
                    }
                    merged[size_t(n++)] = r;
                } else {
                    add = {std::min(add.first, r.first), std::max(add.second, r.second)};
                }
            }
            if (!placed)
                merged[size_t(n++)] = add;
            covered = merged;
            coveredCount = n;
        }
    }
    // A quarter turn: column q becomes x = q.
    m_columnImage = QImage(int(columns), rows, QImage::Format_ARGB32_Premultiplied);
    TurnColumns(m_columnImage, [&](int c) { return m_columnBuffer.data() + size_t(c) * size_t(rows); });
    m_columnOrigin = QPoint(first, top);
}

void SecondaryCurveLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!m_columnImage.isNull())
        p.drawImage(m_columnOrigin, m_columnImage);
    for (int k = 0; k < SecondaryCycleCount; ++k) {
        if (m_polylines[size_t(k)].isEmpty())
            continue;
        p.setPen(QPen(SecondaryCycles::color(k), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(m_polylines[size_t(k)]);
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
