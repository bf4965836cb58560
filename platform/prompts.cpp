/*
 * Puts modal dialogs behind one replaceable object: prompts() hands out whatever current() holds,
 * a QtPrompts until setPrompts() swaps in another. The Qt half blocks while a real dialog is open
 * and turns a cancel into No, an empty text or nullopt. The scripted half opens nothing: it
 * records the call in m_shown, and where a reply is due next() takes it from the front of
 * m_answers. Answers must therefore be queued before the call, in the order the prompts will come
 * up.
 */
#include "platform/prompts.h"

#include "platform/colors.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Built at the first call, so it does not depend on the order in which static objects of other
// files are set up. The reference is to the pointer itself, which lets setPrompts() replace it in
// place.
std::unique_ptr<Prompts> &current()
{
    static std::unique_ptr<Prompts> p = std::make_unique<QtPrompts>();
    return p;
}
} // namespace

// Fetch the reference anew for each use: setPrompts() destroys the object it refers to.
Prompts &prompts()
{
    return *current();
}

void setPrompts(std::unique_ptr<Prompts> replacement)
{
    // The pointer never becomes null here, which prompts() relies on when it dereferences it
    // unchecked.
    current() = replacement ? std::move(replacement) : std::make_unique<QtPrompts>();
}

// --- Qt ---------------------------------------------------------------------

void QtPrompts::message(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // A name in the text is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtPrompts::messageWithList(QWidget *parent, const QString &text, const QStringList &list,
                                const QString &title)
{
    if (list.isEmpty()) {
        message(parent, text, title);
        return;
    }
    // The text above, the list in a read-only box that scrolls (a thousand
    // lines stay readable and can be copied), and OK.
    QDialog box(parent);
    box.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&box);
    auto *label = new QLabel(text, &box);
    // By default a label guesses the format, and an entry such as "<b>" would be swallowed as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *entries = new QPlainTextEdit(&box);
    entries->setObjectName(QStringLiteral("MessageList"));
    entries->setReadOnly(true);
    // Keeps one entry on one line; a long one scrolls sideways.
    entries->setLineWrapMode(QPlainTextEdit::NoWrap);
    entries->setPlainText(list.join(QLatin1Char('\n')));
    // The stretch of 1 gives the list the extra height when the box is enlarged.
    layout->addWidget(entries, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.resize(520, 380);
    box.exec();
}

int QtPrompts::question(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Qt's button values are not the 6 and 7 callers compare with, so the result is translated;
    // whatever is not Yes, Escape included, counts as No.
    return box.exec() == QMessageBox::Yes ? Prompts::Yes : Prompts::No;
}

QString QtPrompts::inputBox(QWidget *parent, const QString &prompt, const QString &title,
                            const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // An empty text confirmed with OK and a cancel both satisfy isEmpty(), so callers cannot tell
    // them apart that way.
    return ok ? text : QString();
}

// Qt takes the pattern from the parentheses, so the part from the first bar on is dropped. A
// filter without a bar is only trimmed.
QString QtPrompts::qtFilter(const QString &filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    return (bar < 0 ? filter : filter.left(bar)).trimmed();
}

QString QtPrompts::openFile(QWidget *parent, const QString &title, const QString &filter,
                            const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, title, folder, qtFilter(filter));
}

QString QtPrompts::saveFile(QWidget *parent, const QString &title, const QString &filter,
                            const QString &folder)
{
    // The chosen name is used as typed: no suffix is added and an existing
    // file is replaced without asking.
    QFileDialog dialog(parent, title, folder, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::optional<StoredColor> QtPrompts::chooseColor(QWidget *parent, StoredColor initial,
                                                  const QString &title)
{
    const QColor chosen = QColorDialog::getColor(toQColor(initial), parent, title);
    // A cancelled dialog gives an invalid colour, which must not reach fromQColor() as if it had
    // been chosen.
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

// --- Scripted ---------------------------------------------------------------

template<typename T>
std::optional<T> ScriptedPrompts::next()
{
    // An answer of another type stays at the front and blocks those behind it. With "Anna" and
    // then Yes queued, a question counts as unexpected and gets No; an input box then takes
    // "Anna", and the next question gets Yes. Typed texts and file paths are both QString, so a
    // mix-up between those two goes unnoticed.
    if (m_answers.empty() || !std::holds_alternative<T>(m_answers.front())) {
        ++m_unexpected;
        return std::nullopt;
    }
    T value = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return value;
}

// File dialogs are left out because their text is a filter, and colours because they have none.
// Positions here therefore need not match those in titles(), which covers all kinds.
QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == Kind::Message || s.kind == Kind::Question || s.kind == Kind::Input)
            out << s.text;
    return out;
}

QStringList ScriptedPrompts::titles() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.title;
    return out;
}

void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_shown.clear();
    m_unexpected = 0;
}

// Takes no answer from the queue, so tests queue nothing for a message.
void ScriptedPrompts::message(QWidget *, const QString &text, const QString &title)
{
    m_shown.push_back({Kind::Message, text, title, QString()});
}

void ScriptedPrompts::messageWithList(QWidget *, const QString &text, const QStringList &list,
                                      const QString &title)
{
    m_shown.push_back({Kind::Message, text, title, list.join(QLatin1Char('\n'))});
}

int ScriptedPrompts::question(QWidget *, const QString &text, const QString &title)
{
    // Recorded before the answer is looked up, so a question nobody expected still appears in
    // shown().
    m_shown.push_back({Kind::Question, text, title, QString()});
    return next<int>().value_or(Prompts::No);
}

QString ScriptedPrompts::inputBox(QWidget *, const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    m_shown.push_back({Kind::Input, prompt, title, defaultText});
    return next<QString>().value_or(QString());
}

QString ScriptedPrompts::openFile(QWidget *, const QString &title, const QString &filter,
                                  const QString &folder)
{
    // The filter is recorded as the caller passed it, without the cut qtFilter() makes.
    m_shown.push_back({Kind::OpenFile, filter, title, folder});
    return next<QString>().value_or(QString());
}

QString ScriptedPrompts::saveFile(QWidget *, const QString &title, const QString &filter,
                                  const QString &folder)
{
    m_shown.push_back({Kind::SaveFile, filter, title, folder});
    return next<QString>().value_or(QString());
}

std::optional<StoredColor> ScriptedPrompts::chooseColor(QWidget *, StoredColor initial,
                                                        const QString &title)
{
    m_shown.push_back({Kind::Color, QString(), title, QString::number(initial)});
    // The outer optional says whether an answer was queued, the inner one whether it holds a
    // colour. A queued nullopt is thus a scripted cancel and is used up, while a missing answer
    // also raises m_unexpected; the caller gets nullopt in both cases.
    return next<std::optional<StoredColor>>().value_or(std::nullopt);
}
