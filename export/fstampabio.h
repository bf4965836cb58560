#pragma once

#include "output/outputrun.h"
#include "platform/windowroles.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdint>

class Browser;
class FEspBio;
class Host;
class QCheckBox;
class QLabel;
class QPushButton;

// The print window: makes sure the print form of the export (images and
// summary page with the "stampa_" prefix) exists for this biorhythm,
// exporting only what is missing (files under the prefix count only when the
// page there is this biorhythm's and shows them), then loads the page into
// the hidden browser component and prints it or shows its print preview. A
// print the printer did not take is reported.
class FStampaBio : public QWidget, public PrintModeTarget
{
    Q_OBJECT
public:
    explicit FStampaBio(Host &host, QWidget *parent = nullptr);
    ~FStampaBio() override;

    uint8_t PrintMode = 1;
    int printMode() const { return PrintMode; }
    // Set by the opener before showing: 1 print, 0 print preview. Sets the
    // mode and the caption of Command1 that goes with it.
    void setPrintMode(int mode) override;

    // How long a page may take to load before the window gives up.
    void setLoadTimeout(int milliseconds) { m_timeout.setInterval(milliseconds); }
    bool pageRequested() const { return m_pageRequested; }
    // The URL of the page handed to the browser component.
    QUrl pageUrl() const { return m_pageUrl; }

    QLabel *Label2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    Browser *WebBrowser1 = nullptr;

    // "&Stampa" / "&Anteprima di stampa".
    void Command1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Host &m_host;
    void Check_Click();
    // The steps of a print: the run this window asks for (the print form of
    // the export with the checked sections); what earlier files do not hold
    // exported by the export window, which gives the page's path or "NULL";
    // the failure said; the page loaded into the browser component, then
    // printed or previewed.
    OutputRun describeRun() const;
    QString exportMissing(const OutputRun &run, OutputParts missing);
    void reportFailure();
    void loadPage(const QString &page);
    void WebBrowser1_DocumentComplete(const QUrl &url, bool ok);
    void printOrPreview();
    void setWorking(bool working);
    void loadFailed();

    bool m_working = false;
    bool m_pageRequested = false;
    QUrl m_pageUrl;
    QTimer m_timeout;
    // The export window the last print opened to export what was missing.
    QPointer<FEspBio> m_exporter;
    // The export window a failed print left open to show its log.
    QPointer<FEspBio> m_failedExport;
};
