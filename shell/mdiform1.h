#pragma once

#include <QHash>
#include <QMainWindow>
#include "core/biofiles.h"
#include "platform/host.h"
#include "shell/windowtable.h"
#include <QPixmap>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

class FAbout;
class FComp;
class FProj;
class FFastStart;
class FGrph;
class FGrphSet;
class FIns;
class FOpt;
class FPrev;
class FStat;
class FTrova;

// The main frame: menus, toolbar, status bar, the image list and the child
// windows. It runs the start-up and every command of the menus and toolbar.
//
// The class is spread over the shell by responsibility:
//   mdiform1.cpp        construction, the menu and toolbar tables with their
//                       enabling rules, status bar, image list, start-up, the
//                       Host operations (the shared windows by the window
//                       table, windowtable.h) and closing the program;
//   biocommands.cpp     the "File bioritmi" commands, ApplyNewBiorhythm,
//                       CloseBiorhythm, OpenBioFile;
//   systemcommands.cpp  the "File sistemi" commands, OpenSystemFile, exit;
//   windowarrange.cpp   the window menu (tile, cascade, icons, window list)
//                       and where new child windows are placed;
//   desktopfiles.cpp    the recent files, files dropped on the frame and
//                       opening a given file as the open commands do;
//   desktop.cpp         files handed over by later starts, the remembered
//                       frame geometry.
class MDIForm1 : public QMainWindow, public Host
{
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // The main window of the process (the most recently created one); for
    // the tests and benchmarks, no window of the program asks for it.
    static MDIForm1 *instance();

    // Start-up: state defaults, folders, the fast-start setting, then the
    // file named by the first argument or the fast-start window.
    void Form_Load(const QStringList &arguments);

    // --- child windows ------------------------------------------------------
    // Wraps a window in a sub-window of the frame (deleted when closed). A
    // fixed-size window gets no resize border and no maximise button.
    QMdiSubWindow *addChild(QWidget *window, bool fixedSize = false) override;
    QMdiSubWindow *addDialog(QWidget *dialog) override;
    QWidget *frameWidget() override { return this; }
    // The shared instance of a window, made and put into the frame as its
    // row of the window table says when it is not open and create is set.
    QWidget *sharedWindow(Shared which, bool create = true) override;
    QMdiArea *mdiArea() const { return m_area; }
    // The shared windows of the commands (sharedWindow by name); created on
    // first use when asked.
    FGrph *graphWindow(bool create = true);
    FGrphSet *weekWindow(bool create = true);
    FStat *statWindow(bool create = true);
    FPrev *forecastWindow(bool create = true);
    FOpt *optionsHub(bool create = true);
    FIns *inputDialog() const;
    // Shows the input dialog (created when it is not open) without closing
    // anything: the system window's "Inserisci nuovo" and "&Calcola nuovo".
    FIns *openInputDialog();
    // The system window (one at a time) and the compatibility window.
    FProj *systemWindow(bool create = true);
    FComp *compatWindow(bool create = true);
    // The day-finder of the system.
    FTrova *finderWindow(bool create = true);
    FFastStart *fastStartWindow() const;
    FAbout *aboutBox() const;

    // --- resources ----------------------------------------------------------
    // Image n (1-based) of ImageList1, or the image of a key ("ImmUp").
    QPixmap listImage(int index) const override;
    QPixmap listImage(const QString &key) const override;
    int listImageCount() const { return int(m_images.size()); }

    // --- menus, toolbar, status bar -----------------------------------------
    QAction *menuItem(const QString &name) const override;
    QMenu *menu(const QString &name) const override;
    QMenu *popUpMenu() const override { return m_popUp; }
    QToolBar *toolbar() const override { return m_toolbar; }
    // Toolbar button n (1-based, separators included).
    QAction *toolbarButton(int index) const;
    QAction *toolbarButton(const QString &key) const override;
    QString panelText(int panel) const override;
    // Long texts are cut (ChildWindow::CaptionLength); the tool tip shows more.
    void setPanelText(int panel, const QString &text);
    // Sets the menus and toolbar buttons by their enabling rules; runs when
    // the state owner signals a system change or setBiorhythmCurrent changes.
    void updateCommands();

