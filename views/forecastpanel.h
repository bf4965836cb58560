#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

// The layout of a forecast window: three labelled rows (next inversion,
// maximum, minimum), each with a read-only date box and a days box under
// their column headings, and the two buttons. The single forecast and the
// system forecast build it on their client area; they differ in the
// positions, the thresholds in the captions and what they search.
class ForecastPanel
{
    Q_DECLARE_TR_FUNCTIONS(ForecastPanel)

public:
    // Positions in twips.
    struct Column
    {
        int headingLeft; // Label4 "In data:" or Label5 "Tra giorni:"
        int left;        // the boxes
        int width;
    };
    struct Layout
    {
        int clientWidth;
        int clientHeight;
        Column dates; // Text1 to Text3 under Label4
        Column days;  // Text4 to Text6 under Label5
        // Label1 to Label3: caption and width.
        std::array<const char *, 3> captions;
        std::array<int, 3> labelWidths;
        int closeLeft; // Command1 "&Chiudi"
        int helpLeft;  // Command2 "&?"
    };

    // Builds the controls on the window and gives it its fixed client size.
    ForecastPanel(QWidget *window, const Layout &layout);

    // Row 0 inversion, 1 maximum, 2 minimum.
    void showRow(int row, const QString &date, const QString &days);

    std::array<QLineEdit *, 3> Dates{}; // Text1, Text2, Text3
    std::array<QLineEdit *, 3> Days{};  // Text4, Text5, Text6
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
