/*
 * Shows the system's members as a tree, with four view nodes under each, beside tabbed groups of
 * buttons, and turns clicks into new windows, changes of the shared state or exports. The members
 * live in bio(); the tree keeps only names and indexes into that list, so adding and removing must
 * change both in step. The windows opened for one member get no member argument: a handler first
 * puts the member's values into the shared state and then opens the window. The commands that open
 * the export or print window lock the system's controls, and the lock ends when that window is
 * destroyed.
 */
#include "system/fproj.h"

#include "core/biostate.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "core/stateowner.h"
#include "platform/childwindow.h"
#include "platform/dialogparts.h"
#include "platform/host.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/windowroles.h"
#include "system/fgrphmed.h"
#include "system/fprevmed.h"
#include "system/fstatmed.h"
#include "system/systemops.h"
#include "views/describe.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// A QPointer turns null when its window is destroyed, so current() cannot meet a dangling pointer.
// The constructor overwrites it, so the newest window is the one that counts.
QPointer<FProj> &openWindow()
{
    static QPointer<FProj> window;
    return window;
}

// The view nodes under each member node, in their order: key prefix, text,
// image of ImageList1, kind.
struct ViewNode
{
    // Joined with the member's name to make the node's key. TreeView1_NodeClick compares the first
    // four characters of that key, so a prefix must be exactly four characters long.
    const char *prefix;
    const char *text;
    // Counted from 1, as ImageList1 takes it; TreeNode subtracts 1 to index the icon array.
    int image;
    FProj::NodeKind kind;
};
// The order is tied to NodeKind: a node of kind k reads entry k - 1 here and in
// NodeLook::viewTexts. A new view must therefore take the same place in both the enumeration and
// this table.
const ViewNode ViewNodes[] = {
    {"Graf", QT_TRANSLATE_NOOP("FProj", "Grafico"), 1, FProj::NodeKind::Graph},
    {"Sett", QT_TRANSLATE_NOOP("FProj", "Settimanale"), 5, FProj::NodeKind::Week},
    {"Stat", QT_TRANSLATE_NOOP("FProj", "Statistiche"), 2, FProj::NodeKind::Stat},
    {"Prev", QT_TRANSLATE_NOOP("FProj", "Previsioni"), 3, FProj::NodeKind::Forecast},
};

// The buttons that need at least one member.
constexpr int MemberButtons[] = {4, 5, 6, 7, 12, 13, 14, 15};

// Frame visibility by tab: Frame1, Frame2 / Frame5, Frame6 / Frame3.
struct Tab
{
    const char *caption;
    // Stored as the tab's data, where TabStrip1_Click reads it to choose the frames. It is not
    // translated, so the choice does not depend on the language or on the tab's position.
    const char *key;
    const char *tip;
};
const Tab Tabs[] = {
    {QT_TRANSLATE_NOOP("FProj", "Bioritmi"), "TabBioritmi",
     QT_TRANSLATE_NOOP("FProj", "Gestire i bioritmi del sistema")},
    {QT_TRANSLATE_NOOP("FProj", "Esportazioni/Stampa"), "TabEsp",
     QT_TRANSLATE_NOOP("FProj", "Gestione della stampa e delle esportazioni")},
    {QT_TRANSLATE_NOOP("FProj", "Opzioni"), "TabOpzioni", QT_TRANSLATE_NOOP("FProj", "Gestire opzioni")},
};

// Puts a new window into the frame with a caption and shows it.
void showNew(Host &host, QWidget *window, bool fixedSize, const QString &caption)
{
    host.addChild(window, fixedSize);
    window->setWindowTitle(ChildWindow::literalTitle(caption));
    ChildWindow::bringToFront(window);
}

} // namespace

// What every node shows of its kind: the images of ImageList1 and the texts.
struct FProj::NodeLook
{
    // Entry i holds ImageList1(i + 1), so the member image, number 4, is found at 3.
    std::array<QIcon, 5> icons;
    QString memberText;
    std::array<QString, 4> viewTexts;
};

