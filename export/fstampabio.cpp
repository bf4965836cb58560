#include "export/fstampabio.h"

#include "core/biostate.h"
#include "export/fespbio.h"
#include "output/outputrun.h"
#include "output/summarypage.h"
#include "platform/browser.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/prompts.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int DefaultLoadTimeout = 10000;

} // namespace

FStampaBio::FStampaBio(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FStampaBio"));
    setWindowTitle(tr("Stampa"));
    setFont(Twips::layoutFont());

    Label2 = new QLabel(tr("Seleziona cosa vuoi stampare:"), this);
    Check1 = new QCheckBox(tr("Pagina riassuntiva contenente :"), this);
    Check2 = new QCheckBox(tr("Grafico"), this);
    Check3 = new QCheckBox(tr("Stato della settimana"), this);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(tr("&Chiudi"), this);
    Command3 = new QPushButton(tr("&?"), this);
    WebBrowser1 = new Browser(this);

    Twips::placeAll({
        {Label2, "Label2", 1200, 240, 2160, 195},
        {Check1, "Check1", 1440, 600, 2655, 195},
        {Check2, "Check2", 1680, 960, 855, 195},
        {Check3, "Check3", 1680, 1320, 1815, 195},
        {Command1, "Command1", 120, 1920, 1455, 495},
        {Command2, "Command2", 1680, 1920, 1455, 495},
        {Command3, "Command3", 3240, 1920, 1455, 495},
        {WebBrowser1, "WebBrowser1", 5880, 480, 1455, 1455},
    });
    FitCheckBoxes(this);
    Twips::setClientSize(this, 4800, 2535);
    setFixedSize(size());
    // The browser lies outside the client area and is never shown.
    WebBrowser1->hide();

    Check1->setChecked(true);
    Check2->setChecked(true);
    Check3->setChecked(true);
    setPrintMode(PrintMode);

    m_timeout.setSingleShot(true);
    m_timeout.setInterval(DefaultLoadTimeout);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_pageRequested)
            loadFailed();
    });
    connect(Check2, &QCheckBox::toggled, this, &FStampaBio::Check_Click);
    connect(Check3, &QCheckBox::toggled, this, &FStampaBio::Check_Click);
    connect(Command1, &QPushButton::clicked, this, &FStampaBio::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command3, &QPushButton::clicked, this, [this] { Host::showHelp(this); });
    connect(WebBrowser1, &Browser::DocumentComplete, this, &FStampaBio::WebBrowser1_DocumentComplete);
}

FStampaBio::~FStampaBio() = default;

void FStampaBio::setPrintMode(int mode)
{
    PrintMode = uint8_t(mode);
    Command1->setText(PrintMode == 0 ? tr("&Anteprima di stampa") : tr("&Stampa"));
}

void FStampaBio::showEvent(QShowEvent *event)
{
    setPrintMode(PrintMode);
    QWidget::showEvent(event);
}

void FStampaBio::Check_Click()
{
    const bool any = Check2->isChecked() || Check3->isChecked();
    Check1->setChecked(any);
    Check1->setEnabled(any);
}

void FStampaBio::setWorking(bool working)
{
    m_working = working;
    for (QPushButton *button : {Command1, Command2, Command3})
        button->setEnabled(!working);
    setEnabled(!working);
}

void FStampaBio::Command1_Click()
{
    if (m_working)
        return;
    setWorking(true);
    const OutputRun run = describeRun();
    // Files under the prefix are reused only when they are this
    // biorhythm's; the rest is exported afresh.
    const OutputParts missing = run.What & ~reusableParts(run);
    const QString page = missing ? exportMissing(run, missing) : run.pagePath();
    if (page == QLatin1String("NULL")) {
        reportFailure();
        return;
    }
    loadPage(page);
}

OutputRun FStampaBio::describeRun() const
{
    return printRun(bio(), Check2->isChecked(), Check3->isChecked());
}

