#include "cli/cli.h"

#include "cli/table.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/criticaldays.h"
#include "core/cycles.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "core/icalendar.h"
#include "core/systemmath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OndaraCli", text);
}

const char *const HelpText = QT_TRANSLATE_NOOP(
    "OndaraCli",
    "Uso: ondara-cli COMANDO FILE [OPZIONI]\n"
    "\n"
    "I numeri dei bioritmi di Ondara senza aprire una finestra. Ogni comando legge\n"
    "un file .bio (un bioritmo) o .osy (un sistema) come lo legge il programma.\n"
    "\n"
    "Comandi:\n"
    "  stato FILE.bio [--data DATA]         stato del giorno: i quattro valori\n"
    "                                       (da -10 a 10) e la loro tendenza\n"
    "  previsioni FILE.bio [--data DATA]    prossima inversione, prossimo massimo e\n"
    "                                       prossimo minimo della media\n"
    "  settimana FILE.bio [--data DATA]     la settimana della data: per ogni mezza\n"
    "                                       giornata la classe di ogni ciclo\n"
    "                                       (critico, stabile, ottimo)\n"
    "  sistema FILE.osy [--data DATA]       statistiche e previsione del sistema\n"
    "  compatibilita FILE.osy NOME1 NOME2   le quattro percentuali di compatibilità\n"
    "  critici FILE.bio [--da DATA] [--a DATA] [--ics FILE.ics]\n"
    "                                       i giorni critici del periodo (semplici,\n"
    "                                       doppi, tripli); con --ics li scrive anche\n"
    "                                       come calendario iCalendar\n"
    "\n"
    "Opzioni:\n"
    "  --data DATA    la data di calcolo (senza: quella salvata nel file)\n"
    "  --da DATA      inizio del periodo (senza: la data di calcolo del file)\n"
    "  --a DATA       fine del periodo, compresa (senza: 365 giorni in tutto)\n"
    "  --ics FILE     scrive i giorni critici in un file .ics\n"
    "  --json         risultato in JSON\n"
    "  --csv          risultato come tabella CSV (separatore ';'); non per sistema\n"
    "  -h, --help     questo aiuto\n"
    "\n"
    "Le date si scrivono come nella finestra di inserimento: 25/12/1981, 05-06-85,\n"
    "13 novembre 1945, 13 Nov 1945, 1981-12-25, oppure 'oggi'.\n"
    "\n"
    "Stato di uscita: 0 riuscito, 1 file illeggibile o senza bioritmo, 2 uso errato.\n");

enum class Format { Text, Json, Csv };

struct Command
{
    QString name;
    int positionals;       // after the command name
    QStringList options;   // options taking a value
    bool csv;              // whether the output is a table
};

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {QStringLiteral("stato"), 1, {QStringLiteral("data")}, true},
        {QStringLiteral("previsioni"), 1, {QStringLiteral("data")}, true},
        {QStringLiteral("settimana"), 1, {QStringLiteral("data")}, true},
        {QStringLiteral("sistema"), 1, {QStringLiteral("data")}, false},
        {QStringLiteral("compatibilita"), 3, {}, true},
        {QStringLiteral("critici"), 1, {QStringLiteral("da"), QStringLiteral("a"), QStringLiteral("ics")}, true},
    };
    return list;
}

// A failure that ends the command with a message and an exit code.
struct Failure
{
    int code;
    QString message;
};

struct Invocation
{
    const Command *command = nullptr;
    QStringList positionals;
    QMap<QString, QString> options;
    Format format = Format::Text;
};

std::optional<DaySerial> readDate(const QString &text)
{
    if (text.trimmed().toLower() == QLatin1String("oggi"))
        return serialFromDate(QDate::currentDate());
    return parseDate(text);
}

