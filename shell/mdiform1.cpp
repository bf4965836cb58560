#include "shell/mdiform1.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/dates.h"
#include "export/fespbio.h"
#include "export/fstampabio.h"
#include "guide/fabout.h"
#include "guide/ffaststart.h"
#include "guide/helptopics.h"
#include "platform/childwindow.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "shell/fins.h"
#include "views/fgropt.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString BioFilter = QStringLiteral("Ondaric Files (*.bio) | *.bio");
const QString SystemOpenFilter = QStringLiteral("Ondaric Files (*.osy) | *.osy");
const QString SystemSaveFilter = QStringLiteral("Ondaric Sistem (*.osy) | *.osy");

// The image list, in its documented order; the last image has no key.
const char *const ImageKeys[] = {
    "ImmUp", "ImmDown", "ImmNuovoBioritmo", "ImmGrafico", "ImmStatistica", "ImmPrevisione",
    "ImmApriBioritmo", "ImmSalvaBioritmo", "ImmNuovoSistema", "ImmApriSistema",
    "ImmSalvaSistema", "ImmAiuto", "ImmSettimana", "ImmOpzioni", "ImmEsporta", "ImmStampa", "",
};

struct MenuEntry
{
    const char *name;
    const char *caption; // "-" for a separator
    bool enabled;
    void (MDIForm1::*handler)();
};

// The twelve biorhythm items enabled by a new biorhythm and disabled by closing it.
const char *const BiorhythmItems[] = {
    "mnuSalvaBioritmo", "mnuGrafico", "mnuStatoSettimanale", "mnuPrevisioni",
    "mnuStatoOdierno", "mnuSalvaConNome", "mnuSpostaDataDiCalcolo", "mnuChiudiBioritmo",
    "mnuAnteprimaDiStampa", "mnuStampa", "mnuOpzioni", "mnuEsporta",
};

struct ToolEntry
{
    const char *key; // nullptr for a separator
    const char *tip;
    const char *image;
};

const ToolEntry ToolbarEntries[] = {
    {"NuovoSistema", "Calcola un nuovo sistema", "ImmNuovoSistema"},
    {"ApriSistema", "Apre un sistema", "ImmApriSistema"},
    {"SalvaSistema", "Salva il sistema", "ImmSalvaSistema"},
    {nullptr, nullptr, nullptr},
    {"NuovoBioritmo", "Calcola un nuovo Bioritmo", "ImmNuovoBioritmo"},
    {"ApriBioritmo", "Apre un bioritmo", "ImmApriBioritmo"},
    {"SalvaBioritmo", "Salva il bioritmo", "ImmSalvaBioritmo"},
    {nullptr, nullptr, nullptr},
    {"Grafico", "Apre la finestra Grafico", "ImmGrafico"},
    {"Settimana", "Apre la finestra Grafico settimanale", "ImmSettimana"},
    {"Statistica", "Apre la finestra Statistiche", "ImmStatistica"},
    {"Previsione", "Apre la finestra Previsioni", "ImmPrevisione"},
    {nullptr, nullptr, nullptr},
    {"Opzioni", "Opzioni", "ImmOpzioni"},
    {nullptr, nullptr, nullptr},
    {"Esporta", "Esporta informazioni", "ImmEsporta"},
    {nullptr, nullptr, nullptr},
    {"Stampa", "Stampa", "ImmStampa"},
    {nullptr, nullptr, nullptr},
    {"Aiuto", "File di guida", "ImmAiuto"},
};

constexpr std::initializer_list<int> BiorhythmButtons = {7, 9, 10, 11, 12, 14, 16, 18};

} // namespace

MDIForm1::MDIForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(tr("Ondara v1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/platform/images/Ondara.svg")));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MDIArea"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);

    loadImages();
    buildMenus();
    buildToolbar();
    buildStatusBar();

    // The frame starts large enough for the graph window beside a dialog,
    // within the screen's free area.
    QSize size(1040, 740);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        size = size.boundedTo(free.size() * 0.95);
        resize(size);
        move(free.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(size);
    }
}

MDIForm1::~MDIForm1()
{
    m_ended = true;
    // The top-level windows parented to the frame go with it; the sub-windows
    // are deleted by the MDI area.
}

MDIForm1 *MDIForm1::instance()
{
    return dynamic_cast<MDIForm1 *>(Host::instance());
}

// --- construction -----------------------------------------------------------

