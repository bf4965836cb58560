/*
 * Builds a grid of read-only date and day boxes on a caller's window and later fills it row by
 * row. The constructor creates, names and places every control from a Layout in twips and keeps
 * pointers to the boxes and buttons; showRow only writes text through them. The controls are
 * children of the window, which deletes them, so the panel must not be used once the window is
 * gone.
 */
#include "views/forecastpanel.h"

#include "platform/twips.h"
#include "views/describe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {
constexpr std::array<int, 3> RowTops{480, 840, 1200};
} // namespace

ForecastPanel::ForecastPanel(QWidget *window, const Layout &layout)
{
    window->setFont(Twips::layoutFont());
    // Headings and boxes are made column by column from the left, so the
    // focus moves across a row as the columns stand.
    const bool datesFirst = layout.dates.left < layout.days.left;
    // Indexed by kind, not by creation order, so the accessible names find the right heading in
    // either arrangement. Both entries must be filled before the rows are built, since box reads
    // their text.
    QLabel *headings[2] = {}; // 0 dates, 1 days
    const auto heading = [&](bool dates) {
        if (dates)
            Twips::place(headings[0] = new QLabel(tr("In data:"), window), QStringLiteral("Label4"),
                         layout.dates.headingLeft, 120, 540, 195);
        else
            Twips::place(headings[1] = new QLabel(tr("Tra giorni:"), window), QStringLiteral("Label5"),
                         layout.days.headingLeft, 120, 705, 195);
    };
    heading(datesFirst);
    heading(!datesFirst);

    // For k = 1 the boxes are Text2 (date) and Text5 (days), whichever of them is created first.
    for (size_t k = 0; k < 3; ++k) {
        const int top = RowTops[k];
        auto *rowLabel = new QLabel(tr(layout.captions[k]), window);
        Twips::place(rowLabel, QStringLiteral("Label%1").arg(k + 1), 120, top, layout.labelWidths[k], 195);
        const auto box = [&](bool dates) {
            auto *edit = new QLineEdit(window);
            edit->setReadOnly(true);
            const Column &c = dates ? layout.dates : layout.days;
            Twips::place(edit, QStringLiteral("Text%1").arg(dates ? k + 1 : k + 4), c.left, top, c.width, 285);
            (dates ? Dates : Days)[k] = edit;
            // Each box is named by its row and its column.
            edit->setAccessibleName(Describe::plainCaption(rowLabel->text()) + QStringLiteral(", ")
                                    + Describe::plainCaption(headings[dates ? 0 : 1]->text()).toLower());
        };
        box(datesFirst);
        box(!datesFirst);
    }

    Command1 = new QPushButton(tr("&Chiudi"), window);
    Command2 = new QPushButton(tr("&?"), window);
    Twips::placeAll({
        {Command1, "Command1", layout.closeLeft, 1800, 2055, 375},
        {Command2, "Command2", layout.helpLeft, 1800, 2055, 375},
    });
    Twips::setFixedClientSize(window, layout.clientWidth, layout.clientHeight);
}

void ForecastPanel::showRow(int row, const QString &date, const QString &days)
{
    // Only rows 0 to 2 are valid: the index is not checked here.
    Dates[size_t(row)]->setText(date);
    Days[size_t(row)]->setText(days);
}
