#include "system/fcomp.h"
#include "platform/colorscheme.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/cycles.h"
#include "platform/childwindow.h"
#include "platform/colors.h"
#include "platform/dialogparts.h"
#include "platform/host.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "system/systemops.h"
#include "views/curvegraph.h"
#include "views/describe.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::array<int, 4> Periods{0, PeriodPhysical, PeriodEmotional, PeriodIntellectual};
// The curve colour of picture n is CurveColors(ColorIndex[n]).
constexpr std::array<int, 4> ColorIndex{3, 0, 1, 2};
const char *const Captions[] = {
    QT_TRANSLATE_NOOP("FComp", "Compatibilità: "),
    QT_TRANSLATE_NOOP("FComp", "Compatibilità fisica: "),
    QT_TRANSLATE_NOOP("FComp", "Compatibilità emotiva: "),
    QT_TRANSLATE_NOOP("FComp", "Compatibilità intellettiva: "),
};

// Days at least this wide are drawn day step by day step: a box per band, a
// line per day step and grid line. Narrower days are drawn column by pixel
// column, with the grid thinned as the curve graph thins it: otherwise a
// picture of many days costs millions of painter calls and shows nothing but
// grid lines.
constexpr double ColumnDrawingBelow = 4;

// The 3-pixel curves of pictures 1 to 3: the rows the line covers in a column
// with the copies one pixel up and left and one down and right.
ColumnRange thickRange(const std::vector<ColumnRange> &ranges, int q)
{
    ColumnRange r;
    const auto join = [&r](const ColumnRange &part, double shift) {
        if (!part.set)
            return;
        r.lo = r.set ? std::min(r.lo, part.lo + shift) : part.lo + shift;
        r.hi = r.set ? std::max(r.hi, part.hi + shift) : part.hi + shift;
        r.set = true;
    };
    const int count = int(ranges.size());
    if (q >= 0 && q < count)
        join(ranges[size_t(q)], 0);
    if (q + 1 >= 0 && q + 1 < count)
        join(ranges[size_t(q + 1)], -1);
    if (q - 1 >= 0 && q - 1 < count)
        join(ranges[size_t(q - 1)], 1);
    return r;
}

} // namespace

FComp::FComp(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FComp"));
    setWindowTitle(tr("Compatibilità bioritmica"));
    setFont(Twips::layoutFont());

    Frame1 = new QGroupBox(tr("Compatibilità bioritmica"), this);
    Twips::place(Frame1, QStringLiteral("Frame1"), 120, 120, 8415, 735);
    Frame1->setAutoFillBackground(true);
    QPalette framePalette = Frame1->palette();
    framePalette.setColor(QPalette::Window, toQColor(0xE0E0E0));
    Frame1->setPalette(framePalette);

    Combo1 = new QComboBox(Frame1);
    Combo2 = new QComboBox(Frame1);
    Twips::place(Combo1, QStringLiteral("Combo1"), 120, 240, 2175, 315);
    Twips::place(Combo2, QStringLiteral("Combo2"), 2400, 240, 2175, 315);
    Command1 = new QPushButton(tr("&Chiudi"), Frame1);
    Command2 = new QPushButton(tr("&?"), Frame1);
    Twips::place(Command1, QStringLiteral("Command1"), 4800, 240, 1695, 375);
    Twips::place(Command2, QStringLiteral("Command2"), 6600, 240, 1695, 375);
    DialogParts::setDefaultButton(this, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { Host::showHelp(this); });

    // The lists hold the members as they are now, list position = entry index.
    const BiorhythmState &s = bio();
    const size_t count = std::min(size_t(std::max<int16_t>(s.SystemCount, 0)), s.SystemEntries.size());
    QStringList names;
    names.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        names.push_back(s.SystemEntries[i].Name);
    Combo1->addItems(names);
    Combo2->addItems(names);
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    Combo1->setAccessibleName(Describe::tr("Prima persona"));
    Combo2->setAccessibleName(Describe::tr("Seconda persona"));
    connect(Combo1, &QComboBox::activated, this, &FComp::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &FComp::Combo2_Click);

    const QColor background = ColorScheme::lightPalette().color(QPalette::Window);
    for (int n = 0; n < 4; ++n) {
        auto *pic = new PictureBox(this);
        pic->setObjectName(QStringLiteral("Picture1_%1").arg(n));
        Describe::set(pic, Describe::compatibilityName(n), Describe::noCompatibility());
        pic->setBackColor(background);
        QFont font = Twips::layoutFont();
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStretch(QFont::Unstretched);
        font.setPointSizeF(Twips::layoutFont().pointSizeF() + 4);
        pic->setDrawFont(font);
        connect(pic, &PictureBox::resized, this, [this, n] { Picture1_Resize(n); });
        Picture1[size_t(n)] = pic;
    }

    StepCount = s.DaysAround + s.GraphSpan;
    resize(sizeHint());
}