void MDIForm1::loadImages()
{
    m_images.clear();
    int n = 0;
    for (const char *key : ImageKeys) {
        ++n;
        const QString name = *key ? QString::fromLatin1(key) : QStringLiteral("Imm%1").arg(n);
        QPixmap pixmap = QIcon(QStringLiteral(":/platform/images/%1.svg").arg(name)).pixmap(32, 32);
        if (pixmap.isNull()) {
            pixmap = QPixmap(32, 32);
            pixmap.fill(Qt::transparent);
        }
        m_images.emplace_back(QString::fromLatin1(key), pixmap);
    }
}

QPixmap MDIForm1::listImage(int index) const
{
    if (index < 1 || index > int(m_images.size()))
        return QPixmap();
    return m_images[size_t(index - 1)].second;
}

QPixmap MDIForm1::listImage(const QString &key) const
{
    for (const auto &[k, pixmap] : m_images)
        if (!key.isEmpty() && k == key)
            return pixmap;
    return QPixmap();
}

void MDIForm1::buildMenus()
{
    const auto addMenu = [this](const char *name, const char *caption,
                                std::initializer_list<MenuEntry> entries) {
        QMenu *menu = menuBar()->addMenu(tr(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menus.insert(QString::fromLatin1(name), menu);
        for (const MenuEntry &e : entries) {
            QAction *action = QLatin1String(e.caption) == QLatin1String("-")
                                  ? menu->addSeparator()
                                  : menu->addAction(tr(e.caption));
            action->setObjectName(QString::fromLatin1(e.name));
            action->setEnabled(e.enabled);
            if (e.handler)
                connect(action, &QAction::triggered, this, e.handler);
            m_menuItems.insert(action->objectName(), action);
        }
        return menu;
    };

    addMenu("mnuFile", "&File sistemi", {
        {"mnuNuovoSistema", "&Nuovo sistema", true, &MDIForm1::mnuNuovoSistema_Click},
        {"mnuApriSistema", "&Apri sistema", true, &MDIForm1::mnuApriSistema_Click},
        {"mnuSalvaSistema", "&Salva sistema", false, &MDIForm1::mnuSalvaSistema_Click},
        {"mnuSalvaSistemaConNome", "Salva c&on nome", false, &MDIForm1::mnuSalvaSistemaConNome_Click},
        {"mnuChiudiSistema", "C&hiudi Sistema", false, &MDIForm1::mnuChiudiSistema_Click},
        {"mnusep5", "-", true, nullptr},
        {"mnuOpzioniSistema", "&Opzioni Sistema", false, &MDIForm1::mnuOpzioniSistema_Click},
        {"mnusep2", "-", true, nullptr},
        {"mnuEsportaSistema", "Es&porta il sistema", false, &MDIForm1::mnuEsportaSistema_Click},
        {"mnusep8", "-", true, nullptr},
        {"mnuEsci", "&Esci dal Ondara", true, &MDIForm1::mnuEsci_Click},
    });
    addMenu("mnuBioritmi", "File &bioritmi", {
        {"mnuCalcola", "&Calcola nuovo", true, &MDIForm1::mnuCalcola_Click},
        {"mnuApriBioritmo", "&Apri bioritmo", true, &MDIForm1::mnuApriBioritmo_Click},
        {"mnuSalvaBioritmo", "&Salva bioritmo", false, &MDIForm1::mnuSalvaBioritmo_Click},
        {"mnuSalvaConNome", "Salva c&on nome", false, &MDIForm1::mnuSalvaConNome_Click},
        {"mnuChiudiBioritmo", "C&hiudi Bioritmo", false, &MDIForm1::mnuChiudiBioritmo_Click},
        {"mnusep7", "-", true, nullptr},
        {"mnuAnteprimaDiStampa", "A&nteprima &di Stampa", false, &MDIForm1::mnuAnteprimaDiStampa_Click},
        {"mnuStampa", "Sta&mpa", false, &MDIForm1::mnuStampa_Click},
        {"mnusep0", "-", true, nullptr},
        {"mnuGrafico", "&Grafico", false, &MDIForm1::mnuGrafico_Click},
        {"mnuStatoSettimanale", "Stato settimana&le", false, &MDIForm1::mnuStatoSettimanale_Click},
        {"mnuStatoOdierno", "S&tato del giorno", false, &MDIForm1::mnuStatoOdierno_Click},
        {"mnuPrevisioni", "P&revisioni", false, &MDIForm1::mnuPrevisioni_Click},
        {"mnuSpostaDataDiCalcolo", "S&posta data di calcolo", false, &MDIForm1::mnuSpostaDataDiCalcolo_Click},
        {"mnusep3", "-", true, nullptr},
        {"mnuOpzioni", "&Opzioni bioritmo", false, &MDIForm1::mnuOpzioni_Click},
        {"mnusep4", "-", true, nullptr},
        {"mnuEsporta", "&Esporta Informazioni", false, &MDIForm1::mnuEsporta_Click},
        {"mnusep6", "-", true, nullptr},
        {"mnuEsci2", "Esc&i da Ondara", true, &MDIForm1::mnuEsci2_Click},
    });
    m_windowMenu = addMenu("mnuFinestre", "&Finestre", {
        {"mnuWinArrHor", "Affiancate &Orizzontalmente", true, &MDIForm1::mnuWinArrHor_Click},
        {"mnuWinArrVer", "Affiancate &Verticalmente", true, &MDIForm1::mnuWinArrVer_Click},
        {"mnuWinArrCas", "In &Cascata", true, &MDIForm1::mnuWinArrCas_Click},
        {"mnuWinArrIco", "Riordina &Icone", true, &MDIForm1::mnuWinArrIco_Click},
    });
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MDIForm1::rebuildWindowMenu);
    addMenu("mnuHelp", "&Help", {
        {"mnuHlpCompleto", "&File di guida", true, &MDIForm1::mnuHlpCompleto_Click},
        {"mnuProcedureGuidate", "&Procedure guidate", true, &MDIForm1::mnuProcedureGuidate_Click},
        {"mnusep9", "-", true, nullptr},
        {"mnuAbout", "&About", true, &MDIForm1::mnuAbout_Click},
    });

    // The pop-up menu of the graph window: not in the menu bar.
    m_popUp = new QMenu(tr("PopUp"), this);
    m_popUp->setObjectName(QStringLiteral("mnuPopUp"));
    m_menus.insert(QStringLiteral("mnuPopUp"), m_popUp);
    const std::pair<const char *, const char *> popItems[] = {
        {"mnuPopGiorno", "1"}, {"mnuPopBar1", "-"}, {"mnuPopFis", "2"}, {"mnuPopEm", "3"},
        {"mnuPopInt", "4"}, {"mnuPopMed", "5"}, {"mnuPopBar2", "-"}, {"mnuPopOpt", "Opzioni"},
    };
    for (const auto &[name, caption] : popItems) {
        QAction *action = QLatin1String(caption) == QLatin1String("-") ? m_popUp->addSeparator()
                                                                       : m_popUp->addAction(tr(caption));
        action->setObjectName(QString::fromLatin1(name));
        m_menuItems.insert(action->objectName(), action);
    }
    connect(m_menuItems.value(QStringLiteral("mnuPopOpt")), &QAction::triggered, this,
            &MDIForm1::mnuPopOpt_Click);
}

void MDIForm1::buildToolbar()
{
    m_toolbar = addToolBar(tr("Barra degli strumenti"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    int n = 0;
    for (const ToolEntry &e : ToolbarEntries) {
        ++n;
        if (!e.key) {
            m_buttons[size_t(n)] = m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(e.key);
        const QIcon icon(listImage(QString::fromLatin1(e.image)));
        QAction *action = nullptr;
        if (key == QLatin1String("Opzioni")) {
            // A drop-down button: a click on it opens the options hub, its
            // arrow the two option dialogs.
            auto *button = new QToolButton(m_toolbar);
            button->setObjectName(QStringLiteral("Toolbar1_Opzioni"));
            button->setIcon(icon);
            button->setIconSize(m_toolbar->iconSize());
            button->setToolTip(tr(e.tip));
            button->setPopupMode(QToolButton::MenuButtonPopup);
            auto *dropDown = new QMenu(button);
            dropDown->setObjectName(QStringLiteral("Toolbar1_OpzioniMenu"));
            for (const char *entry : {"Opzioni Grafico", "Opzioni Grafico Settimanale"}) {
                QAction *item = dropDown->addAction(tr(entry));
                item->setObjectName(QString::fromLatin1(entry));
                const QString itemKey = QString::fromLatin1(entry);
                connect(item, &QAction::triggered, this, [this, itemKey] { Toolbar1_ButtonMenuClick(itemKey); });
            }
            button->setMenu(dropDown);
            connect(button, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
            action = m_toolbar->addWidget(button);
        } else {
            action = m_toolbar->addAction(icon, tr(e.tip));
            action->setToolTip(tr(e.tip));
            connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        action->setObjectName(key);
        m_buttons[size_t(n)] = action;
        m_buttonKeys.insert(key, n);
    }
}

void MDIForm1::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        statusBar()->addPermanentWidget(panel, 1);
        m_panels[size_t(i)] = panel;
    }
}

QAction *MDIForm1::menuItem(const QString &name) const
{
    return m_menuItems.value(name);
}

QMenu *MDIForm1::menu(const QString &name) const
{
    return m_menus.value(name);
}

QAction *MDIForm1::toolbarButton(int index) const
{
    return index >= 1 && index <= 20 ? m_buttons[size_t(index)] : nullptr;
}

QAction *MDIForm1::toolbarButton(const QString &key) const
{
    return toolbarButton(m_buttonKeys.value(key, 0));
}

void MDIForm1::setToolbarButtonsEnabled(std::initializer_list<int> indices, bool enabled)
{
    for (int i : indices)
        if (QAction *a = toolbarButton(i))
            a->setEnabled(enabled);
}

QString MDIForm1::panelText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[size_t(panel - 1)]->text() : QString();
}

void MDIForm1::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 3) {
        m_panels[size_t(panel - 1)]->setText(text);
        // The tool tip shows the whole text, as written, when the panel cuts it.
        m_panels[size_t(panel - 1)]->setToolTip(
            text.isEmpty() ? QString()
                           : QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
                                 + QStringLiteral("</p>"));
    }
}

// --- start-up -----------------------------------------------------------------

void MDIForm1::Form_Load(const QStringList &arguments)
{
    BiorhythmState &s = bio();
    ApplyStartupValues(s, Os::todaySerial());
    setToolbarButtonsEnabled({3, 7, 9, 10, 11, 12, 14, 16, 18}, false);

    const QString userFiles = QDir(Os::userFilesParent()).filePath(QStringLiteral("UserFiles"));
    if (!QFileInfo(userFiles).isDir())
        QDir().mkpath(userFiles);
    s.UserFilesDir = userFiles;
    const QString exports = QDir(userFiles).filePath(QStringLiteral("Esportazioni"));
    if (!QFileInfo(exports).isDir())
        QDir().mkpath(exports);
    s.ExportDir = exports;

    const QString fastStart = Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart"));
    s.FastStartSetting = fastStart.isEmpty() ? QStringLiteral("TRUE") : fastStart;

    // The shell has already split the command line: the first argument is
    // the path. One pair of surrounding quotes is dropped; a blank one counts
    // as no argument.
    QString path = arguments.isEmpty() ? QString() : arguments.constFirst().trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2).trimmed();
    if (!path.isEmpty()) {
        if (QFileInfo::exists(path)) {
            const QString ending = path.right(3).toLower();
            if (ending == QLatin1String("bio"))
                OpenBioFile(path);
            else if (ending == QLatin1String("osy"))
                OpenSystemFile(path);
        }
    } else if (s.FastStartSetting != QLatin1String("FALSE")) {
        mnuProcedureGuidate_Click();
    }
}

