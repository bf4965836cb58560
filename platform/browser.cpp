#include "platform/browser.h"

#include "core/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

QString &pdfPath()
{
    static QString path;
    return path;
}

// A page declares its character set by a byte-order mark or a charset in a
// META tag; without one it is a page of the Western code page.
QString decodePage(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(1024).toLower();
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || head.contains("charset")) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QStringDecoder western("windows-1252");
    if (western.isValid())
        return western.decode(bytes);
    return QString::fromLatin1(bytes);
}

// The view resolves images against the page it shows.
class PageView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QUrl page;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = page.resolved(name);
        if (!url.isLocalFile())
            return QVariant();
        // Only regular files, and none far larger than any image of a page:
        // loading a page must not hold the program for long (a pipe would
        // hold it for ever).
        constexpr qint64 ResourceLimit = qint64(64) << 20;
        QByteArray bytes;
        if (ReadRegularFile(url.toLocalFile(), ResourceLimit, bytes) != FileReadResult::Ok)
            return QVariant();
        if (type == QTextDocument::ImageResource) {
            QImage image;
            if (image.loadFromData(bytes))
                return image;
            return QVariant();
        }
        return bytes;
    }
};

double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

Browser::Browser(QWidget *parent)
    : QWidget(parent)
{
    auto *view = new PageView(this);
    view->setObjectName(QStringLiteral("BrowserView"));
    view->setOpenLinks(false);
    view->setReadOnly(true);
    m_view = view;
}

Browser::~Browser() = default;

void Browser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

const QTextDocument *Browser::document() const
{
    return m_view->document();
}

void Browser::Navigate(const QUrl &url)
{
    m_url = url;
    const quint64 load = ++m_loads;
    bool ok = false;
    if (url.isLocalFile()) {
        // Kind and size are checked before anything is read: a huge file
        // would hold the event loop for as long as it takes to read and lay
        // out, a pipe for ever.
        const qint64 limit = m_pageLimit > 0 ? m_pageLimit : std::numeric_limits<qint64>::max() / 2;
        QByteArray bytes;
        ok = ReadRegularFile(url.toLocalFile(), limit, bytes) == FileReadResult::Ok;
        if (ok) {
            auto *view = static_cast<PageView *>(m_view);
            view->page = url;
            view->document()->clear();
            view->setHtml(decodePage(bytes));
            // Copies of the document (for printing) find the images through it.
            view->document()->setMetaInformation(QTextDocument::DocumentUrl, url.toString());
        }
    }
    if (!ok)
        m_view->clear();
    // Loading is reported from the event loop, as a browser does; a later
    // navigation supersedes an earlier report.
    QMetaObject::invokeMethod(
        this,
        [this, load, url, ok] {
            if (load == m_loads)
                emit DocumentComplete(url, ok);
        },
        Qt::QueuedConnection);
}

void Browser::Refresh()
{
    if (!m_url.isEmpty())
        Navigate(m_url);
}

void Browser::setPdfOutput(const QString &path)
{
    pdfPath() = path;
}

QString Browser::pdfOutput()
{
    return pdfPath();
}

void Browser::preparePrinter(QPrinter &printer) const
{
    printer.setDocName(m_view->documentTitle());
    if (!pdfPath().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
    } else if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        // No printer installed: the dialog offers a PDF file beside the page.
        const QFileInfo page(m_url.toLocalFile());
        if (!m_url.isEmpty())
            printer.setOutputFileName(page.absolutePath() + QLatin1Char('/') + page.completeBaseName()
                                      + QStringLiteral(".pdf"));
    }
    // The page keeps a margin of white paper as a browser prints it: at
    // least 15 mm on each side, more where the printer needs more. (A PDF
    // file's own margins are only 10 points, and the page's background
    // would reach almost to the edge of the sheet.)
    const QMarginsF least(15, 15, 15, 15);
    const QMarginsF own = printer.pageLayout().margins(QPageLayout::Millimeter);
    printer.setPageMargins(QMarginsF(std::max(own.left(), least.left()), std::max(own.top(), least.top()),
                                     std::max(own.right(), least.right()), std::max(own.bottom(), least.bottom())),
                           QPageLayout::Millimeter);
}

bool Browser::render(QPrinter *printer)
{
    // A paginated copy: the page is laid out on the printable area measured
    // in screen pixels, so that the images keep their size on paper and no
    // page numbers are added.
    std::unique_ptr<QTextDocument> copy(m_view->document()->clone());
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Inch);
    const double dpi = screenDpi();
    copy->setPageSize(QSizeF(area.width() * dpi, area.height() * dpi));
    copy->print(printer);
    // The document prints nothing, and says nothing, when its painter
    // cannot begin on the printer; the printer is then in its error state.
    if (printer->printerState() != QPrinter::Error)
        return true;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        m_printError = tr("Impossibile scrivere il file %1.").arg(QDir::toNativeSeparators(printer->outputFileName()));
    else
        m_printError = tr("La stampante %1 ha rifiutato la stampa.").arg(printer->printerName());
    return false;
}

void Browser::Print()
{
    m_printError.clear();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!pdfPath().isEmpty()) {
        render(&printer);
        return;
    }
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(tr("Stampa"));
    if (dialog.exec() == QDialog::Accepted)
        render(&printer);
}

void Browser::PrintPreview()
{
    m_printError.clear();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, window());
    dialog.setWindowTitle(tr("Anteprima di stampa"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { render(p); });
    dialog.exec();
}
