/*
 * Searches a period for the days that suit the chosen members of the open system and lists them
 * with their means. The constructor builds the window and fills it from the biorhythm state.
 * Cerca_Click checks the fields, passes them to FindDays as a query, and keeps the answer in
 * m_result with the matching names in m_resultNames. showSelectedDay reads those two and not the
 * present ticks, so the values on the right belong to the last search that succeeded. The selected
 * row also decides whether the calculation date can be moved to its day through the system window.
 */
#include "system/ftrova.h"

#include "core/dates.h"
#include "platform/childwindow.h"
#include "platform/host.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "system/fproj.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The period a new window proposes: from the calculation date, 90 days.
constexpr int DefaultPeriodDays = 90;

// A value on the -10..10 scale with one decimal, as Italian writes it.
QString meanText(double mean)
{
    // No "-0,0" for a mean just below zero.
    const double shown = std::round(mean * 10) / 10;
    // A mean of -0.04 becomes -0.4, rounds to -0.0 and equals 0, so the plain 0.0 is written
    // instead; -0.06 rounds to -0.1 and keeps its sign.
    return QLocale(QLocale::Italian).toString(shown == 0 ? 0.0 : shown, 'f', 1);
}

// A row of the day list: sorts by the day's serial in the date column and by
// the mean in the mean column, where of two equal means the earlier day
// counts as the greater, so that the list sorted by the mean, best first,
// is the ranking.
class DayItem : public QTreeWidgetItem
{
public:
    DayItem(const FoundDay &found)
        : m_found(found)
    {
        setText(FTrova::DayDate, shortDate(found.day));
        setText(FTrova::DayMean, meanText(found.mean));
        // The serial travels with the row so that selectedDay can read it back without parsing the
        // date text.
        setData(FTrova::DayDate, FTrova::DayRole, found.day);
        setTextAlignment(FTrova::DayMean, Qt::AlignRight | Qt::AlignVCenter);
    }

    // Compares the exact means, not the texts: 6.04 and 5.96 both show as 6,0 but still rank
    // apart. For equal means on days 100 and 101, day 101 counts as the smaller, so the descending
    // order puts day 100 first.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The cast holds only while every row of the list is a DayItem; Cerca_Click, which fills
        // it, adds no other kind.
        const FoundDay &o = static_cast<const DayItem &>(other).m_found;
        if (treeWidget() && treeWidget()->sortColumn() == FTrova::DayMean && m_found.mean != o.mean)
            return m_found.mean < o.mean;
        if (treeWidget() && treeWidget()->sortColumn() == FTrova::DayMean)
            return m_found.day > o.day;
        // Reached for the date column, and for a row that is not in a list yet.
        return m_found.day < o.day;
    }

private:
    FoundDay m_found;
};

// Member rows sort by name or by the value, as numbers.
class ValueItem : public QTreeWidgetItem
{
public:
    // Numbers come from the exact values stored under Qt::UserRole. Compared as text, 10 would
    // come before 9, and members whose rounded values are equal could not be told apart.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == FTrova::MemberName)
            return text(column) < other.text(column);
        return data(column, Qt::UserRole).toDouble() < other.data(column, Qt::UserRole).toDouble();
    }
};

// Sorting is on from the start in both lists, so code that refills one switches it off first and
// on again afterwards.
QTreeWidget *makeList(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    // Spares the view measuring each row; it requires that all rows have the same height, as these
    // single-line ones do.
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(true);
    list->header()->setSortIndicatorShown(true);
    list->header()->setStretchLastSection(false);
    return list;
}

} // namespace