// --- child windows ------------------------------------------------------------

QMdiSubWindow *MDIForm1::addChild(QWidget *window, bool fixedSize)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (!fixedSize)
        flags |= Qt::WindowMinMaxButtonsHint;
    else
        flags |= Qt::WindowMinimizeButtonHint;
    const QSize client = window->size();
    QMdiSubWindow *frame = ChildWindow::makeFrame(window);
    m_area->addSubWindow(frame, flags);
    // The frame takes the window's client size plus its own border and title bar.
    frame->ensurePolished();
    frame->resize(client.grownBy(frame->contentsMargins()));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(windowIcon());
    if (fixedSize) {
        frame->setOption(QMdiSubWindow::RubberBandResize, false);
        frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    return frame;
}

template<typename T>
T *MDIForm1::sharedInstance(QPointer<T> &slot, bool create, bool fixedSize)
{
    if (slot && !ChildWindow::isOpen(slot))
        slot = nullptr;
    if (!slot && create) {
        slot = new T;
        addChild(slot, fixedSize);
    }
    return slot;
}

FGrph *MDIForm1::graphWindow(bool create)
{
    const bool fresh = !m_graph && create;
    FGrph *w = sharedInstance(m_graph, create, false);
    if (fresh)
        w->setWindowTitle(ChildWindow::literalTitle(tr("Grafico di ") + bio().PersonName));
    return w;
}

