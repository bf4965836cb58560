#pragma once

#include "core/biostate.h"
#include "core/dayfinder.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// "Trova giorni": the days of a period on which the chosen members of the
// open system all meet the conditions asked for (no critical day, a
// minimum mean), ranked by their mean, best first. The list sorts by any
// column; the values of each chosen member on the selected day are shown
// below it, and a button moves the system's calculation date to that day
// as the system window's "&Sposta data di calcolo" does.
class FTrova : public QWidget
{
    Q_OBJECT
public:
    explicit FTrova(QWidget *parent = nullptr);

    // Rebuilds the member list from the system, keeping the choice of the
    // members still there (new members are chosen). The frame's command
    // calls it each time it shows the window; a search calls it too.
    void refreshMembers();

    // The columns of the day list and of the member list.
    enum DayColumn { DayDate, DayMean };
    enum MemberColumn { MemberName, MemberPhysical, MemberEmotional, MemberIntellectual, MemberMean };
    // The day a row of the day list stands for (its serial).
    static constexpr int DayRole = Qt::UserRole;

    // The result of the last search (an empty list before any).
    const DayFinderResult &result() const { return m_result; }
    // The day of the selected row, or 0 when none is selected.
    DaySerial selectedDay() const;

public slots:
    // "Cerca": checks the fields (an Italian message for each fault) and
    // lists the days.
    void Cerca_Click();
    // Moves the system's calculation date to the selected day.
    void SpostaData_Click();
    void Tutti_Click();
    void Nessuno_Click();
    void Chiudi_Click();
    void Aiuto_Click();

public:
    QLineEdit *TextDal = nullptr;
    QLineEdit *TextAl = nullptr;
    QListWidget *ListMembri = nullptr;
    QPushButton *CmdTutti = nullptr;
    QPushButton *CmdNessuno = nullptr;
    QCheckBox *CheckCritici = nullptr;
    QLineEdit *TextMinimo = nullptr;
    QPushButton *CmdCerca = nullptr;
    QLabel *LabelEsito = nullptr;
    QTreeWidget *ListGiorni = nullptr;
    QLabel *LabelGiorno = nullptr;
    QTreeWidget *ListValori = nullptr;
    QPushButton *CmdSposta = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdAiuto = nullptr;

private:
    void showSelectedDay();
    void error(const QString &text);

    DayFinderResult m_result;
    // The names of the members the result was found for, in its order.
    QStringList m_resultNames;
    // The members as the list shows them, to notice a change of the system.
    std::vector<SystemEntry> m_members;
};