namespace {

// A node of the tree. Its text, image and key follow from its kind and its
// member's name, so a node keeps only those and the member's index, and
// gives its item data from them: a large system's tree holds five nodes per
// member.
class TreeNode : public QTreeWidgetItem
{
public:
    // The look is kept by reference and must outlive the node. The name is a QString, whose
    // characters are shared between copies, so the five nodes of a member do not each hold their
    // own text.
    TreeNode(const FProj::NodeLook &look, FProj::NodeKind kind, const QString &name, int16_t index)
        : QTreeWidgetItem(UserType)
        , m_look(look)
        , m_name(name)
        , m_index(index)
        , m_kind(kind)
    {
    }

    // Works out the standard roles from the node's fields instead of storing them. For the graph
    // node of a member named Uno, the text is the translated "Grafico", the key is "GrafUno" and
    // MemberRole gives "Uno". Roles not listed here and other columns fall back to the base class.
    QVariant data(int column, int role) const override
    {
        if (column != 0)
            return QTreeWidgetItem::data(column, role);
        const bool member = m_kind == FProj::NodeKind::Member;
        const ViewNode *node = member ? nullptr : &ViewNodes[int(m_kind) - 1];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return member ? m_look.memberText + m_name : m_look.viewTexts[size_t(int(m_kind) - 1)];
        case Qt::DecorationRole:
            // A member takes icon 3, the fourth image; a week node has image 5 and takes icon 4.
            return m_look.icons[size_t(member ? 3 : node->image - 1)];
        case FProj::KindRole:
            return int(m_kind);
        case FProj::KeyRole:
            return member ? m_name : QLatin1String(node->prefix) + m_name;
        case FProj::MemberRole:
            return m_name;
        case FProj::IndexRole:
            return int(m_index);
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

    // The member's index moves when another member is removed; the kind and
    // the name stay for the node's life.
    void setData(int column, int role, const QVariant &value) override
    {
        // The index is the one value that can be changed here, and emitDataChanged tells the tree
        // about it as the base class does for its own values. Anything else goes to the base
        // class, but a text set that way would not be shown, because data() answers the text roles
        // itself.
        if (column == 0 && role == FProj::IndexRole) {
            m_index = int16_t(value.toInt());
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    const FProj::NodeLook &m_look;
    QString m_name;
    int16_t m_index;
    FProj::NodeKind m_kind;
};

} // namespace

// --- the window -------------------------------------------------------------

QIcon FProj::ImageList1(int index)
{
    static const char *const names[] = {"ImmGrafico", "ImmStatistica", "ImmPrevisione", "TreeMembro",
                                        "ImmSettimana"};
    // Numbers run from 1 to 5 and anything else gives an empty icon. Number 2, for example, reads
    // names[1], ImmStatistica.
    if (index < 1 || index > 5)
        return QIcon();
    return QIcon(QStringLiteral(":/platform/images/%1.svg").arg(QString::fromLatin1(names[index - 1])));
}

FProj::FProj(Host &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("FProj"));
    setWindowTitle(tr("Sistema corrente"));
    setFont(Twips::layoutFont());
    openWindow() = this;

    TreeView1 = new QTreeWidget(this);
    Twips::place(TreeView1, QStringLiteral("TreeView1"), 120, 120, 3975, 7215);
    TreeView1->setHeaderHidden(true);
    TreeView1->setAccessibleName(Describe::tr("Bioritmi del sistema"));
    TreeView1->setColumnCount(1);
    TreeView1->setIconSize(QSize(32, 32));
    TreeView1->setRootIsDecorated(true);
    // Every row is one line beside a 32-pixel icon: the view need not ask
    // each of a large system's rows for its height.
    TreeView1->setUniformRowHeights(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TreeView1_NodeClick(node); });
    // Enter, keypad Enter and Space on a view node open its window too.
    TreeView1->installEventFilter(this);
    // The five images and the node texts are made once: every node shares them.
    auto look = std::make_unique<NodeLook>();
    for (int i = 1; i <= 5; ++i)
        look->icons[size_t(i - 1)] = ImageList1(i);
    look->memberText = tr("Bioritmo di ");
    for (size_t v = 0; v < std::size(ViewNodes); ++v)
        look->viewTexts[v] = tr(ViewNodes[v].text);
    // Must be in place before the first makeMemberNodes call, which dereferences it. It must not
    // be replaced while nodes exist, because they hold a reference to this very object.
    m_look = std::move(look);

