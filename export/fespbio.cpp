/*
 * Exports the chosen pictures and summary page for the current person, or for each member of a
 * system in turn. Command1_Click drives the run: prepareFiles fills m_run for the person,
 * exportCurrent draws the pictures and builds the page, and m_writer takes the encoding and
 * writing as jobs. Their results come back while events run, advancing the progress window, the
 * log and m_errorCount. Since events run in the middle of a run, m_running turns away a second
 * start and the closing of the window, and windows are held through guarded pointers.
 */
#include "export/fespbio.h"

#include "core/biofiles.h"
#include "core/cyclemath.h"
#include "core/stateowner.h"
#include "export/fesp.h"
#include "export/orderedwriter.h"
#include "output/fileprefix.h"
#include "output/summarypage.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/osservices.h"
#include "platform/picturebox.h"
#include "platform/pixwerk.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "views/describe.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

#include <tuple>

namespace {

// An unknown code gives an empty text, so its log line ends after the arrow, though logItem still
// counts any nonzero code as an error.
QString resultText(uint8_t code)
{
    switch (code) {
    case Pixwerk::Ok:
        return FEspBio::tr("Operazione eseguita correttamente");
    case Pixwerk::OutOfMemory:
        return FEspBio::tr("Errore: memoria esaurita");
    case Pixwerk::ImageInitFailed:
        return FEspBio::tr("Errore: inizializzazione dell'immagine");
    case Pixwerk::HeaderInitFailed:
        return FEspBio::tr("Errore: inizializzazione dell'header dell'immagine");
    case Pixwerk::FileCreateFailed:
        return FEspBio::tr("Errore: creazione del file impossibile");
    case Pixwerk::ImageWriteFailed:
        return FEspBio::tr("Errore: creazione dell'immagine impossibile");
    default:
        return QString();
    }
}

template<typename T>
T *sharedView(Host &host, Host::Shared which)
{
    return host.shared<T>(which, true);
}

// Closes a view window the export pictured and frees it at once: closed
// windows are otherwise deleted only when the event loop runs again, and a
// system run pictures two windows per member before that.
void discardView(QWidget *view)
{
    if (!view)
        return;
    QPointer<QWidget> frame = ChildWindow::frameOf(view);
    if (!frame)
        frame = view;
    // Read before closing, since the frame may be gone afterwards. A frame without this attribute
    // is only closed, not freed, and one that refuses to close is left alone. The guarded pointer
    // prevents a second delete if closing already destroyed it.
    const bool deletedOnClose = frame->testAttribute(Qt::WA_DeleteOnClose);
    if (ChildWindow::close(view) && deletedOnClose && frame)
        delete frame;
}

} // namespace

void ReleaseSystemControls(Host &host)
{
    host.setSystemControlsEnabled(host.sharedWindow(Host::Shared::System, false), true);
}

// Raises check boxes that are too low for the style's indicator, keeping them centred on their
// row. With an indicator of 20, a box at y = 64 and 13 high needs 22, so it moves up by (22 - 13)
// / 2 = 4 to y = 60. It works from the present geometry, so it must run after the boxes are
// placed.
void FitCheckBoxes(QWidget *window)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box) + 2;
        const QRect row = box->geometry();
        if (row.height() < needed)
            box->setGeometry(row.x(), row.y() - (needed - row.height()) / 2, row.width(), needed);
    }
}

FEspBio::FEspBio(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FEspBio"));
    setWindowTitle(tr("Esporta bioritmo"));
    setFont(Twips::layoutFont());

    Check1 = new QCheckBox(tr("Grafico"), this);
    Check2 = new QCheckBox(tr("Stato settimale"), this);
    Check3 = new QCheckBox(tr("Crea pagina riassuntiva"), this);
    Label2 = new QLabel(tr("Tipo di esportazione"), this);
    Combo1 = new QComboBox(this);
    Command1 = new QPushButton(tr("&Esporta"), this);
    Command2 = new QPushButton(tr("&Chiudi"), this);
    Command3 = new QPushButton(tr("&?"), this);
    Label1 = new QLabel(tr("Stato delle operazioni"), this);
    List1 = new QListWidget(this);

    Describe::caption(Label2, Combo1);
    Describe::caption(Label1, List1);
    Twips::placeAll({
        {Check1, "Check1", 240, 240, 975, 255},
        {Check2, "Check2", 240, 600, 1455, 255},
        {Check3, "Check3", 240, 960, 2055, 195},
        {Label2, "Label2", 3360, 360, 1425, 195},
        {Combo1, "Combo1", 3240, 600, 1935, 315},
        {Command1, "Command1", 120, 1440, 1815, 375},
        {Command2, "Command2", 2040, 1440, 1815, 375},
        {Command3, "Command3", 3960, 1440, 1815, 375},
        {Label1, "Label1", 120, 2040, 1515, 195},
        {List1, "List1", 120, 2280, 5775, 1620},
    });
    FitCheckBoxes(this);
    Twips::setClientSize(this, 6060, 4035);
    setFixedSize(size());

    // Every opening starts from here: nothing checked, no type chosen.
    Check3->setEnabled(false);
    // The position in this list is the export type: exportType() returns it and it is compared
    // with the ExportNames values, so the order of the two entries must match them. Index -1 means
    // that nothing is chosen, which checkSelection refuses.
    Combo1->addItem(tr("Per pagina internet"));
    Combo1->addItem(tr("Per stampa"));
    Combo1->setCurrentIndex(-1);
    List1->addItem(tr("In attesa"));
    // A system run appends six lines per member with events running in
    // between, and a list view lays out all its rows again after every
    // insertion: in batches, each event pass lays out a few hundred rows at
    // most (their sizes known, appendLog) and the rest follows in later
    // passes.
    List1->setLayoutMode(QListView::Batched);
    List1->setBatchSize(500);

    connect(Check1, &QCheckBox::toggled, this, &FEspBio::Check_Click);
    connect(Check2, &QCheckBox::toggled, this, &FEspBio::Check_Click);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(Command3, &QPushButton::clicked, this, [this] { Host::showHelp(this); });
}

