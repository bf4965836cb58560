/*
 * Keeps the constant table that describes the program's windows and answers lookups in it. A
 * window is found by object name or by widget through a scan of the table, and by shared id
 * through an index of pointers built on first use. The results are pointers, references or a span
 * into the one table, so nothing is copied and they stay valid for the life of the program. The
 * enabling rule is read from the row found by id.
 */
#include "shell/windowtable.h"

#include "export/fesp.h"
#include "export/fespbio.h"
#include "export/fstampabio.h"
#include "guide/fabout.h"
#include "guide/ffaststart.h"
#include "guide/helptopics.h"
#include "shell/fins.h"
#include "system/fcomp.h"
#include "system/fgrphmed.h"
#include "system/fprevmed.h"
#include "system/fproj.h"
#include "system/fstatmed.h"
#include "system/ftrova.h"
#include "views/fciclisec.h"
#include "views/fgropt.h"
#include "views/fgrph.h"
#include "views/fgrphset.h"
#include "views/fgrsetopt.h"
#include "views/fopt.h"
#include "views/fprev.h"
#include "views/fstat.h"

#include <QWidget>

#include <array>

namespace WindowTable {

namespace {

// A window that needs nothing of the frame.
template<typename T>
QWidget *make(Host &)
{
    // The Host parameter is ignored; it is there so that the function fits the pointer type of
    // Row::create.
    return new T;
}

// A window that uses the frame: menus, images, dialogs, shared windows, or
// (the guided procedures) the frame's widget as its parent.
template<typename T>
QWidget *withHost(Host &frame)
{
    return new T(frame);
}


using S = Size;
using Id = Host::Shared;
namespace Topic = HelpTopics;

// clang-format off
const Row Rows[] = {
    {.objectName = "MDIForm1", .size = S::Frame, .helpTopic = ""},
    // The biorhythm's views.
    {.objectName = "FGrph", .id = Id::Graph, .create = withHost<FGrph>, .size = S::Minimum,
     .rule = Rule::Biorhythm, .titlePrefix = "Grafico di "},
    {.objectName = "FGrphSet", .id = Id::Week, .create = withHost<FGrphSet>, .size = S::Minimum,
     .helpTopic = Topic::Settimanale, .rule = Rule::Biorhythm, .titlePrefix = "Stato settimanale di "},
    {.objectName = "FStat", .id = Id::Stat, .create = withHost<FStat>, .size = S::Fixed,
     .helpTopic = Topic::Stato, .rule = Rule::Biorhythm},
    {.objectName = "FPrev", .id = Id::Forecast, .create = make<FPrev>, .size = S::Fixed,
     .helpTopic = Topic::Prev, .rule = Rule::Biorhythm},
    // The options hub and the option dialogs it (and the views) open.
    {.objectName = "FOpt", .id = Id::OptionsHub, .create = withHost<FOpt>, .size = S::Fixed,
     .rule = Rule::Biorhythm},
    {.objectName = "FGrOpt", .size = S::Dialog, .helpTopic = Topic::Person},
    {.objectName = "FGrSetOpt", .size = S::Dialog, .helpTopic = Topic::PersSet},
    {.objectName = "FCicliSec", .size = S::Dialog, .helpTopic = Topic::CicliSecondari},
    // The input dialog, the guided procedures and the about box.
    {.objectName = "FIns", .id = Id::Input, .create = withHost<FIns>, .size = S::Dialog,
     .helpTopic = Topic::Nuovo, .rule = Rule::Always},
    {.objectName = "FFastStart", .id = Id::FastStart, .create = withHost<FFastStart>, .size = S::TopLevel,
     .rule = Rule::Always},
    {.objectName = "FAbout", .id = Id::About, .create = make<FAbout>, .size = S::Dialog,
     .helpTopic = Topic::Contatti, .rule = Rule::Always},
    // The system window, the views it opens and the compatibility window.
    {.objectName = "FProj", .id = Id::System, .create = withHost<FProj>, .size = S::Fixed,
     .helpTopic = Topic::Sistemi, .rule = Rule::Always, .current = [] { return static_cast<QWidget *>(FProj::current()); },
     .shownAtOnce = true},
    {.objectName = "FGrphMed", .size = S::Minimum},
    {.objectName = "FStatMed", .size = S::Fixed, .helpTopic = Topic::Stato},
    {.objectName = "FPrevMed", .size = S::Fixed, .helpTopic = Topic::Prev},
    {.objectName = "FComp", .id = Id::Compat, .create = make<FComp>, .size = S::Minimum,
     .helpTopic = Topic::Compat},
    {.objectName = "FTrova", .id = Id::Finder, .create = make<FTrova>, .size = S::Minimum,
     .helpTopic = Topic::Sistemi, .rule = Rule::SystemWithMembers},
    // Export and printing, and the export's progress window.
    {.objectName = "FEspBio", .id = Id::Export, .create = withHost<FEspBio>, .size = S::Fixed,
     .helpTopic = Topic::Esporta, .rule = Rule::Biorhythm},
    {.objectName = "FStampaBio", .id = Id::Print, .create = withHost<FStampaBio>, .size = S::Fixed,
     .helpTopic = Topic::Stampa, .rule = Rule::Biorhythm},
    {.objectName = "FEsp", .size = S::Fixed},
};
// clang-format on

// The row of each shared window, by its id.
const std::array<const Row *, SharedCount> &sharedRows()
{
    // Built by the first call only; later calls just index it. The pointers stay good because Rows
    // has static storage.
    static const std::array<const Row *, SharedCount> byId = [] {
        // The braces set every slot to nullptr, which both assertions below rely on to notice a
        // duplicate or a gap.
        std::array<const Row *, SharedCount> out{};
        // Rows without an id, such as FGrOpt or the frame's own, get no slot and can be found by
        // name only.
        for (const Row &r : Rows)
            if (r.id) {
                // Each id may stand in one row only. Where assertions are compiled out, a second
                // row with the same id would silently replace the first.
                Q_ASSERT(std::size_t(*r.id) < SharedCount && !out[std::size_t(*r.id)]);
                out[std::size_t(*r.id)] = &r;
            }
        // Every id up to Print needs a row, because row() dereferences its slot without a check.
        for (const Row *r : out)
            Q_ASSERT(r);
        return out;
    }();
    return byId;
}

} // namespace

std::span<const Row> rows()
{
    return Rows;
}

// The whole name must match, case included: "FGrph" does not find FGrphSet.
const Row *find(const QString &objectName)
{
    // Taken by reference, so that the address returned is that of the table's row and not of a
    // local copy.
    for (const Row &r : Rows)
        if (objectName == QLatin1String(r.objectName))
            return &r;
    return nullptr;
}

// Works only for a window that has set its objectName to the table's spelling, as FComp does in
// its constructor. A null or unnamed widget gives nullptr.
const Row *find(const QWidget *window)
{
    return window ? find(window->objectName()) : nullptr;
}

// The id's numeric value is the index, so it must be a real enumerator no higher than Print.
const Row &row(Host::Shared id)
{
    return *sharedRows()[std::size_t(id)];
}

// A row without a rule counts as Always: Compat gives Always that way, while Finder gives its own
// SystemWithMembers. To tell a missing rule from a stated Always, read row(id).rule.
Rule ruleOf(Host::Shared id)
{
    return row(id).rule.value_or(Rule::Always);
}

} // namespace WindowTable