    TabStrip1 = new QTabWidget(this);
    // The three captions just fit the strip; no scroll arrows over the last.
    TabStrip1->tabBar()->setUsesScrollButtons(false);
    TabStrip1->tabBar()->setElideMode(Qt::ElideNone);
    Twips::place(TabStrip1, QStringLiteral("TabStrip1"), 4200, 120, 3375, 7215);
    // The pages stay empty. The frames are children of the window laid over the strip, and
    // TabStrip1_Click shows those that belong to the current tab.
    for (const Tab &t : Tabs) {
        auto *page = new QWidget(TabStrip1);
        page->setObjectName(QString::fromLatin1(t.key));
        const int i = TabStrip1->addTab(page, tr(t.caption));
        TabStrip1->setTabToolTip(i, tr(t.tip));
        TabStrip1->tabBar()->setTabData(i, QString::fromLatin1(t.key));
    }

    const auto frame = [this](const char *name, const char *caption, int l, int t, int w, int h) {
        auto *f = new QGroupBox(tr(caption), this);
        Twips::place(f, QString::fromLatin1(name), l, t, w, h);
        return f;
    };
    // Frames of different tabs share the same area: Frame1 covers 1800 to 3735 twips from the top
    // and Frame5 covers 1920 to 3855, so only one tab's frames may be visible at a time. Frame4
    // starts at 7440, below the strip's end at 120 + 7215 = 7335, and stays visible under every
    // tab.
    Frame1 = frame("Frame1", QT_TR_NOOP("Bioritmi nel sistema"), 4320, 1800, 3135, 1935);
    Frame2 = frame("Frame2", QT_TR_NOOP("Bioritmo di sistema"), 4320, 4800, 3135, 2175);
    Frame5 = frame("Frame5", QT_TR_NOOP("Esporta"), 4320, 1920, 3135, 1935);
    Frame6 = frame("Frame6", QT_TR_NOOP("Stampa"), 4320, 4680, 3135, 975);
    Frame3 = frame("Frame3", QT_TR_NOOP("Opzioni"), 4320, 3600, 3135, 1335);
    Frame4 = frame("Frame4", QT_TR_NOOP("Principale"), 0, 7440, 7575, 855);

    struct ButtonSpec
    {
        int n;
        QGroupBox *container;
        const char *caption;
        int l, t, w, h;
        void (FProj::*handler)();
    };
    // Positions are in twips relative to the container. The buttons are created in row order,
    // which Qt takes as the default keyboard order, so button 7 follows button 2 in Frame1.
    const ButtonSpec buttons[] = {
        {1, Frame1, QT_TR_NOOP("Inserisci &nuovo"), 120, 360, 2895, 375, &FProj::Command1_Click},
        {2, Frame1, QT_TR_NOOP("Inserisci un bioritmo &esistente"), 120, 840, 2895, 375, &FProj::Command2_Click},
        {7, Frame1, QT_TR_NOOP("&Rimuovi"), 120, 1320, 2895, 375, &FProj::Command7_Click},
        {5, Frame2, "", 240, 480, 495, 495, &FProj::Command5_Click},
        {6, Frame2, "", 1320, 480, 495, 495, &FProj::Command6_Click},
        {4, Frame2, "", 2400, 480, 495, 495, &FProj::Command4_Click},
        {8, Frame2, QT_TR_NOOP("&Compatibilità bioritmica"), 120, 1560, 2895, 375, &FProj::Command8_Click},
        {12, Frame5, QT_TR_NOOP("Esporta"), 120, 360, 2895, 375, &FProj::Command12_Click},
        {13, Frame5, QT_TR_NOOP("Esporta come file bioritmo"), 120, 840, 2895, 375, &FProj::Command13_Click},
        {14, Frame5, QT_TR_NOOP("Esporta tutto il sistema"), 120, 1320, 2895, 375, &FProj::Command14_Click},
        {15, Frame6, QT_TR_NOOP("Stampa"), 120, 360, 2895, 375, &FProj::Command15_Click},
        {10, Frame3, QT_TR_NOOP("&Grafici e colori"), 120, 360, 2895, 375, &FProj::Command10_Click},
        {3, Frame3, QT_TR_NOOP("&Sposta data di calcolo"), 120, 840, 2895, 375, &FProj::Command3_Click},
        {11, Frame4, QT_TR_NOOP("Chiudi"), 960, 360, 2535, 375, &FProj::Command11_Click},
        {9, Frame4, QT_TR_NOOP("&?"), 4200, 360, 2775, 375, &FProj::Command9_Click},
    };
    for (const ButtonSpec &b : buttons) {
        auto *button = new QPushButton(*b.caption ? tr(b.caption) : QString(), b.container);
        Twips::place(button, QStringLiteral("Command%1").arg(b.n), b.l, b.t, b.w, b.h);
        connect(button, &QPushButton::clicked, this, b.handler);
        // Stored under its own number, not its row, so that MemberButtons and the lines below can
        // address a button as Command[5].
        Command[size_t(b.n)] = button;
    }
    // The three icon buttons of the system views.
    const std::pair<int, int> iconButtons[] = {{5, 1}, {6, 2}, {4, 3}};
    // Pairs are button and image: 5 shows the graph, 6 the statistics, 4 the forecast. The icon is
    // 8 pixels smaller than the button; at 15 twips per pixel, 495 twips make 33 pixels and the
    // icon gets 25.
    for (const auto &[n, image] : iconButtons) {
        Command[size_t(n)]->setIcon(ImageList1(image));
        Command[size_t(n)]->setIconSize(QSize(Twips::toPixelsX(495) - 8, Twips::toPixelsY(495) - 8));
    }
    Command[5]->setToolTip(tr("Grafico della media del sistema"));
    Command[6]->setToolTip(tr("Statische del sistema"));
    Command[4]->setToolTip(
        tr("Previsioni del sistema.  ATTENZIONE: questo calcolo potrebbe prendere alcuni secondi"));