DaySerial dateOption(const Invocation &inv, const QString &name, DaySerial fallback)
{
    if (!inv.options.contains(name))
        return fallback;
    const QString text = inv.options.value(name);
    const std::optional<DaySerial> date = readDate(text);
    if (!date)
        throw Failure{ExitUsage, tr("data non valida per --%1: \"%2\"").arg(name, text)};
    return *date;
}

QString isoDate(DaySerial serial)
{
    return fileDate(serial).mid(1, 10);
}

QString describeRead(ReadResult result, const QString &path, bool system)
{
    switch (result) {
    case ReadResult::CannotOpen:
        return tr("impossibile leggere il file \"%1\"").arg(path);
    case ReadResult::TooLarge:
        return tr("il file \"%1\" è troppo grande per essere un file di Ondara").arg(path);
    case ReadResult::NotValid:
        break;
    case ReadResult::Ok:
        return {};
    }
    return system ? tr("il file \"%1\" non contiene un sistema").arg(path)
                  : tr("il file \"%1\" non contiene un bioritmo").arg(path);
}

// Reads a .bio into a state of its own, as the program reads it after a
// close. A file without a calculation date is calculated for today, as the
// program does when its question is answered yes.
BiorhythmState readBio(const QString &path)
{
    BiorhythmState state;
    const ReadResult r = ReadBioFile(path, state);
    if (r != ReadResult::Ok)
        throw Failure{ExitBadFile, describeRead(r, path, false)};
    if (state.CalcDate == 0)
        state.CalcDate = serialFromDate(QDate::currentDate());
    return state;
}

BiorhythmState readSystem(const QString &path)
{
    BiorhythmState state;
    const ReadResult r = ReadSystemFile(path, state);
    if (r != ReadResult::Ok)
        throw Failure{ExitBadFile, describeRead(r, path, true)};
    if (state.SystemCount <= 0 || state.SystemEntries.empty())
        throw Failure{ExitBadFile, tr("il sistema \"%1\" non contiene persone").arg(path)};
    state.SystemOpen = true;
    if (state.CalcDate == 0)
        state.CalcDate = serialFromDate(QDate::currentDate());
    return state;
}

const char *const ValueKeys[] = {"fisico", "emotivo", "intellettivo", "media"};
const char *const ValueLabels[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "Stato fisico:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato emotivo:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato intellettivo:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Media:"),
};
const char *const ClassNames[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "critico"),
    QT_TRANSLATE_NOOP("OndaraCli", "stabile"),
    QT_TRANSLATE_NOOP("OndaraCli", "ottimo"),
};

QString trend(const DayState &v, int k, bool words)
{
    const bool up = v.rising(k);
    if (words)
        return up ? tr("in salita") : tr("in discesa");
    return up ? QStringLiteral("salita") : QStringLiteral("discesa");
}

QJsonObject dayValuesJson(const DayState &v)
{
    QJsonObject o;
    for (int k = 0; k < 4; ++k) {
        QJsonObject value;
        value[QStringLiteral("valore")] = RoundHalfEven(v.today[size_t(k)]);
        value[QStringLiteral("esatto")] = v.today[size_t(k)];
        value[QStringLiteral("precedente")] = v.previous[size_t(k)];
        value[QStringLiteral("tendenza")] = trend(v, k, false);
        o[QLatin1String(ValueKeys[k])] = value;
    }
    return o;
}

Table dayValuesTable(const DayState &v)
{
    Table t({tr("Ciclo"), tr("Valore"), tr("Tendenza")}, {false, true, false});
    for (int k = 0; k < 4; ++k)
        t.addRow({tr(ValueLabels[k]), QString::number(RoundHalfEven(v.today[size_t(k)])), trend(v, k, true)});
    return t;
}

QString dayValuesText(const DayState &v)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (int k = 0; k < 4; ++k)
        pairs.emplace_back(tr(ValueLabels[k]),
                           QString::number(RoundHalfEven(v.today[size_t(k)])).rightJustified(3) + QLatin1String("  ")
                               + trend(v, k, true));
    return alignedPairs(pairs, false);
}

