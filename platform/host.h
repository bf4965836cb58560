#pragma once

#include <QPixmap>
#include <QString>

class QAction;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QWidget;

// The main frame as the other windows see it: putting a window into the
// frame, the shared window instances, the image list, menus, toolbar and
// status bar, and the commands a window may run. The main window implements
// it; windows outside the shell depend on this interface only. A window that
// uses the frame receives it at construction and keeps it (the frame's
// window table makes the shared windows with the frame, the system window
// passes its own on); tests of a single window give it a stand-in.
class Host
{
public:
    // The windows of which the frame keeps one shared instance; each is a
    // row of the frame's window table.
    enum class Shared {
        Graph,      // FGrph
        Week,       // FGrphSet
        Stat,       // FStat
        Forecast,   // FPrev
        OptionsHub, // FOpt
        Input,      // FIns
        FastStart,  // FFastStart
        About,      // FAbout
        System,     // FProj
        Compat,     // FComp
        Export,     // FEspBio
        Finder,     // FTrova
        Print,      // FStampaBio (the last: the window table counts the ids up to it)
    };

    virtual ~Host();

    // The most recently created frame, or nullptr when there is none. No
    // window reaches its frame this way: it is there for the tests and
    // benchmarks, which drive the frame they started from outside.
    static Host *instance();

    // The frame's own top-level widget.
    virtual QWidget *frameWidget() = 0;

    // Puts a window into the frame as a child window, deleted when closed. A
    // fixed-size window gets no resize border and no maximise button.
    virtual QMdiSubWindow *addChild(QWidget *window, bool fixedSize = false) = 0;
    // Puts a dialog into the frame: a fixed child window without minimise
    // and maximise buttons, deleted when closed.
    virtual QMdiSubWindow *addDialog(QWidget *dialog) = 0;
    // The one way every window shows a dialog: closed by Escape, put into
    // the frame by addDialog and shown.
    void showDialog(QWidget *dialog);

    // The "?" of a window: shows the help topic of the window. The frame's
    // window table knows each window's topic (by its objectName); the shell
    // sets the handler that looks it up, at start-up and in the test
    // support, so a window around a stand-in frame finds its topic too.
    // Without a handler nothing is shown.
    static void showHelp(QWidget *window);
    using HelpHandler = void (*)(QWidget *window);
    static void setHelpHandler(HelpHandler handler);

    // While an export or print window started from the system window is
    // open, the "File sistemi" menu, the toolbar and the system window are
    // locked; this locks them (enabled false) and gives them back. A frame
    // without that menu or a toolbar locks the system window alone.
    void setSystemControlsEnabled(QWidget *systemWindow, bool enabled);

    // The shared instance of a window, created on first use when asked;
    // nullptr when it is not open (or cannot be created here).
    virtual QWidget *sharedWindow(Shared which, bool create = true) = 0;
    template<typename T>
    T *shared(Shared which, bool create = true)
    {
        return qobject_cast<T *>(sharedWindow(which, create));
    }

    // Image n (1-based) of ImageList1, or the image of a key ("ImmUp").
    virtual QPixmap listImage(int index) const = 0;
    virtual QPixmap listImage(const QString &key) const = 0;

    // Menus by name (mnuFile, mnuBioritmi, ...), menu items by name, the
    // hidden pop-up menu, the toolbar and its buttons by key, the panels 1-3
    // (which the frame writes itself, following the state owner's signals).
    virtual QMenu *menu(const QString &name) const = 0;
    virtual QAction *menuItem(const QString &name) const = 0;
    virtual QMenu *popUpMenu() const = 0;
    virtual QToolBar *toolbar() const = 0;
    virtual QAction *toolbarButton(const QString &key) const = 0;
    virtual QString panelText(int panel) const = 0;

    // Commands other windows run.
    virtual void mnuCalcola_Click() = 0;
    virtual void mnuNuovoSistema_Click() = 0;
    virtual void mnuApriSistema_Click() = 0;
    virtual void mnuApriBioritmo_Click() = 0;
    virtual void mnuSalvaConNome_Click() = 0;
    virtual void mnuSalvaSistema_Click() = 0;
    virtual void ApplyNewBiorhythm() = 0;
    virtual void CloseBiorhythm() = 0;
    // Before a new biorhythm takes the place of the current one: with no
    // system open and a biorhythm present, runs "C&hiudi Bioritmo" with its
    // questions. False when the user kept the biorhythm.
    virtual bool closeBiorhythmFirst() = 0;
    // The menus, the toolbar buttons and the panels follow the shared state
    // through the state owner's signals (core/stateowner.h): a window that
    // changes the state tells the owner, never the frame.

protected:
    Host();
};