    const auto label = [this](const char *name, const char *caption, int l, int w) {
        auto *lab = new QLabel(tr(caption), Frame2);
        Twips::place(lab, QString::fromLatin1(name), l, 1080, w, 195);
        lab->setAlignment(Qt::AlignCenter);
        return lab;
    };
    Label1 = label("Label1", QT_TR_NOOP("Grafico"), 240, 510);
    Label2 = label("Label2", QT_TR_NOOP("Statistiche"), 1200, 735);
    Label3 = label("Label3", QT_TR_NOOP("Previsioni"), 2280, 675);
    // The labels under the three icon buttons are their captions.
    Describe::caption(Label1, Command[5]);
    Describe::caption(Label2, Command[6]);
    Describe::caption(Label3, Command[4]);

    // The tree is still empty here; CreaDaFile or Aggiungi enables these buttons once there is a
    // member.
    setMemberButtonsEnabled(false);

    // The frames follow the selected tab, whether it was clicked or chosen
    // from the keyboard.
    connect(TabStrip1, &QTabWidget::currentChanged, this, &FProj::TabStrip1_Click);
    Twips::setFixedClientSize(this, 7650, 8370);

    // Opening puts the main window into system mode; a new system shows its
    // status at once.
    stateOwner().setSystemOpen(true);
    TabStrip1->setCurrentIndex(0);
    // Called directly because the first tab became current when it was added, before the signal
    // was connected, and setCurrentIndex(0) then changes nothing and emits nothing. Without this
    // call the frames of all three tabs would show at once.
    TabStrip1_Click(0);
}

// Left to itself, m_look would be freed together with the other members, before the QWidget base
// deletes its children and the tree among them.
FProj::~FProj()
{
    // The nodes read the shared look until they are gone.
    delete TreeView1;
}

// Gives null when no window was created, when the last one is destroyed, or when ChildWindow does
// not count it as open. Callers must test the result.
FProj *FProj::current()
{
    FProj *w = openWindow();
    return ChildWindow::isOpen(w) ? w : nullptr;
}

// An index without a tab, such as -1, yields an empty key and leaves the frames as they are.
void FProj::TabStrip1_Click(int index)
{
    const QString key = TabStrip1->tabBar()->tabData(index).toString();
    std::array<QGroupBox *, 5> frames{Frame1, Frame2, Frame3, Frame5, Frame6};
    std::vector<QGroupBox *> shown;
    if (key == QLatin1String("TabBioritmi"))
        shown = {Frame1, Frame2};
    else if (key == QLatin1String("TabEsp"))
        shown = {Frame5, Frame6};
    else if (key == QLatin1String("TabOpzioni"))
        shown = {Frame3};
    else
        return;
    for (QGroupBox *f : frames) {
        const bool on = std::find(shown.begin(), shown.end(), f) != shown.end();
        f->setVisible(on);
        // The frames and the tab strip are siblings, so a shown frame has to stand above the strip
        // to be seen and clicked.
        if (on)
            f->raise();
    }
}

void FProj::setMemberButtonsEnabled(bool enabled)
{
    for (int n : MemberButtons)
        Command[size_t(n)]->setEnabled(enabled);
}

// The caller must put the returned item into TreeView1, which then owns it; the four view nodes
// belong to the member item. All five carry the same name and index, and Command7_Click relies on
// being able to update them together.
QTreeWidgetItem *FProj::makeMemberNodes(const QString &name, int16_t index) const
{
    // Built outside the tree, so that adding a node announces nothing and a
    // whole file's members go into the tree in one step.
    auto *member = new TreeNode(*m_look, NodeKind::Member, name, index);
    for (const ViewNode &v : ViewNodes)
        member->addChild(new TreeNode(*m_look, v.kind, name, index));
    return member;
}

// Compares the bare name in MemberRole, not the visible text, which starts with "Bioritmo di ".
// The first match wins, and the result is null when there is none.
QTreeWidgetItem *FProj::memberNode(const QString &name) const
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *n = TreeView1->topLevelItem(i);
        if (n->data(0, MemberRole).toString() == name)
            return n;
    }
    return nullptr;
}