    // The size the frame opens at (smaller where the screen is smaller).
    static QSize defaultSize();

    // --- shared steps and file operations -----------------------------------
    void ApplyNewBiorhythm() override;
    void CloseBiorhythm() override;
    bool closeBiorhythmFirst() override;
    // Reads a .bio and continues as a freshly opened biorhythm; false (and a
    // message) when the file cannot be opened.
    bool OpenBioFile(const QString &path);
    // Opens a system through the system window; false while there is none.
    bool OpenSystemFile(const QString &path);

    // --- opening a given file (desktopfiles.cpp) --------------------------------
    // "&Apri bioritmo" and "&Apri sistema" with the file given instead of
    // chosen in the open dialog: the same closing questions, then the file.
    // A file that is gone is reported (and taken off the recent files)
    // before anything is asked. True when the file was opened.
    bool openBiorhythmFrom(const QString &path);
    bool openSystemFrom(const QString &path);
    // The one of the two that the file's ending (.bio, .osy) calls for,
    // while its open command can be chosen (otherwise a message says why):
    // for a file handed to the program from outside.
    bool openDocument(const QString &path);
    // The "File recenti" submenus of "File bioritmi" and "File sistemi",
    // rebuilt from the stored lists (also each time one is shown).
    QMenu *recentMenu(bool systems) const { return systems ? m_recentSystems : m_recentBiorhythms; }
    void rebuildRecentMenus();
    // Files dropped on the frame: the first that can be opened is opened as
    // its open command would; the rest are named in a message. The frame's
    // drop target calls it once the drop has been answered, so the
    // questions never hold up the program the files came from.
    void openDroppedFiles(const QStringList &paths);

    int LastAnswer = 0;

    // --- commands -------------------------------------------------------------
public slots:
    void mnuNuovoSistema_Click() override;
    void mnuApriSistema_Click() override;
    void mnuSalvaSistema_Click() override;
    void mnuSalvaSistemaConNome_Click();
    void mnuChiudiSistema_Click();
    void mnuOpzioniSistema_Click();
    void mnuEsportaSistema_Click();
    void mnuImportaPersone_Click();
    void mnuTrovaGiorni_Click();
    void mnuEsci_Click();
    void mnuCalcola_Click() override;
    void mnuApriBioritmo_Click() override;
    void mnuSalvaBioritmo_Click();
    void mnuSalvaConNome_Click() override;
    void mnuChiudiBioritmo_Click();
    void mnuAnteprimaDiStampa_Click();
    void mnuStampa_Click();
    void mnuGrafico_Click();
    void mnuStatoSettimanale_Click();
    void mnuStatoOdierno_Click();
    void mnuPrevisioni_Click();
    void mnuSpostaDataDiCalcolo_Click();
    void mnuOpzioni_Click();
    void mnuCicliSecondari_Click();
    void mnuEsporta_Click();
    void mnuEsportaGiorniCritici_Click();
    void mnuEsci2_Click();
    void mnuWinArrHor_Click();
    void mnuWinArrVer_Click();
    void mnuWinArrCas_Click();
    void mnuWinArrIco_Click();
    void mnuHlpCompleto_Click();
    void mnuProcedureGuidate_Click();
    void mnuAbout_Click();
    void mnuPopOpt_Click();
    void Toolbar1_ButtonClick(const QString &key);
    void Toolbar1_ButtonMenuClick(const QString &key);

    // --- the desktop (desktop.cpp) ---------------------------------------------
    // A file handed over by a later start of the program ("" for none):
    // raises the frame and opens the file as "&Apri bioritmo" / "&Apri
    // sistema" would, with their closing questions for what is open. Files
    // that come while a question is shown, or while the command is locked
    // (a system export), wait until that is over.
    void openHandedOver(const QString &path);

public:
    // The frame's size, place and maximised state, kept in the settings
    // (section "Frame"). restoreFrameGeometry takes them back when they still
    // fit a screen's free area and says whether it did; otherwise the frame
    // keeps its default size and place.
    void saveFrameGeometry() const;
    bool restoreFrameGeometry();

