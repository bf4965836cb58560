/*
 * Builds the main frame with its menus, toolbar, status panels and MDI area, and manages the
 * windows opened from it. Construction records actions together with an enabling rule, and
 * updateCommands applies those rules again when the shared state changes. Windows are made on
 * demand by sharedWindow from their row of the window table, then found again by openInstance.
 * Form_Load runs on the finished frame: it sets the start state, then opens the file given or the
 * guide. Closing turns on m_ended, which endProgram sets before it closes anything and closeEvent
 * reads to let the frame go.
 */
#include "shell/mdiform1.h"
#include "shell/helpkey.h"

#include "core/biofiles.h"
#include "core/biostate.h"
#include "export/fespbio.h"
#include "export/fstampabio.h"
#include "guide/fabout.h"
#include "guide/ffaststart.h"
#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/osservices.h"
#include "platform/prompts.h"
#include "platform/windowroles.h"
#include "shell/fins.h"
#include "shell/standardkeys.h"
#include "system/fcomp.h"
#include "system/fproj.h"
#include "system/ftrova.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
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

// The image list, in its documented order; the last image has no key.
const char *const ImageKeys[] = {
    "ImmUp", "ImmDown", "ImmNuovoBioritmo", "ImmGrafico", "ImmStatistica", "ImmPrevisione",
    "ImmApriBioritmo", "ImmSalvaBioritmo", "ImmNuovoSistema", "ImmApriSistema",
    "ImmSalvaSistema", "ImmAiuto", "ImmSettimana", "ImmOpzioni", "ImmEsporta", "ImmStampa", "",
};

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

    // The images come before the toolbar because buildToolbar takes its icons from m_images
    // through listImage. The status bar comes before followStateOwner because a signal from the
    // state owner ends in setPanelText, which writes to the labels in m_panels.
    loadImages();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    followStateOwner();
    HelpKey::install(this);
    buildRecentMenus();
    installDropTarget();
    StandardKeys::install(this);

    // The frame starts large enough for the four views side by side, within
    // the screen's free area.
    QSize size = defaultSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // Width and height are limited separately. With a free area of 1024 x 768 the limit is 973
        // x 730, so 1200 x 820 becomes 973 x 730; on a large screen the default size stays. The
        // move then subtracts half the size from the centre of the free area.
        size = size.boundedTo(free.size() * 0.95);
        resize(size);
        move(free.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(size);
    }
}

QSize MDIForm1::defaultSize()
{
    return QSize(1200, 820);
}

MDIForm1::~MDIForm1()
{
    m_ended = true;
    // The top-level windows parented to the frame go with it; the sub-windows
    // are deleted by the MDI area.
}

MDIForm1 *MDIForm1::instance()
{
    // The result is null when the host is not an MDIForm1 or when there is no host at all, so a
    // caller has to test it.
    return dynamic_cast<MDIForm1 *>(Host::instance());
}

// --- construction -----------------------------------------------------------

void MDIForm1::loadImages()
{
    m_images.clear();
    int n = 0;
    for (const char *key : ImageKeys) {
        ++n;
        // The entry without a key is the seventeenth, so its image is looked up as Imm17, while it
        // is stored under its empty key.
        const QString name = *key ? QString::fromLatin1(key) : QStringLiteral("Imm%1").arg(n);
        QPixmap pixmap = QIcon(QStringLiteral(":/platform/images/%1.svg").arg(name)).pixmap(32, 32);
        // An image that cannot be loaded still takes its place in the list as a transparent
        // square. Skipping it would shift the numbers of the images after it, which listImage(int)
        // counts on.
        if (pixmap.isNull()) {
            pixmap = QPixmap(32, 32);
            pixmap.fill(Qt::transparent);
        }
        m_images.emplace_back(QString::fromLatin1(key), pixmap);
    }
}

QPixmap MDIForm1::listImage(int index) const
{
    // Image numbers start at 1: listImage(3) gives the entry stored at position 2,
    // ImmNuovoBioritmo. A number outside the list gives a null pixmap.
    if (index < 1 || index > int(m_images.size()))
        return QPixmap();
    return m_images[size_t(index - 1)].second;
}

