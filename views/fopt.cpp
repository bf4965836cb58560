#include "views/fopt.h"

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
    state.BioModified = true;
}

void applyWeekColors(const std::array<StoredColor, 4> &colors)
{
    BiorhythmState &state = bio();
    if (!state.SystemOpen)
        return;
    for (int i = 0; i < 3; ++i)
        state.WeekColors[i] = colors[i];
    state.BioModified = true;
}

void showDialog(QWidget *dialog)
{
    if (Host *main = Host::instance())
        main->addChild(dialog, true);
    dialog->show();
}

// A shared view just created for the options is shown with them, so that
// its dialog does not belong to an invisible window.
void showShared(QWidget *window)
{
    if (!window->isVisible())
        ChildWindow::bringToFront(window, false);
}

} // namespace

FOpt::FOpt(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FOpt"));
    setWindowTitle(tr("Opzioni"));
    setFixedSize(Twips::toPixelsX(4680), Twips::toPixelsY(1575));

    Command1 = new QPushButton(tr("Opzioni del grafico"), this);
    Command2 = new QPushButton(tr("Opzioni della statistica settimanale"), this);
    Command3 = new QPushButton(tr("Chiudi"), this);
    Twips::place(Command1, QStringLiteral("Command1"), 120, 120, 4455, 375);
    Twips::place(Command2, QStringLiteral("Command2"), 120, 600, 4455, 375);
    Twips::place(Command3, QStringLiteral("Command3"), 120, 1080, 4455, 375);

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
    const BiorhythmState &state = bio();
    if (!state.SystemOpen) {
        if (Host *main = Host::instance()) {
            FGrph *graph = main->shared<FGrph>(Host::Shared::Graph);
            showShared(graph);
            graph->SetOptions();
        }
        return;
    }
    if (ChildWindow::isOpen(s_gopt)) {
        ChildWindow::bringToFront(s_gopt);
        return;
    }
    auto *dialog = new FGrOpt;
    s_gopt = dialog;
    dialog->setWindowTitle(tr("Opzioni per il sistema"));
    dialog->SetOptVal(state.DaysAround, state.IndexPosition, state.CurveColors.data());
    // The dialog itself is the context: the hub may be gone when it is confirmed.
    connect(dialog, &FGrOpt::Fatto, dialog, &applyGraphOptions);
    showDialog(dialog);
}

void FOpt::Command2_Click()
{
    const BiorhythmState &state = bio();
    if (!state.SystemOpen) {
        if (Host *main = Host::instance()) {
            FGrphSet *chart = main->shared<FGrphSet>(Host::Shared::Week);
            showShared(chart);
            chart->SetOptions();
        }
        return;
    }
    if (ChildWindow::isOpen(s_sopt)) {
        ChildWindow::bringToFront(s_sopt);
        return;
    }
    auto *dialog = new FGrSetOpt;
    s_sopt = dialog;
    dialog->setWindowTitle(tr("Opzioni per il sistema"));
    dialog->SetOptVal(state.WeekColors);
    connect(dialog, &FGrSetOpt::Fatto, dialog, &applyWeekColors);
    FGrSetOpt::showInMainWindow(dialog);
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
