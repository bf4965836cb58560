#include "system/fprevmed.h"

#include "core/biostate.h"
#include "core/dates.h"
#include "guide/helptopics.h"
#include "platform/childwindow.h"
#include "platform/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// From this many members on, the searches may take a noticeable moment.
constexpr size_t BusyMembers = 10000;
} // namespace

FPrevMed::FPrevMed(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPrevMed"));
    setWindowTitle(tr("Previsione di sistema"));
    setFont(Twips::layoutFont());

    Twips::place(new QLabel(tr("In data:"), this), QStringLiteral("Label4"), 2880, 120, 540, 195);
    Twips::place(new QLabel(tr("Tra giorni:"), this), QStringLiteral("Label5"), 3960, 120, 705, 195);
    struct Row
    {
        const char *label;
        const char *caption;
        int labelWidth;
        int top;
    };
    const Row rows[3] = {
        {"Label1", QT_TR_NOOP("Prossima inversione (Media = 0):"), 2280, 480},
        {"Label2", QT_TR_NOOP("Prossimo massimo (Media = 9):"), 2160, 840},
        {"Label3", QT_TR_NOOP("Prossimo minimo (Media = -9):"), 2085, 1200},
    };
    for (int k = 0; k < 3; ++k) {
        const Row &r = rows[k];
        Twips::place(new QLabel(tr(r.caption), this), QString::fromLatin1(r.label), 120, r.top, r.labelWidth, 195);
        Dates[size_t(k)] = new QLineEdit(this);
        Dates[size_t(k)]->setReadOnly(true);
        Twips::place(Dates[size_t(k)], QStringLiteral("Text%1").arg(k + 1), 2520, r.top, 1215, 285);
        Days[size_t(k)] = new QLineEdit(this);
        Days[size_t(k)]->setReadOnly(true);
        Twips::place(Days[size_t(k)], QStringLiteral("Text%1").arg(k + 4), 3960, r.top, 735, 285);
    }

    Command1 = new QPushButton(tr("&Chiudi"), this);
    Command2 = new QPushButton(tr("&?"), this);
    Twips::place(Command1, QStringLiteral("Command1"), 240, 1800, 2055, 375);
    Twips::place(Command2, QStringLiteral("Command2"), 2520, 1800, 2055, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { ShowHelp(this, HelpTopics::Prev); });

    Twips::setClientSize(this, 4890, 2265);
    setFixedSize(size());

    m_dayCounts = SystemDayCounts(bio());
    m_calcDate = bio().CalcDate;
    Aggiorna();
}

void FPrevMed::Aggiorna()
{
    const bool busy = m_dayCounts.size() >= BusyMembers;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_found = m_dayCounts.empty() ? SystemForecastDays{} : SystemForecast(m_dayCounts);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    const std::array<std::optional<int32_t>, 3> rows{m_found.inversion, m_found.maximum, m_found.minimum};
    for (size_t k = 0; k < 3; ++k) {
        if (rows[k]) {
            Dates[k]->setText(shortDate(m_calcDate + *rows[k]));
            Days[k]->setText(QString::number(*rows[k]));
        } else {
            Dates[k]->setText(tr("Mai"));
            Days[k]->setText(tr("Mai"));
        }
    }
}