QString personHeader(const BiorhythmState &s, DaySerial calcDate)
{
    return alignedPairs({{tr("Nome:"), s.PersonName},
                         {tr("Data di nascita:"), shortDate(s.BirthDate)},
                         {tr("Data in esame per il calcolo:"), shortDate(calcDate)}},
                        false);
}

QJsonObject personJson(const QString &command, const BiorhythmState &s, DaySerial calcDate)
{
    QJsonObject o;
    o[QStringLiteral("comando")] = command;
    o[QStringLiteral("nome")] = s.PersonName;
    o[QStringLiteral("nascita")] = isoDate(s.BirthDate);
    o[QStringLiteral("data")] = isoDate(calcDate);
    o[QStringLiteral("giorni")] = DayCount(s.BirthDate, calcDate);
    return o;
}

// The result of a command in the three forms; `csv` is empty where the
// output is not a table.
struct Output
{
    QString text;
    QJsonObject json;
    std::optional<Table> table;
};

// --- the commands ------------------------------------------------------------

Output runStato(const Invocation &inv)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const DayState v = StateOfDay(DayCount(s.BirthDate, date));
    Output out;
    out.text = tr("Stato del giorno di %1").arg(s.PersonName) + QLatin1String("\n\n") + personHeader(s, date)
               + QLatin1Char('\n') + dayValuesText(v);
    out.json = personJson(QStringLiteral("stato"), s, date);
    const QJsonObject values = dayValuesJson(v);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.json[it.key()] = it.value();
    out.table = dayValuesTable(v);
    return out;
}

Output runPrevisioni(const Invocation &inv)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const ForecastDays f = searchForecast(DayCount(s.BirthDate, date));
    const struct
    {
        const char *key;
        const char *label;
        int days;
    } rows[] = {
        {"inversione", QT_TRANSLATE_NOOP("OndaraCli", "Prossima inversione (Media = 0):"), f.inversion},
        {"massimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo massimo (Media = 10):"), f.maximum},
        {"minimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo minimo (Media = -10):"), f.minimum},
    };
    Output out;
    out.json = personJson(QStringLiteral("previsioni"), s, date);
    Table text({QString(), tr("Tra giorni:"), tr("In data:")}, {false, true, false});
    Table table({tr("Previsione"), tr("Tra giorni"), tr("In data")});
    for (const auto &r : rows) {
        text.addRow({tr(r.label), QString::number(r.days), longDate(date + r.days)});
        table.addRow({QString::fromLatin1(r.key), QString::number(r.days), shortDate(date + r.days)});
        QJsonObject o;
        o[QStringLiteral("tra_giorni")] = r.days;
        o[QStringLiteral("data")] = isoDate(date + r.days);
        out.json[QLatin1String(r.key)] = o;
    }
    out.text = tr("Previsioni di %1").arg(s.PersonName) + QLatin1String("\n\n") + personHeader(s, date)
               + QLatin1Char('\n') + text.text();
    out.table = table;
    return out;
}