int16_t FProj::nodeMember(const QTreeWidgetItem *node) const
{
    // The index stored on the node, as long as it still holds the node's
    // member; otherwise the first member of that name.
    const BiorhythmState &s = bio();
    const QString name = node->data(0, MemberRole).toString();
    const int i = node->data(0, IndexRole).toInt();
    // The stored index is tried first so that members with equal names stay apart: with the same
    // name at 2 and 5, the node of 5 still leads to entry 5, where a search by name would give 2.
    // The fallback gives -1 when the name is no longer in the system.
    if (i >= 0 && i < s.SystemCount && size_t(i) < s.SystemEntries.size() && s.SystemEntries[size_t(i)].Name == name)
        return int16_t(i);
    return FindSystemEntry(name, s);
}

// Appends nodes without clearing the tree, so calling it on a filled tree would show the members
// twice.
void FProj::CreaDaFile()
{
    const BiorhythmState &s = bio();
    // A negative count becomes 0, and a count above the list's length is cut to it: SystemCount 5
    // with 3 entries makes 3 member nodes.
    const size_t count = std::min(size_t(std::max<int16_t>(s.SystemCount, 0)), s.SystemEntries.size());
    QList<QTreeWidgetItem *> members;
    members.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        members.push_back(makeMemberNodes(s.SystemEntries[i].Name, int16_t(i)));
    TreeView1->addTopLevelItems(members);
    if (s.SystemCount > 0)
        setMemberButtonsEnabled(true);
}

// Only the name comes from the caller. The birth date is read from the shared state, so
// s.BirthDate must already belong to the person being added. A name already present or a full
// system ends with a message before anything is changed.
void FProj::Aggiungi(const QString &name)
{
    BiorhythmState &s = bio();
    if (FindSystemEntry(name, s) != -1) {
        prompts().message(this, tr("Esiste già un bioritmo relativo a questo nome. Nessuna azione compiuta."),
                          tr("Errore"));
        return;
    }
    if (s.SystemCount >= MaxSystemMembers) {
        prompts().message(this, tr("Il sistema contiene già il numero massimo di bioritmi."), tr("Errore"));
        return;
    }
    // Brings the list to exactly SystemCount entries, so that the new one lands at that index.
    // With 3 members it goes to index 3, the count becomes 4 and the node gets 4 - 1 = 3.
    s.SystemEntries.resize(size_t(s.SystemCount));
    s.SystemEntries.push_back({name, s.BirthDate});
    s.SystemCount = int16_t(s.SystemCount + 1);
    TreeView1->addTopLevelItem(makeMemberNodes(name, int16_t(s.SystemCount - 1)));
    setMemberButtonsEnabled(true);
    stateOwner().notify();
}

