/*
 * Builds the Italian sentences that assistive technology reads for the controls and pictures, and
 * puts names and descriptions on widgets. Short phrases feed longer ones: trend() goes into
 * stateValue(), that into stateValues(), which closes the texts of both graphs, while dayClass()
 * and the weekday names make up week(). Nothing is remembered between calls; apart from caption()
 * and set(), the functions just return text.
 */
#include "views/describe.h"

#include "core/cyclemath.h"
#include "core/dates.h"

#include <QLabel>
#include <QLocale>
#include <QWidget>

namespace {

// Only marked for translation here; tr() looks the text up at each use, which works because the
// context equals the class name. The index is k, 0 to 3, as in StateOf.
const char *const StateCaptions[] = {
    QT_TRANSLATE_NOOP("Describe", "Stato fisico"),
    QT_TRANSLATE_NOOP("Describe", "Stato emotivo"),
    QT_TRANSLATE_NOOP("Describe", "Stato intellettivo"),
    QT_TRANSLATE_NOOP("Describe", "Media"),
};
// Kept as whole phrases because the Italian preposition merges with the article: "dello stato" but
// "della media".
const char *const StateOf[] = {
    QT_TRANSLATE_NOOP("Describe", "dello stato fisico"),
    QT_TRANSLATE_NOOP("Describe", "dello stato emotivo"),
    QT_TRANSLATE_NOOP("Describe", "dello stato intellettivo"),
    QT_TRANSLATE_NOOP("Describe", "della media"),
};
// Here the overall entry comes first, whereas the mean is last in the two tables above.
const char *const CompatibilityNames[] = {
    QT_TRANSLATE_NOOP("Describe", "Compatibilità"),
    QT_TRANSLATE_NOOP("Describe", "Compatibilità fisica"),
    QT_TRANSLATE_NOOP("Describe", "Compatibilità emotiva"),
    QT_TRANSLATE_NOOP("Describe", "Compatibilità intellettiva"),
};

// Qt counts from 1 for Monday to 7 for Sunday; the names are Italian whatever the system's locale.
QString weekdayName(int weekday)
{
    return QLocale(QLocale::Italian, QLocale::Italy).dayName(weekday, QLocale::LongFormat);
}

} // namespace

QString Describe::plainCaption(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is a literal ampersand, a single "&" marks the mnemonic.
        if (caption[i] == u'&') {
            // Skips the second mark of a pair, so "A&&B" becomes "A&B", while a lone mark is
            // dropped, even at the end.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    // Blanks go first so that a colon followed by blanks is found at the end; the last trim
    // removes a blank before the colon, as in "Nome : ".
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

void Describe::caption(QLabel *label, QWidget *control)
{
    // The name is a copy of the label's present text, so a later change of the label needs another
    // call.
    label->setBuddy(control);
    control->setAccessibleName(plainCaption(label->text()));
}

void Describe::set(QWidget *widget, const QString &name, const QString &description)
{
    // Each change is an event on the accessibility bus: only real changes.
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

QString Describe::trend(const DayState &state, int k)
{
    return state.rising(k) ? tr("in crescita") : tr("in calo");
}

QString Describe::stateValue(const DayState &state, int k)
{
    // k must be 0 to 3, as nothing checks it before it indexes the table.
    return tr(StateCaptions[k]) + QStringLiteral(": ")
           + QString::number(RoundHalfEven(state.today[size_t(k)])) + QStringLiteral(", ")
           + trend(state, k);
}

QString Describe::stateValues(const DayState &state)
{
    QStringList parts;
    for (int k = 0; k < 4; ++k)
        parts << stateValue(state, k);
    return parts.join(QStringLiteral(". ")) + u'.';
}

QString Describe::barName(int k)
{
    return tr("Barra %1").arg(tr(StateOf[k]));
}

QString Describe::arrowName(int k)
{
    return tr("Andamento %1").arg(tr(StateOf[k]));
}

QString Describe::graphName()
{
    return tr("Grafico del bioritmo");
}

QString Describe::graph(const QString &person, DaySerial calcDate, const DayState &state)
{
    // Both arguments go in with one call, so a "%2" inside a person's name is not taken for a
    // placeholder.
    return tr("Bioritmo di %1, data di calcolo %2. ").arg(person, longDate(calcDate)) + stateValues(state);
}

QString Describe::systemGraphName()
{
    return tr("Grafico di sistema");
}

QString Describe::systemGraph(int members, DaySerial calcDate, const DayState &state)
{
    // Without members the state is not read at all.
    if (members <= 0)
        return tr("Sistema senza bioritmi, data di calcolo %1: solo la griglia.").arg(longDate(calcDate));
    const QString who = members == 1 ? tr("Media di 1 bioritmo") : tr("Media di %1 bioritmi").arg(members);
    return tr("%1, data di calcolo %2. ").arg(who, longDate(calcDate)) + stateValues(state);
}

QString Describe::notDrawn()
{
    return tr("Nessun grafico: la finestra è troppo bassa.");
}

QString Describe::weekName(int n)
{
    return tr("Stato settimanale %1").arg(weekPictureLabel(n));
}

QString Describe::dayClass(double value)
{
    switch (DayClass(value)) {
    case 0:
        return tr("critico");
    case 1:
        return tr("stabile");
    default:
        return tr("ottimo");
    }
}

QString Describe::week(int n, DaySerial monday, const WeekValues &values, int calcWeekday)
{
    QStringList days;
    for (int d = 0; d < 7; ++d) {
        // Each day owns two neighbouring values: d = 2, Wednesday, reads 4 and 5.
        QString day = tr("%1: %2 e %3")
                          .arg(weekdayName(d + 1), dayClass(values[size_t(2 * d)]),
                               dayClass(values[size_t(2 * d + 1)]));
        // A calcWeekday outside 1 to 7 marks no day.
        if (d + 1 == calcWeekday)
            day += tr(" (data di calcolo)");
        days << day;
    }
    return tr("%1, settimana da %2 a %3, prima e seconda metà di ogni giorno. ")
               .arg(weekPictureLabel(n), longDate(monday), longDate(monday + 6))
           + days.join(QStringLiteral("; ")) + u'.';
}

QString Describe::compatibilityName(int n)
{
    return tr(CompatibilityNames[n]);
}

QString Describe::compatibility(int n, const QString &first, const QString &second, const QString &percent)
{
    // The percentage is inserted as the caller formatted it.
    return tr("%1 tra %2 e %3: %4.").arg(compatibilityName(n), first, second, percent);
}

QString Describe::noCompatibility()
{
    return tr("Nessuna coppia scelta.");
}
