#include "views/fopt.h"

#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/twips.h"
#include "platform/host.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgropt.h"
#include "views/fgrsetopt.h"

#include <QPointer>
#include <QPushButton>

namespace {

// Process-wide, so that they survive the hub being closed and reopened.
QPointer<FGrOpt> s_gopt;
QPointer<FGrSetOpt> s_sopt;

void applyGraphOptions(int16_t daysAround, uint8_t indexPosition,
                       const std::array<StoredColor, 4> &colors)
{
    BiorhythmState &state = bio();
    if (!state.SystemOpen)
        return;
    state.DaysAround = daysAround;
    state.IndexPosition = indexPosition;
    for (int i = 0; i < 4; ++i)
        state.CurveColors[i] = colors[i];
    stateOwner().setModified(true);
}

void applyWeekColors(const std::array<StoredColor, 4> &colors)
{
    BiorhythmState &state = bio();
    if (!state.SystemOpen)
        return;
    for (int i = 0; i < 3; ++i)
        state.WeekColors[i] = colors[i];
    stateOwner().setModified(true);
}

// A shared view just created for the options is shown with them, so that
// its dialog does not belong to an invisible window.
void showShared(QWidget *window)
{
    if (!window->isVisible())
        ChildWindow::bringToFront(window, false);
}

// Without a system the shared view opens its own options dialog. With a
// system open the hub keeps one dialog of each kind, filled from the global
// options, whose confirmation `apply` writes back.
template<typename View, typename Dialog, typename Apply, typename Fill>
void openOptions(Host &host, Host::Shared view, QPointer<Dialog> &slot, Apply apply, Fill fill)
{
    if (!bio().SystemOpen) {
        if (View *window = host.shared<View>(view)) {
            showShared(window);
            window->SetOptions();
        }
        return;
    }
    if (ChildWindow::isOpen(slot)) {
        ChildWindow::bringToFront(slot);
        return;
    }
    auto *dialog = new Dialog;
    slot = dialog;
    dialog->setWindowTitle(FOpt::tr("Opzioni per il sistema"));
    fill(dialog);
    // The dialog itself is the context: the hub may be gone when it is confirmed.
    QObject::connect(dialog, &Dialog::Fatto, dialog, apply);
    host.showDialog(dialog);
}

} // namespace

FOpt::FOpt(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FOpt"));
    setWindowTitle(tr("Opzioni"));
    setFont(Twips::layoutFont());
    Twips::setFixedClientSize(this, 4680, 1575);

    Command1 = new QPushButton(tr("Opzioni del grafico"), this);
    Command2 = new QPushButton(tr("Opzioni della statistica settimanale"), this);
    Command3 = new QPushButton(tr("Chiudi"), this);
    Twips::placeAll({
        {Command1, "Command1", 120, 120, 4455, 375},
        {Command2, "Command2", 120, 600, 4455, 375},
        {Command3, "Command3", 120, 1080, 4455, 375},
    });

    connect(Command1, &QPushButton::clicked, this, &FOpt::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FOpt::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
}

FGrOpt *FOpt::graphOptions()
{
    return ChildWindow::isOpen(s_gopt) ? s_gopt.data() : nullptr;
}

FGrSetOpt *FOpt::weekOptions()
{
    return ChildWindow::isOpen(s_sopt) ? s_sopt.data() : nullptr;
}

void FOpt::Command1_Click()
{
    openOptions<FGrph>(m_host, Host::Shared::Graph, s_gopt, &applyGraphOptions, [](FGrOpt *dialog) {
        const BiorhythmState &state = bio();
        dialog->SetOptVal(state.DaysAround, state.IndexPosition, state.CurveColors.data());
    });
}

void FOpt::Command2_Click()
{
    openOptions<FGrphSet>(m_host, Host::Shared::Week, s_sopt, &applyWeekColors,
                          [](FGrSetOpt *dialog) { dialog->SetOptVal(bio().WeekColors); });
}

void FOpt::GOpt_Fatto(int16_t daysAround, uint8_t indexPosition,
                      const std::array<StoredColor, 4> &colors)
{
    applyGraphOptions(daysAround, indexPosition, colors);
}

void FOpt::Sopt_Fatto(const std::array<StoredColor, 4> &colors)
{
    applyWeekColors(colors);
}