FEspBio::~FEspBio() = default;

int FEspBio::exportType() const
{
    return Combo1->currentIndex();
}

FEsp *FEspBio::progressWindow() const
{
    return ChildWindow::isOpen(m_progress) ? m_progress.data() : nullptr;
}

// The summary page needs at least one kind of picture. When both are unchecked, Check3 is cleared
// as well as disabled, because stepCount and checkedParts look only at its checked state.
void FEspBio::Check_Click()
{
    if (!Check1->isChecked() && !Check2->isChecked()) {
        Check3->setChecked(false);
        Check3->setEnabled(false);
    } else {
        Check3->setEnabled(true);
    }
}

// Counts the files of one person: the graph is 1, the weekly state 4 and the page 1, so everything
// checked gives 6. It must agree with the number of jobs exportCurrent submits, as each finished
// job moves the bar by one step.
int32_t FEspBio::stepCount() const
{
    return (Check1->isChecked() ? 1 : 0) + (Check2->isChecked() ? 4 : 0) + (Check3->isChecked() ? 1 : 0);
}

bool FEspBio::checkSelection()
{
    if (exportType() >= 0 && stepCount() != 0)
        return true;
    prompts().message(this, tr("Seleziona cosa vuoi esportare ed il tipo di esportazione!"), tr("Errore"));
    return false;
}

// The size is in twips and the export methods convert it to pixels. A printer page of 11906 x
// 16838 gives 9525 x 6735 (80% and 40%, rounded). For any other type the screen counts: 28800 x
// 16200 gives 22840 x 9520, which is 80% and 60%, less 200 each.
QSize FEspBio::imageSizeTwips(int exportType)
{
    if (exportType == ExportNames::Printing) {
        const QSize page = Os::printerPageTwips();
        return QSize(RoundHalfEven(page.width() * 80 / 100.0), RoundHalfEven(page.height() * 40 / 100.0));
    }
    const QSize screen = Os::screenSizeTwips();
    return QSize(RoundHalfEven(screen.width() * 80 / 100.0 - 200), RoundHalfEven(screen.height() * 60 / 100.0 - 200));
}

OutputParts FEspBio::checkedParts() const
{
    return (Check1->isChecked() ? OutputGraph : 0u) | (Check2->isChecked() ? OutputWeek : 0u)
           | (Check3->isChecked() ? OutputPage : 0u);
}

// Must run after the person is set, since the run is built from bio(). Command1_Click empties
// m_usedPrefixes only at the start, so the same collection is passed for every member of a system.
// When m_pageSections holds a value, it replaces the two page flags that exportRun set.
void FEspBio::prepareFiles()
{
    m_run = exportRun(bio(), exportType(), checkedParts(), m_usedPrefixes);
    if (m_pageSections)
        std::tie(m_run.PageGraph, m_run.PageWeek) = *m_pageSections;
    const QSize size = imageSizeTwips(exportType());
    m_imageWidth = size.width();
    m_imageHeight = size.height();
}

// Finished jobs are collected before events are processed, so that the same pass can paint the new
// log lines and the bar. Any window may be closed in here, so callers check their view pointers
// again afterwards.
void FEspBio::letEventsRun()
{
    if (m_writer)
        m_writer->collect();
    QCoreApplication::processEvents();
}