FComp::~FComp() = default;

QSize FComp::sizeHint() const
{
    return QSize(Twips::toPixelsX(8655), Twips::toPixelsY(7350));
}

void FComp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FComp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void FComp::Form_Resize()
{
    const BiorhythmState &s = bio();
    StepCount = s.DaysAround + s.GraphSpan;
    const QSize outer = ChildWindow::outerSize(this);
    const double wf = outer.width();
    const double hf = outer.height();
    const int mx = RoundHalfEven(wf / 40);
    const int my = RoundHalfEven(hf / 40);
    const double tx = 200 / Twips::perPixelX();
    const double ty = 200 / Twips::perPixelY();
    const int fh = Frame1->height();
    const int pw = std::max(0, RoundHalfEven(wf - 2 * mx - tx));
    const int ph = std::max(0, RoundHalfEven((hf - 6 * my - ty - fh) / 4));
    Frame1->move(mx, my);
    // Stacked top to bottom in the order 1, 2, 3, 0.
    const std::array<int, 4> slot{3, 0, 1, 2};
    for (int n = 0; n < 4; ++n)
        Picture1[size_t(n)]->setBounds(mx, fh + (2 + slot[size_t(n)]) * my + slot[size_t(n)] * ph, pw, ph);
}

void FComp::Picture1_Resize(int n)
{
    PictureBox *pic = Picture1[size_t(n)];
    pic->Cls();
    m_texts[size_t(n)].clear();
    const double wp = pic->width();
    const double hp = pic->height();
    const double tx = 200 / Twips::perPixelX();
    m_geometry.L = RoundHalfEven(wp / 40);
    const int top = RoundHalfEven(hp / 40);
    m_geometry.A = RoundHalfEven((hp - 2 * top) / 2);
    m_geometry.B = top + m_geometry.A;
    m_geometry.S = (wp - 2 * m_geometry.L - tx) / (2.0 * std::max(StepCount, 1));
    // The pictures share one size, so the others redraw on their own resize.
    if (m_chosen[0] && m_chosen[1])
        computeAndDraw(n);
}

void FComp::Combo1_Click()
{
    choose(0, Combo1->currentIndex());
}

void FComp::Combo2_Click()
{
    choose(1, Combo2->currentIndex());
}

std::optional<DaySerial> FComp::birthAt(int position) const
{
    // The lists keep the members as they were at load, but a removal moves
    // the last member into the freed index and a new system reuses every
    // index: the birth date is the one of the member the list shows, at its
    // position or else found by name, or none when that member is gone.
    if (position < 0 || position >= Combo1->count())
        return std::nullopt;
    const BiorhythmState &s = bio();
    const QString name = Combo1->itemText(position);
    // Usually the member still stands at its list position.
    if (size_t(position) < s.SystemEntries.size() && position < s.SystemCount
        && s.SystemEntries[size_t(position)].Name == name)
        return s.SystemEntries[size_t(position)].BirthDate;
    const int16_t i = FindSystemEntry(name, s);
    if (i < 0)
        return std::nullopt;
    return s.SystemEntries[size_t(i)].BirthDate;
}

void FComp::choose(int p, int position)
{
    if (position < 0)
        return;
    // A person born on the calculation date has the day count 0 and still
    // counts as chosen; a position that is no longer a member does not.
    const std::optional<DaySerial> birth = birthAt(position);
    m_chosen[size_t(p)] = birth.has_value();
    PersonDays[size_t(p)] = birth ? DayCount(*birth, bio().CalcDate) : 0;
    if (!birth) {
        clearPictures();
        return;
    }
    if (m_chosen[0] && m_chosen[1])
        computeAndDraw();
}

void FComp::clearPictures()
{
    for (int n = 0; n < 4; ++n) {
        Picture1[size_t(n)]->Cls();
        m_texts[size_t(n)].clear();
        Describe::set(Picture1[size_t(n)], Describe::compatibilityName(n), Describe::noCompatibility());
    }
}

QString FComp::pictureText(int n) const
{
    return m_texts[size_t(n)];
}

