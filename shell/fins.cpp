#include "shell/fins.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/host.h"
#include "views/describe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FIns::FIns(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FIns"));
    setWindowTitle(tr("Inserimento"));
    setFont(Twips::layoutFont());

    Label4 = new QLabel(tr("Nome:"), this);
    Text3 = new QLineEdit(this);
    Label1 = new QLabel(tr("Data di nascita:"), this);
    Text1 = new QLineEdit(this);
    Label2 = new QLabel(tr("Giorno attorno al quale calcolare il bioritmo:"), this);
    Text2 = new QLineEdit(this);
    Command1 = new QPushButton(tr("&Imposta ad oggi"), this);
    Frame1 = new QGroupBox(tr("Opzioni"), this);
    Check1 = new QCheckBox(tr("Disegna grafico"), Frame1);
    Check4 = new QCheckBox(tr("Disegna stato settimanale"), Frame1);
    Check2 = new QCheckBox(tr("Calcola statistiche"), Frame1);
    Check3 = new QCheckBox(tr("Calcola previsioni"), Frame1);
    Label3 = new QLabel(tr("Queste sono le azioni che il programma eseguirà non appena sarà "
                           "stata inserita una data.        Sarà comunque sempre possibile "
                           "effettuare una di queste azioni in seguito."),
                        Frame1);
    Command2 = new QPushButton(tr("&Ok"), this);
    Command3 = new QPushButton(tr("&Annulla"), this);
    Command4 = new QPushButton(tr("&?"), this);

    // Positions in twips; those of the frame's children are relative to the frame.
    Describe::caption(Label4, Text3);
    Describe::caption(Label1, Text1);
    Describe::caption(Label2, Text2);
    Twips::placeAll({
        {Label4, "Label4", 120, 120, 465, 195},
        {Text3, "Text3", 840, 120, 3375, 285},
        {Label1, "Label1", 120, 600, 1110, 195},
        {Text1, "Text1", 2160, 600, 2055, 285},
        {Label2, "Label2", 120, 1080, 1815, 435},
        {Text2, "Text2", 2160, 1080, 2055, 285},
        {Command1, "Command1", 4440, 1080, 1695, 255},
        {Frame1, "Frame1", 120, 1920, 6135, 1815},
        {Check1, "Check1", 240, 360, 1455, 255},
        {Check4, "Check4", 240, 720, 2175, 255},
        {Check2, "Check2", 240, 1080, 1575, 255},
        {Check3, "Check3", 240, 1440, 1695, 255},
        {Label3, "Label3", 3240, 240, 2805, 1155},
        {Command2, "Command2", 600, 3960, 1455, 375},
        {Command3, "Command3", 2640, 3960, 1455, 375},
        {Command4, "Command4", 4680, 3960, 1215, 375},
    });
    Twips::setFixedClientSize(this, 6480, 4500);

    Label2->setWordWrap(true);
    Label3->setTextFormat(Qt::PlainText); // keeps the blanks between the sentences
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Enter clicks the focused button, elsewhere the default button "&Ok".
    DialogParts::setDefaultButton(this, Command2);

    // Tab order, as the controls are numbered; labels and the frame take no focus.
    const QList<QWidget *> order{Text3, Text1, Text2, Command1, Command2, Command3,
                                 Check1, Check3, Check2, Command4, Check4};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Load: the boxes show the flags, the calculation date defaults to today.
    const BiorhythmState &state = bio();
    Check1->setChecked(state.AutoGraph);
    Check4->setChecked(state.AutoWeek);
    Check2->setChecked(state.AutoStats);
    Check3->setChecked(state.AutoForecast);
    Text2->setText(shortDate(state.CalcDate == 0 ? Os::todaySerial() : state.CalcDate));

    // Each box sets its flag as soon as it is ticked or cleared.
    connect(Check1, &QCheckBox::toggled, this, [](bool on) { bio().AutoGraph = on; });
    connect(Check4, &QCheckBox::toggled, this, [](bool on) { bio().AutoWeek = on; });
    connect(Check2, &QCheckBox::toggled, this, [](bool on) { bio().AutoStats = on; });
    connect(Check3, &QCheckBox::toggled, this, [](bool on) { bio().AutoForecast = on; });

    connect(Command1, &QPushButton::clicked, this, &FIns::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FIns::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FIns::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FIns::Command4_Click);

    Text3->setFocus();
}

void FIns::Command1_Click()
{
    Text2->setText(shortDate(Os::todaySerial()));
}

void FIns::Command2_Click()
{
    const std::optional<DaySerial> birth = parseDate(Text1->text());
    const std::optional<DaySerial> calc = parseDate(Text2->text());
    const QString name = Text3->text().trimmed();
    if (!birth || !calc || name.isEmpty()) {
        prompts().message(this,
                          tr("Nome non presente o formato date errato. Possibili date sono "
                             "25/12/1981 o 13 Nov 1945 o 05-06-85"),
                          tr("Errore"));
        return;
    }
    // The name is written between double quotes in the biorhythm and system
    // files, which have no way to escape one inside it.
    if (name.contains(QLatin1Char('"'))) {
        prompts().message(this, tr("Il nome non può contenere il carattere \"."), tr("Errore"));
        return;
    }

    // A biorhythm that became current while the dialog was open (opened
    // from a file, say) is closed first, with its questions: the new person
    // must not inherit its file or its views. Declining keeps the dialog.
    if (!m_host.closeBiorhythmFirst())
        return;

    BiorhythmState &state = bio();
    stateOwner().setPerson(name, *birth);
    stateOwner().setCalcDate(*calc);
    stateOwner().setModified(true);
    if (!state.SystemOpen)
        state.BioFilePath.clear();
    m_host.ApplyNewBiorhythm();
    ChildWindow::close(this);
}

void FIns::Command3_Click()
{
    ChildWindow::close(this);
}

void FIns::Command4_Click()
{
    Host::showHelp(this);
}