FGrphSet *MDIForm1::weekWindow(bool create)
{
    const bool fresh = !m_week && create;
    FGrphSet *w = sharedInstance(m_week, create, false);
    if (fresh)
        w->setWindowTitle(ChildWindow::literalTitle(tr("Stato settimanale di ") + bio().PersonName));
    return w;
}

QWidget *MDIForm1::sharedWindow(Shared which, bool create)
{
    switch (which) {
    case Shared::Graph:
        return graphWindow(create);
    case Shared::Week:
        return weekWindow(create);
    case Shared::Stat:
        return statWindow(create);
    case Shared::Forecast:
        return forecastWindow(create);
    case Shared::OptionsHub:
        return optionsHub(create);
    case Shared::Input:
        return inputDialog();
    case Shared::FastStart:
        return fastStartWindow();
    case Shared::About:
        return aboutBox();
    case Shared::Export:
        return sharedInstance(m_export, create, true);
    case Shared::Print:
        return sharedInstance(m_print, create, true);
    case Shared::System:
    case Shared::Compat:
        break;
    }
    return nullptr;
}

FIns *MDIForm1::inputDialog() const
{
    return ChildWindow::isOpen(m_ins) ? m_ins.data() : nullptr;
}

FFastStart *MDIForm1::fastStartWindow() const
{
    return ChildWindow::isOpen(m_fast) && m_fast->isVisible() ? m_fast.data() : nullptr;
}