// Returns the member's index, or -1 after showing invalidText, so callers simply return on a
// negative value. A selected view node is refused even though it belongs to a member.
int16_t FProj::selectedMember(const QString &invalidText)
{
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    QTreeWidgetItem *node = selected.isEmpty() ? nullptr : selected.constFirst();
    const int16_t i = node && node->data(0, KindRole).toInt() == int(NodeKind::Member) ? nodeMember(node)
                                                                                       : int16_t(-1);
    if (i < 0)
        prompts().message(this, invalidText, tr("Errore."));
    return i;
}

// The index must be valid, as selectedMember returns it. The person is set first because the day
// count is then taken from s.BirthDate; it is the count for the day GraphSpan days before the
// calculation date.
void FProj::loadMemberForExport(int16_t i)
{
    BiorhythmState &s = bio();
    stateOwner().setPerson(s.SystemEntries[size_t(i)].Name, s.SystemEntries[size_t(i)].BirthDate);
    s.StartDayNumber = DayCount(s.BirthDate, s.CalcDate - s.GraphSpan);
}

bool FProj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad Enter key carries the keypad modifier, so that flag is masked out. With Ctrl,
        // Shift or Alt held, the key goes on to the tree.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            QTreeWidgetItem *node = TreeView1->currentItem();
            // On a member node the keys keep their usual effect in the tree. On a view node the
            // event is consumed, repeats included, so the tree does not act on it as well.
            if (node && node->data(0, KindRole).toInt() != int(NodeKind::Member)) {
                // A held key opens one window, as one click does.
                if (!key->isAutoRepeat())
                    TreeView1_NodeClick(node);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FProj::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node || node->data(0, KindRole).toInt() == int(NodeKind::Member))
        return;
    BiorhythmState &s = bio();
    const QString name = node->data(0, MemberRole).toString();
    const int16_t i = nodeMember(node);
    if (i < 0)
        return;
    // The windows below are given no member, so this must be set before they are created. The
    // index is looked up again at each click because a removal may have moved the member.
    s.StartDayNumber = DayCount(s.SystemEntries[size_t(i)].BirthDate, s.CalcDate - s.GraphSpan);
    const QString prefix = node->data(0, KeyRole).toString().left(4);
    // The two graph windows can be resized, while statistics and forecasts are opened with a fixed
    // size.
    if (prefix == QLatin1String("Graf"))
        showNew(m_host, new FGrph(m_host), false, tr("Grafico di ") + name);
    else if (prefix == QLatin1String("Sett"))
        showNew(m_host, new FGrphSet(m_host), false, tr("Grafico settimanale per ") + name);
    else if (prefix == QLatin1String("Stat"))
        showNew(m_host, new FStat(m_host), true, tr("Statistiche per ") + name);
    else if (prefix == QLatin1String("Prev"))
        showNew(m_host, new FPrev, true, tr("Previsioni per ") + name);
}

// --- buttons ----------------------------------------------------------------

void FProj::Command1_Click()
{
    if (QWidget *input = m_host.sharedWindow(Host::Shared::Input, true))
            ChildWindow::bringToFront(input);
    stateOwner().setModified(true);
}

void FProj::Command2_Click()
{
    m_host.mnuApriBioritmo_Click();
    stateOwner().setModified(true);
}

void FProj::Command3_Click()
{
    // Without a date from the dialog nothing changes and no message appears.
    if (const std::optional<DaySerial> date = DialogParts::askCalculationDate(this))
        moveCalcDate(*date);
}

void FProj::moveCalcDate(DaySerial date)
{
    stateOwner().setCalcDate(date);
    prompts().message(this,
                      tr("La nuova data di calcolo è stata inserita.") + QStringLiteral("\n\n")
                          + tr("ATTENZIONE: il contenuto delle finestre aperte NON cambierà finche saranno aperte.")
                          + QStringLiteral("\n") + tr("Chiudere e riaprire quindi le finestre interessate."),
                      tr("Operazione eseguita."));
    stateOwner().setModified(true);
}

void FProj::Command4_Click()
{
    // Each click creates a new window. FPrevMed reads the members and the calculation date only in
    // its constructor, so opening another one is how a changed system gets its forecast.
    showNew(m_host, new FPrevMed, true, tr("Previsione di sistema"));
}

void FProj::Command5_Click()
{
    showNew(m_host, new FGrphMed, false, tr("Grafico di sistema"));
}

void FProj::Command6_Click()
{
    showNew(m_host, new FStatMed(m_host), true, tr("Statistiche di sistema"));
}