    // A close asked by the user (close box, system menu) runs the exit
    // command; a close by the program or the session goes through.
    bool handleCloseRequest(bool byUser);
    bool programEnded() const { return m_ended; }

signals:
    // The program has ended: every window was closed without questions.
    void ended();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using Rule = WindowTable::Rule;
    bool ruleHolds(Rule rule) const;
    struct ToolButton
    {
        QString key;
        QAction *action = nullptr; // the separator's action for a separator
        void (MDIForm1::*command)() = nullptr;
        Rule rule = Rule::Always;
    };

    // The message for a file that could not be read (nothing for Ok).
    void reportReadFailure(ReadResult result, const QString &path, bool system);
    // "Attualmente non disponibile.": for the commands whose windows are not
    // part of the program yet.
    void showNotAvailable();
    // Shows the print window in print (1) or preview (0) mode.
    void showPrintWindow(int printMode);
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void loadImages();
    void endProgram();
    // The toolbar's "Esporta": the system export with a system open,
    // otherwise the biorhythm export.
    void Toolbar1_Esporta();

    // --- window arranging (windowarrange.cpp) ---
    void rebuildWindowMenu();
    // Moves a new child window to the first place where it overlaps no
    // other, scanning from the top left; where there is none, a step below
    // and right of the newest window.
    void placeNewChild(QMdiSubWindow *frame);
    // The property addDialog sets on the windows it puts into the frame.
    static constexpr const char *DialogProperty = "ondaraDialog";
    bool saveBio(const QString &path);
    // A name chosen in a save dialog, with the ending of its kind added when
    // it has none (so the open dialog and the command line find it again).
    static QString withEnding(const QString &path, const QString &ending);
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome saveBiorhythm();
    SaveOutcome saveBiorhythmAs();
    bool biorhythmPresent() const;
    // --- following the shared state (shell/framestate.cpp) ---------------------
    // Connects the enabling rules and the status bar to the state owner's
    // signals.
    void followStateOwner();
    // Shows the whole state at once: the commands and the panels.
    void followState();
    // A biorhythm became current (entered or opened without a system) or
    // stopped being: the commands and the panels follow.
    void setBiorhythmCurrent(bool current);
    // The panels as the state reads: the system's file, members and date
    // while a system is open; the current biorhythm's name, birth and
    // calculation date; otherwise empty.
    void showStatePanels();
    // The closing steps before a new or opened system: false when the user
    // kept what was open.
    bool closeForNewSystem();
    // After a file was read: when its calculation date is not today, asks
    // whether to move it to today (and marks the change as unsaved).
    void offerTodayAsCalcDate();
    // The open shared instance of a window, or nullptr.
    QWidget *openInstance(Shared which) const;
    void showView(QWidget *window, const QString &caption, bool focus);
    bool viewAllowed(const QString &errorText);
    void closeViews();

    // The handed-over files not opened yet, oldest first.
    void openHandedFiles();
    QStringList m_handedFiles;
    bool m_openingHanded = false;
    bool m_handedWaiting = false; // a later look is planned

    QMdiArea *m_area = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_popUp = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QHash<QString, QAction *> m_menuItems;
    QHash<QString, QMenu *> m_menus;
    std::vector<ToolButton> m_buttons; // 1-based: m_buttons[0] is empty
    std::vector<std::pair<QAction *, Rule>> m_ruledActions;
    // The biorhythm commands are on: a biorhythm was entered or opened
    // without a system and not closed since (set by setBiorhythmCurrent).
    bool m_biorhythmCurrent = false;
    std::array<QLabel *, 3> m_panels{};
    std::vector<std::pair<QString, QPixmap>> m_images;
    bool m_ended = false;

    // Desktop conventions (desktopfiles.cpp): the recent files and drops.
    void buildRecentMenus();
    void installDropTarget();
    // Whether the menu item can be chosen now: it and its menu are enabled.
    bool menuCommandAvailable(const QString &item) const;
    // Whether the open command of the file's kind can be chosen now; when
    // not, a message says so.
    bool openCommandAvailable(const QString &path);
    QMenu *m_recentBiorhythms = nullptr;
    QMenu *m_recentSystems = nullptr;

    // The shared instances, by id (the system window keeps its own).
    std::array<QPointer<QWidget>, WindowTable::SharedCount> m_shared;
};
