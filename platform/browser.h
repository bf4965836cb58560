#pragma once

#include <QUrl>
#include <QWidget>

class QPrinter;
class QTextBrowser;
class QTextDocument;

// The HTML browser component: it stays hidden, loads a page from a file URL,
// says when loading has finished, prints and previews the page with default
// settings, and reloads it. Pages without a declared character set are read
// as Windows-1252, the code page the program writes them in; images are
// found relative to the page.
class Browser : public QWidget
{
    Q_OBJECT
public:
    explicit Browser(QWidget *parent = nullptr);
    ~Browser() override;

    // Starts loading the page; DocumentComplete follows from the event loop,
    // with ok false when the page could not be read or is larger than the
    // page limit.
    void Navigate(const QUrl &url);
    // The largest page, in bytes, that Navigate loads (0: any size). A
    // larger file is not read at all.
    void setPageLimit(qint64 bytes) { m_pageLimit = bytes; }
    // Loads the current page again.
    void Refresh();
    QUrl url() const { return m_url; }
    const QTextDocument *document() const;

    // Prints the page: the print dialog opens on the default printer (on a
    // PDF file beside the page when no printer is installed); once accepted
    // the page goes to the chosen printer.
    void Print();
    // The print preview window (modal); its print button prints the page
    // through the same routine.
    void PrintPreview();
    // The one print routine: the page laid out on the printer's pages, the
    // images at their size on the screen. False when the printer took
    // nothing (it could not be started: a PDF file that cannot be written,
    // a printer that refuses the job); printError() then says why.
    bool render(QPrinter *printer);
    // Why the last Print or PrintPreview printed nothing, in Italian; empty
    // when it printed (or the user printed nothing from the dialog).
    QString printError() const { return m_printError; }

    // Tests: print into this PDF file instead of a printer, without the print
    // dialog; the preview prints into it too. Empty: the real printer.
    static void setPdfOutput(const QString &path);
    static QString pdfOutput();

signals:
    void DocumentComplete(const QUrl &url, bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A printer set up with the component's defaults.
    void preparePrinter(QPrinter &printer) const;

    QTextBrowser *m_view = nullptr;
    QUrl m_url;
    quint64 m_loads = 0;
    qint64 m_pageLimit = 0;
    QString m_printError;
};