FTrova::FTrova(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FTrova"));
    setWindowTitle(tr("Trova giorni"));
    setFont(Twips::layoutFont());

    // The search on the left, the days found and the selected day's values
    // on the right.
    auto *periodBox = new QGroupBox(tr("Periodo (al massimo dieci anni)"), this);
    TextDal = new QLineEdit(periodBox);
    TextDal->setObjectName(QStringLiteral("TextDal"));
    TextAl = new QLineEdit(periodBox);
    TextAl->setObjectName(QStringLiteral("TextAl"));
    auto *period = new QGridLayout(periodBox);
    auto *fromLabel = new QLabel(tr("&Dal giorno"), periodBox);
    // The buddy makes the label's shortcut letter move the focus to the field, since a label takes
    // no focus itself.
    fromLabel->setBuddy(TextDal);
    auto *toLabel = new QLabel(tr("&al giorno"), periodBox);
    toLabel->setBuddy(TextAl);
    period->addWidget(fromLabel, 0, 0);
    period->addWidget(TextDal, 0, 1);
    period->addWidget(toLabel, 1, 0);
    period->addWidget(TextAl, 1, 1);

    auto *membersBox = new QGroupBox(tr("&Bioritmi del sistema"), this);
    ListMembri = new QListWidget(membersBox);
    ListMembri->setObjectName(QStringLiteral("ListMembri"));
    ListMembri->setUniformItemSizes(true);
    CmdTutti = new QPushButton(tr("&Tutti"), membersBox);
    CmdTutti->setObjectName(QStringLiteral("CmdTutti"));
    CmdNessuno = new QPushButton(tr("N&essuno"), membersBox);
    CmdNessuno->setObjectName(QStringLiteral("CmdNessuno"));
    auto *members = new QVBoxLayout(membersBox);
    members->addWidget(ListMembri, 1);
    auto *memberButtons = new QHBoxLayout;
    memberButtons->addWidget(CmdTutti);
    memberButtons->addWidget(CmdNessuno);
    members->addLayout(memberButtons);

    auto *conditionsBox = new QGroupBox(tr("Condizioni"), this);
    CheckCritici = new QCheckBox(tr("&Nessun giorno critico"), conditionsBox);
    CheckCritici->setObjectName(QStringLiteral("CheckCritici"));
    TextMinimo = new QLineEdit(conditionsBox);
    TextMinimo->setObjectName(QStringLiteral("TextMinimo"));
    TextMinimo->setMaximumWidth(80);
    auto *minimumLabel = new QLabel(tr("&Media minima (da -10 a 10, vuoto: nessuna)"), conditionsBox);
    minimumLabel->setBuddy(TextMinimo);
    minimumLabel->setWordWrap(true);
    auto *conditions = new QGridLayout(conditionsBox);
    conditions->addWidget(CheckCritici, 0, 0, 1, 2);
    conditions->addWidget(minimumLabel, 1, 0);
    conditions->addWidget(TextMinimo, 1, 1);

    CmdCerca = new QPushButton(tr("&Cerca"), this);
    CmdCerca->setObjectName(QStringLiteral("CmdCerca"));
    CmdCerca->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(periodBox);
    left->addWidget(membersBox, 1);
    left->addWidget(conditionsBox);
    left->addWidget(CmdCerca);

    LabelEsito = new QLabel(tr("Scegliere il periodo e le condizioni, poi premere Cerca."), this);
    LabelEsito->setObjectName(QStringLiteral("LabelEsito"));
    LabelEsito->setWordWrap(true);
    ListGiorni = makeList(this, QStringLiteral("ListGiorni"), {tr("Data"), tr("Media")});
    // The first search thus lists the best day on top; later ones keep whatever column and order
    // the user has clicked.
    ListGiorni->sortByColumn(DayMean, Qt::DescendingOrder);
    ListGiorni->header()->setStretchLastSection(true);
    ListGiorni->headerItem()->setTextAlignment(DayMean, Qt::AlignRight | Qt::AlignVCenter);
    LabelGiorno = new QLabel(tr("Valori del giorno selezionato"), this);
    LabelGiorno->setObjectName(QStringLiteral("LabelGiorno"));
    ListValori = makeList(this, QStringLiteral("ListValori"),
                          {tr("Nome"), tr("Fisico"), tr("Emotivo"), tr("Intellettivo"), tr("Media")});
    ListValori->setSelectionMode(QAbstractItemView::NoSelection);
    // The members in the system's order until a column is clicked.
    ListValori->header()->setSortIndicator(-1, Qt::AscendingOrder);
    ListValori->header()->setSectionResizeMode(MemberName, QHeaderView::Stretch);
    for (int column = MemberPhysical; column <= MemberMean; ++column)
        ListValori->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    CmdSposta = new QPushButton(tr("&Sposta la data di calcolo al giorno selezionato"), this);
    CmdSposta->setObjectName(QStringLiteral("CmdSposta"));
    // No day is selected before the first search; showSelectedDay switches the button from then
    // on.
    CmdSposta->setEnabled(false);

    auto *right = new QVBoxLayout;
    right->addWidget(LabelEsito);
    right->addWidget(ListGiorni, 3);
    right->addWidget(LabelGiorno);
    right->addWidget(ListValori, 2);
    right->addWidget(CmdSposta);

    CmdChiudi = new QPushButton(tr("Chiudi"), this);
    CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
    CmdAiuto = new QPushButton(tr("&?"), this);
    CmdAiuto->setObjectName(QStringLiteral("CmdAiuto"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(CmdChiudi);
    bottom->addWidget(CmdAiuto);

    auto *layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addLayout(bottom, 1, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);

    connect(CmdCerca, &QPushButton::clicked, this, &FTrova::Cerca_Click);
    // Enter in a field searches, as the default button of a dialog would.
    for (QLineEdit *field : {TextDal, TextAl, TextMinimo})
        connect(field, &QLineEdit::returnPressed, this, &FTrova::Cerca_Click);
    connect(CmdSposta, &QPushButton::clicked, this, &FTrova::SpostaData_Click);
    connect(CmdTutti, &QPushButton::clicked, this, &FTrova::Tutti_Click);
    connect(CmdNessuno, &QPushButton::clicked, this, &FTrova::Nessuno_Click);
    connect(CmdChiudi, &QPushButton::clicked, this, &FTrova::Chiudi_Click);
    connect(CmdAiuto, &QPushButton::clicked, this, &FTrova::Aiuto_Click);
    // The signal's two items are dropped; showSelectedDay asks selectedDay for the row instead, so
    // it can also be called directly.
    connect(ListGiorni, &QTreeWidget::currentItemChanged, this, &FTrova::showSelectedDay);

    const BiorhythmState &s = bio();
    TextDal->setText(shortDate(s.CalcDate));
    // Both ends belong to the period, hence the -1: from serial 1000 the proposal runs to 1089,
    // which is 90 days. Near the end of the calendar the period is cut at its last day.
    TextAl->setText(shortDate(std::min<DaySerial>(s.CalcDate + DefaultPeriodDays - 1, LastCalendarDay)));
    refreshMembers();
    resize(820, 560);
}

// Brings the tick list in line with the system. It runs at creation and before each search, so
// members added or removed while the window is open are picked up. Row i of ListMembri and
// m_members[i] must be the same member, because Cerca_Click takes the birth date by row number.
void FTrova::refreshMembers()
{
    const BiorhythmState &s = bio();
    // A negative count is taken as 0, and a count larger than the array is cut to its size, so the
    // copy below stays within the entries.
    const size_t count = std::min(size_t(std::max<int16_t>(s.SystemCount, 0)), s.SystemEntries.size());
    const std::vector<SystemEntry> members(s.SystemEntries.begin(), s.SystemEntries.begin() + qsizetype(count));
    // With nothing changed the rows and their ticks are left alone. An empty system at creation
    // also ends here, as both lists are still empty.
    if (members == m_members && ListMembri->count() == int(count))
        return;
    // A member left out stays left out; a new member is chosen.
    QSet<QString> leftOut;
    for (int i = 0; i < ListMembri->count(); ++i)
        if (ListMembri->item(i)->checkState() != Qt::Checked)
            leftOut.insert(ListMembri->item(i)->text());
    // The choices must be collected before this line deletes the rows. They are kept by name
    // because row numbers shift when a member is removed: a member unticked in row 2 stays
    // unticked after moving to row 1. Equal names share one choice.
    ListMembri->clear();
    for (const SystemEntry &e : members) {
        auto *item = new QListWidgetItem(e.Name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(leftOut.contains(e.Name) ? Qt::Unchecked : Qt::Checked);
        ListMembri->addItem(item);
    }
    m_members = members;
}

// Returns 0 when no day is selected, which the callers test for. The current row alone is not
// enough, since a row can stay current after Ctrl+click has deselected it.
DaySerial FTrova::selectedDay() const
{
    const QTreeWidgetItem *item = ListGiorni->currentItem();
    return item && item->isSelected() ? DaySerial(item->data(DayDate, DayRole).toInt()) : 0;
}

void FTrova::error(const QString &text)
{
    prompts().message(this, text, tr("Errore"));
}

// Each check that fails reports its reason and returns before m_result or the list is touched, so
// the previous search stays on screen with its values intact.
void FTrova::Cerca_Click()
{
    // Must come before the ticks are read, so that the search uses the present members; one that
    // has just joined is ticked and takes part.
    refreshMembers();
    const std::optional<DaySerial> first = parseDate(TextDal->text().trimmed());
    if (!first) {
        error(tr("Il primo giorno del periodo non è una data valida."));
        return;
    }
    const std::optional<DaySerial> last = parseDate(TextAl->text().trimmed());
    if (!last) {
        error(tr("L'ultimo giorno del periodo non è una data valida."));
        return;
    }
    DayFinderQuery query;
    query.first = *first;
    query.last = *last;
    query.noCritical = CheckCritici->isChecked();
    const QString minimum = TextMinimo->text().trimmed();
    if (!minimum.isEmpty()) {
        // A decimal comma as Italian writes it, or a point.
        bool ok = false;
        const double value = QString(minimum).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < -10 || value > 10) {
            error(tr("La media minima deve essere un numero da -10 a 10 (oppure vuota, per nessun minimo)."));
            return;
        }
        // Set only for a filled field; an empty one leaves the query's minimum as it was created.
        query.minimum = value;
    }
    QStringList names;
    for (int i = 0; i < ListMembri->count() && size_t(i) < m_members.size(); ++i)
        if (ListMembri->item(i)->checkState() == Qt::Checked) {
            // Birth date and name are added together, so position m means the same member in both.
            // With rows 0 and 2 ticked, position 1 is the member of row 2.
            query.births.push_back(m_members[size_t(i)].BirthDate);
            names << m_members[size_t(i)].Name;
        }

    // The order and length of the period and the choice of members are judged here rather than
    // above; the switch only gives each error its text.
    DayFinderResult found = FindDays(query);
    switch (found.error) {
    case DayFinderError::None:
        break;
    case DayFinderError::NoMembers:
        error(tr("Nessun bioritmo scelto. Scegliere almeno un bioritmo del sistema."));
        return;
    case DayFinderError::EmptyPeriod:
        error(tr("L'ultimo giorno del periodo viene prima del primo."));
        return;
    case DayFinderError::PeriodTooLong:
        error(tr("Il periodo non può superare dieci anni."));
        return;
    case DayFinderError::InvalidMinimum:
        error(tr("La media minima deve essere un numero da -10 a 10 (oppure vuota, per nessun minimo)."));
        return;
    }
    // Result and names are replaced together and only after success, because showSelectedDay pairs
    // them by position.
    m_result = std::move(found);
    m_resultNames = names;

    // Filled unsorted, then sorted by the column the user chose last.
    const int column = ListGiorni->sortColumn();
    const Qt::SortOrder order = ListGiorni->header()->sortIndicatorOrder();
    ListGiorni->setSortingEnabled(false);
    // Deletes the old rows. If one of them was current, showSelectedDay runs at this point, finds
    // no day and empties the value list.
    ListGiorni->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(m_result.days.size()));
    for (const FoundDay &d : m_result.days)
        rows.push_back(new DayItem(d));
    ListGiorni->addTopLevelItems(rows);
    ListGiorni->setSortingEnabled(true);
    ListGiorni->sortByColumn(column, order);
    ListGiorni->resizeColumnToContents(DayDate);

    const int listed = int(m_result.days.size());
    // Gives the count its scale, as in "3 giorni trovati su 90 del periodo."
    const QString of = tr(" su %1 del periodo").arg(m_result.periodDays);
    LabelEsito->setText(listed == 0   ? tr("Nessun giorno trovato") + of + QStringLiteral(".")
                        : listed == 1 ? tr("1 giorno trovato") + of + QStringLiteral(".")
                                      : tr("%1 giorni trovati").arg(listed) + of + QStringLiteral("."));
    // The first row is the best day while the list is sorted by the mean, best first; under
    // another order it is simply the row on top. An empty list gives a null pointer and selects
    // nothing.
    if (QTreeWidgetItem *best = ListGiorni->topLevelItem(0))
        ListGiorni->setCurrentItem(best);
    // Called directly because the signal cannot be relied on here: when an empty list stays empty,
    // no current row changes and none is sent.
    showSelectedDay();
}

// Fills the value list for the selected day, or empties it and disables CmdSposta when there is
// none.
void FTrova::showSelectedDay()
{
    // Off while the rows go in, so they are not moved under way; both ways out of the method
    // switch it on again.
    ListValori->setSortingEnabled(false);
    ListValori->clear();
    const DaySerial day = selectedDay();
    CmdSposta->setEnabled(day != 0);
    if (day == 0) {
        LabelGiorno->setText(tr("Valori del giorno selezionato"));
        ListValori->setSortingEnabled(true);
        return;
    }
    LabelGiorno->setText(tr("Valori del giorno ") + shortDate(day));
    // Worked out from the stored result, so ticks changed since the search have no effect on the
    // values.
    const std::vector<MemberDayValues> values = m_result.membersOn(day);
    QList<QTreeWidgetItem *> rows;
    for (size_t m = 0; m < values.size() && m < size_t(m_resultNames.size()); ++m) {
        auto *row = new ValueItem;
        row->setText(MemberName, m_resultNames[qsizetype(m)]);
        // Steps 0 to 3 fill the columns from MemberPhysical to MemberMean, so these must stay
        // consecutive and in the order of the value arrays.
        for (int v = 0; v < 4; ++v) {
            row->setText(MemberPhysical + v, QString::number(values[m].shown[size_t(v)]));
            // The cell shows the rounded value, while this exact one is what ValueItem sorts by.
            row->setData(MemberPhysical + v, Qt::UserRole, values[m].exact[size_t(v)]);
            row->setTextAlignment(MemberPhysical + v, Qt::AlignRight | Qt::AlignVCenter);
        }
        rows.push_back(row);
    }
    ListValori->addTopLevelItems(rows);
    ListValori->setSortingEnabled(true);
}

void FTrova::SpostaData_Click()
{
    const DaySerial day = selectedDay();
    // Tested again although the button is disabled without a day: its state is set only in
    // showSelectedDay, and a row can be deselected without the current row changing.
    if (day == 0)
        return;
    // The system window may have been closed in the meantime; then there is no date to move and
    // the click does nothing.
    FProj *system = FProj::current();
    if (!system)
        return;
    // While an export or print window holds the system, its window is
    // locked and its date must stay.
    if (!system->isEnabled()) {
        prompts().message(this,
                          tr("Durante l'esportazione o la stampa non è possibile cambiare la data di calcolo del sistema."),
                          tr("Avviso"));
        return;
    }
    // The query holds no calculation date, so the days found are left listed as they are.
    system->moveCalcDate(day);
}

// Changes the ticks only; the days listed stay those of the last search until Cerca is pressed
// again.
void FTrova::Tutti_Click()
{
    for (int i = 0; i < ListMembri->count(); ++i)
        ListMembri->item(i)->setCheckState(Qt::Checked);
}

// Handy before ticking just a few members; a search with none ticked ends in the NoMembers
// message.
void FTrova::Nessuno_Click()
{
    for (int i = 0; i < ListMembri->count(); ++i)
        ListMembri->item(i)->setCheckState(Qt::Unchecked);
}

void FTrova::Chiudi_Click()
{
    ChildWindow::close(this);
}

void FTrova::Aiuto_Click()
{
    Host::showHelp(this);
}