Output runSettimana(const Invocation &inv)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    // The week of the date, Monday first, stepped from Monday's phases as
    // the weekly chart steps.
    const DaySerial weekStart = date - (weekdayMondayFirst(date) - 1);
    const CyclePhases monday(DayCount(s.BirthDate, weekStart));
    // Columns in the order of the windows' values: physical, emotional, intellectual, mean.
    const QStringList cycleHeaders{tr("Fisico"), tr("Emotivo"), tr("Intellettivo"), tr("Media")};
    Table text(QStringList{tr("Giorno"), tr("Metà")} + cycleHeaders);
    Table table(QStringList{tr("Data"), tr("Giorno"), tr("Metà")} + cycleHeaders);
    QJsonArray days;
    for (int i = 0; i < 7; ++i) {
        const DaySerial day = weekStart + i;
        QJsonObject dayJson;
        dayJson[QStringLiteral("data")] = isoDate(day);
        dayJson[QStringLiteral("giorno")] = weekdayAbbreviation(i + 1);
        dayJson[QStringLiteral("calcolo")] = day == date;
        for (int h = 0; h < 2; ++h) {
            const double halfDay = h * 0.5;
            const std::array<double, 4> v{monday.value(0, i, halfDay), monday.value(1, i, halfDay),
                                          monday.value(2, i, halfDay), monday.mean(i, halfDay)};
            QStringList classes;
            QJsonObject half;
            for (int k = 0; k < 4; ++k) {
                const QString name = tr(ClassNames[DayClass(v[size_t(k)])]);
                classes << name;
                QJsonObject cell;
                cell[QStringLiteral("classe")] = name;
                cell[QStringLiteral("valore")] = v[size_t(k)];
                half[QLatin1String(ValueKeys[k])] = cell;
            }
            dayJson[h == 0 ? QStringLiteral("prima_meta") : QStringLiteral("seconda_meta")] = half;
            const QString halfName = h == 0 ? tr("prima") : tr("seconda");
            QString dayName;
            if (h == 0)
                dayName = weekdayAbbreviation(i + 1) + QLatin1Char(' ') + shortDate(day)
                          + (day == date ? QStringLiteral(" *") : QString());
            text.addRow(QStringList{dayName, halfName} + classes);
            table.addRow(QStringList{shortDate(day), weekdayAbbreviation(i + 1), halfName} + classes);
        }
        days.append(dayJson);
    }
    Output out;
    out.json = personJson(QStringLiteral("settimana"), s, date);
    out.json[QStringLiteral("inizio")] = isoDate(weekStart);
    out.json[QStringLiteral("settimana")] = days;
    out.text = tr("Stato settimanale di %1").arg(s.PersonName) + QLatin1String("\n\n") + personHeader(s, date)
               + tr("Settimana: da %1 a %2 (* la data di calcolo)")
                     .arg(longDate(weekStart), longDate(weekStart + 6))
               + QLatin1String("\n\n") + text.text();
    out.table = table;
    return out;
}

Output runSistema(const Invocation &inv)
{
    const QString path = inv.positionals.at(0);
    BiorhythmState s = readSystem(path);
    s.CalcDate = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const std::vector<int32_t> dayCounts = SystemDayCounts(s);
    const DayState v = SystemStatistics(dayCounts);
    const SystemForecastDays f = ForecastOfSystem(dayCounts);

    Output out;
    out.json[QStringLiteral("comando")] = QStringLiteral("sistema");
    out.json[QStringLiteral("data")] = isoDate(s.CalcDate);
    QJsonArray people;
    Table members({tr("Nome"), tr("Data di nascita")});
    for (int i = 0; i < s.SystemCount; ++i) {
        const SystemEntry &e = s.SystemEntries[size_t(i)];
        QJsonObject p;
        p[QStringLiteral("nome")] = e.Name;
        p[QStringLiteral("nascita")] = isoDate(e.BirthDate);
        p[QStringLiteral("giorni")] = DayCount(e.BirthDate, s.CalcDate);
        people.append(p);
        members.addRow({e.Name, shortDate(e.BirthDate)});
    }
    out.json[QStringLiteral("persone")] = people;
    out.json[QStringLiteral("statistiche")] = dayValuesJson(v);

    const struct
    {
        const char *key;
        const char *label;
        std::optional<int32_t> days;
    } rows[] = {
        {"inversione", QT_TRANSLATE_NOOP("OndaraCli", "Prossima inversione (Media = 0):"), f.inversion},
        {"massimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo massimo (Media = 9):"), f.maximum},
        {"minimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo minimo (Media = -9):"), f.minimum},
    };
    Table forecast({QString(), tr("In data:"), tr("Tra giorni:")}, {false, false, true});
    QJsonObject forecastJson;
    for (const auto &r : rows) {
        QJsonObject o;
        if (r.days) {
            forecast.addRow({tr(r.label), shortDate(s.CalcDate + *r.days), QString::number(*r.days)});
            o[QStringLiteral("tra_giorni")] = *r.days;
            o[QStringLiteral("data")] = isoDate(s.CalcDate + *r.days);
        } else {
            forecast.addRow({tr(r.label), tr("Mai"), tr("Mai")});
            o[QStringLiteral("tra_giorni")] = QJsonValue::Null;
            o[QStringLiteral("data")] = QJsonValue::Null;
        }
        forecastJson[QLatin1String(r.key)] = o;
    }
    out.json[QStringLiteral("previsione")] = forecastJson;

    out.text = (s.SystemCount == 1 ? tr("Sistema \"%1\": 1 persona").arg(path)
                                   : tr("Sistema \"%1\": %2 persone").arg(path).arg(s.SystemCount))
               + QLatin1String("\n\n") + members.text() + QLatin1Char('\n')
               + alignedPairs({{tr("Data in esame per il calcolo:"), shortDate(s.CalcDate)}}, false)
               + QLatin1Char('\n') + tr("Statistiche di sistema") + QLatin1Char('\n') + dayValuesText(v)
               + QLatin1Char('\n') + tr("Previsione di sistema") + QLatin1Char('\n') + forecast.text();
    return out;
}