QPixmap MDIForm1::listImage(const QString &key) const
{
    // The empty key is refused because the last image is stored under it; without the test, asking
    // for no key would return that image instead of a null pixmap.
    for (const auto &[k, pixmap] : m_images)
        if (!key.isEmpty() && k == key)
            return pixmap;
    return QPixmap();
}

void MDIForm1::buildMenus()
{
    struct MenuEntry
    {
        const char *name;
        const char *caption; // "-" for a separator
        Rule rule;
        void (MDIForm1::*handler)();
    };
    constexpr Rule On = Rule::Always;
    constexpr Rule Bio = Rule::Biorhythm;
    constexpr Rule Sys = Rule::System;
    // An item that opens a window takes the rule of the window's row.
    using WindowTable::ruleOf;

    const auto addMenu = [this](const char *name, const char *caption, Rule rule,
                                std::initializer_list<MenuEntry> entries) {
        QMenu *menu = menuBar()->addMenu(tr(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menus.insert(QString::fromLatin1(name), menu);
        // The menu's own action gets a rule as well as its items, which is how the whole biorhythm
        // menu goes off under Rule::NoSystem. Its items keep their own rules and need not test for
        // an open system themselves.
        m_ruledActions.emplace_back(menu->menuAction(), rule);
        for (const MenuEntry &e : entries) {
            QAction *action = QLatin1String(e.caption) == QLatin1String("-")
                                  ? menu->addSeparator()
                                  : menu->addAction(tr(e.caption));
            // The name has to be set before the insert below, which reads the map key back from
            // the action. Separators are named and listed too, but have a null handler and so get
            // no connection.
            action->setObjectName(QString::fromLatin1(e.name));
            if (e.handler)
                connect(action, &QAction::triggered, this, e.handler);
            m_menuItems.insert(action->objectName(), action);
            m_ruledActions.emplace_back(action, e.rule);
        }
        return menu;
    };

    // Each item with its enabling rule; at start no biorhythm is current and
    // no system open, which gives every item its start state.
    addMenu("mnuFile", "&File sistemi", On, {
        {"mnuNuovoSistema", "&Nuovo sistema", ruleOf(Shared::System), &MDIForm1::mnuNuovoSistema_Click},
        {"mnuApriSistema", "&Apri sistema", On, &MDIForm1::mnuApriSistema_Click},
        {"mnuSalvaSistema", "&Salva sistema", Sys, &MDIForm1::mnuSalvaSistema_Click},
        {"mnuSalvaSistemaConNome", "Salva c&on nome", Sys, &MDIForm1::mnuSalvaSistemaConNome_Click},
        {"mnuChiudiSistema", "C&hiudi Sistema", Sys, &MDIForm1::mnuChiudiSistema_Click},
        {"mnusep5", "-", On, nullptr},
        {"mnuOpzioniSistema", "&Opzioni Sistema", Sys, &MDIForm1::mnuOpzioniSistema_Click},
        {"mnusep2", "-", On, nullptr},
        {"mnuImportaPersone", "&Importa persone…", Sys, &MDIForm1::mnuImportaPersone_Click},
        {"mnuTrovaGiorni", "&Trova giorni…", ruleOf(Shared::Finder), &MDIForm1::mnuTrovaGiorni_Click},
        {"mnusep10", "-", On, nullptr},
        {"mnuEsportaSistema", "Es&porta il sistema", Sys, &MDIForm1::mnuEsportaSistema_Click},
        {"mnusep8", "-", On, nullptr},
        {"mnuEsci", "&Esci dal Ondara", On, &MDIForm1::mnuEsci_Click},
    });
    // While a system is open the whole menu is off.
    addMenu("mnuBioritmi", "File &bioritmi", Rule::NoSystem, {
        {"mnuCalcola", "&Calcola nuovo", ruleOf(Shared::Input), &MDIForm1::mnuCalcola_Click},
        {"mnuApriBioritmo", "&Apri bioritmo", On, &MDIForm1::mnuApriBioritmo_Click},
        {"mnuSalvaBioritmo", "&Salva bioritmo", Bio, &MDIForm1::mnuSalvaBioritmo_Click},
        {"mnuSalvaConNome", "Salva c&on nome", Bio, &MDIForm1::mnuSalvaConNome_Click},
        {"mnuChiudiBioritmo", "C&hiudi Bioritmo", Bio, &MDIForm1::mnuChiudiBioritmo_Click},
        {"mnusep7", "-", On, nullptr},
        {"mnuAnteprimaDiStampa", "A&nteprima &di Stampa", ruleOf(Shared::Print), &MDIForm1::mnuAnteprimaDiStampa_Click},
        {"mnuStampa", "Sta&mpa", ruleOf(Shared::Print), &MDIForm1::mnuStampa_Click},
        {"mnusep0", "-", On, nullptr},
        {"mnuGrafico", "&Grafico", ruleOf(Shared::Graph), &MDIForm1::mnuGrafico_Click},
        {"mnuStatoSettimanale", "Stato settimana&le", ruleOf(Shared::Week), &MDIForm1::mnuStatoSettimanale_Click},
        {"mnuStatoOdierno", "S&tato del giorno", ruleOf(Shared::Stat), &MDIForm1::mnuStatoOdierno_Click},
        {"mnuPrevisioni", "P&revisioni", ruleOf(Shared::Forecast), &MDIForm1::mnuPrevisioni_Click},
        {"mnuSpostaDataDiCalcolo", "S&posta data di calcolo", Bio, &MDIForm1::mnuSpostaDataDiCalcolo_Click},
        {"mnusep3", "-", On, nullptr},
        {"mnuOpzioni", "&Opzioni bioritmo", ruleOf(Shared::OptionsHub), &MDIForm1::mnuOpzioni_Click},
        {"mnuCicliSecondari", "Cicli secondari…", On, &MDIForm1::mnuCicliSecondari_Click},
        {"mnusep4", "-", On, nullptr},
        {"mnuEsporta", "&Esporta Informazioni", ruleOf(Shared::Export), &MDIForm1::mnuEsporta_Click},
        {"mnuEsportaGiorniCritici", "Esporta giorni critici…", Bio, &MDIForm1::mnuEsportaGiorniCritici_Click},
        {"mnusep6", "-", On, nullptr},
        {"mnuEsci2", "Esc&i da Ondara", On, &MDIForm1::mnuEsci2_Click},
    });
    m_windowMenu = addMenu("mnuFinestre", "&Finestre", On, {
        {"mnuWinArrHor", "Affiancate &Orizzontalmente", On, &MDIForm1::mnuWinArrHor_Click},
        {"mnuWinArrVer", "Affiancate &Verticalmente", On, &MDIForm1::mnuWinArrVer_Click},
        {"mnuWinArrCas", "In &Cascata", On, &MDIForm1::mnuWinArrCas_Click},
        {"mnuWinArrIco", "Riordina &Icone", On, &MDIForm1::mnuWinArrIco_Click},
    });
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MDIForm1::rebuildWindowMenu);
    addMenu("mnuHelp", "&Help", On, {
        {"mnuHlpCompleto", "&File di guida", On, &MDIForm1::mnuHlpCompleto_Click},
        {"mnuProcedureGuidate", "&Procedure guidate", ruleOf(Shared::FastStart), &MDIForm1::mnuProcedureGuidate_Click},
        {"mnusep9", "-", On, nullptr},
        {"mnuAbout", "&About", ruleOf(Shared::About), &MDIForm1::mnuAbout_Click},
    });

    // The pop-up menu of the graph window: not in the menu bar.
    m_popUp = new QMenu(tr("PopUp"), this);
    m_popUp->setObjectName(QStringLiteral("mnuPopUp"));
    m_menus.insert(QStringLiteral("mnuPopUp"), m_popUp);
    const std::pair<const char *, const char *> popItems[] = {
        {"mnuPopGiorno", "1"}, {"mnuPopBar1", "-"}, {"mnuPopFis", "2"}, {"mnuPopEm", "3"},
        {"mnuPopInt", "4"}, {"mnuPopMed", "5"}, {"mnuPopBar2", "-"}, {"mnuPopOpt", "Opzioni"},
    };
    // These items go into m_menuItems, so menuItem finds them by name, but not into
    // m_ruledActions: updateCommands leaves their enabled state alone. Of the pop-up's items,
    // mnuPopOpt alone is connected here.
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
    // The twenty buttons in their order (numbered from 1, separators
    // included): key, tool tip, image, the command a click runs and the rule
    // that enables the button.
    struct ToolEntry
    {
        const char *key; // nullptr for a separator
        const char *tip;
        const char *image;
        void (MDIForm1::*command)();
        Rule rule;
    };
    // A button that opens a window takes the rule of the window's row,
    // except where it serves a system too (options, export) or where no menu
    // around it is switched off while a system is open (a new biorhythm).
    using WindowTable::ruleOf;
    constexpr ToolEntry Separator{nullptr, nullptr, nullptr, nullptr, Rule::Always};
    const ToolEntry entries[] = {
        {"NuovoSistema", "Calcola un nuovo sistema", "ImmNuovoSistema", &MDIForm1::mnuNuovoSistema_Click, ruleOf(Shared::System)},
        {"ApriSistema", "Apre un sistema", "ImmApriSistema", &MDIForm1::mnuApriSistema_Click, Rule::Always},
        {"SalvaSistema", "Salva il sistema", "ImmSalvaSistema", &MDIForm1::mnuSalvaSistema_Click, Rule::System},
        Separator,
        {"NuovoBioritmo", "Calcola un nuovo Bioritmo", "ImmNuovoBioritmo", &MDIForm1::mnuCalcola_Click, Rule::NoSystem},
        {"ApriBioritmo", "Apre un bioritmo", "ImmApriBioritmo", &MDIForm1::mnuApriBioritmo_Click, Rule::NoSystem},
        {"SalvaBioritmo", "Salva il bioritmo", "ImmSalvaBioritmo", &MDIForm1::mnuSalvaBioritmo_Click, Rule::Biorhythm},
        Separator,
        {"Grafico", "Apre la finestra Grafico", "ImmGrafico", &MDIForm1::mnuGrafico_Click, ruleOf(Shared::Graph)},
        {"Settimana", "Apre la finestra Grafico settimanale", "ImmSettimana", &MDIForm1::mnuStatoSettimanale_Click, ruleOf(Shared::Week)},
        {"Statistica", "Apre la finestra Statistiche", "ImmStatistica", &MDIForm1::mnuStatoOdierno_Click, ruleOf(Shared::Stat)},
        {"Previsione", "Apre la finestra Previsioni", "ImmPrevisione", &MDIForm1::mnuPrevisioni_Click, ruleOf(Shared::Forecast)},
        Separator,
        {"Opzioni", "Opzioni", "ImmOpzioni", &MDIForm1::mnuOpzioni_Click, Rule::BiorhythmOrSystem},
        Separator,
        {"Esporta", "Esporta informazioni", "ImmEsporta", &MDIForm1::Toolbar1_Esporta, Rule::BiorhythmOrSystem},
        Separator,
        {"Stampa", "Stampa", "ImmStampa", &MDIForm1::mnuAnteprimaDiStampa_Click, ruleOf(Shared::Print)},
        Separator,
        {"Aiuto", "File di guida", "ImmAiuto", &MDIForm1::mnuHlpCompleto_Click, Rule::Always},
    };

    m_toolbar = addToolBar(tr("Barra degli strumenti"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    // An empty entry fills position 0 so that the button numbers, which start at 1, can be used as
    // indices directly.
    m_buttons.assign(1, ToolButton{});
    for (const ToolEntry &e : entries) {
        // A separator keeps its number in the list: the first one is 4, which makes NuovoBioritmo
        // number 5. Its empty key keeps it out of the search by key and out of updateCommands.
        if (!e.key) {
            m_buttons.push_back({QString(), m_toolbar->addSeparator(), nullptr, Rule::Always});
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
            button->setAccessibleName(tr(e.tip));
            button->setPopupMode(QToolButton::MenuButtonPopup);
            auto *dropDown = new QMenu(button);
            dropDown->setObjectName(QStringLiteral("Toolbar1_OpzioniMenu"));
            for (const char *entry : {"Opzioni Grafico", "Opzioni Grafico Settimanale"}) {
                QAction *item = dropDown->addAction(tr(entry));
                item->setObjectName(QString::fromLatin1(entry));
                // The key is the untranslated text, so Toolbar1_ButtonMenuClick recognises the
                // entry whatever caption tr returns. The lambda holds its own copy because this
                // variable ends with the loop pass, long before a click.
                const QString itemKey = QString::fromLatin1(entry);
                connect(item, &QAction::triggered, this, [this, itemKey] { Toolbar1_ButtonMenuClick(itemKey); });
            }
            button->setMenu(dropDown);
            connect(button, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
            // addWidget returns the action that stands for the button in the toolbar, so the
            // drop-down button can be stored and enabled through m_buttons like the plain ones.
            action = m_toolbar->addWidget(button);
        } else {
            action = m_toolbar->addAction(icon, tr(e.tip));
            action->setToolTip(tr(e.tip));
            connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        action->setObjectName(key);
        m_buttons.push_back({key, action, e.command, e.rule});
    }
}

void MDIForm1::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        // The text's width is ignored and the panels are added with equal stretch, so they share
        // the bar evenly and a long name cannot force the frame wider.
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Panel texts contain a person's name; as plain text, a name holding characters such as <
        // is shown as it is and not read as markup.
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
    // Position 0 is the filler and is refused along with numbers past the end. The number of a
    // separator is valid and returns the separator's action.
    return index >= 1 && index < int(m_buttons.size()) ? m_buttons[size_t(index)].action : nullptr;
}

QAction *MDIForm1::toolbarButton(const QString &key) const
{
    for (const ToolButton &b : m_buttons)
        if (!b.key.isEmpty() && b.key == key)
            return b.action;
    return nullptr;
}

QString MDIForm1::panelText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[size_t(panel - 1)]->text() : QString();
}

void MDIForm1::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 3) {
        // The label and the tool tip share the shortened text. The label is plain text, but the
        // tool tip is built as HTML, so the text is escaped there, and white-space:pre keeps its
        // spaces and stops it from wrapping. An empty text clears the tool tip as well, so no old
        // one stays behind.
        const QString shown = ChildWindow::shortened(text, ChildWindow::CaptionLength);
        m_panels[size_t(panel - 1)]->setText(shown);
        // The tool tip shows the text, as written, when the panel is too
        // narrow for it.
        m_panels[size_t(panel - 1)]->setToolTip(
            shown.isEmpty() ? QString()
                            : QStringLiteral("<p style='white-space:pre'>") + shown.toHtmlEscaped()
                                  + QStringLiteral("</p>"));
    }
}

// --- enabling rules -------------------------------------------------------------

bool MDIForm1::ruleHolds(Rule rule) const
{
    // The state is read afresh on each call, so an answer holds until the state next changes.
    // Rule::Biorhythm looks at m_biorhythmCurrent alone and also holds while a system is open;
    // rules that depend on the system name it.
    const bool system = bio().SystemOpen;
    switch (rule) {
    case Rule::Always:
        return true;
    case Rule::Biorhythm:
        return m_biorhythmCurrent;
    case Rule::System:
        return system;
    case Rule::BiorhythmOrSystem:
        return m_biorhythmCurrent || system;
    case Rule::NoSystem:
        return !system;
    case Rule::SystemWithMembers:
        // An open system is not enough here: with SystemCount at 0 the command stays off, and it
        // comes on with the first member, once updateCommands runs again.
        return system && bio().SystemCount > 0;
    }
    return true;
}

void MDIForm1::updateCommands()
{
    for (const auto &[action, rule] : m_ruledActions)
        action->setEnabled(ruleHolds(rule));
    // The filler at position 0 has no action and the separators have no key, so both are passed
    // over.
    for (const ToolButton &b : m_buttons)
        if (b.action && !b.key.isEmpty())
            b.action->setEnabled(ruleHolds(b.rule));
}

// --- start-up -----------------------------------------------------------------

void MDIForm1::Form_Load(const QStringList &arguments)
{
    BiorhythmState &s = bio();
    ApplyStartupValues(s, Os::todaySerial());
    // The flag is set directly because setBiorhythmCurrent returns before its redraw when the
    // value is unchanged, as it would be with a flag that is already false. followState sends the
    // pending signals and redraws in either case.
    m_biorhythmCurrent = false;
    followState();

    const QString userFiles = QDir(Os::userFilesParent()).filePath(QStringLiteral("UserFiles"));
    if (!QFileInfo(userFiles).isDir())
        QDir().mkpath(userFiles);
    s.UserFilesDir = userFiles;
    // The export folder lies inside the user files folder: a parent of /home/anna gives
    // /home/anna/UserFiles and /home/anna/UserFiles/Esportazioni. Both paths are in the state
    // before a file from the command line is opened.
    const QString exports = QDir(userFiles).filePath(QStringLiteral("Esportazioni"));
    if (!QFileInfo(exports).isDir())
        QDir().mkpath(exports);
    s.ExportDir = exports;

    const QString fastStart = Os::readSetting(QStringLiteral("Options"), QStringLiteral("FastStart"));
    // A setting that was never written counts as TRUE, so the guide opens on a first start. The
    // test further down looks for exactly FALSE; another value leaves the guide on.
    s.FastStartSetting = fastStart.isEmpty() ? QStringLiteral("TRUE") : fastStart;

    // The shell has already split the command line: the first argument is
    // the path. One pair of surrounding quotes is dropped; a blank one counts
    // as no argument.
    QString path = arguments.isEmpty() ? QString() : arguments.constFirst().trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // The second trim removes blanks inside the quotes, so " anna.bio " in quotes becomes
    // anna.bio.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2).trimmed();
    if (!path.isEmpty()) {
        if (QFileInfo::exists(path)) {
            // The last three characters decide, in either case: Anna.BIO goes to OpenBioFile and
            // Casa.osy to OpenSystemFile. With another ending, or a path that does not exist,
            // nothing is opened, and the guide stays closed too because a path was given.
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
    // The size is read before the window goes into its frame, whose layout may resize it from then
    // on.
    const QSize client = window->size();
    QMdiSubWindow *frame = ChildWindow::makeFrame(window);
    m_area->addSubWindow(frame, flags);
    // The frame takes the window's client size plus its own border and title bar.
    frame->ensurePolished();
    // The margins are added on both sides: a window of 400 x 300 with margins of 4 left, right and
    // below and 24 above gives a frame of 408 x 328.
    frame->resize(client.grownBy(frame->contentsMargins()));
    // Closing the frame destroys it together with the window inside, so a later request has to go
    // through sharedWindow again and not use a pointer kept from before.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(windowIcon());
    if (fixedSize) {
        frame->setOption(QMdiSubWindow::RubberBandResize, false);
        frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
        // The fixed layout would shrink a minimised frame to its border (its
        // contents are hidden then): minimised, the frame is an icon like
        // any other, and takes the fixed size again when restored.
        connect(frame, &QMdiSubWindow::windowStateChanged, frame, [frame](Qt::WindowStates, Qt::WindowStates now) {
            if (now & Qt::WindowMinimized) {
                // The order matters. The fixed constraint has set the frame's minimum and maximum
                // to one size, and would set them again while it is active. It is lifted first,
                // then both limits are opened, and only then can the resize to the small size take
                // effect.
                frame->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
                frame->setMinimumSize(0, 0);
                frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                frame->resize(frame->minimumSizeHint());
            } else {
                frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
            }
        });
    }
    placeNewChild(frame);
    return frame;
}

QMdiSubWindow *MDIForm1::addDialog(QWidget *dialog)
{
    // Marked before it is placed: a dialog is short-lived, so the views
    // opened while it stands in the frame are placed as if it were not there.
    dialog->setProperty(DialogProperty, true);
    QMdiSubWindow *frame = addChild(dialog, true);
    // addChild gives a window of fixed size a minimise button; a dialog loses it again here and
    // keeps its title bar, system menu and close button.
    frame->setWindowFlags(frame->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    return frame;
}

// Looks up a window without ever creating one. A row with a current function answers for itself;
// for the others the pointer in m_shared counts while ChildWindow::isOpen accepts it. A top-level
// window must also be visible, since a hidden one may be closed and waiting for deletion, and
// returning it would hand out a window about to vanish.
QWidget *MDIForm1::openInstance(Shared which) const
{
    const WindowTable::Row &row = WindowTable::row(which);
    if (row.current)
        return row.current();
    QWidget *w = m_shared[size_t(which)];
    if (!ChildWindow::isOpen(w) || (row.size == WindowTable::Size::TopLevel && !w->isVisible()))
        return nullptr;
    return w;
}

// Returns the open window if there is one, so repeated commands share a single window, and
// otherwise builds it from its row. Null comes back when create is false or the row has no create
// function. Dialogs and top-level windows are shown here; the other kinds stay hidden unless the
// row has shownAtOnce, which leaves the caller to fill them before showing.
QWidget *MDIForm1::sharedWindow(Shared which, bool create)
{
    if (QWidget *open = openInstance(which))
        return open;
    const WindowTable::Row &row = WindowTable::row(which);
    if (!create || !row.create)
        return nullptr;
    QWidget *w = row.create(*this);
    // openInstance reads this entry for rows without a current function, so the next call finds
    // the window instead of building a second one.
    m_shared[size_t(which)] = w;
    using Size = WindowTable::Size;
    switch (row.size) {
    case Size::Minimum:
    case Size::Fixed:
        addChild(w, row.size == Size::Fixed);
        break;
    case Size::Dialog:
        DialogParts::closeOnEscape(w);
        addDialog(w);
        w->show();
        break;
    case Size::TopLevel:
        w->show();
        break;
    case Size::Frame:
        break;
    }
    // The person's name enters the title when the window is created. A window that was already
    // open has returned above, and its title is not touched here.
    if (row.titlePrefix)
        w->setWindowTitle(ChildWindow::literalTitle(tr(row.titlePrefix) + bio().PersonName));
    if (row.shownAtOnce)
        w->show();
    return w;
}

FGrph *MDIForm1::graphWindow(bool create)
{
    return shared<FGrph>(Shared::Graph, create);
}

FGrphSet *MDIForm1::weekWindow(bool create)
{
    return shared<FGrphSet>(Shared::Week, create);
}

FStat *MDIForm1::statWindow(bool create)
{
    return shared<FStat>(Shared::Stat, create);
}

FPrev *MDIForm1::forecastWindow(bool create)
{
    return shared<FPrev>(Shared::Forecast, create);
}

FOpt *MDIForm1::optionsHub(bool create)
{
    return shared<FOpt>(Shared::OptionsHub, create);
}

FIns *MDIForm1::inputDialog() const
{
    // This is a lookup without creation: null means that the dialog is not open, and qobject_cast
    // passes that null on.
    return qobject_cast<FIns *>(openInstance(Shared::Input));
}

FProj *MDIForm1::systemWindow(bool create)
{
    return shared<FProj>(Shared::System, create);
}

FComp *MDIForm1::compatWindow(bool create)
{
    return shared<FComp>(Shared::Compat, create);
}

FTrova *MDIForm1::finderWindow(bool create)
{
    return shared<FTrova>(Shared::Finder, create);
}

FFastStart *MDIForm1::fastStartWindow() const
{
    return qobject_cast<FFastStart *>(openInstance(Shared::FastStart));
}

FAbout *MDIForm1::aboutBox() const
{
    return qobject_cast<FAbout *>(openInstance(Shared::About));
}

// --- messages ------------------------------------------------------------------

void MDIForm1::reportReadFailure(ReadResult result, const QString &path, bool system)
{
    QString text;
    switch (result) {
    // Ok returns without a message, so a caller may pass any result on without testing it first.
    // The system flag changes the wording for NotValid alone.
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

void MDIForm1::showNotAvailable()
{
    prompts().message(this, tr("Attualmente non disponibile."), tr("Non disponibile"));
}

QString MDIForm1::withEnding(const QString &path, const QString &ending)
{
    // The ending is given without its dot. With bio, anna and anna. both become anna.bio, while
    // anna.txt keeps the suffix it has. An empty path stays empty, so a cancelled choice does not
    // turn into a file called .bio.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path.endsWith(QLatin1Char('.')) ? path + ending : path + QLatin1Char('.') + ending;
}

// --- ending the program -----------------------------------------------------------

void MDIForm1::endProgram()
{
    // The flag must be set before anything is closed. The close() below reaches closeEvent, which
    // would otherwise treat it as a request from code and call endProgram again from inside
    // itself.
    m_ended = true;
    // Ending the program asks nothing more, the system window included.
    if (FProj *system = FProj::current())
        system->closeWithoutQuestions();
    m_area->closeAllSubWindows();
    // Windows parented directly to the frame are not in the MDI area, so closeAllSubWindows does
    // not reach them. The isWindow test leaves out the frame's own parts, such as the toolbar and
    // the status bar.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    close();
    // The signal comes last, when the windows have been told to close. In main it saves the frame
    // geometry at once, while the quit is queued and runs after this method has returned to the
    // event loop.
    emit ended();
}

// Returns whether the frame may close. A request from code ends the program without questions; one
// from the user takes the same path as the exit command, and m_ended then tells whether that
// command went through.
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
    // A spontaneous event comes from the window system, such as the title bar's close button, and
    // counts as the user's; a call of close() in the program does not. When the request is
    // refused, ignoring the event keeps the frame open.
    if (m_ended || handleCloseRequest(event->spontaneous()))
        event->accept();
    else
        event->ignore();
}

// --- help, toolbar, pop-up -------------------------------------------------------

void MDIForm1::mnuHlpCompleto_Click()
{
    Host::showHelp(this);
}

void MDIForm1::mnuProcedureGuidate_Click()
{
    // A window that closed itself may still await its deletion: the table's
    // rule for a window of its own counts only a shown one as open.
    QWidget *fast = sharedWindow(Shared::FastStart, true);
    // The guide may already be open behind other windows, where show() alone would change nothing
    // the user can see; raising and activating it brings it forward.
    fast->show();
    fast->raise();
    fast->activateWindow();
}

void MDIForm1::mnuAbout_Click()
{
    ChildWindow::bringToFront(sharedWindow(Shared::About, true));
}

void MDIForm1::mnuPopOpt_Click()
{
    // The pop-up's options command goes to the active child window through the OptionsOwner
    // interface, so the frame need not know which kind of window it is. Nothing happens without an
    // active child or when that child lacks the interface.
    if (QMdiSubWindow *active = m_area->activeSubWindow())
        if (auto *owner = dynamic_cast<OptionsOwner *>(active->widget()))
            owner->SetOptions();
}

void MDIForm1::Toolbar1_ButtonClick(const QString &key)
{
    // The rule is not tested again here: a button is held back by its disabled action, and a
    // direct call with its key runs the command regardless. An unknown key does nothing.
    for (const ToolButton &b : m_buttons)
        if (b.command && b.key == key) {
            (this->*b.command)();
            return;
        }
}

void MDIForm1::Toolbar1_Esporta()
{
    // The button is enabled for a biorhythm or a system; when both are present the system is the
    // one exported.
    if (bio().SystemOpen)
        mnuEsportaSistema_Click();
    else
        mnuEsporta_Click();
}

void MDIForm1::Toolbar1_ButtonMenuClick(const QString &key)
{
    // The arrow's entries run the hub's own button handlers, so the option dialogs open the same
    // way from both places. The hub is created first if it is not open.
    FOpt *hub = optionsHub(true);
    if (key == QLatin1String("Opzioni Grafico"))
        hub->Command1_Click();
    else if (key == QLatin1String("Opzioni Grafico Settimanale"))
        hub->Command2_Click();
}
