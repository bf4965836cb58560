/*
 * Turns writes to the shared state into change signals by comparing two snapshots, the present one
 * and the one last signalled. The state is written first and compared afterwards, so the receivers
 * read the new values.
 */
#include "core/stateowner.h"

StateOwner &StateOwner::instance()
{
    static StateOwner owner;
    return owner;
}

BiorhythmState &bio()
{
    return StateOwner::instance().state();
}

StateOwner::Watched StateOwner::watched() const
{
    // Filled by position: the order must match the members of Watched, since swapping the two
    // strings would still compile.
    return {m_state.PersonName, m_state.BirthDate, m_state.SystemOpen, m_state.SystemFilePath,
            m_state.SystemCount, m_state.CalcDate, m_state.BioModified};
}

void StateOwner::setPerson(const QString &name, DaySerial birthDate)
{
    // Both fields are set before the one notify(), so changing both emits personChanged() once.
    m_state.PersonName = name;
    m_state.BirthDate = birthDate;
    notify();
}

void StateOwner::setCalcDate(DaySerial date)
{
    m_state.CalcDate = date;
    notify();
}

void StateOwner::setSystemOpen(bool open)
{
    m_state.SystemOpen = open;
    notify();
}

void StateOwner::setSystemFile(const QString &path)
{
    m_state.SystemFilePath = path;
    notify();
}

void StateOwner::setModified(bool modified)
{
    m_state.BioModified = modified;
    notify();
}

void StateOwner::notify()
{
    const Watched now = watched();
    if (now == m_signalled)
        return;
    const Watched before = m_signalled;
    // Recorded before anyone hears of it: a receiver that writes the state
    // again gets its own, complete notification.
    m_signalled = now;
    // The tests use local copies, so a nested notify() from a receiver cannot alter which signals
    // are still to come here.
    if (now.systemOpen != before.systemOpen || now.systemFile != before.systemFile
        || now.systemCount != before.systemCount)
        emit systemChanged();
    if (now.personName != before.personName || now.birthDate != before.birthDate)
        emit personChanged();
    if (now.calcDate != before.calcDate)
        emit calcDateChanged();
    if (now.modified != before.modified)
        emit modifiedChanged();
}

bool StateOwner::notified() const
{
    return watched() == m_signalled;
}
