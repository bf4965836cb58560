/*
 * Creates the controls that show four values as numbers, trend arrows and bars, and refreshes them
 * from a DayState. The constructor places everything except the bars, whose geometry depends on
 * the values; showValues sets it through barFor, which works in twips, and converts to pixels
 * last. The extents stay in m_bars, where barTwips reads them.
 */
#include "views/statepanel.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "platform/colors.h"
#include "platform/dialogparts.h"
#include "platform/host.h"
#include "platform/twips.h"
#include "views/describe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// Twips of the layout the drawing depends on.
constexpr int TopLineY = 240;    // Line3, value +10
// Lies 840 twips from both the top and the bottom line. barFor takes its scale from the top half
// alone, so the three lines must stay symmetrical for negative bars to match the lower line.
constexpr int ZeroLineY = 1080;  // Line2, value 0
constexpr int BottomLineY = 1920; // Line4, value -10
constexpr int BarWidth = 375;
// The third bar ends at 3960 + 375 = 4335 and the fourth starts at 4560, which leaves the gap
// where the separator stands at 4440.
constexpr std::array<int, 4> BarLefts{3000, 3480, 3960, 4560};
constexpr std::array<StoredColor, 4> BarColors{ColorBlue, ColorRed, ColorGreen, ColorYellow};

using DialogParts::LineControl;

// A filled bar with a thin outline a shade darker than the bar, so even a
// bar one or two pixels tall shows its colour.
class BarControl : public QWidget
{
public:
    BarControl(QWidget *parent, const QString &name, StoredColor color)
        : QWidget(parent)
        , m_color(toQColor(color))
    {
        setObjectName(name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        // On a bar of one or two pixels the outline would cover every row of the fill.
        if (height() > 2) {
            p.setPen(m_color.darker(150));
            // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's
            // size, so it is shrunk to keep them inside the widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    QColor m_color;
};

} // namespace

// Only a reference to the host is kept, and showValues fetches the arrow images through it, so the
// host must outlive the last call.
StatePanel::StatePanel(QWidget *window, const Host &host, const Layout &layout)
    : m_host(host)
{
    window->setFont(Twips::layoutFont());

    struct Row
    {
        const char *label;
        const char *caption;
        int labelTop, labelWidth, valueTop;
    };
    // QT_TR_NOOP only marks the captions for extraction; the lookup happens in the tr call of the
    // loop below.
    const Row rows[4] = {
        {"Label2", QT_TR_NOOP("Stato fisico:"), 240, 825, 240},
        {"Label3", QT_TR_NOOP("Stato emotivo:"), 600, 1020, 600},
        {"Label4", QT_TR_NOOP("Stato intellettivo:"), 960, 1170, 960},
        {"Label5", QT_TR_NOOP("Media:"), 1560, 480, 1440},
    };
    for (int k = 0; k < 4; ++k) {
        const Row &r = rows[k];
        auto *label = new QLabel(tr(r.caption), window);
        Twips::place(label, QString::fromLatin1(r.label), 120, r.labelTop, r.labelWidth, 195);
        m_texts[k] = new QLineEdit(window);
        Describe::caption(label, m_texts[k]);
        m_texts[k]->setReadOnly(true);
        Twips::place(m_texts[k], QStringLiteral("Text%1").arg(k + 2), 1680, r.valueTop, 375, 285);
        m_arrows[k] = new QLabel(window);
        m_arrows[k]->setScaledContents(true);
        Twips::place(m_arrows[k], QStringLiteral("Image1_%1").arg(k + 1), 2160, r.valueTop, 255,
                     255);
    }

    // The reference lines share a dotted pen; the separator is solid.
    new LineControl(window, QStringLiteral("Line3"), 2880, TopLineY, 5040, TopLineY, Qt::DotLine);
    new LineControl(window, QStringLiteral("Line2"), 2880, ZeroLineY, 5040, ZeroLineY, Qt::DotLine);
    new LineControl(window, QStringLiteral("Line4"), 5040, BottomLineY, 2880, BottomLineY,
                    Qt::DotLine);
    new LineControl(window, QStringLiteral("Line5"), 4440, 120, 4440, 2040, Qt::SolidLine);

    // The bars get their extent from the values (showValues).
    for (int k = 0; k < 4; ++k)
        m_shapes[k] = new BarControl(window, QStringLiteral("Shape1_%1").arg(k + 1), BarColors[k]);

    Command1 = new QPushButton(tr("&Chiudi"), window);
    Command2 = new QPushButton(tr("&?"), window);
    Twips::placeAll({
        {Command1, "Command1", layout.closeLeft, 2280, 2175, 375},
        {Command2, "Command2", layout.helpLeft, 2280, 2175, 375},
    });
    Twips::setFixedClientSize(window, layout.clientWidth, layout.clientHeight);
}

StatePanel::BarTwips StatePanel::barFor(double value)
{
    // 840 twips over ten units give 84 a unit. A value of 5 yields top 660 and height 420, ending
    // at 1080; -5 yields top 1080 and the same height. Values beyond 10 either way are not clamped
    // and reach past the lines.
    const double unit = (ZeroLineY - TopLineY) / 10.0;
    if (value < 0)
        return {double(ZeroLineY), -value * unit};
    const double height = value * unit;
    return {ZeroLineY - height, height};
}

void StatePanel::showValues(const DayState &state)
{
    for (int k = 0; k < 4; ++k) {
        // The values are already ten times the cycle value: only rounding is left.
        m_texts[k]->setText(QString::number(RoundHalfEven(state.today[k])));

        m_bars[k] = barFor(state.today[k]);
        // Both edges are converted and the height is their difference, so the edge on the zero
        // line comes from the same 1080 twips for bars above and below it.
        const int top = Twips::toPixelsY(m_bars[k].top);
        const int bottom = Twips::toPixelsY(m_bars[k].top + m_bars[k].height);
        m_shapes[k]->setGeometry(Twips::toPixelsX(BarLefts[k]), top, Twips::toPixelsX(BarWidth),
                                 bottom - top);
        // A value of 0, or one too small to span a pixel, leaves no bar to show.
        m_shapes[k]->setVisible(bottom > top);
        Describe::set(m_shapes[k], Describe::barName(k), Describe::stateValue(state, k));
        Describe::set(m_arrows[k], Describe::arrowName(k), Describe::trend(state, k));

        // There is no third image for an unchanged value: whatever rising does not report as true
        // gets image 2.
        m_arrows[k]->setPixmap(m_host.listImage(state.rising(k) ? 1 : 2));
    }
}
