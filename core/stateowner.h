#pragma once

#include "core/biostate.h"

#include <QObject>
#include <QString>

// The owner of the process-wide biorhythm state. It holds the one
// BiorhythmState that bio() returns and says when the parts the main window
// shows have changed: the person (PersonName, BirthDate), the system
// (SystemOpen, SystemFilePath, SystemCount), the calculation date (CalcDate)
// and whether there is unsaved work (BioModified).
//
// Writers that matter to the window use the setters, or write a group of
// fields through bio() and call notify() once afterwards (file reads, member
// lists). Every setter ends in notify(), and notify() compares the watched
// fields with the values it signalled last, so a write that skipped its own
// notification is signalled by the next one, and a value written again
// unchanged signals nothing. A fresh state assigned through bio() (as the
// tests do) is picked up the same way.
class StateOwner : public QObject
{
    Q_OBJECT

public:
    static StateOwner &instance();

    BiorhythmState &state() { return m_state; }

    void setPerson(const QString &name, DaySerial birthDate);
    void setCalcDate(DaySerial date);
    void setSystemOpen(bool open);
    void setSystemFile(const QString &path);
    void setModified(bool modified);

    // Signals every watched group that differs from what was signalled last.
    void notify();

    // Whether every watched change has been signalled (for checks).
    bool notified() const;

signals:
    void systemChanged();
    void personChanged();
    void calcDateChanged();
    void modifiedChanged();

private:
    StateOwner() = default;

    struct Watched
    {
        QString personName;
        DaySerial birthDate = 0;
        bool systemOpen = false;
        QString systemFile;
        int16_t systemCount = 0;
        DaySerial calcDate = 0;
        bool modified = false;

        bool operator==(const Watched &) const = default;
    };
    Watched watched() const;

    BiorhythmState m_state;
    Watched m_signalled;
};

inline StateOwner &stateOwner() { return StateOwner::instance(); }
