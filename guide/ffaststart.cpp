#include "guide/ffaststart.h"

#include "core/biostate.h"
#include "platform/dialogparts.h"
#include "platform/osservices.h"
#include "platform/twips.h"
#include "platform/host.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                  int width, int height, double points, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Twips::layoutFont(points, bold));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    Twips::place(label, name, left, top, width, height);
    return label;
}

// A light grey box with its title in the top left corner.
QFrame *makeFrame(QWidget *parent, const QString &name, const QString &title, int left, int top)
{
    auto *frame = new QFrame(parent);
    Twips::place(frame, name, left, top, 2895, 1935);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(224, 224, 224);"
                                        " border: 1px solid rgb(160, 160, 160); }")
                             .arg(name));
    auto *caption = new QLabel(title, frame);
    Twips::place(caption, name + QStringLiteral("Caption"), 120, 60, 2655, 255);
    return frame;
}

QLabel *makeImage(QWidget *parent, const QString &name, int left, int top, const QPixmap &pixmap)
{
    auto *image = new QLabel(parent);
    image->setPixmap(pixmap);
    image->setScaledContents(true);
    Twips::place(image, name, left, top, 480, 480);
    return image;
}

} // namespace

FFastStart::FFastStart(Host &host)
    : QWidget(host.frameWidget(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("FFastStart"));
    setWindowTitle(tr("Ondara Procedure guidate"));
    setFont(Twips::layoutFont());
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    makeLabel(this, QStringLiteral("Label4"), tr("Cosa vuoi fare oggi?"), 120, 120, 7695, 375,
              13.5, true);
    makeLabel(this, QStringLiteral("Label5"), tr("Procedure guidate"), 120, 480, 7815, 255, 9.75);

    auto picture = [this](int n) { return m_host.listImage(n); };

    Frame1 = makeFrame(this, QStringLiteral("Frame1"), tr("Calcola un nuovo bioritmo"), 720, 1080);
    const std::array<int, 4> pictures{4, 13, 5, 6};
    for (int i = 0; i < 4; ++i)
        Image1[i] = makeImage(Frame1, QStringLiteral("Image1_%1").arg(i), 240 + 600 * i, 480,
                              picture(pictures[i]));
    // The pictures stand for their frame's procedure and are named by its title.
    for (QLabel *image : Image1)
        image->setAccessibleName(tr("Calcola un nuovo bioritmo"));
    Label1 = makeLabel(Frame1, QStringLiteral("Label1"), tr("Calcolare un nuovo bioritmo"), 120,
                       1200, 2655, 615, 12);

    Frame2 = makeFrame(this, QStringLiteral("Frame2"), tr("Aprire un sistema"), 4200, 1080);
    Image2_0 = makeImage(Frame2, QStringLiteral("Image2_0"), 1200, 480, picture(17));
    Image2_0->setAccessibleName(tr("Aprire un sistema"));
    Label2 = makeLabel(Frame2, QStringLiteral("Label2"), tr("Calcolare e gestire molti bioritmi"),
                       120, 1200, 2655, 615, 12);

    Frame3 = makeFrame(this, QStringLiteral("Frame3"), tr("Compatibilità"), 2640, 3480);
    makeLabel(Frame3, QStringLiteral("Label3"), tr("Calcolare la compatibilità bioritmica"), 120,
              1200, 2655, 615, 12);
    Frame3->setEnabled(false);

    Check1 = new QCheckBox(tr("Mostra questa finestra al prossimo avvio"), this);
    Command1 = new QPushButton(tr("Chiudi"), this);
    Twips::placeAll({
        {Check1, "Check1", 120, 5640, 3255, 255},
        {Command1, "Command1", 6840, 5520, 1215, 375},
    });
    // The box shows what is stored now, which an earlier showing of the
    // window may have changed; with nothing stored, the start-up value.
    QString stored = Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart"));
    if (stored.isEmpty())
        stored = bio().FastStartSetting;
    Check1->setChecked(stored == QLatin1String("TRUE"));

    // "Chiudi" is the default button: Enter closes the window.
    DialogParts::setDefaultButton(this, Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // A click anywhere on a frame, its pictures or its caption makes the choice.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Image2_0)})
        w->installEventFilter(this);
    for (QLabel *image : Image1)
        image->installEventFilter(this);

    Twips::setFixedClientSize(this, 8085, 6015);
}

// The command may ask a question first; the message box takes the
// activation away, which closes and deletes this window while the box is
// open. So nothing of the window is touched after the command unless it
// still exists.
void FFastStart::Frame1_Click()
{
    const QPointer<FFastStart> self(this);
    m_host.mnuCalcola_Click();
    if (self)
        close();
}

void FFastStart::Frame2_Click()
{
    const QPointer<FFastStart> self(this);
    m_host.mnuNuovoSistema_Click();
    if (self)
        close();
}

bool FFastStart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *w = static_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click is a press and release over the same control.
        if (mouse->button() == Qt::LeftButton && w->rect().contains(mouse->position().toPoint())) {
            // Run outside this event handler: the choice may delete the window.
            const bool first = w == Frame1 || w->parentWidget() == Frame1;
            QMetaObject::invokeMethod(this, first ? &FFastStart::Frame1_Click : &FFastStart::Frame2_Click,
                                      Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FFastStart::event(QEvent *event)
{
    // Losing the focus to any other window closes the window.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void FFastStart::closeEvent(QCloseEvent *event)
{
    // Several ways of closing may meet (a choice opens a window, which also
    // takes the focus away): the setting is saved by the first one.
    if (m_saving.claim()) {
        Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"),
                         Check1->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    event->accept();
}

void FFastStart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreOverMainWindow();
}

void FFastStart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    centreOverMainWindow();
}

void FFastStart::centreOverMainWindow()
{
    const QWidget *main = m_host.frameWidget();
    const QRect over = main->frameGeometry();
    const QSize own = frameGeometry().size();
    move(over.center() - QPoint(own.width() / 2, own.height() / 2));
}