void FProj::Command7_Click()
{
    const int16_t i = selectedMember(tr("L'elemento selezionato non è valido. Selezionare un bioritmo da rimuovere."));
    if (i < 0)
        return;
    BiorhythmState &s = bio();
    const QString name = s.SystemEntries[size_t(i)].Name;
    if (prompts().question(this, tr("Rimuovere il bioritmo di ") + name + tr(" ?"), tr("Conferma eliminazione"))
        != Prompts::Yes)
        return;
    const int16_t last = int16_t(s.SystemCount - 1);
    // The last entry fills the gap, so only one member moves and the list's order is not kept.
    // Removing index 1 of 4 copies entry 3 to 1, gives its nodes index 1 and leaves a count of 3.
    // When the last member itself is removed, the entry is copied onto itself.
    s.SystemEntries[size_t(i)] = s.SystemEntries[size_t(last)];
    // The last member's nodes follow it into the freed index.
    for (int n = 0; n < TreeView1->topLevelItemCount(); ++n) {
        QTreeWidgetItem *member = TreeView1->topLevelItem(n);
        if (member->data(0, IndexRole).toInt() != last)
            continue;
        // The rows stay where they are in the tree, so after a removal a row's position may differ
        // from its member's index. Code that needs the index must read IndexRole, not count rows.
        member->setData(0, IndexRole, int(i));
        for (int c = 0; c < member->childCount(); ++c)
            member->child(c)->setData(0, IndexRole, int(i));
    }
    s.SystemCount = last;
    s.SystemEntries.resize(size_t(s.SystemCount));
    if (s.SystemCount == 0)
        setMemberButtonsEnabled(false);
    // Deleting a tree item also takes it out of the widget and deletes its four view nodes. The
    // selected item is the one selectedMember looked at above.
    delete TreeView1->selectedItems().constFirst();
    stateOwner().setModified(true);
}

void FProj::Command8_Click()
{
    // The host may give no window, and then the click has no effect.
    if (QWidget *compat = m_host.sharedWindow(Host::Shared::Compat, true))
            ChildWindow::bringToFront(compat);
}

void FProj::Command9_Click()
{
    Host::showHelp(this);
}

void FProj::Command10_Click()
{
    if (QWidget *hub = m_host.sharedWindow(Host::Shared::OptionsHub, true))
            ChildWindow::bringToFront(hub);
}

void FProj::Command11_Click()
{
    ChildWindow::close(this);
}

// The user reads the notice before the controls are disabled. Each call must be followed by
// showLockedWindow, which arranges for the lock to end.
void FProj::lockForExport(const QString &notice)
{
    prompts().message(this, notice, tr("Avviso"));
    m_host.setSystemControlsEnabled(this, false);
}

void FProj::releaseLock()
{
    m_host.setSystemControlsEnabled(this, true);
}

void FProj::showLockedWindow(Host::Shared which, const QString &caption)
{
    QWidget *window = m_host.sharedWindow(which, true);
    if (!window) {
        // Without the export and print windows the system must not stay locked.
        prompts().message(this, tr("Attualmente non disponibile."), tr("Non disponibile"));
        // Command14_Click sets this flag before asking for the window, so it is taken back here
        // when none opens.
        bio().SystemExportMode = false;
        releaseLock();
        return;
    }
    // The host hands out a plain QWidget, so the cast finds out whether the window accepts a print
    // mode; one that does not is shown as it is.
    if (auto *print = dynamic_cast<PrintModeTarget *>(window); print && which == Host::Shared::Print)
        print->setPrintMode(0);
    window->setWindowTitle(ChildWindow::literalTitle(caption));
    // A window that sits in a frame is watched through the frame, otherwise directly. Giving this
    // object as the receiver ends the connection if the system window is destroyed first.
    QObject *watched = ChildWindow::frameOf(window) ? static_cast<QObject *>(ChildWindow::frameOf(window)) : window;
    connect(watched, &QObject::destroyed, this, &FProj::releaseLock);
    // Remembered so that closeEvent can close this window before the system goes.
    m_lockedBy = window;
    ChildWindow::bringToFront(window);
}