const SystemEntry &member(const BiorhythmState &s, const QString &name)
{
    for (int i = 0; i < s.SystemCount; ++i) {
        if (s.SystemEntries[size_t(i)].Name == name)
            return s.SystemEntries[size_t(i)];
    }
    throw Failure{ExitUsage, tr("nel sistema non c'è nessuno di nome \"%1\"").arg(name)};
}

Output runCompatibilita(const Invocation &inv)
{
    const BiorhythmState s = readSystem(inv.positionals.at(0));
    const SystemEntry &first = member(s, inv.positionals.at(1));
    const SystemEntry &second = member(s, inv.positionals.at(2));
    const Compatibility c = CompatibilityOf(first.BirthDate, second.BirthDate);
    const int32_t difference = std::abs(second.BirthDate - first.BirthDate);
    const struct
    {
        const char *key;
        const char *label;
        double value;
    } rows[] = {
        {"fisica", QT_TRANSLATE_NOOP("OndaraCli", "Compatibilità fisica:"), c.physical},
        {"emotiva", QT_TRANSLATE_NOOP("OndaraCli", "Compatibilità emotiva:"), c.emotional},
        {"intellettiva", QT_TRANSLATE_NOOP("OndaraCli", "Compatibilità intellettiva:"), c.intellectual},
        {"complessiva", QT_TRANSLATE_NOOP("OndaraCli", "Compatibilità:"), double(c.overall)},
    };
    Output out;
    out.json[QStringLiteral("comando")] = QStringLiteral("compatibilita");
    auto personJson = [](const SystemEntry &e) {
        QJsonObject p;
        p[QStringLiteral("nome")] = e.Name;
        p[QStringLiteral("nascita")] = isoDate(e.BirthDate);
        return p;
    };
    out.json[QStringLiteral("persona1")] = personJson(first);
    out.json[QStringLiteral("persona2")] = personJson(second);
    out.json[QStringLiteral("differenza_giorni")] = difference;
    std::vector<std::pair<QString, QString>> pairs;
    Table table({tr("Compatibilità"), tr("Percentuale")}, {false, true});
    for (const auto &r : rows) {
        out.json[QLatin1String(r.key)] = r.value;
        pairs.emplace_back(tr(r.label), CompatibilityText(r.value));
        table.addRow({QString::fromLatin1(r.key), CompatibilityText(r.value)});
    }
    const QString apart = difference == 1 ? tr("1 giorno di differenza")
                                          : tr("%1 giorni di differenza").arg(difference);
    out.text = tr("Compatibilità bioritmica tra %1 (%2) e %3 (%4): ")
                   .arg(first.Name, shortDate(first.BirthDate), second.Name, shortDate(second.BirthDate))
               + apart
               + QLatin1String("\n\n") + alignedPairs(pairs, true);
    out.table = table;
    return out;
}