QString FStampaBio::exportMissing(const OutputRun &run, OutputParts missing)
{
    // Only what is missing is exported, by a freshly opened export window
    // (nothing checked), so files that are present are not written again.
    // An export window the user has open is closed first (refused only
    // while it is still exporting).
    m_exporter = nullptr;
    if (!ChildWindow::close(m_host.shared<FEspBio>(Host::Shared::Export, false)))
        return QStringLiteral("NULL");
    m_exporter = m_host.shared<FEspBio>(Host::Shared::Export, true);
    FEspBio *e = m_exporter;
    if (!e)
        return QStringLiteral("NULL");
    e->setReleasesSystem(false);
    e->setWindowTitle(ChildWindow::literalTitle(tr("Esporta bioritmo di ") + run.Person.Name));
    if (missing & OutputGraph)
        e->Check1->setChecked(true);
    if (missing & OutputWeek)
        e->Check2->setChecked(true);
    if (missing & OutputPage) {
        // A new page shows what this window asks for, also the images kept.
        e->Check3->setChecked(true);
        e->setPageSections(run.PageGraph, run.PageWeek);
    }
    e->Combo1->setCurrentIndex(run.ExportType);
    const QString page = e->ExportForPrinter();
    if (page != QLatin1String("NULL") && m_exporter)
        ChildWindow::close(m_exporter);
    return page;
}

void FStampaBio::reportFailure()
{
    prompts().message(this,
                      tr("Sono stati rilevati degli errori durante l'esportazione.") + QStringLiteral("\r\n")
                          + tr("La stampa è stata interrotta."),
                      tr("Avviso"));
    // The export window keeps its log, which says what went wrong, until
    // this window closes.
    if (m_exporter)
        ChildWindow::bringToFront(m_exporter);
    m_failedExport = m_exporter;
    setWorking(false);
}

void FStampaBio::loadPage(const QString &page)
{
    m_pageRequested = true;
    m_pageUrl = QUrl::fromLocalFile(page);
    m_timeout.start();
    WebBrowser1->setPageLimit(SummaryPage::MaxPageBytes);
    WebBrowser1->Navigate(m_pageUrl);
    QCoreApplication::processEvents();
}

void FStampaBio::WebBrowser1_DocumentComplete(const QUrl &, bool ok)
{
    if (!m_pageRequested)
        return;
    // Loading that held the event loop past the time-out has timed out,
    // though its report came before the timer's.
    const bool late = m_timeout.isActive() && m_timeout.remainingTime() == 0;
    m_timeout.stop();
    if (!ok || late) {
        loadFailed();
        return;
    }
    printOrPreview();
}

void FStampaBio::printOrPreview()
{
    if (PrintMode == 0)
        WebBrowser1->PrintPreview();
    else
        WebBrowser1->Print();
    const QString error = WebBrowser1->printError();
    WebBrowser1->Refresh();
    m_pageRequested = false;
    setWorking(false);
    // Nothing was printed: the files stay, the window is usable again.
    if (!error.isEmpty())
        prompts().message(this, tr("Impossibile stampare la pagina.") + QStringLiteral("\r\n") + error, tr("Errore"));
}

void FStampaBio::loadFailed()
{
    m_timeout.stop();
    m_pageRequested = false;
    setWorking(false);
    prompts().message(this, tr("Impossibile caricare la pagina di stampa."), tr("Avviso"));
}

void FStampaBio::closeEvent(QCloseEvent *event)
{
    // While the page is being prepared or printed the window stays.
    if (m_working) {
        event->ignore();
        return;
    }
    m_timeout.stop();
    // The export window left open by a failed print goes with this window,
    // before an open system is given back.
    if (ChildWindow::isOpen(m_failedExport) && !ChildWindow::close(m_failedExport)) {
        event->ignore();
        return;
    }
    if (bio().SystemOpen)
        ReleaseSystemControls(m_host);
    QWidget::closeEvent(event);
}