FEsp *FEspBio::startProgress(int32_t steps)
{
    if (!ChildWindow::isOpen(m_progress)) {
        m_progress = new FEsp(m_host);
        m_host.addChild(m_progress, true);
    }
    m_progress->StatusText = tr("Un attimo di pazienza mentre esporto le immagini");
    ChildWindow::bringToFront(m_progress);
    m_progress->InizioEsportazione(steps);
    return m_progress;
}

// Waits until no job is pending, or only until the writer has room for another. The waits are
// short and events run between them, so the windows keep responding and the collecting in
// letEventsRun can bring the count down. m_writer must exist already.
void FEspBio::waitForWriter(bool everything)
{
    while (everything ? m_writer->pending() > 0 : m_writer->full()) {
        m_writer->waitForHead(20);
        letEventsRun();
    }
}

void FEspBio::finishRun()
{
    // The last files are still being written: their results come in with
    // events running meanwhile, as between the files.
    waitForWriter(true);
    m_progress->FineEsportazione();
    // m_errorCount is final only after the wait above, as the last jobs may still raise it. The
    // total goes in at row 0, above the lines of the files.
    List1->insertItem(0, QString::number(m_errorCount) + tr(" errori rilevati!"));
    ChildWindow::bringToFront(this);
    ChildWindow::bringToFront(m_progress);
}

// Returns false when the run was refused, because another is in progress or the selection is
// incomplete. True means that the run went through to the end, even if files failed: those are
// counted in m_errorCount.
bool FEspBio::Command1_Click()
{
    if (m_running)
        return false;
    BiorhythmState &s = bio();
    const bool wholeSystem = s.SystemExportMode;
    if (!checkSelection())
        return false;
    m_running = true;
    m_errorCount = 0;
    m_usedPrefixes.clear();
    List1->clear();
    if (!m_writer)
        m_writer = std::make_unique<OrderedWriter>();
    // The count is held between 0 and the entries present: a SystemCount of -1 gives no members,
    // and 12 with 10 entries gives 10.
    if (wholeSystem) {
        // The members as they are when the run starts: events run between
        // the files, and nothing they do to the system may reach the loop.
        const size_t count = std::min<size_t>(size_t(std::max<int16_t>(s.SystemCount, 0)), s.SystemEntries.size());
        const std::vector<SystemEntry> members(s.SystemEntries.begin(), s.SystemEntries.begin() + ptrdiff_t(count));
        // One bar covers the whole system: 3 members with 6 files each make 18 steps.
        startProgress(int32_t(members.size()) * stepCount());
        for (const SystemEntry &member : members) {
            // The member becomes the current biorhythm.
            stateOwner().setPerson(member.Name, member.BirthDate);
            // Computed again for each member, after setPerson has changed the state it is derived
            // from and before anything is drawn.
            s.StartDayNumber = ComputeStartDayNumber(s);
            prepareFiles();
            letEventsRun();
            exportCurrent();
        }
        finishRun();
        s.SystemExportMode = false;
    } else {
        prepareFiles();
        startProgress(stepCount());
        letEventsRun();
        exportCurrent();
        finishRun();
    }
    // Events run once more while m_running is still set, so a click on the export button that
    // waited during the run is turned away instead of starting another.
    letEventsRun();
    m_running = false;
    return true;
}

void FEspBio::exportCurrent()
{
    if (m_run.writes(OutputGraph))
        exportGraph();
    if (m_run.writes(OutputWeek))
        exportWeek();
    if (m_run.writes(OutputPage))
        writePage();
}

void FEspBio::exportGraph()
{
    // Guarded, because the window can be closed while events run below.
    QPointer<FGrph> graph = sharedView<FGrph>(m_host, Host::Shared::Graph);
    QImage picture;
    if (graph) {
        ChildWindow::moveOuter(graph, QPoint(0, 0));
        ChildWindow::setOuterSize(graph, QSize(Twips::toPixelsX(m_imageWidth), Twips::toPixelsY(m_imageHeight)));
        graph->SetCuEncI(exportType() == ExportNames::WebPage);
        // The picture shows the window's own days, however it was zoomed or moved.
        graph->resetView();
        graph->Aggiorna();
        letEventsRun();
    }
    // Checked again after the events. Without a window the picture stays null but is still queued,
    // so the bar gets its step and the log its line.
    if (graph)
        picture = graph->Picture1->image();
    ChildWindow::bringToFront(m_progress, false);
    letEventsRun();
    m_currentFile = m_run.graphPath();
    queuePicture(picture, tr("Esportazione grafico in corso..."), tr("Grafico di ") + bio().PersonName + tr(" --> "));
    discardView(graph);
}

