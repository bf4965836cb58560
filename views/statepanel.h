#pragma once

#include "core/cycles.h"

#include <QCoreApplication>
#include <QString>

#include <array>

class Host;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The layout and drawing of a state of the day: the four labelled values,
// their trend arrows, the reference lines and the four bars around the zero
// line, and the two buttons. The single state window and the system
// statistics build it on their client area; they differ only in the client
// size, the buttons' positions and what they average.
class StatePanel
{
    Q_DECLARE_TR_FUNCTIONS(StatePanel)

public:
    // Client size and the buttons' left edges, in twips.
    struct Layout
    {
        int clientWidth;
        int clientHeight;
        int closeLeft; // Command1 "&Chiudi"
        int helpLeft;  // Command2 "&?"
    };

    // A bar's vertical extent in twips of the client area.
    struct BarTwips
    {
        double top = 0;
        double height = 0;
    };

    // Builds the controls on the window and gives it its fixed client size.
    StatePanel(QWidget *window, const Host &host, const Layout &layout);

    // The bar of a value (ten times a cycle value, unrounded): it stands on
    // the zero line when the value is 0 or more and hangs below it otherwise,
    // one unit of value being a tenth of the distance to the top line.
    static BarTwips barFor(double value);

    // Shows the day's values (index 0 physical ... 3 mean) as numbers and
    // bars, and each one's trend from the day before as an arrow.
    void showValues(const DayState &state);

    // The bar Shape1(i) of row i, 1 physical ... 4 mean, as last drawn.
    BarTwips barTwips(int i) const { return m_bars.at(i - 1); }

    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    const Host &m_host; // the image list of the arrows
    std::array<BarTwips, 4> m_bars{};
    std::array<QLineEdit *, 4> m_texts{}; // Text2 ... Text5
    std::array<QWidget *, 4> m_shapes{};  // Shape1(1) ... Shape1(4)
    std::array<QLabel *, 4> m_arrows{};   // Image1(1) ... Image1(4)
};
