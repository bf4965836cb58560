#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The state of the day: the three cycle values and their mean on the
// calculation date, as numbers, as bars around a zero line and as arrows
// telling whether each rose or fell since the previous day. Computed once,
// when the window is created, from its own copy of StartDayNumber.
class FStat : public QWidget
{
    Q_OBJECT
public:
    explicit FStat(QWidget *parent = nullptr);

    void Aggiorna();

    // A bar's vertical extent in twips of the client area.
    struct BarTwips
    {
        double top = 0;
        double height = 0;
    };
    // The bar of a value (ten times a cycle value, unrounded): it stands on
    // the zero line when the value is 0 or more and hangs below it otherwise,
    // one unit of value being a tenth of the distance to the top line.
    static BarTwips barFor(double value);
    // The bar Shape1(i) of row i, 1 physical ... 4 mean, as last drawn.
    BarTwips barTwips(int i) const { return m_bars.at(i - 1); }

    int32_t startDayNumber() const { return m_startDayNumber; }

protected:
    // Shows today's values (index 0 physical ... 3 mean, each ten times the
    // cycle value) as numbers and bars, and the trend from the previous day's.
    void showValues(const std::array<double, 4> &today, const std::array<double, 4> &previous);

private:
    int32_t m_startDayNumber = 0;
    std::array<BarTwips, 4> m_bars{};

    std::array<QLineEdit *, 4> m_texts{};   // Text2 ... Text5
    std::array<QWidget *, 4> m_shapes{};    // Shape1(1) ... Shape1(4)
    std::array<QLabel *, 4> m_arrows{};     // Image1(1) ... Image1(4)
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
