#pragma once

#include "core/biostate.h"
#include "platform/host.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The system window "Sistema corrente": the only editor of the open system.
// Its tree lists the members (one member node and four view nodes each);
// its tabs hold the buttons that add and remove members, open the system
// views, export and print, and move the calculation date. While it is open
// the main window is in system mode; closing it ends the system.
class FProj : public QWidget
{
    Q_OBJECT
public:
    // What a tree node stands for; stored on the node with its member's name,
    // so nodes keep their identity whatever the names are.
    enum class NodeKind { Member = 0, Graph = 1, Week = 2, Stat = 3, Forecast = 4 };
    static constexpr int KindRole = Qt::UserRole;       // NodeKind as int
    static constexpr int KeyRole = Qt::UserRole + 1;    // the node's key text
    static constexpr int MemberRole = Qt::UserRole + 2; // the member's name
    // The member's index in SystemEntries: names are unique in a system the
    // window builds, but a file written elsewhere may repeat one.
    static constexpr int IndexRole = Qt::UserRole + 3;
    // What the nodes show of their kind (images, texts), shared by all.
    struct NodeLook;

    explicit FProj(Host &host, QWidget *parent = nullptr);
    ~FProj() override;

    // The open system window, or nullptr.
    static FProj *current();

    // Builds the tree for all members of SystemEntries.
    void CreaDaFile();
    // Adds the person (name, BirthDate) as a new member.
    void Aggiungi(const QString &name);

    // "Importa persone…": asks for an address book (vCard or CSV) and
    // imports it (importPeopleFrom).
    void importPeople();
    // Adds the people of an address book to the system by the rule of
    // Aggiungi, all at once, in the order of the file, then lists how many
    // joined and every entry that did not, with its reason. A file that
    // cannot be read is reported and changes nothing. Returns how many joined.
    int importPeopleFrom(const QString &path);
    // Moves the system's calculation date, as "&Sposta data di calcolo" does
    // once the date is given: the status bar, the notice that open windows
    // keep their contents, and the system becomes modified.
    void moveCalcDate(DaySerial date);

    // Closes the window without the closing questions (CloseSystem).
    void closeWithoutQuestions();

    // The member node of a member (nullptr if none).
    QTreeWidgetItem *memberNode(const QString &name) const;
    // The icons of ImageList1, 1-based: 1 graph, 2 statistics, 3 forecast,
    // 4 member, 5 weekly.
    static QIcon ImageList1(int index);

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void TabStrip1_Click(int index);
    void TreeView1_NodeClick(QTreeWidgetItem *node);

public:
    QTreeWidget *TreeView1 = nullptr;
    QTabWidget *TabStrip1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QGroupBox *Frame5 = nullptr;
    QGroupBox *Frame6 = nullptr;
    // Command1 ... Command15 (index 0 unused).
    std::array<QPushButton *, 16> Command{};
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Host &m_host;
    // A member node with its four view nodes, not yet in the tree.
    QTreeWidgetItem *makeMemberNodes(const QString &name, int16_t index) const;
    void setMemberButtonsEnabled(bool enabled);
    // The index in SystemEntries of the member a node belongs to, or -1.
    int16_t nodeMember(const QTreeWidgetItem *node) const;
    // The member index of the selected node when it is a member node, or -1
    // after showing the invalid-selection message with the given text.
    int16_t selectedMember(const QString &invalidText);
    // PersonName, BirthDate and StartDayNumber of member i for export and print.
    void loadMemberForExport(int16_t i);
    // Disables the system file menu, the toolbar and this window while an
    // export or print window runs; releaseLock undoes it.
    void lockForExport(const QString &notice);
    void releaseLock();
    // Shows the export (or print) window, or the notice that it is not
    // available; the lock ends when the window goes away.
    void showLockedWindow(Host::Shared which, const QString &caption);

    // ImageList1's five images and the node texts, shared by every node.
    std::unique_ptr<const NodeLook> m_look;

    bool m_closeConfirmed = false;
    // The export or print window the system is locked for, while it is open.
    QPointer<QWidget> m_lockedBy;
};