void FComp::computeAndDraw(std::optional<int> only)
{
    const std::optional<DaySerial> first = birthAt(Combo1->currentIndex());
    const std::optional<DaySerial> second = birthAt(Combo2->currentIndex());
    if (!first || !second) {
        clearPictures();
        return;
    }
    m_compat = CompatibilityOf(*first, *second);
    const std::array<double, 4> values{m_compat.overall, m_compat.physical, m_compat.emotional,
                                       m_compat.intellectual};
    for (int n = only.value_or(0); n <= only.value_or(3); ++n) {
        drawChart(n);
        PictureBox *pic = Picture1[size_t(n)];
        pic->CurrentX = m_geometry.L;
        pic->CurrentY = m_geometry.B - m_geometry.A;
        pic->setFontBold(true);
        pic->ForeColor = toQColor(0xFFFFFF);
        m_texts[size_t(n)] = tr(Captions[n]) + CompatibilityText(values[size_t(n)]);
        pic->Print(m_texts[size_t(n)]);
        Describe::set(pic, Describe::compatibilityName(n),
                      Describe::compatibility(n, Combo1->currentText(), Combo2->currentText(),
                                              CompatibilityText(values[size_t(n)])));
    }
}

void FComp::drawChart(int n)
{
    if (m_geometry.S >= ColumnDrawingBelow)
        drawChartByDays(n);
    else
        drawChartByColumns(n);
}

std::pair<double, double> FComp::bandPhases(int n, int period) const
{
    // The mean picture takes the two persons' mean values, the cycle
    // pictures their day counts' remainders in the cycle.
    if (n == 0)
        return {CycleAverage(PersonDays[0]), CycleAverage(PersonDays[1])};
    return {double(PersonDays[0] % period), double(PersonDays[1] % period)};
}

void FComp::drawChartByDays(int n)
{
    PictureBox *pic = Picture1[size_t(n)];
    const Geometry &g = m_geometry;
    const int steps = 2 * std::max(StepCount, 1);
    const int period = Periods[size_t(n)];

    pic->Cls();
    pic->DrawStyle = Qt::SolidLine;
    pic->DrawWidth = 1;

    // Background bands, one per day step.
    const auto [a, b] = bandPhases(n, period);
    for (int d = 0; d < steps; ++d) {
        const QColor band(CompatBandChannel(PeriodPhysical, a, d), CompatBandChannel(PeriodEmotional, b, d),
                          CompatBandChannel(PeriodIntellectual, 1, d));
        pic->Box(g.L + d * g.S + 1, g.B + g.A, g.L + (d + 1) * g.S - 1, g.B - g.A, band, true);
    }

    // The two persons' curves.
    const StoredColor firstColor = bio().CurveColors[size_t(ColorIndex[size_t(n)])];
    for (int p = 0; p < 2; ++p) {
        const QColor color = toQColor(p == 0 ? firstColor : SecondPersonColor(firstColor));
        // Each curve steps from the person's phase on the calculation date;
        // the mean adds emotional, physical and intellectual in that order.
        const CyclePhases phases(PersonDays[size_t(p)]);
        const auto value = [&](int d) {
            if (n == 0)
                return (phases.value(1, d) + phases.value(0, d) + phases.value(2, d)) / 3;
            return phases.value(n - 1, d);
        };
        const int passes = n == 0 ? 1 : 3;
        for (int pass = 0; pass < passes; ++pass) {
            const int shift = passes == 1 ? 0 : pass - 1;
            double x0 = g.L;
            double y0 = g.B - g.A * value(0);
            for (int d = 1; d <= steps; ++d) {
                const double x1 = g.L + d * g.S;
                const double y1 = g.B - g.A * value(d);
                pic->Line(x0 + shift, y0 + shift, x1 + shift, y1 + shift, color);
                x0 = x1;
                y0 = y1;
            }
        }
    }

    // The grid over bands and curves: a line at every day step.
    drawGrid(pic, steps, 1);
}