FAbout *MDIForm1::aboutBox() const
{
    return ChildWindow::isOpen(m_about) ? m_about.data() : nullptr;
}

FStat *MDIForm1::statWindow(bool create)
{
    return sharedInstance(m_stat, create, true);
}

FPrev *MDIForm1::forecastWindow(bool create)
{
    return sharedInstance(m_prev, create, true);
}

FOpt *MDIForm1::optionsHub(bool create)
{
    return sharedInstance(m_opt, create, true);
}

void MDIForm1::showView(QWidget *window, const QString &caption, bool focus)
{
    if (!window)
        return;
    window->setWindowTitle(ChildWindow::literalTitle(caption));
    ChildWindow::bringToFront(window, focus);
}

void MDIForm1::closeViews()
{
    for (QWidget *w : {static_cast<QWidget *>(m_graph.data()), static_cast<QWidget *>(m_week.data()),
                       static_cast<QWidget *>(m_stat.data()), static_cast<QWidget *>(m_prev.data())})
        ChildWindow::close(w);
}

// --- shared steps -------------------------------------------------------------

bool MDIForm1::biorhythmPresent() const
{
    return bio().BirthDate != 0 || !bio().PersonName.isEmpty();
}

void MDIForm1::setBiorhythmCommandsEnabled(bool enabled)
{
    for (const char *name : BiorhythmItems)
        if (QAction *a = menuItem(QString::fromLatin1(name)))
            a->setEnabled(enabled);
    setToolbarButtonsEnabled(BiorhythmButtons, enabled);
    if (!enabled)
        setToolbarButtonsEnabled({3}, false);
}

void MDIForm1::ApplyNewBiorhythm()
{
    BiorhythmState &s = bio();
    s.StartDayNumber = ComputeStartDayNumber(s);
    if (s.SystemOpen) {
        // The person joins the open system through the system window.
        return;
    }
    setPanelText(1, tr("Nome: ") + s.PersonName);
    setPanelText(2, tr("Data di nascita: ") + shortDate(s.BirthDate));
    setPanelText(3, tr("Data in esame per il calcolo: ") + shortDate(s.CalcDate));
    setBiorhythmCommandsEnabled(true);
    // The views open behind the window the user works in.
    const QPointer<QMdiSubWindow> active = m_area->activeSubWindow();
    if (s.AutoGraph)
        showView(graphWindow(true), tr("Grafico di ") + s.PersonName, false);
    if (s.AutoWeek)
        showView(weekWindow(true), tr("Grafico settimanale di ") + s.PersonName, false);
    if (s.AutoStats)
        showView(statWindow(true), tr("Statistiche di ") + s.PersonName, false);
    if (s.AutoForecast)
        showView(forecastWindow(true), tr("Previsioni di ") + s.PersonName, false);
    if (active && ChildWindow::isOpen(active->widget()))
        m_area->setActiveSubWindow(active);
}

void MDIForm1::CloseBiorhythm()
{
    for (int i = 1; i <= 3; ++i)
        setPanelText(i, QString());
    setBiorhythmCommandsEnabled(false);
    BiorhythmState &s = bio();
    s.BioFilePath.clear();
    closeViews();
    ChildWindow::close(m_opt);
    s.BirthDate = 0;
    s.CalcDate = 0;
    s.PersonName.clear();
    ResetDisplayOptions(s);
}

void MDIForm1::reportReadFailure(ReadResult result, const QString &path, bool system)
{
    QString text;
    switch (result) {
    case ReadResult::Ok:
        return;
    case ReadResult::CannotOpen:
        text = tr("Impossibile aprire il file ") + path + QStringLiteral(".");
        break;
    case ReadResult::TooLarge:
        text = tr("Il file ") + path + tr(" è troppo grande per essere un file di Ondara.");
        break;
    case ReadResult::NotValid:
        text = tr("Il file ") + path
               + (system ? tr(" non contiene un sistema valido.") : tr(" non contiene un bioritmo valido."));
        break;
    }
    prompts().message(this, text, tr("Errore"));
}

