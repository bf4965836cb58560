#pragma once

#include "output/outputrun.h"

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class FEsp;
class Host;
class OrderedWriter;
class QCheckBox;
class QImage;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The export window: writes the current biorhythm (or, in system export
// mode, every member of the open system) as PNG images of the graph and the
// weekly chart and an HTML summary page, into the export folder. A progress
// window FEsp shows the run; the status log lists one line per file.
class FEspBio : public QWidget
{
    Q_OBJECT
public:
    explicit FEspBio(Host &host, QWidget *parent = nullptr);
    ~FEspBio() override;

    // Runs the export with the window's current check boxes and type, closes
    // the progress window and returns the path of the summary page, or
    // "NULL" when a file could not be written (or nothing ran).
    QString ExportForPrinter();

    // Whether closing the window gives an open system back to the user (the
    // system window, "File sistemi" and the toolbar). On by default; the
    // print window turns it off for the export window it drives, since the
    // system stays locked while the print window is open.
    void setReleasesSystem(bool on) { m_releasesSystem = on; }

    // The sections the summary page shows, when they differ from the images
    // the run exports: the print window keeps images that are present and
    // still wants them on a new page. Unset, the page follows Check1 and
    // Check2.
    void setPageSections(bool graph, bool week) { m_pageSections = {graph, week}; }

    // The export type chosen in Combo1: 0 web page, 1 printing, -1 none.
    int exportType() const;
    int32_t errorCount() const { return m_errorCount; }
    QString filePrefix() const { return m_run.Prefix; }
    // Empty before the first run.
    QString prefixPath() const { return m_run.Prefix.isEmpty() ? QString() : m_run.prefixPath(); }
    // The run of the current person: what it writes, for whom and where.
    const OutputRun &run() const { return m_run; }
    // The size given to the view windows, in twips, for an export type.
    static QSize imageSizeTwips(int exportType);
    FEsp *progressWindow() const;

    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;

    // "&Esporta": the run for one biorhythm, or for the whole system in
    // system export mode. Returns false when it stopped before writing.
    bool Command1_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Host &m_host;
    void Check_Click();
    int32_t stepCount() const;
    bool checkSelection();
    // The parts the check boxes ask for.
    OutputParts checkedParts() const;
    // The run of the current person (its prefix one no earlier person of the
    // run has) and the image size.
    void prepareFiles();
    FEsp *startProgress(int32_t steps);
    void finishRun();
    // The three parts for the person now in the state, as checked.
    void exportCurrent();
    void exportGraph();
    void exportWeek();
    void writePage();
    // Hands the picture for the current file to the writer; its result
    // comes back in the order of the files and is logged under item.
    void queuePicture(const QImage &picture, const QString &labelText, const QString &item);
    // Waits, with events running, until the writer can take another file
    // (everything: until every file handed to it is written).
    void waitForWriter(bool everything);
    void logItem(const QString &item, uint8_t result);
    // Appends a line to the status log.
    void appendLog(const QString &line);
    // Delivers the results of the files written meanwhile, then lets
    // pending window events run.
    void letEventsRun();

    int32_t m_errorCount = 0;
    OutputRun m_run;
    // The prefixes the run has given out: a name met twice in a system gets
    // a prefix of its own each time.
    QSet<QString> m_usedPrefixes;
    QString m_currentFile;
    uint8_t m_lastResult = 0;
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    uint8_t m_weekIndex = 0;
    bool m_running = false;
    bool m_releasesSystem = true;
    std::optional<std::pair<bool, bool>> m_pageSections;
    QPointer<FEsp> m_progress;
    // Encodes the PNG files on worker threads and writes every file in order.
    std::unique_ptr<OrderedWriter> m_writer;
};

// Gives an open system back to the user after an export or print window
// closes: the system window, the main window's "File sistemi" and the toolbar.
void ReleaseSystemControls(Host &host);

// Rows of the export and print layouts are lower than a check box's box in
// the layout font; such a check box grows around the middle of its row so
// its box is drawn whole.
void FitCheckBoxes(QWidget *window);
