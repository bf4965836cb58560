#pragma once

#include "core/biostate.h"

#include <QWidget>

#include <array>

class FGrOpt;
class Host;
class FGrSetOpt;
class QPushButton;

// The options hub: reaches the graph options and the weekly chart colours.
// With no system open it asks the shared single-biorhythm windows to open
// their own dialogs; with a system open it opens the dialogs itself and
// writes the confirmed values to the global options.
//
// The hub is deleted when it is closed, but the dialogs it opened outlive it:
// they are kept process-wide and their confirmations are applied by handlers
// that do not depend on the hub, so a dialog confirmed after the hub was
// closed still counts and a reopened hub brings the same dialog forward.
class FOpt : public QWidget
{
    Q_OBJECT
public:
    explicit FOpt(Host &host, QWidget *parent = nullptr);

    void Command1_Click();
    void Command2_Click();
    void GOpt_Fatto(int16_t daysAround, uint8_t indexPosition, const std::array<StoredColor, 4> &colors);
    void Sopt_Fatto(const std::array<StoredColor, 4> &colors);

    // The dialogs opened while a system was open, or nullptr once closed.
    static FGrOpt *graphOptions();
    static FGrSetOpt *weekOptions();

    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

private:
    Host &m_host;
};