bool MDIForm1::OpenBioFile(const QString &path)
{
    if (const ReadResult read = ReadBioFile(path); read != ReadResult::Ok) {
        reportReadFailure(read, path, false);
        return false;
    }
    BiorhythmState &s = bio();
    if (!s.SystemOpen && Os::todaySerial() != s.CalcDate) {
        if (prompts().question(this, tr("La data di calcolo è diversa da quella di oggi. Si desidera aggiornarla?"),
                               tr("Aggiornare?"))
            == Prompts::Yes) {
            s.CalcDate = Os::todaySerial();
            s.BioModified = true;
        }
    }
    ApplyNewBiorhythm();
    return true;
}

bool MDIForm1::OpenSystemFile(const QString &)
{
    // A system needs the system window to hold it; until that window is part
    // of the program a system file is not read, so its people, date and
    // options cannot leak into the next biorhythm.
    return false;
}

bool MDIForm1::saveBio(const QString &path)
{
    if (!SaveBioFile(path)) {
        prompts().message(this, tr("Impossibile salvare il file ") + path + QStringLiteral("."), tr("Errore"));
        return false;
    }
    prompts().message(this, tr("File salvato"), tr("Ok"));
    return true;
}

// --- commands: biorhythm ------------------------------------------------------

void MDIForm1::mnuCalcola_Click()
{
    if (bio().SystemOpen) {
        mnuChiudiSistema_Click();
        if (bio().SystemOpen)
            return;
    }
    if (biorhythmPresent()) {
        mnuChiudiBioritmo_Click();
        if (LastAnswer == Prompts::No)
            return;
    }
    if (ChildWindow::isOpen(m_ins)) {
        ChildWindow::bringToFront(m_ins);
        return;
    }
    m_ins = new FIns;
    addChild(m_ins, true);
    m_ins->show();
    ChildWindow::bringToFront(m_ins);
}

void MDIForm1::mnuApriBioritmo_Click()
{
    if (!bio().SystemOpen && biorhythmPresent()) {
        mnuChiudiBioritmo_Click();
        if (LastAnswer == Prompts::No)
            return;
    }
    const QString path = prompts().openFile(this, tr("Apri"), BioFilter, bio().UserFilesDir);
    if (!path.isEmpty())
        OpenBioFile(path);
}

void MDIForm1::mnuSalvaBioritmo_Click()
{
    saveBiorhythm();
}

MDIForm1::SaveOutcome MDIForm1::saveBiorhythm()
{
    if (!bio().BioFilePath.isEmpty())
        return saveBio(bio().BioFilePath) ? SaveOutcome::Saved : SaveOutcome::Failed;
    return saveBiorhythmAs();
}

void MDIForm1::mnuSalvaConNome_Click()
{
    saveBiorhythmAs();
}

MDIForm1::SaveOutcome MDIForm1::saveBiorhythmAs()
{
    const QString path = prompts().saveFile(this, tr("Salva"), BioFilter, bio().UserFilesDir);
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    return saveBio(path) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

void MDIForm1::mnuChiudiBioritmo_Click()
{
    BiorhythmState &s = bio();
    LastAnswer = prompts().question(this,
                                    tr("Questo comporterà la chiusura del bioritmo di ") + s.PersonName
                                        + tr(". Si desidera continuare ugualmente?"),
                                    tr("Conferma"));
    if (LastAnswer == Prompts::No)
        return;
    if (s.BioModified) {
        if (prompts().question(this,
                               tr("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il bioritmo di ")
                                   + s.PersonName + tr(" ?"),
                               tr("Conferma"))
            == Prompts::Yes) {
            // A cancelled save still closes; a save that failed keeps the
            // biorhythm open, as if the user had declined, so the commands
            // that asked stop and nothing unsaved is thrown away.
            if (saveBiorhythm() == SaveOutcome::Failed) {
                LastAnswer = Prompts::No;
                return;
            }
        }
    }
    CloseBiorhythm();
}

void MDIForm1::mnuAnteprimaDiStampa_Click()
{
    // The print window is not part of this build yet.
}

void MDIForm1::mnuStampa_Click()
{
    // The print window is not part of this build yet.
}

bool MDIForm1::viewAllowed(const QString &errorText)
{
    if (bio().BirthDate != 0)
        return true;
    prompts().message(this, errorText, tr("Errore"));
    return false;
}

void MDIForm1::mnuGrafico_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere il grafico del bioritmo desiderato.")))
        showView(graphWindow(true), tr("Grafico di ") + bio().PersonName, true);
}