void FProj::Command12_Click()
{
    const int16_t i = selectedMember(tr("L'elemento selezionato non è valido. Selezionare un bioritmo da esportare."));
    if (i < 0)
        return;
    loadMemberForExport(i);
    lockForExport(tr("Durante l'esportazione non sarà possibile effettuare cambiamenti sul sistema.")
                  + QStringLiteral("\n")
                  + tr("Il controllo del sistema sarà ripristinato con la chiusura della finestra esportazioni."));
    // PersonName is the selected member's by now, since loadMemberForExport has put that member
    // into the shared state.
    showLockedWindow(Host::Shared::Export, tr("Esportazione bioritmo di ") + bio().PersonName);
}

void FProj::Command13_Click()
{
    const int16_t i =
        selectedMember(tr("L'elemento selezionato non è valido. Selezionare un bioritmo da esportare a file."));
    if (i < 0)
        return;
    BiorhythmState &s = bio();
    // The save command takes no argument, so the member becomes the current person first. No lock
    // is taken here, as no export window stays open afterwards.
    stateOwner().setPerson(s.SystemEntries[size_t(i)].Name, s.SystemEntries[size_t(i)].BirthDate);
    // Saving the member's biorhythm file says nothing about the system: its
    // unsaved changes stay unsaved, so closing it still offers to save them.
    const bool systemModified = s.BioModified;
    m_host.mnuSalvaConNome_Click();
    stateOwner().setModified(systemModified);
}

void FProj::Command14_Click()
{
    lockForExport(tr("Durante l'esportazione non sarà possibile effettuare cambiamenti sul sistema.")
                  + QStringLiteral("\n")
                  + tr("Il controllo del sistema sarà ripristinato con la chiusura della finestra esportazioni."));
    // Set before the window is requested, so the flag is already there when the window is created.
    // The whole system is exported, so no selection is needed.
    bio().SystemExportMode = true;
    showLockedWindow(Host::Shared::Export, tr("Esportazione del sistema"));
}

void FProj::Command15_Click()
{
    const int16_t i = selectedMember(tr("L'elemento selezionato non è valido. Selezionare un bioritmo da stampare."));
    if (i < 0)
        return;
    loadMemberForExport(i);
    lockForExport(tr("Durante la procedura per la stampa non sarà possibile effettuare cambiamenti sul sistema.")
                  + QStringLiteral("\n")
                  + tr("Il controllo del sistema sarà ripristinato con la chiusura della finestra di stampa."));
    showLockedWindow(Host::Shared::Print, tr("Stampa bioritmo di ") + bio().PersonName);
}

// --- closing ------------------------------------------------------------------

void FProj::closeWithoutQuestions()
{
    // With this flag closeEvent accepts at once: it asks nothing, saves nothing, leaves an export
    // window alone and does not call CloseSystem. The caller must have dealt with these.
    m_closeConfirmed = true;
    ChildWindow::close(this);
}

// Confirmation, the locking window and saving are passed in this order, and each can ignore the
// event and keep the system open. The flag is set only after all three, so a close that was
// refused asks again the next time.
void FProj::closeEvent(QCloseEvent *event)
{
    if (m_closeConfirmed) {
        event->accept();
        return;
    }
    if (prompts().question(this,
                           tr("Questo comporterà la chiusura del sistema aperto attualmente. Si desidera continuare ugualmente?"),
                           tr("Conferma"))
        != Prompts::Yes) {
        event->ignore();
        return;
    }
    // The export or print window that holds the system goes first; while it
    // is still running it refuses, and the system stays open: its run reads
    // the members until it ends.
    if (ChildWindow::isOpen(m_lockedBy) && !ChildWindow::close(m_lockedBy)) {
        event->ignore();
        return;
    }
    // The save question appears only when there are unsaved changes. Any answer but yes lets the
    // close go on without saving.
    if (bio().BioModified
        && prompts().question(this, tr("Sono presenti dati non salvati. Si desidera salvare prima di chiudere il sistema ?"),
                              tr("Conferma"))
               == Prompts::Yes) {
        // A cancelled save still closes; a failed one keeps the system open,
        // so nothing unsaved is thrown away and the command that asked stops.
        if (SaveSystem(this) == SystemSaveOutcome::Failed) {
            event->ignore();
            return;
        }
    }
    // Set before CloseSystem runs, so that a further close event reaching this window in the
    // meantime is accepted without repeating the questions.
    m_closeConfirmed = true;
    CloseSystem(m_host);
    event->accept();
}