void FEspBio::exportWeek()
{
    QPointer<FGrphSet> week;
    // One window supplies all four pictures. If it was closed while events ran, the next turn asks
    // for it again, which is why position and size are set on every turn.
    for (m_weekIndex = 0; m_weekIndex < 4; ++m_weekIndex) {
        if (!ChildWindow::isOpen(week))
            week = sharedView<FGrphSet>(m_host, Host::Shared::Week);
        QImage picture;
        if (week) {
            ChildWindow::moveOuter(week, QPoint(0, 0));
            ChildWindow::setOuterSize(week, QSize(Twips::toPixelsX(m_imageWidth), Twips::toPixelsY(m_imageHeight)));
            // Called directly, since this loop runs no events between the resizing and the reading
            // of the picture.
            week->Form_Resize();
            picture = week->Picture1[m_weekIndex]->image();
        }
        ChildWindow::bringToFront(m_progress, false);
        letEventsRun();
        m_currentFile = m_run.weekPath(m_weekIndex);
        queuePicture(picture, tr("Esportazione grafico settimanale n°") + QString::number(m_weekIndex) + tr(" in corso..."),
                     tr("Stato settimanale di ") + bio().PersonName + tr(" --> "));
    }
    discardView(week);
}

void FEspBio::writePage()
{
    m_progress->setLabel(tr("Esportazione HTML in corso..."));
    m_currentFile = m_run.pagePath();
    // The page is written after the person's pictures, like every file in
    // the order of the run.
    const OutputRun run = m_run;
    // The bytes are built now, while bio() still holds this person. The job keeps its own copies
    // of them and of the run, because prepareFiles replaces m_run for the next member before the
    // job need have finished.
    const QByteArray bytes = SummaryPage::bytes(summaryPage(run, Os::todaySerial()));
    const QString item = tr("File di riepilogo di ") + bio().PersonName + tr(" --> ");
    QPointer<FEsp> progress = m_progress;
    // The drawing runs ahead of the writing by a few files at most.
    waitForWriter(false);
    m_writer->submit(
        nullptr, [run, bytes] { return savePage(run, bytes).ok() ? 0 : 1; },
        [this, progress, item](int failed) {
            // The bar moves on for a failed file too, so it still reaches its end when there are
            // errors.
            if (progress)
                progress->step();
            // Any failure of savePage arrives here as 1 and is logged with the text for a file
            // that could not be created.
            if (!failed) {
                appendLog(item + tr("Operazione completata"));
            } else {
                ++m_errorCount;
                appendLog(item + resultText(Pixwerk::FileCreateFailed));
            }
        },
        1);
}

// Splits the work of FEsp::Esporta around a queued job. The encoding step fills the shared png and
// the writing step reads it, so it lives as long as either needs it. The file name is copied since
// m_currentFile changes with the next picture, and item comes ready made because the current
// person may have changed when the result arrives.
void FEspBio::queuePicture(const QImage &picture, const QString &labelText, const QString &item)
{
    m_progress->beginPicture(labelText);
    auto png = std::make_shared<Pixwerk::Encoded>();
    const QString file = m_currentFile;
    QPointer<FEsp> progress = m_progress;
    // The drawing runs ahead of the writing by a few files at most.
    waitForWriter(false);
    m_writer->submit([png, picture] { *png = Pixwerk::EncodePng(picture); },
                     [png, file] { return Pixwerk::WritePng(*png, file); },
                     [this, progress, item](int result) {
                         if (progress)
                             progress->endPicture();
                         m_lastResult = uint8_t(result);
                         logItem(item, m_lastResult);
                     },
                     Pixwerk::OutOfMemory);
}

void FEspBio::logItem(const QString &item, uint8_t result)
{
    if (result != 0)
        ++m_errorCount;
    appendLog(item + resultText(result));
}

void FEspBio::appendLog(const QString &line)
{
    List1->addItem(line);
    // The row's size is measured once, as the list would measure it; the
    // list then takes it as it is each time it lays out its rows, instead of
    // laying out the text again.
    const int row = List1->count() - 1;
    List1->item(row)->setSizeHint(List1->sizeHintForIndex(List1->model()->index(row, 0)));
}

// Runs the same export as the button, then closes the progress window without waiting for its
// "Ok", which finishRun has enabled by then. The caller gets the page path only if the run took
// place without a single error, otherwise the literal text "NULL". After a system run m_run
// describes the last member, so the path is that member's.
QString FEspBio::ExportForPrinter()
{
    const bool ran = Command1_Click();
    ChildWindow::close(m_progress);
    if (ran && m_errorCount == 0)
        return m_run.pagePath();
    return QStringLiteral("NULL");
}

void FEspBio::closeEvent(QCloseEvent *event)
{
    // A run in progress finishes first: it still uses the window.
    if (m_running) {
        event->ignore();
        return;
    }
    if (m_releasesSystem && bio().SystemOpen)
        ReleaseSystemControls(m_host);
    // Dropping the mode here keeps a system export that was opened but never started from turning
    // a later run into one.
    bio().SystemExportMode = false;
    QWidget::closeEvent(event);
}