void MDIForm1::mnuStatoSettimanale_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere lo stato settimanale del bioritmo desiderato.")))
        showView(weekWindow(true), tr("Stato settimanale di ") + bio().PersonName, true);
}

void MDIForm1::mnuStatoOdierno_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere lo stato del bioritmo desiderato.")))
        showView(statWindow(true), tr("Stato del giorno di ") + bio().PersonName, true);
}

void MDIForm1::mnuPrevisioni_Click()
{
    if (viewAllowed(tr("Nessuna data è ancora stata inserita. Scegliere Calcola dal menu Bioritmi per avere il grafico del bioritmo desiderato.")))
        showView(forecastWindow(true), tr("Previsioni di ") + bio().PersonName, true);
}

void MDIForm1::mnuSpostaDataDiCalcolo_Click()
{
    BiorhythmState &s = bio();
    QString answer = prompts().inputBox(this,
                                        tr("Inserire la data di calcolo desiderata.") + QStringLiteral("\n\n")
                                            + tr("Un trucco: per la data di oggi, inserire semplicemente la parola 'oggi'."),
                                        tr("Inserimento"), QString());
    if (answer.trimmed().toLower() == QLatin1String("oggi"))
        answer = shortDate(Os::todaySerial());
    const std::optional<DaySerial> date = parseDate(answer);
    if (!date) {
        prompts().message(this, tr("La data inserita non è valida. Nessuna operazione eseguita."), tr("Errore"));
        return;
    }
    closeViews();
    s.CalcDate = *date;
    setPanelText(3, tr("Data in esame per il calcolo: ") + shortDate(s.CalcDate));
    prompts().message(this, tr("La nuova data di calcolo è stata inserita."), tr("Operazione eseguita."));
    s.StartDayNumber = ComputeStartDayNumber(s);
    s.BioModified = true;
}

void MDIForm1::mnuOpzioni_Click()
{
    ChildWindow::bringToFront(optionsHub(true));
}

void MDIForm1::mnuEsporta_Click()
{
    if (bio().SystemOpen) {
        prompts().message(this, tr("Attualmente non disponibile."), tr("Non disponibile"));
        return;
    }
    // The export window is not part of this build yet.
}

void MDIForm1::mnuEsci2_Click()
{
    mnuEsci_Click();
}

// --- commands: system -----------------------------------------------------------

bool MDIForm1::closeForNewSystem()
{
    if (bio().SystemOpen) {
        mnuChiudiSistema_Click();
        return !bio().SystemOpen;
    }
    if (biorhythmPresent()) {
        mnuChiudiBioritmo_Click();
        return LastAnswer != Prompts::No;
    }
    return true;
}

void MDIForm1::mnuNuovoSistema_Click()
{
    if (!closeForNewSystem())
        return;
    // The system window is not part of this build yet.
}

void MDIForm1::mnuApriSistema_Click()
{
    if (!closeForNewSystem())
        return;
    // Opening a system needs the system window, which is not part of this build yet.
}

void MDIForm1::mnuSalvaSistema_Click()
{
    if (!bio().SystemFilePath.isEmpty()) {
        if (SaveSystemFile(bio().SystemFilePath))
            prompts().message(this, tr("Sistema salvato"), tr("Ok"));
        else
            prompts().message(this, tr("Impossibile salvare il file ") + bio().SystemFilePath + QStringLiteral("."),
                              tr("Errore"));
        return;
    }
    mnuSalvaSistemaConNome_Click();
}

void MDIForm1::mnuSalvaSistemaConNome_Click()
{
    const QString path = prompts().saveFile(this, tr("Salva"), SystemSaveFilter, bio().UserFilesDir);
    if (path.isEmpty())
        return;
    if (SaveSystemFile(path))
        prompts().message(this, tr("File salvato"), tr("Ok"));
    else
        prompts().message(this, tr("Impossibile salvare il file ") + path + QStringLiteral("."), tr("Errore"));
}

void MDIForm1::mnuChiudiSistema_Click()
{
    // Closing the system goes through the system window, not part of this build yet.
}

void MDIForm1::mnuOpzioniSistema_Click()
{
    mnuOpzioni_Click();
}

void MDIForm1::mnuEsportaSistema_Click()
{
    // The system export is not part of this build yet.
}

void MDIForm1::mnuEsci_Click()
{
    const BiorhythmState &s = bio();
    if (!s.SystemOpen) {
        if (biorhythmPresent()) {
            mnuChiudiBioritmo_Click();
            if (LastAnswer == Prompts::No)
                return;
        }
        endProgram();
        return;
    }
    if (s.SystemCount != 0) {
        mnuChiudiSistema_Click();
        if (bio().SystemOpen)
            return;
    }
    endProgram();
}

