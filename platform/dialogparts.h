#pragma once

#include "core/biostate.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

// Parts every dialog of the program shares: the button that Enter presses,
// a guard for a confirmation that must be applied once, and the thin lines
// the layouts draw between groups of controls.
namespace DialogParts {

// Enter presses the push button that has the focus, or `button` from any
// other control of the window. Every push button of the window is made an
// auto-default button, so the focused one shows that it would be pressed.
void setDefaultButton(QWidget *window, QPushButton *button);

// Escape closes the dialog as its close box does (nothing it holds is applied).
void closeOnEscape(QWidget *dialog);

// A step that may run only once, however many ways lead to it (a dialog
// closed twice, a window closed by a choice and by losing the focus).
class CommitOnce
{
public:
    // True the first time only.
    bool claim()
    {
        if (m_done)
            return false;
        m_done = true;
        return true;
    }
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

// A straight horizontal or vertical line between two points in twips of the
// parent's client area, in the parent's text colour; `style` dashes it.
class LineControl : public QWidget
{
public:
    LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2,
                Qt::PenStyle style = Qt::SolidLine);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::PenStyle m_style;
};

// Asks for a new calculation date in an input box ("oggi", in any case and
// with blanks around it, is today). Returns the date, or shows "La data
// inserita non è valida. Nessuna operazione eseguita." and returns nullopt
// for anything else, an empty or cancelled box included.
std::optional<DaySerial> askCalculationDate(QWidget *parent);

} // namespace DialogParts
