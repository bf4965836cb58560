#pragma once

#include "core/biostate.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QWidget;

// The modal interactions of the program: message boxes with fixed Italian
// texts and no icon, yes/no questions, input boxes, file dialogs and the
// colour chooser. Windows use prompts() and never a modal Qt call directly,
// so tests can answer them with ScriptedPrompts.
class Prompts
{
public:
    static constexpr int Yes = 6;
    static constexpr int No = 7;

    virtual ~Prompts() = default;

    virtual void message(QWidget *parent, const QString &text, const QString &title) = 0;
    // A message with a list below it (one entry a line) in a box of its own
    // that scrolls, for lists too long for a message box. Without a list it
    // is a plain message.
    virtual void messageWithList(QWidget *parent, const QString &text, const QStringList &list,
                                 const QString &title) = 0;
    // Returns Yes (6) or No (7).
    virtual int question(QWidget *parent, const QString &text, const QString &title) = 0;
    // Returns the typed text, or "" when the box was cancelled.
    virtual QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
    // A filter is "Description (*.ext) | *.ext". Returns "" when cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &folder) = 0;
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &folder) = 0;
    // Returns the chosen colour, or nullopt when cancelled.
    virtual std::optional<StoredColor> chooseColor(QWidget *parent, StoredColor initial,
                                                   const QString &title) = 0;
};

Prompts &prompts();
// Replaces the process-wide prompts (tests install ScriptedPrompts); nullptr
// restores the Qt implementation.
void setPrompts(std::unique_ptr<Prompts> replacement);

class QtPrompts : public Prompts
{
public:
    void message(QWidget *parent, const QString &text, const QString &title) override;
    void messageWithList(QWidget *parent, const QString &text, const QStringList &list,
                         const QString &title) override;
    int question(QWidget *parent, const QString &text, const QString &title) override;
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    QString openFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override;
    std::optional<StoredColor> chooseColor(QWidget *parent, StoredColor initial,
                                           const QString &title) override;

    // "Ondaric Files (*.bio) | *.bio" -> "Ondaric Files (*.bio)".
    static QString qtFilter(const QString &filter);
};

// Answers in the order the answers were queued and records everything shown.
// A prompt with no queued answer of its kind records an "unexpected" entry and
// answers No / cancel.
class ScriptedPrompts : public Prompts
{
public:
    enum class Kind { Message, Question, Input, OpenFile, SaveFile, Color };

    struct Shown
    {
        Kind kind;
        QString text;  // message, question or input prompt; for file dialogs the filter
        QString title;
        QString extra; // input default, file dialog folder, colour as a number, or a message's list (one entry a line)
    };

    using Answer = std::variant<int, QString, std::optional<StoredColor>>;

    ScriptedPrompts &answerYes() { return queue(Prompts::Yes); }
    ScriptedPrompts &answerNo() { return queue(Prompts::No); }
    ScriptedPrompts &answerText(const QString &text) { return queue(text); }
    ScriptedPrompts &answerFile(const QString &path) { return queue(path); }
    ScriptedPrompts &answerColor(std::optional<StoredColor> color) { return queue(color); }

    const std::vector<Shown> &shown() const { return m_shown; }
    // Texts of the message boxes and questions, in order.
    QStringList texts() const;
    QStringList titles() const;
    int unexpected() const { return m_unexpected; }
    bool allAnswered() const { return m_answers.empty(); }
    void clear();

    void message(QWidget *parent, const QString &text, const QString &title) override;
    // Recorded as a message whose extra holds the list, one entry a line.
    void messageWithList(QWidget *parent, const QString &text, const QStringList &list,
                         const QString &title) override;
    int question(QWidget *parent, const QString &text, const QString &title) override;
    QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    QString openFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &folder) override;
    std::optional<StoredColor> chooseColor(QWidget *parent, StoredColor initial,
                                           const QString &title) override;

private:
    ScriptedPrompts &queue(Answer a)
    {
        m_answers.push_back(std::move(a));
        return *this;
    }
    template<typename T>
    std::optional<T> next();

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    int m_unexpected = 0;
};
