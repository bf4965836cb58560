#include "views/fprev.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "guide/helptopics.h"
#include "platform/childwindow.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FPrev::FPrev(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPrev"));
    setWindowTitle(tr("Previsioni"));
    setFont(Twips::layoutFont());

    Twips::place(new QLabel(tr("Tra giorni:"), this), QStringLiteral("Label5"), 2640, 120, 705, 195);
    Twips::place(new QLabel(tr("In data:"), this), QStringLiteral("Label4"), 4560, 120, 540, 195);

    struct Row
    {
        const char *label;
        const char *caption;
        int labelWidth;
        int top;
    };
    const Row rows[3] = {
        {"Label1", QT_TR_NOOP("Prossima inversione (Media = 0):"), 2280, 480},
        {"Label2", QT_TR_NOOP("Prossimo massimo (Media = 10):"), 2250, 840},
        {"Label3", QT_TR_NOOP("Prossimo minimo (Media = -10):"), 2175, 1200},
    };
    for (int k = 0; k < 3; ++k) {
        const Row &r = rows[k];
        Twips::place(new QLabel(tr(r.caption), this), QString::fromLatin1(r.label), 120, r.top,
                     r.labelWidth, 195);
        m_days[k] = new QLineEdit(this);
        m_days[k]->setReadOnly(true);
        Twips::place(m_days[k], QStringLiteral("Text%1").arg(k + 4), 2640, r.top, 735, 285);
        m_dates[k] = new QLineEdit(this);
        m_dates[k]->setReadOnly(true);
        Twips::place(m_dates[k], QStringLiteral("Text%1").arg(k + 1), 3480, r.top, 2535, 285);
    }

    Command1 = new QPushButton(tr("&Chiudi"), this);
    Command2 = new QPushButton(tr("&?"), this);
    Twips::placeAll({
        {Command1, "Command1", 840, 1800, 2055, 375},
        {Command2, "Command2", 3360, 1800, 2055, 375},
    });
    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { ShowHelp(this, HelpTopics::Prev); });

    Twips::setFixedClientSize(this, 6195, 2280);

    m_startDayNumber = bio().StartDayNumber;
    Aggiorna();
}

void FPrev::Aggiorna()
{
    const ForecastDays found = searchForecast(m_startDayNumber + bio().GraphSpan);
    const std::array<int, 3> days{found.inversion, found.maximum, found.minimum};
    for (int k = 0; k < 3; ++k) {
        m_days[k]->setText(QString::number(days[k]));
        m_dates[k]->setText(longDate(bio().CalcDate + days[k]));
    }
}