QString crossingCell(const CycleCrossing &c)
{
    return (c.rising ? tr("sale") : tr("scende")) + QLatin1Char(' ')
           + (c.secondHalf ? tr("(2ª metà)") : tr("(1ª metà)"));
}

Output runCritici(const Invocation &inv)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial from = dateOption(inv, QStringLiteral("da"), s.CalcDate);
    const DaySerial to = dateOption(inv, QStringLiteral("a"), from + 364);
    if (to < from)
        throw Failure{ExitUsage, tr("il periodo finisce (%1) prima di cominciare (%2)").arg(shortDate(to), shortDate(from))};

    const std::vector<CriticalDay> days = CriticalDays(DayCount(s.BirthDate, from), DayCount(s.BirthDate, to));
    const QStringList cycleHeaders{tr("Fisico"), tr("Emotivo"), tr("Intellettivo")};
    Table text(QStringList{tr("Data"), tr("Giorni"), tr("Tipo")} + cycleHeaders, {false, true, false});
    Table table(QStringList{tr("Data"), tr("Giorni"), tr("Tipo")} + cycleHeaders);
    QJsonArray list;
    std::array<int, 3> kinds{};
    for (const CriticalDay &day : days) {
        const DaySerial date = s.BirthDate + day.dayCount;
        QStringList cells(3);
        QJsonArray cycles;
        for (int i = 0; i < day.count; ++i) {
            const CycleCrossing &c = day.crossings[size_t(i)];
            cells[c.cycle] = crossingCell(c);
            QJsonObject o;
            o[QStringLiteral("ciclo")] = criticalCycleName(c.cycle);
            o[QStringLiteral("periodo")] = CriticalPeriods[size_t(c.cycle)];
            o[QStringLiteral("meta")] = c.secondHalf ? QStringLiteral("seconda") : QStringLiteral("prima");
            o[QStringLiteral("direzione")] = c.rising ? QStringLiteral("salita") : QStringLiteral("discesa");
            cycles.append(o);
        }
        ++kinds[size_t(day.count - 1)];
        const QStringList counts{QString::number(day.dayCount), criticalDayKind(day)};
        text.addRow(QStringList{weekdayAbbreviation(weekdayMondayFirst(date)) + QLatin1Char(' ') + shortDate(date)}
                    + counts + cells);
        table.addRow(QStringList{shortDate(date)} + counts + cells);
        QJsonObject o;
        o[QStringLiteral("data")] = isoDate(date);
        o[QStringLiteral("giorni")] = day.dayCount;
        o[QStringLiteral("tipo")] = criticalDayKind(day);
        o[QStringLiteral("cicli")] = cycles;
        list.append(o);
    }

    if (inv.options.contains(QStringLiteral("ics"))) {
        const QString path = inv.options.value(QStringLiteral("ics"));
        if (!saveCriticalDaysCalendar(path, s.PersonName, s.BirthDate, from, to, QDateTime::currentDateTimeUtc()))
            throw Failure{ExitBadFile, tr("impossibile scrivere il file \"%1\"").arg(path)};
    }

    Output out;
    out.json[QStringLiteral("comando")] = QStringLiteral("critici");
    out.json[QStringLiteral("nome")] = s.PersonName;
    out.json[QStringLiteral("nascita")] = isoDate(s.BirthDate);
    out.json[QStringLiteral("da")] = isoDate(from);
    out.json[QStringLiteral("a")] = isoDate(to);
    out.json[QStringLiteral("giorni_critici")] = list;
    out.text = tr("Giorni critici di %1 dal %2 al %3").arg(s.PersonName, shortDate(from), shortDate(to))
               + QLatin1String("\n\n")
               + alignedPairs({{tr("Data di nascita:"), shortDate(s.BirthDate)},
                               {tr("Giorni critici:"),
                                tr("%1 (semplici: %2, doppi: %3, tripli: %4)")
                                    .arg(days.size())
                                    .arg(kinds[0])
                                    .arg(kinds[1])
                                    .arg(kinds[2])}},
                              false)
               + QLatin1Char('\n') + (days.empty() ? QString() : text.text());
    out.table = table;
    return out;
}