void MDIForm1::endProgram()
{
    m_ended = true;
    m_area->closeAllSubWindows();
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    close();
    emit ended();
}

bool MDIForm1::handleCloseRequest(bool byUser)
{
    if (m_ended)
        return true;
    if (!byUser) {
        endProgram();
        return true;
    }
    mnuEsci_Click();
    return m_ended;
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    if (m_ended || handleCloseRequest(event->spontaneous()))
        event->accept();
    else
        event->ignore();
}

// --- window menu ---------------------------------------------------------------

namespace {
QList<QMdiSubWindow *> arrangeable(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out << w;
    return out;
}
} // namespace

void MDIForm1::mnuWinArrHor_Click()
{
    // Each window takes the full width, one above the other.
    const QList<QMdiSubWindow *> windows = arrangeable(m_area);
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int h = area.height() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(0, i * h, area.width(), h);
    }
}

void MDIForm1::mnuWinArrVer_Click()
{
    // Each window takes the full height, side by side.
    const QList<QMdiSubWindow *> windows = arrangeable(m_area);
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int w = area.width() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(i * w, 0, w, area.height());
    }
}

void MDIForm1::mnuWinArrCas_Click()
{
    m_area->cascadeSubWindows();
}

void MDIForm1::mnuWinArrIco_Click()
{
    // Minimised windows line up along the bottom edge, left to right.
    const QRect area = m_area->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        w->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void MDIForm1::rebuildWindowMenu()
{
    for (QAction *a : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        ++n;
        QString title = w->windowTitle().replace(QLatin1String("[[*]]"), QLatin1String("[*]"));
        QAction *a = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(n).arg(title.replace(QLatin1Char('&'), QLatin1String("&&"))));
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        connect(a, &QAction::triggered, w, [this, w] {
            if (w->isMinimized())
                w->showNormal();
            m_area->setActiveSubWindow(w);
        });
        m_windowListActions << a;
    }
}

// --- help, toolbar, pop-up -------------------------------------------------------

void MDIForm1::mnuHlpCompleto_Click()
{
    ShowHelp(this, "");
}

void MDIForm1::mnuProcedureGuidate_Click()
{
    // A window that closed itself may still await its deletion.
    if (!ChildWindow::isOpen(m_fast) || !m_fast->isVisible())
        m_fast = new FFastStart(this);
    m_fast->show();
    m_fast->raise();
    m_fast->activateWindow();
}

void MDIForm1::mnuAbout_Click()
{
    if (!ChildWindow::isOpen(m_about)) {
        m_about = new FAbout;
        addChild(m_about, true);
    }
    ChildWindow::bringToFront(m_about);
}

void MDIForm1::mnuPopOpt_Click()
{
    if (QMdiSubWindow *active = m_area->activeSubWindow())
        if (QWidget *w = active->widget())
            QMetaObject::invokeMethod(w, "SetOptions");
}

void MDIForm1::Toolbar1_ButtonClick(const QString &key)
{
    if (key == QLatin1String("NuovoSistema"))
        mnuNuovoSistema_Click();
    else if (key == QLatin1String("ApriSistema"))
        mnuApriSistema_Click();
    else if (key == QLatin1String("SalvaSistema"))
        mnuSalvaSistema_Click();
    else if (key == QLatin1String("NuovoBioritmo"))
        mnuCalcola_Click();
    else if (key == QLatin1String("ApriBioritmo"))
        mnuApriBioritmo_Click();
    else if (key == QLatin1String("SalvaBioritmo"))
        mnuSalvaBioritmo_Click();
    else if (key == QLatin1String("Grafico"))
        mnuGrafico_Click();
    else if (key == QLatin1String("Settimana"))
        mnuStatoSettimanale_Click();
    else if (key == QLatin1String("Statistica"))
        mnuStatoOdierno_Click();
    else if (key == QLatin1String("Previsione"))
        mnuPrevisioni_Click();
    else if (key == QLatin1String("Opzioni"))
        mnuOpzioni_Click();
    else if (key == QLatin1String("Esporta"))
        bio().SystemOpen ? mnuEsportaSistema_Click() : mnuEsporta_Click();
    else if (key == QLatin1String("Stampa"))
        mnuAnteprimaDiStampa_Click();
    else if (key == QLatin1String("Aiuto"))
        mnuHlpCompleto_Click();
}

void MDIForm1::Toolbar1_ButtonMenuClick(const QString &key)
{
    FOpt *hub = optionsHub(true);
    if (key == QLatin1String("Opzioni Grafico"))
        hub->Command1_Click();
    else if (key == QLatin1String("Opzioni Grafico Settimanale"))
        hub->Command2_Click();
}
