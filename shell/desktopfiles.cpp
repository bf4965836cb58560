// Opening a given file as the open commands do, the "File recenti" submenus
// and files dropped on the frame.

#include "shell/mdiform1.h"

#include "core/biostate.h"
#include "platform/prompts.h"
#include "platform/recentfiles.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

using RecentFiles::Kind;

// Where the submenu goes: after the menu's open command.
constexpr const char *RecentBiorhythmsName = "mnuRecentiBioritmi";
// Like the name above, it is the object name of both the submenu and its action, and the submenu's
// key in m_menus.
constexpr const char *RecentSystemsName = "mnuRecentiSistemi";

// Answers the drags over the frame and the MDI area: local files are taken,
// anything else is refused at once (the pointer shows it).
class DropTarget : public QObject
{
public:
    // The frame is also the parent, so the filter is deleted with it and m_frame stays valid as
    // long as the filter lives.
    explicit DropTarget(MDIForm1 *frame)
        : QObject(frame)
        , m_frame(frame)
    {
    }

    // Returns the paths in the order of the data. Web addresses are left out, and missing data
    // gives an empty list, which the event filter treats as a refusal.
    static QStringList localFiles(const QMimeData *data)
    {
        QStringList files;
        if (!data || !data->hasUrls())
            return files;
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        return files;
    }

protected:
    // Returning true ends the handling of a drag or drop here, so the watched widget does not see
    // it; other events pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // One local file of any kind is enough to accept the drag. Endings are checked after
            // the drop, where openDroppedFiles can name the files it does not open.
            if (!localFiles(drag->mimeData()).isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // The paths are copied out now because the mime data belongs to the drop and may be
            // gone when the delayed call runs.
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // The questions and messages wait until the drop is over, so the
            // program the files came from is not held up by them.
            QTimer::singleShot(0, m_frame, [frame = m_frame, files] { frame->openDroppedFiles(files); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    MDIForm1 *m_frame;
};

// A path that ends in a slash has no file name; the whole path is then shown, so a message never
// has a blank in its place.
QString fileName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString nameList(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << fileName(path);
    return names.join(QStringLiteral(", "));
}

} // namespace

// --- opening a given file -------------------------------------------------------

bool MDIForm1::openBiorhythmFrom(const QString &path)
{
    // A file that is gone cannot be opened: nothing is closed for it.
    if (!QFileInfo(path).isFile()) {
        // A folder also ends up here, whatever its ending, since isFile is false for it.
        reportReadFailure(ReadResult::CannotOpen, path, false);
        RecentFiles::remove(Kind::Biorhythm, path);
        return false;
    }
    if (!closeBiorhythmFirst())
        return false;
    return OpenBioFile(path);
}

bool MDIForm1::openSystemFrom(const QString &path)
{
    // Checked before closeForNewSystem, so a missing file leaves everything that is open
    // untouched.
    if (!QFileInfo(path).isFile()) {
        reportReadFailure(ReadResult::CannotOpen, path, true);
        RecentFiles::remove(Kind::System, path);
        return false;
    }
    if (!closeForNewSystem())
        return false;
    return OpenSystemFile(path);
}

// Chooses the opening steps by the kind of file. An unknown kind gives false without a message; a
// command that is locked has already been reported by openCommandAvailable.
bool MDIForm1::openDocument(const QString &path)
{
    Kind kind;
    if (!RecentFiles::kindOf(path, &kind) || !openCommandAvailable(path))
        return false;
    return kind == Kind::Biorhythm ? openBiorhythmFrom(path) : openSystemFrom(path);
}

// Shows the message itself when the command is locked, so callers simply stop on false.
bool MDIForm1::openCommandAvailable(const QString &path)
{
    Kind kind;
    if (!RecentFiles::kindOf(path, &kind))
        return false;
    // The file opens only where its open command can be chosen now: the
    // biorhythm menu is off while a system is open, the system menu while a
    // system export runs.
    if (menuCommandAvailable(kind == Kind::Biorhythm ? QStringLiteral("mnuApriBioritmo")
                                                     : QStringLiteral("mnuApriSistema")))
        return true;
    QString text = tr("Il file %1 non può essere aperto in questo momento").arg(fileName(path));
    text += kind == Kind::Biorhythm && bio().SystemOpen
                ? tr(": con un sistema aperto i bioritmi si aggiungono dalla finestra del sistema.")
                : QStringLiteral(".");
    prompts().message(this, text, tr("Errore"));
    return false;
}

bool MDIForm1::menuCommandAvailable(const QString &item) const
{
    // An enabled item in a disabled menu cannot be chosen, so both are checked. An item found in
    // none of m_menus counts as unavailable.
    const QAction *action = menuItem(item);
    if (!action || !action->isEnabled())
        return false;
    for (const QMenu *menu : m_menus)
        if (menu->actions().contains(const_cast<QAction *>(action)))
            return menu->menuAction()->isEnabled();
    return false;
}

// --- recent files ------------------------------------------------------------------

void MDIForm1::buildRecentMenus()
{
    const auto addSubmenu = [this](const char *menuName, const char *after, const char *name) {
        QMenu *parent = menu(QString::fromLatin1(menuName));
        auto *submenu = new QMenu(tr("File recenti"), parent);
        submenu->setObjectName(QString::fromLatin1(name));
        submenu->menuAction()->setObjectName(QString::fromLatin1(name));
        submenu->setToolTipsVisible(true);
        // Placed after the open command; enabled whenever its menu is.
        const QList<QAction *> items = parent->actions();
        // If the open command is the last item, value(at + 1) is null and insertMenu appends at
        // the end. If it is not found, at is -1 and the submenu goes first.
        const qsizetype at = items.indexOf(menuItem(QString::fromLatin1(after)));
        parent->insertMenu(items.value(at + 1), submenu);
        m_menus.insert(submenu->objectName(), submenu);
        // Filled again each time it is about to open, so files added or removed since then show
        // correctly.
        connect(submenu, &QMenu::aboutToShow, this, &MDIForm1::rebuildRecentMenus);
        return submenu;
    };
    m_recentBiorhythms = addSubmenu("mnuBioritmi", "mnuApriBioritmo", RecentBiorhythmsName);
    m_recentSystems = addSubmenu("mnuFile", "mnuApriSistema", RecentSystemsName);
    // Comes after both submenus are created, because it fills both of them.
    rebuildRecentMenus();
}

void MDIForm1::rebuildRecentMenus()
{
    const auto fill = [this](QMenu *submenu, Kind kind) {
        // Also deletes the old entries, which the submenu owns, and their connections with them.
        submenu->clear();
        const QStringList files = RecentFiles::entries(kind);
        if (files.isEmpty()) {
            // A disabled line stands in for the entries, so an empty list still shows something.
            submenu->addAction(tr("(nessun file)"))->setEnabled(false);
            return;
        }
        int n = 0;
        for (const QString &path : files) {
            ++n;
            QString caption = fileName(path);
            // A single & would be taken as a shortcut mark. The first entry a&b.bio becomes "&1
            // a&&b.bio" and reads "1 a&b.bio". The name is added after arg has run, so a %1 inside
            // it is not replaced.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction *entry = submenu->addAction(QStringLiteral("&%1 ").arg(n) + caption);
            entry->setToolTip(path);
            entry->setData(path);
            // The kind and path are captured by value, since the local variables are gone when the
            // entry is chosen.
            connect(entry, &QAction::triggered, this, [this, kind, path] {
                if (kind == Kind::Biorhythm)
                    openBiorhythmFrom(path);
                else
                    openSystemFrom(path);
            });
        }
    };
    fill(m_recentBiorhythms, Kind::Biorhythm);
    fill(m_recentSystems, Kind::System);
}

// --- dropped files ----------------------------------------------------------------

void MDIForm1::installDropTarget()
{
    // One filter serves both widgets. The area's viewport needs it as well, because drags over the
    // MDI area reach the viewport first.
    auto *target = new DropTarget(this);
    setAcceptDrops(true);
    installEventFilter(target);
    m_area->viewport()->setAcceptDrops(true);
    m_area->viewport()->installEventFilter(target);
}

void MDIForm1::openDroppedFiles(const QStringList &paths)
{
    // This runs from a timer after the drop, so the frame may have ended in the meantime.
    if (m_ended || paths.isEmpty())
        return;
    QStringList ofOurs;
    QStringList others;
    for (const QString &path : paths) {
        Kind kind;
        (QFileInfo(path).isFile() && RecentFiles::kindOf(path, &kind) ? ofOurs : others) << path;
    }
    // With nothing to open, a single message names all the files, worded for one or for several.
    if (ofOurs.isEmpty()) {
        prompts().message(this,
                          (others.size() == 1 ? tr("Il file %1 non è stato aperto: Ondara apre soltanto i bioritmi "
                                                   "(file .bio) e i sistemi (file .osy).")
                                              : tr("I file %1 non sono stati aperti: Ondara apre soltanto i "
                                                   "bioritmi (file .bio) e i sistemi (file .osy)."))
                              .arg(nameList(others)),
                          tr("Errore"));
        return;
    }

    const QString first = ofOurs.constFirst();
    // Tested before the notice about the other files, so a locked command gives one message and
    // not also a promise to proceed.
    if (!openCommandAvailable(first))
        return;
    // The others in the order they were dropped.
    QStringList rest = paths;
    // Starts from all the dropped paths, so foreign files are named too: x.txt, a.bio and b.osy
    // open a.bio and report x.txt, b.osy. Only one occurrence is removed.
    rest.removeOne(first);
    if (!rest.isEmpty())
        prompts().message(this,
                          tr("Ondara apre un file alla volta e procede con %1. Non aperti: %2.")
                              .arg(fileName(first), nameList(rest)),
                          tr("Avviso"));
    Kind kind;
    // The result needs no test: first was put in ofOurs because kindOf had accepted it.
    RecentFiles::kindOf(first, &kind);
    if (kind == Kind::Biorhythm)
        openBiorhythmFrom(first);
    else
        openSystemFrom(first);
}