// --- the command line --------------------------------------------------------

Invocation parse(const QStringList &args)
{
    Invocation inv;
    const QString name = args.value(0);
    for (const Command &c : commands()) {
        if (c.name == name)
            inv.command = &c;
    }
    if (!inv.command)
        throw Failure{ExitUsage, tr("comando sconosciuto: \"%1\" (ondara-cli --help elenca i comandi)").arg(name)};

    bool json = false;
    bool csv = false;
    bool onlyPositionals = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (onlyPositionals || !arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-")) {
            inv.positionals << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlyPositionals = true;
            continue;
        }
        QString option = arg.mid(2);
        std::optional<QString> value;
        if (const qsizetype eq = option.indexOf(QLatin1Char('=')); eq >= 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        if (option == QLatin1String("json") || option == QLatin1String("csv")) {
            if (value)
                throw Failure{ExitUsage, tr("l'opzione --%1 non vuole un valore").arg(option)};
            (option == QLatin1String("json") ? json : csv) = true;
            continue;
        }
        if (!inv.command->options.contains(option))
            throw Failure{ExitUsage, tr("opzione sconosciuta per %1: \"%2\"").arg(inv.command->name, arg)};
        if (!value) {
            if (i + 1 >= args.size())
                throw Failure{ExitUsage, tr("manca il valore dell'opzione --%1").arg(option)};
            value = args.at(++i);
        }
        if (inv.options.contains(option))
            throw Failure{ExitUsage, tr("l'opzione --%1 è data due volte").arg(option)};
        inv.options.insert(option, *value);
    }
    if (json && csv)
        throw Failure{ExitUsage, tr("--json e --csv non si possono usare insieme")};
    if (csv && !inv.command->csv)
        throw Failure{ExitUsage, tr("--csv non è disponibile per %1: usare --json").arg(inv.command->name)};
    inv.format = json ? Format::Json : csv ? Format::Csv : Format::Text;
    if (inv.positionals.size() < inv.command->positionals)
        throw Failure{ExitUsage, tr("argomenti mancanti per %1 (ondara-cli --help)").arg(inv.command->name)};
    if (inv.positionals.size() > inv.command->positionals)
        throw Failure{ExitUsage, tr("argomento di troppo per %1: \"%2\"")
                                     .arg(inv.command->name, inv.positionals.at(inv.command->positionals))};
    return inv;
}

Output run(const Invocation &inv)
{
    static const QMap<QString, std::function<Output(const Invocation &)>> handlers = {
        {QStringLiteral("stato"), runStato},
        {QStringLiteral("previsioni"), runPrevisioni},
        {QStringLiteral("settimana"), runSettimana},
        {QStringLiteral("sistema"), runSistema},
        {QStringLiteral("compatibilita"), runCompatibilita},
        {QStringLiteral("critici"), runCritici},
    };
    return handlers.value(inv.command->name)(inv);
}

} // namespace

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << tr(HelpText);
        return ExitOk;
    }
    if (arguments.isEmpty()) {
        err << tr(HelpText);
        return ExitUsage;
    }
    try {
        const Invocation inv = parse(arguments);
        const Output result = run(inv);
        switch (inv.format) {
        case Format::Text:
            out << result.text;
            break;
        case Format::Json:
            out << QString::fromUtf8(QJsonDocument(result.json).toJson(QJsonDocument::Indented));
            break;
        case Format::Csv:
            out << result.table->csv();
            break;
        }
        return ExitOk;
    } catch (const Failure &f) {
        err << QStringLiteral("ondara-cli: ") << f.message << QLatin1Char('\n');
        return f.code;
    }
}
