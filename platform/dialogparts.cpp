/*
 * Gives dialogs their shared keyboard behaviour, draws the lines between groups of controls and
 * asks for a calculation date. The keyboard part rests on event filters installed on the window
 * itself: Qt hands an unaccepted key press from the focused control up to its parents, so the
 * filters see the keys the controls left over. Each filter is a child of the window it watches and
 * goes away with it.
 */
#include "platform/dialogparts.h"

#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "platform/twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace DialogParts {

namespace {

// Sees the Enter keys that no control of the window took for itself (a
// focused auto-default button presses itself and keeps the key).
class EnterFilter : public QObject
{
public:
    EnterFilter(QWidget *window, QPushButton *button)
        : QObject(window)
        , m_window(window)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The button can be deleted before the window; the QPointer is then null and Enter is
        // consumed without effect. A disabled button ignores click() as well.
        if (m_button)
            m_button->click();
        return true;
    }

private:
    QWidget *m_window;
    QPointer<QPushButton> m_button;
};

// Escape that no control of the dialog used closes the dialog.
class EscapeFilter : public QObject
{
public:
    explicit EscapeFilter(QWidget *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog || event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        ChildWindow::close(m_dialog);
        return true;
    }

private:
    QWidget *m_dialog;
};

} // namespace

void setDefaultButton(QWidget *window, QPushButton *button)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        b->setAutoDefault(true);
    button->setDefault(true);
    // Qt runs the filter installed last first, and that one consumes Enter, so after a second call
    // for the same window the newer button is the one pressed.
    window->installEventFilter(new EnterFilter(window, button));
}

void closeOnEscape(QWidget *dialog)
{
    dialog->installEventFilter(new EscapeFilter(dialog));
}

LineControl::LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2,
                         Qt::PenStyle style)
    : QWidget(parent)
    , m_style(style)
{
    setObjectName(name);
    // The end points may come in any order. Both end pixels belong to the line, hence the + 1
    // below: two points with the same x give a width of 1, not an empty widget.
    const int left = Twips::toPixelsX(std::min(x1, x2));
    const int top = Twips::toPixelsY(std::min(y1, y2));
    const int right = Twips::toPixelsX(std::max(x1, x2));
    const int bottom = Twips::toPixelsY(std::max(y1, y2));
    setGeometry(left, top, right - left + 1, bottom - top + 1);
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText), 1, m_style);
    // A flat cap keeps a dotted line dotted to its last pixel.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // The longer side decides the direction, and a square counts as horizontal. The offset of 0.5
    // puts the one-pixel pen on the middle of the pixel row or column instead of on its edge.
    if (width() >= height())
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    else
        p.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
}

std::optional<DaySerial> askCalculationDate(QWidget *parent)
{
    QString answer = prompts().inputBox(
        parent,
        QObject::tr("Inserire la data di calcolo desiderata.") + QStringLiteral("\n\n")
            + QObject::tr("Un trucco: per la data di oggi, inserire semplicemente la parola 'oggi'."),
        QObject::tr("Inserimento"), QString());
    // Today is written out as a date first, so that both kinds of answer go through parseDate()
    // below.
    if (answer.trimmed().toLower() == QLatin1String("oggi"))
        answer = shortDate(Os::todaySerial());
    const std::optional<DaySerial> date = parseDate(answer);
    if (!date)
        prompts().message(parent, QObject::tr("La data inserita non è valida. Nessuna operazione eseguita."),
                          QObject::tr("Errore"));
    return date;
}

} // namespace DialogParts