void FComp::drawChartByColumns(int n)
{
    PictureBox *pic = Picture1[size_t(n)];
    const Geometry &g = m_geometry;
    const int steps = 2 * std::max(StepCount, 1);
    const int period = Periods[size_t(n)];
    const int top = g.B - g.A;
    const int bottom = g.B + g.A;
    const double right = g.L + steps * g.S;

    pic->Cls();
    pic->DrawStyle = Qt::SolidLine;
    pic->DrawWidth = 1;
    ColumnCanvas canvas(g.L - 2, int(std::ceil(right)) + 2, pic->height(), pic->BackColor);

    // Every value repeats with its period, so one period of each is worked
    // out and looked up for the days.
    const auto table = [](int length, const auto &value) {
        std::vector<double> t(static_cast<size_t>(length));
        for (int r = 0; r < length; ++r)
            t[size_t(r)] = value(r);
        return t;
    };

    // Background bands: each pixel column inside the outer grid lines takes
    // the average colour of the day steps it covers.
    const auto [a, b] = bandPhases(n, period);
    const std::array<std::vector<double>, 3> bands{
        table(PeriodPhysical, [&](int r) { return CompatBandChannel(PeriodPhysical, a, r); }),
        table(PeriodEmotional, [&](int r) { return CompatBandChannel(PeriodEmotional, b, r); }),
        table(PeriodIntellectual, [&](int r) { return CompatBandChannel(PeriodIntellectual, 1, r); }),
    };
    const int lastColumn = int(std::ceil(right)) - 1;
    for (int c = g.L + 1; c <= lastColumn; ++c) {
        const int from = std::clamp(int(std::floor((c - g.L) / g.S)), 0, steps - 1);
        const int to = std::clamp(int(std::ceil((c + 1 - g.L) / g.S)) - 1, from, steps - 1);
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const std::vector<double> &t = bands[size_t(k)];
            const int length = int(t.size());
            for (int d = from, r = from % length; d <= to; ++d, r = r + 1 == length ? 0 : r + 1)
                sum[k] += t[size_t(r)];
        }
        const double count = to - from + 1;
        canvas.span(c, top, bottom,
                    qRgb(RoundHalfEven(sum[0] / count), RoundHalfEven(sum[1] / count), RoundHalfEven(sum[2] / count)));
    }

    // The two persons' curves: the rows each line crosses in a column; where
    // they overlap, every second column puts the other person on top, so that
    // both stay in sight.
    const StoredColor firstColor = bio().CurveColors[size_t(ColorIndex[size_t(n)])];
    std::array<std::vector<ColumnRange>, 2> ranges;
    std::array<QRgb, 2> colours{};
    std::vector<double> ys(size_t(steps + 1));
    for (int p = 0; p < 2; ++p) {
        colours[size_t(p)] = toQColor(p == 0 ? firstColor : SecondPersonColor(firstColor)).rgb();
        const CyclePhases phases(PersonDays[size_t(p)]);
        std::array<std::vector<double>, 3> cycles;
        for (int c = 0; c < 3; ++c)
            cycles[size_t(c)] = table(CyclePhases::Periods[size_t(c)], [&](int r) { return phases.value(c, r); });
        std::array<int, 3> r{};
        for (int d = 0; d <= steps; ++d) {
            // The mean adds emotional, physical and intellectual in that order.
            const double v = n == 0 ? (cycles[1][size_t(r[1])] + cycles[0][size_t(r[0])] + cycles[2][size_t(r[2])]) / 3
                                    : cycles[size_t(n - 1)][size_t(r[size_t(n - 1)])];
            ys[size_t(d)] = g.B - g.A * v;
            for (int c = 0; c < 3; ++c)
                r[size_t(c)] = r[size_t(c)] + 1 == CyclePhases::Periods[size_t(c)] ? 0 : r[size_t(c)] + 1;
        }
        ranges[size_t(p)] = PolylineColumnRanges(g.L, g.S, ys);
    }
    const int first = g.L;
    const int columns = int(ranges[0].size());
    const auto rangeAt = [&](int p, int x) {
        const int q = x - first;
        if (n == 0)
            return q >= 0 && q < columns ? ranges[size_t(p)][size_t(q)] : ColumnRange{};
        return thickRange(ranges[size_t(p)], q);
    };
    for (int x = first - 1; x <= first + columns; ++x) {
        const int owner = ((x - g.L) % 2 + 2) % 2 == 0 ? 1 : 0;
        const ColumnRange over = rangeAt(owner, x);
        const ColumnRange under = rangeAt(1 - owner, x);
        if (under.set && !over.contains(under))
            canvas.span(x, under.lo, under.hi, colours[size_t(1 - owner)]);
        if (over.set)
            canvas.span(x, over.lo, over.hi, colours[size_t(owner)]);
    }
    canvas.paintOn(pic);

    // The grid, thinned to lines a few pixels apart on steps counted from the
    // middle; the outer lines stay the plot's edges.
    CurveGeometry spacing;
    spacing.S = g.S;
    drawGrid(pic, steps, curveGridSteps(spacing, 0).lines);
}

void FComp::drawGrid(PictureBox *pic, int steps, int lineStep) const
{
    // The outer lines are the plot's edges; the others stand every lineStep
    // day steps counted from the middle. The middle and the band edges are
    // drawn twice as wide.
    const Geometry &g = m_geometry;
    const QColor grey(150, 150, 150);
    const QColor black(0, 0, 0);
    const double right = g.L + steps * g.S;
    pic->Line(g.L, g.B, right, g.B, black);
    for (int d = 0; d <= steps; ++d) {
        if (d == 0 || d == steps || (d - steps / 2) % lineStep == 0)
            pic->Line(g.L + d * g.S, g.B + g.A, g.L + d * g.S, g.B - g.A, grey);
    }
    pic->DrawWidth = 2;
    const double middle = g.L + (steps / 2) * g.S;
    pic->Line(middle, g.B - g.A, middle, g.B + g.A, black);
    pic->Line(g.L, g.B + g.A, right, g.B + g.A, black);
    pic->Line(g.L, g.B - g.A, right, g.B - g.A, black);
    pic->DrawWidth = 1;
}
