/*
 * Runs the commands of the console program. runCli answers a request for help or passes the
 * arguments to parse, which checks them against the table in commands() and returns an Invocation;
 * run then picks the handler by the command's name. A handler reads its file into a state of its
 * own, calculates with the core functions and writes one of three formats. A problem on the way is
 * thrown as a Failure, which runCli turns into one line of error text and an exit code.
 * takeLanguageOption has to come before runCli, because parse knows no --lingua option.
 */
#include "cli/cli.h"

#include "cli/output.h"
#include "cli/table.h"
#include "core/addressbook.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/criticaldays.h"
#include "core/cycles.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "core/dayfinder.h"
#include "core/systemmath.h"
#include "output/icalendar.h"
#include "output/outputrun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMap>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>

namespace {

// The context of the companion's texts in the translation files.
struct OndaraCli
{
    // The macro gives the struct a tr() whose context is the struct's name. The tables below mark
    // their texts with QT_TRANSLATE_NOOP under the same name, so renaming one without the other
    // would leave those texts in Italian.
    Q_DECLARE_TR_FUNCTIONS(OndaraCli)
};

// One single text for the translation, looked up when it is printed. The commands and options in
// it are written by hand, so a change to commands() or to takeLanguageOption has to be repeated
// here.
const char *const HelpText = QT_TRANSLATE_NOOP(
    "OndaraCli",
    "Uso: ondara-cli COMANDO FILE [OPZIONI]\n"
    "\n"
    "I numeri dei bioritmi di Ondara senza aprire una finestra. Ogni comando legge\n"
    "un file .bio (un bioritmo) o .osy (un sistema) come lo legge il programma.\n"
    "\n"
    "Comandi:\n"
    "  stato FILE.bio [--data DATA] [--cicli-secondari]\n"
    "                                       stato del giorno: i quattro valori\n"
    "                                       (da -10 a 10) e la loro tendenza\n"
    "  previsioni FILE.bio [--data DATA]    prossima inversione, prossimo massimo e\n"
    "                                       prossimo minimo della media\n"
    "  settimana FILE.bio [--data DATA]     la settimana della data: per ogni mezza\n"
    "                                       giornata la classe di ogni ciclo\n"
    "                                       (critico, stabile, ottimo)\n"
    "  sistema FILE.osy [--data DATA]       statistiche e previsione del sistema\n"
    "  compatibilita FILE.osy NOME1 NOME2   le quattro percentuali di compatibilità\n"
    "  cerca FILE.osy --da DATA --a DATA [--membri NOME,NOME...] [--nessun-critico]\n"
    "          [--minimo VALORE]\n"
    "                                       i giorni del periodo (fino a 10 anni) in\n"
    "                                       cui le persone scelte (senza --membri:\n"
    "                                       tutte) soddisfano le condizioni, dal\n"
    "                                       migliore per la media, con i quattro\n"
    "                                       valori di ognuno\n"
    "  importa FILE.vcf|FILE.csv --sistema FILE.osy\n"
    "                                       aggiunge al sistema (creandolo se non\n"
    "                                       esiste) le persone di una rubrica vCard\n"
    "                                       o di una tabella CSV con nome e data di\n"
    "                                       nascita; elenca quelle escluse e perché\n"
    "  critici FILE.bio [--da DATA] [--a DATA] [--ics FILE.ics]\n"
    "          [--promemoria HH:MM | --promemoria-giorno HH:MM]\n"
    "                                       i giorni critici del periodo (semplici,\n"
    "                                       doppi, tripli); con --ics li scrive anche\n"
    "                                       come calendario iCalendar\n"
    "\n"
    "Opzioni:\n"
    "  --data DATA    la data di calcolo (senza: quella salvata nel file)\n"
    "  --da DATA      inizio del periodo (per critici, senza: la data di calcolo\n"
    "                 del file)\n"
    "  --a DATA       fine del periodo, compresa (per critici, senza: 365 giorni in\n"
    "                 tutto)\n"
    "  --ics FILE     scrive i giorni critici in un file .ics\n"
    "  --promemoria HH:MM\n"
    "                 con --ics: un promemoria per ogni giorno critico, la sera\n"
    "                 prima all'ora data (20:00: alle 20 del giorno prima)\n"
    "  --promemoria-giorno HH:MM\n"
    "                 con --ics: il promemoria il giorno stesso all'ora data\n"
    "  --cicli-secondari\n"
    "                 con stato: anche i cicli intuitivo (38 giorni), estetico\n"
    "                 (43), della consapevolezza (48) e spirituale (53)\n"
    "  --membri NOMI  con cerca: le persone scelte, i nomi separati da virgole\n"
    "  --nessun-critico\n"
    "                 con cerca: solo i giorni in cui nessuna persona scelta ha\n"
    "                 un giorno critico\n"
    "  --minimo VALORE\n"
    "                 con cerca: solo i giorni in cui la media di ogni persona\n"
    "                 scelta (da -10 a 10, non arrotondata) è almeno VALORE\n"
    "  --sistema FILE con importa: il file .osy del sistema\n"
    "  --json         risultato in JSON\n"
    "  --csv          risultato come tabella CSV (separatore ';'); non per sistema\n"
    "                 e importa\n"
    "  --lingua LINGUA\n"
    "                 la lingua dei testi: it (italiano, senza l'opzione né la\n"
    "                 variabile ONDARA_LINGUA) o en (inglese); il JSON non cambia\n"
    "  -h, --help     questo aiuto\n"
    "\n"
    "Le date si scrivono come nella finestra di inserimento: 25/12/1981, 05-06-85,\n"
    "13 novembre 1945, 13 Nov 1945, 1981-12-25, oppure 'oggi'.\n"
    "\n"
    "Stato di uscita: 0 riuscito, 1 file illeggibile o senza bioritmo, 2 uso errato.\n"
    "Per importa: 0 quando la rubrica è stata letta (anche con persone escluse), 1\n"
    "quando la rubrica o il sistema non si possono leggere o il sistema non si può\n"
    "scrivere.\n");

enum class Format { Text, Json, Csv };

// What parse accepts for one command. The number of positionals is exact, not a minimum:
// compatibilita wants three, the file and two names. Option names are stored without their leading
// dashes, and an option in neither list is refused, apart from json and csv, which parse handles
// for all commands.
struct Command
{
    QString name;
    int positionals;       // after the command name
    QStringList options;   // options taking a value
    bool csv;              // whether the output is a table
    QStringList flags = {}; // options without a value, besides --json and --csv
};

// The list is a function-local static, built on the first call and kept until the program ends, so
// the pointer that an Invocation holds into it stays valid. A name added here also needs an entry
// in the handlers of run(), which looks the function up by that name.
const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {QStringLiteral("stato"), 1, {QStringLiteral("data")}, true, {QStringLiteral("cicli-secondari")}},
        {QStringLiteral("previsioni"), 1, {QStringLiteral("data")}, true},
        {QStringLiteral("settimana"), 1, {QStringLiteral("data")}, true},
        {QStringLiteral("sistema"), 1, {QStringLiteral("data")}, false},
        {QStringLiteral("compatibilita"), 3, {}, true},
        {QStringLiteral("cerca"),
         1,
         {QStringLiteral("da"), QStringLiteral("a"), QStringLiteral("membri"), QStringLiteral("minimo")},
         true,
         {QStringLiteral("nessun-critico")}},
        {QStringLiteral("importa"), 1, {QStringLiteral("sistema")}, false},
        {QStringLiteral("critici"),
         1,
         {QStringLiteral("da"), QStringLiteral("a"), QStringLiteral("ics"), QStringLiteral("promemoria"),
          QStringLiteral("promemoria-giorno")},
         true},
    };
    return list;
}

// A failure that ends the command with a message and an exit code.
struct Failure
{
    // ExitUsage when the command line is at fault, ExitBadFile when a file is; runCli returns it
    // unchanged.
    int code;
    QString message;
};

// The command line after parse has checked it. command points into the list of commands() and is
// set whenever parse returns. The keys of options have no dashes, and each option or flag appears
// at most once, so a handler can take a value without looking for repeats.
struct Invocation
{
    const Command *command = nullptr;
    QStringList positionals;
    QMap<QString, QString> options;
    QStringList flags;
    Format format = Format::Text;
};

std::optional<DaySerial> readDate(const QString &text)
{
    // "oggi" is accepted in any mix of capitals and with blanks around it. Any other text goes to
    // parseDate as it was typed, and an empty result means that it is no date.
    if (text.trimmed().toLower() == QLatin1String("oggi"))
        return serialFromDate(QDate::currentDate());
    return parseDate(text);
}

// Gives the fallback when the option is absent and a usage error when its text is no date; a bad
// date is never replaced by the fallback. The fallback itself is not checked, so a caller that
// computes one near the end of the calendar has to check it first, as runCritici does.
DaySerial dateOption(const Invocation &inv, const QString &name, DaySerial fallback)
{
    if (!inv.options.contains(name))
        return fallback;
    const QString text = inv.options.value(name);
    const std::optional<DaySerial> date = readDate(text);
    if (!date)
        throw Failure{ExitUsage, OndaraCli::tr("data non valida per --%1: \"%2\"").arg(name, text)};
    return *date;
}

// A period that would run past the last day a date can have is refused: a
// usage error when the user gave its start, a file error when the file did.
[[noreturn]] void refusePastCalendar(const Invocation &inv, const QString &option, const QString &message)
{
    throw Failure{inv.options.contains(option) ? int(ExitUsage) : int(ExitBadFile), message};
}

// The dates of the text and CSV output in the language of the texts: the
// translation names the locale of its dates, and "it_IT" keeps the
// program's own Italian forms. The short form 25/12/1981 is the same in
// every language, as are the dates the options take.
QString textLocaleName()
{
    // The source text is itself the default: without a translation loaded, tr returns "it_IT"
    // unchanged and the callers take the Italian branch.
    return OndaraCli::tr("it_IT", "the locale of the dates in the text output");
}

QString textLongDate(DaySerial serial)
{
    const QString name = textLocaleName();
    // Italian dates go through the program's own function, the others through QLocale with a fixed
    // pattern. The pattern puts the day before the month whatever the language, so an English
    // locale gives "Friday 25 December 1981".
    if (name == QLatin1String("it_IT"))
        return longDate(serial);
    return QLocale(name).toString(dateFromSerial(serial), QStringLiteral("dddd d MMMM yyyy"));
}

// Takes 1 for Monday to 7 for Sunday, which is also how QLocale numbers the days, so no conversion
// is needed.
QString textWeekday(int weekday)
{
    const QString name = textLocaleName();
    if (name == QLatin1String("it_IT"))
        return weekdayAbbreviation(weekday);
    return QLocale(name).dayName(weekday, QLocale::ShortFormat);
}

// Cuts the date out of the form used in the program's files: the first character is dropped and
// the ten after it are kept, the length of a date like 1981-12-25. The JSON output takes its dates
// from here, whatever the language of the texts.
QString isoDate(DaySerial serial)
{
    return fileDate(serial).mid(1, 10);
}

// Turns a failed read into a message. NotValid leaves the switch and reaches the last return,
// where system picks the wording for a .osy or a .bio. Ok gives an empty text, but the callers ask
// only after a failure.
QString describeRead(ReadResult result, const QString &path, bool system)
{
    switch (result) {
    case ReadResult::CannotOpen:
        return OndaraCli::tr("impossibile leggere il file \"%1\"").arg(path);
    case ReadResult::TooLarge:
        return OndaraCli::tr("il file \"%1\" è troppo grande per essere un file di Ondara").arg(path);
    case ReadResult::NotValid:
        break;
    case ReadResult::Ok:
        return {};
    }
    return system ? OndaraCli::tr("il file \"%1\" non contiene un sistema").arg(path)
                  : OndaraCli::tr("il file \"%1\" non contiene un bioritmo").arg(path);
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
    // The commands that calculate need at least one person, so an empty system is refused here,
    // once for all of them. runImporta reads its file directly instead, because a system with
    // nobody in it is a fine one to add people to.
    if (state.SystemCount <= 0 || state.SystemEntries.empty())
        throw Failure{ExitBadFile, OndaraCli::tr("il sistema \"%1\" non contiene persone").arg(path)};
    state.SystemOpen = true;
    if (state.CalcDate == 0)
        state.CalcDate = serialFromDate(QDate::currentDate());
    return state;
}

using Labels = const char *const[4];

// This order, physical, emotional, intellectual and mean, is the index k used for values, labels
// and columns in the whole file. The keys are part of the JSON output and are not translated; the
// labels beside them are.
const char *const ValueKeys[] = {"fisico", "emotivo", "intellettivo", "media"};
const char *const ValueLabels[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "Stato fisico:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato emotivo:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato intellettivo:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Media:"),
};
// The secondary cycles, in the order of SecondaryPeriods.
const char *const SecondaryKeys[] = {"intuitivo", "estetico", "consapevolezza", "spirituale"};
const char *const SecondaryLabels[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "Stato intuitivo:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato estetico:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato di consapevolezza:"),
    QT_TRANSLATE_NOOP("OndaraCli", "Stato spirituale:"),
};
// Indexed by the result of DayClass, so the order must follow its numbers. The untranslated word
// goes into the JSON, its translation into the text and the CSV.
const char *const ClassNames[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "critico"),
    QT_TRANSLATE_NOOP("OndaraCli", "stabile"),
    QT_TRANSLATE_NOOP("OndaraCli", "ottimo"),
};

// With words the answer is a translated phrase for people to read. Without, it is a fixed Italian
// word for the JSON, which must stay the same in every language.
QString trend(const DayState &v, int k, bool words)
{
    const bool up = v.rising(k);
    if (words)
        return up ? OndaraCli::tr("in salita") : OndaraCli::tr("in discesa");
    return up ? QStringLiteral("salita") : QStringLiteral("discesa");
}

// Builds one object per value: "valore" is the rounded number that the text and the CSV show as
// well, "esatto" and "precedente" are the unrounded values of the day and of the one before.
// Labels is an array of exactly four, so a list of another length does not compile. The default
// keys serve the main cycles, and runStato passes SecondaryKeys for the others.
QJsonObject dayValuesJson(const DayState &v, Labels &keys = ValueKeys)
{
    QJsonObject o;
    for (int k = 0; k < 4; ++k) {
        QJsonObject value;
        value[QStringLiteral("valore")] = RoundHalfEven(v.today[size_t(k)]);
        value[QStringLiteral("esatto")] = v.today[size_t(k)];
        value[QStringLiteral("precedente")] = v.previous[size_t(k)];
        value[QStringLiteral("tendenza")] = trend(v, k, false);
        o[QLatin1String(keys[k])] = value;
    }
    return o;
}

// Adds to a table that already exists, so that runStato can put the secondary cycles below the
// main ones: eight rows under a single header.
void addDayValueRows(Table &t, const DayState &v, Labels &labels)
{
    for (int k = 0; k < 4; ++k)
        t.addRow({OndaraCli::tr(labels[k]), QString::number(RoundHalfEven(v.today[size_t(k)])), trend(v, k, true)});
}

Table dayValuesTable(const DayState &v)
{
    Table t({OndaraCli::tr("Ciclo"), OndaraCli::tr("Valore"), OndaraCli::tr("Tendenza")}, {false, true, false});
    addDayValueRows(t, v, ValueLabels);
    return t;
}

QString dayValuesText(const DayState &v, Labels &labels = ValueLabels)
{
    // The numbers are padded to three characters, the width of "-10", so that the trends after
    // them line up: "  7  in salita" stands above "-10  in discesa".
    std::vector<std::pair<QString, QString>> pairs;
    for (int k = 0; k < 4; ++k)
        pairs.emplace_back(OndaraCli::tr(labels[k]),
                           QString::number(RoundHalfEven(v.today[size_t(k)])).rightJustified(3) + QLatin1String("  ")
                               + trend(v, k, true));
    return alignedPairs(pairs, false);
}

// The date is a parameter of its own because --data may have replaced the one saved in the state.
// The name passes through visible() here, as a name may hold anything; personJson takes it
// unchanged.
QString personHeader(const BiorhythmState &s, DaySerial calcDate)
{
    return alignedPairs({{OndaraCli::tr("Nome:"), visible(s.PersonName)},
                         {OndaraCli::tr("Data di nascita:"), shortDate(s.BirthDate)},
                         {OndaraCli::tr("Data in esame per il calcolo:"), shortDate(calcDate)}},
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

void writeJson(Output &out, const QJsonObject &json)
{
    JsonWriter(out).value(json);
}

// A forecast day that would fall past the last day a date can have is
// never reached, as a search that finds nothing.
std::optional<int32_t> withinCalendar(DaySerial from, std::optional<int32_t> days)
{
    // The sum is made in 64 bits, so a date near the end of the calendar plus a long wait cannot
    // overflow before it is compared. A forecast that falls exactly on the last day is still kept.
    if (days && int64_t(from) + *days > LastCalendarDay)
        return std::nullopt;
    return days;
}

// --- the commands ------------------------------------------------------------
// Each writes only the form asked for, as it goes.

void runStato(const Invocation &inv, Output &out)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const int32_t dayCount = DayCount(s.BirthDate, date);
    const DayState v = StateOfDay(dayCount);
    // The secondary cycles only when asked for: without the option the
    // output is the documented one.
    const std::optional<DayState> secondary =
        inv.flags.contains(QStringLiteral("cicli-secondari")) ? std::optional(SecondaryStateOfDay(dayCount))
                                                               : std::nullopt;
    switch (inv.format) {
    case Format::Text:
        out << OndaraCli::tr("Stato del giorno di %1").arg(visible(s.PersonName)) + QLatin1String("\n\n")
                   + personHeader(s, date) + QLatin1Char('\n') + dayValuesText(v)
                   + (secondary ? QLatin1Char('\n') + dayValuesText(*secondary, SecondaryLabels) : QString());
        break;
    case Format::Json: {
        // The values are merged into the person's object one by one, so they stand at the top
        // level beside the name and the dates. None of the eight value keys equals a key from
        // personJson; a new key in either place has to keep it so, or one would overwrite the
        // other.
        QJsonObject json = personJson(QStringLiteral("stato"), s, date);
        QJsonObject values = dayValuesJson(v);
        if (secondary) {
            const QJsonObject more = dayValuesJson(*secondary, SecondaryKeys);
            for (auto it = more.begin(); it != more.end(); ++it)
                values[it.key()] = it.value();
        }
        for (auto it = values.begin(); it != values.end(); ++it)
            json[it.key()] = it.value();
        writeJson(out, json);
        break;
    }
    case Format::Csv: {
        Table table = dayValuesTable(v);
        if (secondary)
            addDayValueRows(table, *secondary, SecondaryLabels);
        out << table.csv();
        break;
    }
    }
}

void runPrevisioni(const Invocation &inv, Output &out)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const ForecastDays f = searchForecast(DayCount(s.BirthDate, date));
    // The three forecasts in one small table that all three formats walk through, so they agree on
    // order and content. The label is only marked for translation here and translated where it is
    // printed. An empty days means that the event is not reached, which becomes "Mai" in the text
    // and the CSV.
    const struct
    {
        const char *key;
        const char *label;
        std::optional<int32_t> days;
    } rows[] = {
        {"inversione", QT_TRANSLATE_NOOP("OndaraCli", "Prossima inversione (Media = 0):"),
         withinCalendar(date, f.inversion)},
        {"massimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo massimo (Media = 10):"), withinCalendar(date, f.maximum)},
        {"minimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo minimo (Media = -10):"), withinCalendar(date, f.minimum)},
    };
    switch (inv.format) {
    case Format::Text: {
        Table text({QString(), OndaraCli::tr("Tra giorni:"), OndaraCli::tr("In data:")}, {false, true, false});
        for (const auto &r : rows) {
            if (r.days)
                text.addRow({OndaraCli::tr(r.label), QString::number(*r.days), textLongDate(date + *r.days)});
            else
                text.addRow({OndaraCli::tr(r.label), OndaraCli::tr("Mai"), OndaraCli::tr("Mai")});
        }
        out << OndaraCli::tr("Previsioni di %1").arg(visible(s.PersonName)) + QLatin1String("\n\n") + personHeader(s, date)
                   + QLatin1Char('\n') + text.text();
        break;
    }
    case Format::Json: {
        QJsonObject json = personJson(QStringLiteral("previsioni"), s, date);
        for (const auto &r : rows) {
            QJsonObject o;
            // A forecast that is not reached keeps both of its keys, with null in them, so a
            // reader of the JSON finds the same shape in all cases.
            o[QStringLiteral("tra_giorni")] = r.days ? QJsonValue(*r.days) : QJsonValue(QJsonValue::Null);
            o[QStringLiteral("data")] = r.days ? QJsonValue(isoDate(date + *r.days)) : QJsonValue(QJsonValue::Null);
            json[QLatin1String(r.key)] = o;
        }
        writeJson(out, json);
        break;
    }
    case Format::Csv: {
        Table table({OndaraCli::tr("Previsione"), OndaraCli::tr("Tra giorni"), OndaraCli::tr("In data")});
        for (const auto &r : rows) {
            if (r.days)
                table.addRow({QString::fromLatin1(r.key), QString::number(*r.days), shortDate(date + *r.days)});
            else
                table.addRow({QString::fromLatin1(r.key), OndaraCli::tr("Mai"), OndaraCli::tr("Mai")});
        }
        out << table.csv();
        break;
    }
    }
}

void runSettimana(const Invocation &inv, Output &out)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial date = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    // The week of the date, Monday first, stepped from Monday's phases as
    // the weekly chart steps.
    const DaySerial weekStart = date - (weekdayMondayFirst(date) - 1);
    // For Friday 25/12/1981 the weekday is 5, so four days are taken off and the week starts on
    // Monday 21/12. The last week of the calendar starts on 27/12/9999 and would run to 2 January
    // 10000, so dates from that Monday on are refused before anything is calculated.
    if (weekStart + 6 > LastCalendarDay)
        refusePastCalendar(inv, QStringLiteral("data"),
                           OndaraCli::tr("la settimana del %1 finirebbe nell'anno 10000: l'ultimo giorno che una data può avere "
                              "è il 31/12/9999")
                               .arg(shortDate(date)));
    const CyclePhases monday(DayCount(s.BirthDate, weekStart));
    // Columns in the order of the windows' values: physical, emotional, intellectual, mean.
    const QStringList cycleHeaders{OndaraCli::tr("Fisico"), OndaraCli::tr("Emotivo"), OndaraCli::tr("Intellettivo"), OndaraCli::tr("Media")};
    // Both tables and the JSON array are set up whatever the format, but the loop fills just the
    // one asked for. The CSV has one column more than the text, because it splits the date from
    // the weekday.
    Table text(QStringList{OndaraCli::tr("Giorno"), OndaraCli::tr("Metà")} + cycleHeaders);
    Table table(QStringList{OndaraCli::tr("Data"), OndaraCli::tr("Giorno"), OndaraCli::tr("Metà")} + cycleHeaders);
    QJsonArray days;
    for (int i = 0; i < 7; ++i) {
        const DaySerial day = weekStart + i;
        QJsonObject dayJson;
        if (inv.format == Format::Json) {
            dayJson[QStringLiteral("data")] = isoDate(day);
            // The Italian abbreviation is used here directly, not textWeekday, so that the JSON
            // does not change with the language.
            dayJson[QStringLiteral("giorno")] = weekdayAbbreviation(i + 1);
            dayJson[QStringLiteral("calcolo")] = day == date;
        }
        // Two halves a day: h = 0 takes the values at the start of the day and h = 1 those half a
        // day later. For Wednesday's second half i is 2 and halfDay 0.5, two and a half days after
        // the start of Monday. The phases are worked out once, for Monday, and serve all fourteen
        // steps.
        for (int h = 0; h < 2; ++h) {
            const double halfDay = h * 0.5;
            const std::array<double, 4> v{monday.value(0, i, halfDay), monday.value(1, i, halfDay),
                                          monday.value(2, i, halfDay), monday.mean(i, halfDay)};
            QStringList classes;
            QJsonObject half;
            for (int k = 0; k < 4; ++k) {
                // The class in the JSON is the Italian word in every language.
                const char *const name = ClassNames[DayClass(v[size_t(k)])];
                classes << OndaraCli::tr(name);
                if (inv.format == Format::Json) {
                    QJsonObject cell;
                    cell[QStringLiteral("classe")] = QLatin1String(name);
                    cell[QStringLiteral("valore")] = v[size_t(k)];
                    half[QLatin1String(ValueKeys[k])] = cell;
                }
            }
            const QString halfName = h == 0 ? OndaraCli::tr("prima") : OndaraCli::tr("seconda");
            switch (inv.format) {
            case Format::Json:
                dayJson[h == 0 ? QStringLiteral("prima_meta") : QStringLiteral("seconda_meta")] = half;
                break;
            case Format::Text: {
                // Only the first half of a day carries its name and date; the cell stays empty for
                // the second, so the two lines read as one day. The CSV repeats them on both rows
                // instead.
                QString dayName;
                if (h == 0)
                    dayName = textWeekday(i + 1) + QLatin1Char(' ') + shortDate(day)
                              + (day == date ? QStringLiteral(" *") : QString());
                text.addRow(QStringList{dayName, halfName} + classes);
                break;
            }
            case Format::Csv:
                table.addRow(QStringList{shortDate(day), textWeekday(i + 1), halfName} + classes);
                break;
            }
        }
        if (inv.format == Format::Json)
            days.append(dayJson);
    }
    switch (inv.format) {
    case Format::Text:
        out << OndaraCli::tr("Stato settimanale di %1").arg(visible(s.PersonName)) + QLatin1String("\n\n")
                   + personHeader(s, date)
                   + OndaraCli::tr("Settimana: da %1 a %2 (* la data di calcolo)")
                         .arg(textLongDate(weekStart), textLongDate(weekStart + 6))
                   + QLatin1String("\n\n") + text.text();
        break;
    case Format::Json: {
        QJsonObject json = personJson(QStringLiteral("settimana"), s, date);
        json[QStringLiteral("inizio")] = isoDate(weekStart);
        json[QStringLiteral("settimana")] = days;
        writeJson(out, json);
        break;
    }
    case Format::Csv:
        out << table.csv();
        break;
    }
}

void runSistema(const Invocation &inv, Output &out)
{
    const QString path = inv.positionals.at(0);
    BiorhythmState s = readSystem(path);
    // The state is changed rather than the date passed along, because SystemDayCounts takes its
    // date from the state. The change must therefore come before the day counts are made, as the
    // statistics and the forecast are both built from them.
    s.CalcDate = dateOption(inv, QStringLiteral("data"), s.CalcDate);
    const std::vector<int32_t> dayCounts = SystemDayCounts(s);
    const DayState v = SystemStatistics(dayCounts);
    const SystemForecastDays f = ForecastOfSystem(dayCounts);
    // A view of the first SystemCount entries, which is what both outputs list. It points into s,
    // so s must not gain or lose entries while the view is in use.
    const std::span<const SystemEntry> people(s.SystemEntries.data(), size_t(s.SystemCount));

    const struct
    {
        const char *key;
        const char *label;
        std::optional<int32_t> days;
    } rows[] = {
        {"inversione", QT_TRANSLATE_NOOP("OndaraCli", "Prossima inversione (Media = 0):"),
         withinCalendar(s.CalcDate, f.inversion)},
        {"massimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo massimo (Media = 9):"),
         withinCalendar(s.CalcDate, f.maximum)},
        {"minimo", QT_TRANSLATE_NOOP("OndaraCli", "Prossimo minimo (Media = -9):"),
         withinCalendar(s.CalcDate, f.minimum)},
    };

    // Written piece by piece, so a system of many thousand people is never held as one JSON
    // object. The keys are put down by hand in alphabetical order, the order in which a
    // QJsonObject gives its own, so a new key belongs at its alphabetical place. Each beginObject
    // and beginArray needs its own end.
    if (inv.format == Format::Json) {
        JsonWriter json(out);
        json.beginObject();
        json.key(QLatin1String("comando")).value(QLatin1String("sistema"));
        json.key(QLatin1String("data")).value(isoDate(s.CalcDate));
        json.key(QLatin1String("persone")).beginArray();
        for (const SystemEntry &e : people) {
            json.beginObject();
            json.key(QLatin1String("giorni")).value(DayCount(e.BirthDate, s.CalcDate));
            json.key(QLatin1String("nascita")).value(isoDate(e.BirthDate));
            json.key(QLatin1String("nome")).value(e.Name);
            json.end();
        }
        json.end();
        QJsonObject forecast;
        for (const auto &r : rows) {
            QJsonObject o;
            o[QStringLiteral("tra_giorni")] = r.days ? QJsonValue(*r.days) : QJsonValue(QJsonValue::Null);
            o[QStringLiteral("data")] = r.days ? QJsonValue(isoDate(s.CalcDate + *r.days)) : QJsonValue(QJsonValue::Null);
            forecast[QLatin1String(r.key)] = o;
        }
        json.key(QLatin1String("previsione")).value(forecast);
        json.key(QLatin1String("statistiche")).value(dayValuesJson(v));
        json.end();
        return;
    }

    // The members in two columns, the names padded to the widest one.
    const QString nameHeader = OndaraCli::tr("Nome");
    const QString birthHeader = OndaraCli::tr("Data di nascita");
    qsizetype nameWidth = nameHeader.size();
    for (const SystemEntry &e : people)
        nameWidth = std::max(nameWidth, visible(e.Name).size());
    // A date like 25/12/1981 has ten characters, so the column is at least that wide even when the
    // translated header is shorter.
    const qsizetype birthWidth = std::max<qsizetype>(birthHeader.size(), 10);
    const auto memberLine = [&](const QString &name, const QString &birth) {
        QString line = name.leftJustified(nameWidth) + QLatin1String("  ") + birth.leftJustified(birthWidth);
        // Padding the last column would leave blanks at the end of the line whenever the date is
        // shorter than its header, so they are cut off.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line + QLatin1Char('\n');
    };
    out << (s.SystemCount == 1 ? OndaraCli::tr("Sistema \"%1\": 1 persona").arg(visible(path))
                               : OndaraCli::tr("Sistema \"%1\": %2 persone").arg(visible(path)).arg(s.SystemCount))
               + QLatin1String("\n\n") + memberLine(nameHeader, birthHeader);
    for (const SystemEntry &e : people)
        out << memberLine(visible(e.Name), shortDate(e.BirthDate));

    Table forecast({QString(), OndaraCli::tr("In data:"), OndaraCli::tr("Tra giorni:")}, {false, false, true});
    for (const auto &r : rows) {
        if (r.days)
            forecast.addRow({OndaraCli::tr(r.label), shortDate(s.CalcDate + *r.days), QString::number(*r.days)});
        else
            forecast.addRow({OndaraCli::tr(r.label), OndaraCli::tr("Mai"), OndaraCli::tr("Mai")});
    }
    out << QString(QLatin1Char('\n'))
               + alignedPairs({{OndaraCli::tr("Data in esame per il calcolo:"), shortDate(s.CalcDate)}}, false)
               + QLatin1Char('\n') + OndaraCli::tr("Statistiche di sistema") + QLatin1Char('\n') + dayValuesText(v)
               + QLatin1Char('\n') + OndaraCli::tr("Previsione di sistema") + QLatin1Char('\n') + forecast.text();
}

// Finds a person by the exact name, capitals included; among people of the same name the first one
// wins. The result is a reference into s, so it is good only while s exists unchanged. An unknown
// name is a usage error, since the name came from the command line and the file itself was read
// well.
const SystemEntry &member(const BiorhythmState &s, const QString &name)
{
    for (int i = 0; i < s.SystemCount; ++i) {
        if (s.SystemEntries[size_t(i)].Name == name)
            return s.SystemEntries[size_t(i)];
    }
    throw Failure{ExitUsage, OndaraCli::tr("nel sistema non c'è nessuno di nome \"%1\"").arg(name)};
}

void runCompatibilita(const Invocation &inv, Output &out)
{
    const BiorhythmState s = readSystem(inv.positionals.at(0));
    const SystemEntry &first = member(s, inv.positionals.at(1));
    const SystemEntry &second = member(s, inv.positionals.at(2));
    const Compatibility c = CompatibilityOf(first.BirthDate, second.BirthDate);
    // The absolute value makes the result the same in whichever order the two names are given.
    // Naming the same person twice is allowed and gives 0.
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
    switch (inv.format) {
    case Format::Text: {
        std::vector<std::pair<QString, QString>> pairs;
        for (const auto &r : rows)
            pairs.emplace_back(OndaraCli::tr(r.label), CompatibilityText(r.value));
        // The singular is for exactly one day; 0 takes the plural form, "0 giorni di differenza".
        const QString apart = difference == 1 ? OndaraCli::tr("1 giorno di differenza")
                                              : OndaraCli::tr("%1 giorni di differenza").arg(difference);
        // The four values go to arg in a single call, which fills all the places at once. With a
        // chain of calls, a name that contains "%2" would itself be taken for a place to fill.
        out << OndaraCli::tr("Compatibilità bioritmica tra %1 (%2) e %3 (%4): ")
                       .arg(visible(first.Name), shortDate(first.BirthDate), visible(second.Name),
                            shortDate(second.BirthDate))
                   + apart + QLatin1String("\n\n") + alignedPairs(pairs, true);
        break;
    }
    case Format::Json: {
        QJsonObject json;
        json[QStringLiteral("comando")] = QStringLiteral("compatibilita");
        // Within this case the lambda hides the function personJson, which describes the one
        // person of a .bio; here there are two, each with just a name and a birth date.
        auto personJson = [](const SystemEntry &e) {
            QJsonObject p;
            p[QStringLiteral("nome")] = e.Name;
            p[QStringLiteral("nascita")] = isoDate(e.BirthDate);
            return p;
        };
        json[QStringLiteral("persona1")] = personJson(first);
        json[QStringLiteral("persona2")] = personJson(second);
        json[QStringLiteral("differenza_giorni")] = difference;
        for (const auto &r : rows)
            json[QLatin1String(r.key)] = r.value;
        writeJson(out, json);
        break;
    }
    case Format::Csv: {
        Table table({OndaraCli::tr("Compatibilità"), OndaraCli::tr("Percentuale")}, {false, true});
        for (const auto &r : rows)
            table.addRow({QString::fromLatin1(r.key), CompatibilityText(r.value)});
        out << table.csv();
        break;
    }
    }
}

// The day's mean of the chosen members as the text shows it: two decimals,
// a decimal comma.
QString meanText(double mean)
{
    QString text = QString::number(mean, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // A mean slightly below zero rounds to a negative zero: -0.004 becomes "-0.00" and then
    // "-0,00". The sign is dropped so that the text shows "0,00".
    if (text == QLatin1String("-0,00"))
        text.remove(0, 1);
    return text;
}

// The minimum of --minimo on the -10..10 scale: "2", "2.5" or "2,5".
std::optional<double> minimumOption(const Invocation &inv)
{
    const QString name = QStringLiteral("minimo");
    if (!inv.options.contains(name))
        return std::nullopt;
    const QString text = inv.options.value(name);
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < -10 || value > 10)
        throw Failure{ExitUsage, OndaraCli::tr("valore non valido per --minimo: \"%1\" (un numero da -10 a 10)").arg(text)};
    return value;
}

void runCerca(const Invocation &inv, Output &out)
{
    const QString path = inv.positionals.at(0);
    const BiorhythmState s = readSystem(path);
    // Both ends of the period must be given, unlike for critici, so the fallbacks in the two
    // dateOption calls below are never used once this loop has passed.
    for (const char *required : {"da", "a"}) {
        if (!inv.options.contains(QLatin1String(required)))
            throw Failure{ExitUsage, OndaraCli::tr("manca l'opzione --%1 per cerca (ondara-cli --help)").arg(QLatin1String(required))};
    }
    const DaySerial from = dateOption(inv, QStringLiteral("da"), s.CalcDate);
    const DaySerial to = dateOption(inv, QStringLiteral("a"), from);

    QStringList names;
    if (inv.options.contains(QStringLiteral("membri"))) {
        // Names apart by commas, blanks around each ignored.
        for (const QString &name : inv.options.value(QStringLiteral("membri")).split(QLatin1Char(','))) {
            // split keeps empty parts, so a doubled comma or one at the end, as in "Anna,,Bea" or
            // "Anna,", is reported instead of being passed over in silence.
            if (name.trimmed().isEmpty())
                throw Failure{ExitUsage, OndaraCli::tr("nome vuoto in --membri: \"%1\"").arg(inv.options.value(QStringLiteral("membri")))};
            names << name.trimmed();
        }
    }
    // The list of names stays empty when --membri was not given, which stands for everyone in the
    // system. Names that match nobody come back in unknown, and the first of them ends the
    // command.
    const ChosenMembers chosen = ChooseMembers(s, names);
    if (!chosen.unknown.isEmpty())
        throw Failure{ExitUsage, OndaraCli::tr("nel sistema non c'è nessuno di nome \"%1\"").arg(chosen.unknown.first())};

    DayFinderQuery query;
    query.first = from;
    query.last = to;
    query.births = chosen.births;
    query.noCritical = inv.flags.contains(QStringLiteral("nessun-critico"));
    query.minimum = minimumOption(inv);
    const DayFinderResult result = FindDays(query);
    // The error is dealt with before any output starts, and every case but None throws. A system
    // without people is the file's fault and so has the file's exit code; the other cases come
    // from the options and are usage errors.
    switch (result.error) {
    case DayFinderError::None:
        break;
    case DayFinderError::EmptyPeriod:
        throw Failure{ExitUsage, OndaraCli::tr("il periodo finisce (%1) prima di cominciare (%2)").arg(shortDate(to), shortDate(from))};
    case DayFinderError::PeriodTooLong:
        throw Failure{ExitUsage, OndaraCli::tr("il periodo dal %1 al %2 è più lungo di %3 anni").arg(shortDate(from), shortDate(to)).arg(MaxFinderYears)};
    case DayFinderError::NoMembers:
        throw Failure{ExitBadFile, OndaraCli::tr("il sistema \"%1\" non contiene persone").arg(path)};
    case DayFinderError::InvalidMinimum:
        throw Failure{ExitUsage, OndaraCli::tr("valore non valido per --minimo: \"%1\"").arg(inv.options.value(QStringLiteral("minimo")))};
    }

    // Made in the order of chosen.indices, because the outputs below read memberNames[m] beside
    // values[m]; sorting the one without the other would give people somebody else's values.
    std::vector<QString> memberNames;
    for (const int i : chosen.indices)
        memberNames.push_back(s.SystemEntries[size_t(i)].Name);
    const QStringList valueHeaders{OndaraCli::tr("Fisico"), OndaraCli::tr("Emotivo"), OndaraCli::tr("Intellettivo"), OndaraCli::tr("Media")};

    switch (inv.format) {
    case Format::Json: {
        JsonWriter json(out);
        json.beginObject();
        json.key(QLatin1String("a")).value(isoDate(to));
        json.key(QLatin1String("comando")).value(QLatin1String("cerca"));
        json.key(QLatin1String("da")).value(isoDate(from));
        json.key(QLatin1String("giorni")).beginArray();
        // The values of the members are asked for one day at a time as the day is written, so
        // those of a long period with many people are not all in memory together. The keys are
        // again in alphabetical order, here and at the outer level.
        for (const FoundDay &d : result.days) {
            const std::vector<MemberDayValues> values = result.membersOn(d.day);
            json.beginObject();
            json.key(QLatin1String("data")).value(isoDate(d.day));
            json.key(QLatin1String("media")).value(QJsonValue(d.mean));
            json.key(QLatin1String("persone")).beginArray();
            for (size_t m = 0; m < values.size(); ++m) {
                // Keys in Qt's order: emotivo, fisico, intellettivo, media, nome.
                static constexpr int order[] = {1, 0, 2, 3};
                json.beginObject();
                for (const int k : order) {
                    json.key(QLatin1String(ValueKeys[k])).beginObject();
                    json.key(QLatin1String("esatto")).value(QJsonValue(values[m].exact[size_t(k)]));
                    json.key(QLatin1String("valore")).value(values[m].shown[size_t(k)]);
                    json.end();
                }
                json.key(QLatin1String("nome")).value(memberNames[m]);
                json.end();
            }
            json.end();
            json.end();
        }
        json.end();
        json.key(QLatin1String("giorni_nel_periodo")).value(result.periodDays);
        json.key(QLatin1String("minimo"))
            .value(query.minimum ? QJsonValue(*query.minimum) : QJsonValue(QJsonValue::Null));
        json.key(QLatin1String("nessun_critico")).value(QJsonValue(query.noCritical));
        json.end();
        return;
    }
    case Format::Csv: {
        out << csvLine(QStringList{OndaraCli::tr("Posto"), OndaraCli::tr("Data"), OndaraCli::tr("Sistema"), OndaraCli::tr("Nome")} + valueHeaders);
        // The rank counts days, not rows: with three members the first three rows all have rank 1.
        // Every row repeats the rank, the date and the mean, so a row can be read without the ones
        // above it.
        int rank = 0;
        for (const FoundDay &d : result.days) {
            ++rank;
            const std::vector<MemberDayValues> values = result.membersOn(d.day);
            for (size_t m = 0; m < values.size(); ++m) {
                QStringList cells{QString::number(rank), shortDate(d.day), meanText(d.mean), memberNames[m]};
                for (int k = 0; k < 4; ++k)
                    cells << QString::number(values[m].shown[size_t(k)]);
                out << csvLine(cells);
            }
        }
        return;
    }
    case Format::Text:
        break;
    }

    // The text: a few lines on the search, then one line per member of each
    // day found, best day first; the columns are as wide as the longest
    // cell they can hold, so the days are written as they come.
    QStringList conditions;
    if (query.noCritical)
        conditions << OndaraCli::tr("nessun giorno critico");
    if (query.minimum)
        conditions << OndaraCli::tr("media di ognuno almeno %1")
                          .arg(QString::number(*query.minimum).replace(QLatin1Char('.'), QLatin1Char(',')));
    const int found = int(result.days.size());
    out << OndaraCli::tr("Giorni del sistema \"%1\" dal %2 al %3").arg(visible(path), shortDate(from), shortDate(to))
               + QLatin1String("\n\n")
               + alignedPairs({{OndaraCli::tr("Persone:"), OndaraCli::tr("%1 su %2").arg(memberNames.size()).arg(s.SystemCount)},
                               {OndaraCli::tr("Condizioni:"), conditions.isEmpty() ? OndaraCli::tr("nessuna") : conditions.join(QStringLiteral(", "))},
                               {OndaraCli::tr("Giorni trovati:"), OndaraCli::tr("%1 su %2").arg(found).arg(result.periodDays)}},
                              false);
    if (found == 0)
        return;
    const QStringList header = QStringList{OndaraCli::tr("Posto"), OndaraCli::tr("Data"), OndaraCli::tr("Sistema"), OndaraCli::tr("Nome")} + valueHeaders;
    // Eight columns: rank, date, mean and name, then the four values. Each starts at the width of
    // its header and is widened to the longest cell it may get, which is why the whole table need
    // not be built first. The last rank equals the number of days found, so it is the widest.
    std::array<qsizetype, 8> widths{};
    for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = header.at(qsizetype(c)).size();
    widths[0] = std::max(widths[0], QString::number(found).size());
    // The 11 is the blank after the weekday plus the ten characters of a date such as 25/12/1981.
    widths[1] = std::max<qsizetype>(widths[1], textWeekday(1).size() + 11);
    widths[2] = std::max<qsizetype>(widths[2], 6); // "-10,00"
    for (const QString &name : memberNames)
        widths[3] = std::max(widths[3], visible(name).size());
    for (size_t c = 4; c < widths.size(); ++c)
        widths[c] = std::max<qsizetype>(widths[c], 3);
    const auto line = [&](const QStringList &cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += QLatin1String("  ");
            // The date and the name, columns 1 and 3, are aligned on the left and the numbers on
            // the right.
            const bool right = c != 1 && c != 3;
            text += right ? cells[c].rightJustified(widths[size_t(c)]) : cells[c].leftJustified(widths[size_t(c)]);
        }
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    out << QString(QLatin1Char('\n')) + line(header);
    int rank = 0;
    for (const FoundDay &d : result.days) {
        ++rank;
        const std::vector<MemberDayValues> values = result.membersOn(d.day);
        for (size_t m = 0; m < values.size(); ++m) {
            // Only the first member of a day shows its rank, date and mean. The others get three
            // empty cells in their place, which line still pads, so the names stay in their
            // column.
            QStringList cells;
            if (m == 0)
                cells << QString::number(rank)
                      << textWeekday(weekdayMondayFirst(d.day)) + QLatin1Char(' ') + shortDate(d.day)
                      << meanText(d.mean);
            else
                cells << QString() << QString() << QString();
            cells << visible(memberNames[m]);
            for (int k = 0; k < 4; ++k)
                cells << QString::number(values[m].shown[size_t(k)]);
            out << line(cells);
        }
    }
}

// People of an address book added to a system by the rule of "Aggiungi":
// the system file is read as the program opens it (or started afresh when
// there is none) and saved once, whole, with everyone who joined.
void runImporta(const Invocation &inv, Output &out)
{
    const QString bookPath = inv.positionals.at(0);
    if (!inv.options.contains(QStringLiteral("sistema")))
        throw Failure{ExitUsage, OndaraCli::tr("manca l'opzione --sistema per importa (ondara-cli --help)")};
    const QString systemPath = inv.options.value(QStringLiteral("sistema"));
    if (systemPath.isEmpty())
        throw Failure{ExitUsage, OndaraCli::tr("manca il file del sistema in --sistema")};

    AddressBook book;
    switch (ReadAddressBook(bookPath, book)) {
    case ReadResult::Ok:
        break;
    case ReadResult::CannotOpen:
        throw Failure{ExitBadFile, OndaraCli::tr("impossibile leggere il file \"%1\"").arg(bookPath)};
    case ReadResult::TooLarge:
        throw Failure{ExitBadFile, OndaraCli::tr("il file \"%1\" è troppo grande per essere una rubrica").arg(bookPath)};
    case ReadResult::NotValid:
        throw Failure{ExitBadFile,
                      OndaraCli::tr("il file \"%1\" non contiene una rubrica (vCard, o CSV con nome e data di nascita)").arg(bookPath)};
    }

    // A name standing in the folder (a file, a link, whatever it names) is
    // a system to add to: one that cannot be read is not replaced.
    const QFileInfo info(systemPath);
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well. Such a link then counts as existing, its read fails and the command stops, instead of
    // writing a new system through it.
    const bool existing = info.exists() || info.isSymLink();
    BiorhythmState state;
    if (existing) {
        if (const ReadResult r = ReadSystemFile(systemPath, state); r != ReadResult::Ok)
            throw Failure{ExitBadFile, describeRead(r, systemPath, true)};
    } else {
        ApplyStartupValues(state, serialFromDate(QDate::currentDate()));
    }
    state.SystemOpen = true;
    state.SystemFilePath = systemPath;

    // Planning and adding are two steps: the plan sorts the people of the book into accepted and
    // skipped, and ApplyImport puts the accepted ones into the state and tells how many joined.
    // The plan must come first, from the state as it was read, and is kept because the report
    // below lists both groups.
    const ImportPlan plan = PlanImport(book, state);
    const int joined = ApplyImport(plan, state);
    // Saved only when someone joined: a system is never created empty, nor
    // rewritten unchanged.
    if (joined > 0 && !SaveSystemFile(systemPath, state))
        throw Failure{ExitBadFile, OndaraCli::tr("impossibile scrivere il file \"%1\"").arg(systemPath)};

    if (inv.format == Format::Json) {
        QJsonObject json;
        json[QStringLiteral("comando")] = QStringLiteral("importa");
        json[QStringLiteral("rubrica")] = bookPath;
        json[QStringLiteral("formato")] =
            book.format == AddressBookFormat::VCard ? QStringLiteral("vcard") : QStringLiteral("csv");
        json[QStringLiteral("sistema")] = systemPath;
        // True only when there was no file before and one has now been written; with nobody
        // imported nothing is created.
        json[QStringLiteral("creato")] = !existing && joined > 0;
        json[QStringLiteral("importate")] = joined;
        json[QStringLiteral("persone")] = int(state.SystemCount);
        QJsonArray people;
        for (const SystemEntry &e : plan.accepted) {
            QJsonObject p;
            p[QStringLiteral("nome")] = e.Name;
            p[QStringLiteral("nascita")] = isoDate(e.BirthDate);
            people.append(p);
        }
        json[QStringLiteral("aggiunte")] = people;
        QJsonArray skipped;
        for (const SkippedEntry &e : plan.skipped) {
            QJsonObject o;
            o[QStringLiteral("posizione")] = e.position;
            // An entry may have been skipped with no name at all, and null tells that apart from a
            // name. "motivo" gives the reason alone, while "testo" is the whole sentence that the
            // text output prints for the same entry.
            o[QStringLiteral("nome")] = e.name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.name);
            o[QStringLiteral("motivo")] = SkipReasonText(e.reason);
            o[QStringLiteral("testo")] = SkippedText(book.format, e);
            skipped.append(o);
        }
        json[QStringLiteral("escluse")] = skipped;
        writeJson(out, json);
        return;
    }

    QString text = OndaraCli::tr("Importazione da \"%1\" nel sistema \"%2\"").arg(visible(bookPath), visible(systemPath))
                   + QLatin1String("\n\n")
                   + alignedPairs({{OndaraCli::tr("Persone importate:"), QString::number(joined)},
                                   {OndaraCli::tr("Persone escluse:"), QString::number(plan.skipped.size())},
                                   {OndaraCli::tr("Persone nel sistema:"), QString::number(state.SystemCount)}},
                                  true);
    // There are three endings to tell apart: nobody joined an existing system, nobody joined and
    // so no file was made, or a new file was made. When people joined an existing system the
    // counts above say enough.
    if (joined == 0)
        text += existing ? OndaraCli::tr("Nessuna persona importata: il sistema non è cambiato.\n")
                         : OndaraCli::tr("Nessuna persona importata: il sistema non è stato creato.\n");
    else if (!existing)
        text += OndaraCli::tr("Il sistema è stato creato.\n");
    out << text;
    if (!plan.skipped.empty()) {
        out << QString(QLatin1Char('\n')) + OndaraCli::tr("Escluse:") + QLatin1Char('\n');
        for (const SkippedEntry &e : plan.skipped)
            out << QLatin1String("  ") + visible(SkippedText(book.format, e)) + QLatin1Char('\n');
    }
}

// The kinds of critical day, as the calendar names them.
const char *const KindNames[] = {
    QT_TRANSLATE_NOOP("OndaraCli", "semplice"),
    QT_TRANSLATE_NOOP("OndaraCli", "doppio"),
    QT_TRANSLATE_NOOP("OndaraCli", "triplo"),
};

// The words of a critical day's cells, made once for the whole period.
struct CriticalWords
{
    std::array<QString, 3> kinds;          // by count - 1, for the JSON
    std::array<QString, 3> kindTexts;      // the same in the language of the texts
    std::array<QString, 4> crossings;      // by 2 * rising + secondHalf
    std::array<QString, 7> weekdays;       // Monday first

    CriticalWords()
    {
        // The word for a kind is obtained through a day with nothing but its count filled in. The
        // untranslated words go to the JSON and the translated ones to the text and the CSV, both
        // stored at count - 1.
        for (int n = 1; n <= 3; ++n) {
            CriticalDay d;
            d.count = n;
            kinds[size_t(n - 1)] = criticalDayKind(d);
            kindTexts[size_t(n - 1)] = OndaraCli::tr(KindNames[n - 1]);
        }
        // The index packs two answers: 2 is added when the cycle rises and 1 when it crosses in
        // the second half of the day. A cycle that rises in the first half has index 2, "sale (1ª
        // metà)"; one that falls in the second has index 1. crossing() builds its index in the
        // same way, so the two must change together.
        for (int i = 0; i < 4; ++i)
            crossings[size_t(i)] = (i & 2) ? ((i & 1) ? OndaraCli::tr("sale (2ª metà)") : OndaraCli::tr("sale (1ª metà)"))
                                           : ((i & 1) ? OndaraCli::tr("scende (2ª metà)") : OndaraCli::tr("scende (1ª metà)"));
        for (int i = 0; i < 7; ++i)
            weekdays[size_t(i)] = textWeekday(i + 1);
    }

    // count must be 1, 2 or 3, as it is for a day that the cursor hands out; the arrays are read
    // without a check, and 0 would fall outside them.
    const QString &kind(const CriticalDay &d) const { return kinds[size_t(d.count - 1)]; }
    const QString &kindText(const CriticalDay &d) const { return kindTexts[size_t(d.count - 1)]; }
    const QString &crossing(const CycleCrossing &c) const
    {
        return crossings[size_t((c.rising ? 2 : 0) + (c.secondHalf ? 1 : 0))];
    }
};

// Writes each critical day as the cursor finds it, so a long period needs no list in memory. The
// period comes in twice: from and to are the dates to print, first and last the same two days
// counted from birth, which is what the cursor works with. A day's date is therefore the birth
// date plus its dayCount. The keys are put down in alphabetical order by hand, as in runSistema.
void writeCriticalJson(Output &out, const BiorhythmState &s, DaySerial from, DaySerial to, int32_t first,
                       int32_t last, const CriticalWords &words)
{
    JsonWriter json(out);
    json.beginObject();
    json.key(QLatin1String("a")).value(isoDate(to));
    json.key(QLatin1String("comando")).value(QLatin1String("critici"));
    json.key(QLatin1String("da")).value(isoDate(from));
    json.key(QLatin1String("giorni_critici")).beginArray();
    std::array<QString, 3> cycleNames;
    for (int c = 0; c < 3; ++c)
        cycleNames[size_t(c)] = criticalCycleName(c);
    CriticalDayCursor cursor(first, last);
    CriticalDay day;
    while (cursor.next(day)) {
        json.beginObject();
        json.key(QLatin1String("cicli")).beginArray();
        // Only the first count entries of crossings belong to this day; the same CriticalDay is
        // reused from one turn to the next.
        for (int i = 0; i < day.count; ++i) {
            const CycleCrossing &c = day.crossings[size_t(i)];
            json.beginObject();
            json.key(QLatin1String("ciclo")).value(cycleNames[size_t(c.cycle)]);
            json.key(QLatin1String("direzione")).value(c.rising ? QLatin1String("salita") : QLatin1String("discesa"));
            json.key(QLatin1String("meta")).value(c.secondHalf ? QLatin1String("seconda") : QLatin1String("prima"));
            json.key(QLatin1String("periodo")).value(CriticalPeriods[size_t(c.cycle)]);
            json.end();
        }
        json.end();
        json.key(QLatin1String("data")).value(isoDate(s.BirthDate + day.dayCount));
        json.key(QLatin1String("giorni")).value(day.dayCount);
        json.key(QLatin1String("tipo")).value(words.kind(day));
        json.end();
    }
    json.end();
    json.key(QLatin1String("nascita")).value(isoDate(s.BirthDate));
    json.key(QLatin1String("nome")).value(s.PersonName);
    json.end();
}

void writeCriticalCsv(Output &out, const BiorhythmState &s, int32_t first, int32_t last, const CriticalWords &words)
{
    // This table has no rows and serves to write the header line. The days follow as single lines
    // from csvLine, so they need not be collected in a table first.
    Table header({OndaraCli::tr("Data"), OndaraCli::tr("Giorni"), OndaraCli::tr("Tipo"), OndaraCli::tr("Fisico"), OndaraCli::tr("Emotivo"), OndaraCli::tr("Intellettivo")});
    out << header.csv();
    CriticalDayCursor cursor(first, last);
    CriticalDay day;
    while (cursor.next(day)) {
        // The cell is chosen by the number of the cycle, not by the order of the crossings. On a
        // day when only the emotional cycle crosses, the second cell is filled and the two beside
        // it stay empty, so every row has all its columns.
        std::array<QString, 3> cells;
        for (int i = 0; i < day.count; ++i)
            cells[size_t(day.crossings[size_t(i)].cycle)] = words.crossing(day.crossings[size_t(i)]);
        out << csvLine({shortDate(s.BirthDate + day.dayCount), QString::number(day.dayCount), words.kindText(day),
                        cells[0], cells[1], cells[2]});
    }
}

// The text form: the counts first, then the days in aligned columns. The
// days are gone through twice (they are cheap to find again): once for the
// counts and the column widths, once to write them.
void writeCriticalText(Output &out, const BiorhythmState &s, DaySerial from, DaySerial to, int32_t first,
                       int32_t last, const CriticalWords &words)
{
    const QStringList header{OndaraCli::tr("Data"), OndaraCli::tr("Giorni"), OndaraCli::tr("Tipo"), OndaraCli::tr("Fisico"), OndaraCli::tr("Emotivo"), OndaraCli::tr("Intellettivo")};
    std::array<qsizetype, 6> widths{};
    for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = header.at(qsizetype(c)).size();
    // The first pass has its own scope and its own cursor, because a cursor runs forward once. The
    // counts by kind are stored at count - 1, so kinds[0] holds the simple days.
    std::array<qint64, 3> kinds{};
    qint64 total = 0;
    {
        CriticalDayCursor cursor(first, last);
        CriticalDay day;
        while (cursor.next(day)) {
            ++total;
            ++kinds[size_t(day.count - 1)];
            const DaySerial date = s.BirthDate + day.dayCount;
            // The 11 is a blank and the ten characters of the date, so a weekday of three letters
            // makes a column of 14. The weekday is measured for each date, as the abbreviations of
            // a language may differ in length.
            widths[0] = std::max(widths[0], words.weekdays[size_t(weekdayMondayFirst(date) - 1)].size() + 11);
            widths[1] = std::max(widths[1], QString::number(day.dayCount).size());
            widths[2] = std::max(widths[2], words.kindText(day).size());
            for (int i = 0; i < day.count; ++i) {
                const CycleCrossing &c = day.crossings[size_t(i)];
                widths[size_t(3 + c.cycle)] = std::max(widths[size_t(3 + c.cycle)], words.crossing(c).size());
            }
        }
    }
    out << OndaraCli::tr("Giorni critici di %1 dal %2 al %3").arg(visible(s.PersonName), shortDate(from), shortDate(to))
               + QLatin1String("\n\n")
               + alignedPairs({{OndaraCli::tr("Data di nascita:"), shortDate(s.BirthDate)},
                               {OndaraCli::tr("Giorni critici:"),
                                OndaraCli::tr("%1 (semplici: %2, doppi: %3, tripli: %4)")
                                    .arg(total)
                                    .arg(kinds[0])
                                    .arg(kinds[1])
                                    .arg(kinds[2])}},
                              false)
               + QLatin1Char('\n');
    // Without critical days the text ends after the counts, with no header above an empty table.
    if (total == 0)
        return;
    const auto line = [&](const std::array<QString, 6> &cells) {
        QString text;
        text.reserve(100);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += QLatin1String("  ");
            // Only the day count, column 1, is a number and aligned on the right.
            text += c == 1 ? cells[c].rightJustified(widths[c]) : cells[c].leftJustified(widths[c]);
        }
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        text += QLatin1Char('\n');
        return text;
    };
    out << line({header[0], header[1], header[2], header[3], header[4], header[5]});
    // A second cursor over the same bounds finds the same days in the same order, which is why the
    // widths measured in the first pass fit all the cells.
    CriticalDayCursor cursor(first, last);
    CriticalDay day;
    while (cursor.next(day)) {
        const DaySerial date = s.BirthDate + day.dayCount;
        std::array<QString, 6> cells;
        cells[0] = words.weekdays[size_t(weekdayMondayFirst(date) - 1)] + QLatin1Char(' ') + shortDate(date);
        cells[1] = QString::number(day.dayCount);
        cells[2] = words.kindText(day);
        for (int i = 0; i < day.count; ++i)
            cells[size_t(3 + day.crossings[size_t(i)].cycle)] = words.crossing(day.crossings[size_t(i)]);
        out << line(cells);
    }
}

// The reminder of the calendar's events: --promemoria HH:MM the evening
// before, --promemoria-giorno HH:MM the same day; one of them, and only
// with --ics.
std::optional<CriticalDayReminder> reminderOption(const Invocation &inv)
{
    const QString before = QStringLiteral("promemoria");
    const QString sameDay = QStringLiteral("promemoria-giorno");
    const bool hasBefore = inv.options.contains(before);
    const bool hasSameDay = inv.options.contains(sameDay);
    if (!hasBefore && !hasSameDay)
        return std::nullopt;
    if (hasBefore && hasSameDay)
        throw Failure{ExitUsage, OndaraCli::tr("--promemoria e --promemoria-giorno non si possono usare insieme")};
    // With exactly one of the two options left at this point, name is the one that was given, and
    // the messages below quote it as the user wrote it.
    const QString &name = hasBefore ? before : sameDay;
    if (!inv.options.contains(QStringLiteral("ics")))
        throw Failure{ExitUsage, OndaraCli::tr("--%1 vale solo con --ics").arg(name)};
    const QString text = inv.options.value(name);
    const std::optional<int> minute = parseClockTime(text);
    if (!minute)
        throw Failure{ExitUsage,
                      OndaraCli::tr("ora non valida per --%1: \"%2\" (scrivere HH:MM, da 00:00 a 23:59)").arg(name, text)};
    // The second member tells which option it was: true for --promemoria, the evening before, and
    // false for the same day.
    return CriticalDayReminder{*minute, hasBefore};
}

void runCritici(const Invocation &inv, Output &out)
{
    const BiorhythmState s = readBio(inv.positionals.at(0));
    const DaySerial from = dateOption(inv, QStringLiteral("da"), s.CalcDate);
    // The default period is 365 days counting both ends, hence 364 and not 365: a start of
    // 1/1/9999 ends exactly on 31/12/9999 and is accepted, one day later is refused. The sum is
    // made in 64 bits so that it cannot overflow. With --a the end is the user's own and this
    // check does not apply.
    if (!inv.options.contains(QStringLiteral("a")) && int64_t(from) + 364 > LastCalendarDay)
        refusePastCalendar(inv, QStringLiteral("da"),
                           OndaraCli::tr("il periodo di 365 giorni dal %1 finirebbe nell'anno 10000: l'ultimo giorno che una data "
                              "può avere è il 31/12/9999 (indicare la fine con --a)")
                               .arg(shortDate(from)));
    const DaySerial to = dateOption(inv, QStringLiteral("a"), from + 364);
    // Equal dates pass and give a period of one day.
    if (to < from)
        throw Failure{ExitUsage, OndaraCli::tr("il periodo finisce (%1) prima di cominciare (%2)").arg(shortDate(to), shortDate(from))};

    // Read before the calendar is written, so that a wrong time, or a reminder without --ics,
    // stops the command while no file has been touched. The calendar in turn is saved before the
    // first line of output, so a failed save leaves no listing behind.
    const std::optional<CriticalDayReminder> reminder = reminderOption(inv);
    if (inv.options.contains(QStringLiteral("ics"))) {
        const QString path = inv.options.value(QStringLiteral("ics"));
        const OutputRun run = criticalDaysRun(s, from, to, path, reminder);
        if (const SaveResult saved = saveCalendar(run, QDateTime::currentDateTimeUtc()); !saved) {
            // The reason as a clause of the one-line message: "spazio su disco esaurito".
            QString reason = SaveReasonText(saved);
            // The reason is a sentence of its own, with a capital and a full stop. Inside this
            // message it follows a colon, so its first letter is made small and its last character
            // removed.
            reason[0] = reason[0].toLower();
            reason.chop(1);
            throw Failure{ExitBadFile, OndaraCli::tr("impossibile scrivere il file \"%1\": %2").arg(path, reason)};
        }
    }

    // The search works in days since birth, not in dates, so both ends are converted here. The
    // writers get both forms and add the birth date again to print a day.
    const int32_t first = DayCount(s.BirthDate, from);
    const int32_t last = DayCount(s.BirthDate, to);
    const CriticalWords words;
    switch (inv.format) {
    case Format::Text:
        writeCriticalText(out, s, from, to, first, last, words);
        break;
    case Format::Json:
        writeCriticalJson(out, s, from, to, first, last, words);
        break;
    case Format::Csv:
        writeCriticalCsv(out, s, first, last, words);
        break;
    }
}

// --- the command line --------------------------------------------------------

Invocation parse(const QStringList &args)
{
    Invocation inv;
    // The command has to be the first argument; an option placed before it is taken for the
    // command's name and reported as unknown.
    const QString name = args.value(0);
    for (const Command &c : commands()) {
        if (c.name == name)
            inv.command = &c;
    }
    if (!inv.command)
        throw Failure{ExitUsage, OndaraCli::tr("comando sconosciuto: \"%1\" (ondara-cli --help elenca i comandi)").arg(name)};

    bool json = false;
    bool csv = false;
    bool onlyPositionals = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Only two dashes make an option, so something like "-x" counts as a positional. After a
        // lone "--" everything does, which is how a file whose name starts with two dashes can be
        // given.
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
        // Splits "--data=oggi" into the name "data" and the value "oggi". Only the first equals
        // sign counts, so "--ics=a=b.ics" keeps "a=b.ics" as its value. "--data=" has a value too,
        // an empty one, and does not take the next argument.
        if (const qsizetype eq = option.indexOf(QLatin1Char('=')); eq >= 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        // These two are known for all commands and checked before the command's own lists. Giving
        // one of them twice does no harm, unlike the other flags and options.
        if (option == QLatin1String("json") || option == QLatin1String("csv")) {
            if (value)
                throw Failure{ExitUsage, OndaraCli::tr("l'opzione --%1 non vuole un valore").arg(option)};
            (option == QLatin1String("json") ? json : csv) = true;
            continue;
        }
        if (inv.command->flags.contains(option)) {
            if (value)
                throw Failure{ExitUsage, OndaraCli::tr("l'opzione --%1 non vuole un valore").arg(option)};
            if (inv.flags.contains(option))
                throw Failure{ExitUsage, OndaraCli::tr("l'opzione --%1 è data due volte").arg(option)};
            inv.flags << option;
            continue;
        }
        if (!inv.command->options.contains(option))
            throw Failure{ExitUsage, OndaraCli::tr("opzione sconosciuta per %1: \"%2\"").arg(inv.command->name, arg)};
        if (!value) {
            if (i + 1 >= args.size())
                throw Failure{ExitUsage, OndaraCli::tr("manca il valore dell'opzione --%1").arg(option)};
            // The next argument is taken as the value whatever it looks like, even when it begins
            // with two dashes, and the index moves on so that it is not read again as an argument.
            value = args.at(++i);
        }
        if (inv.options.contains(option))
            throw Failure{ExitUsage, OndaraCli::tr("l'opzione --%1 è data due volte").arg(option)};
        inv.options.insert(option, *value);
    }
    if (json && csv)
        throw Failure{ExitUsage, OndaraCli::tr("--json e --csv non si possono usare insieme")};
    // Checked after the loop because the options may come in any order. The csv field of the
    // command decides, since sistema and importa have no single table to write.
    if (csv && !inv.command->csv)
        throw Failure{ExitUsage, OndaraCli::tr("--csv non è disponibile per %1: usare --json").arg(inv.command->name)};
    inv.format = json ? Format::Json : csv ? Format::Csv : Format::Text;
    // Too few positionals are reported without details. When there are too many, the message
    // quotes the first extra one: with one expected it is the argument at index 1. After this the
    // handlers can read their positionals without checking that they are there.
    if (inv.positionals.size() < inv.command->positionals)
        throw Failure{ExitUsage, OndaraCli::tr("argomenti mancanti per %1 (ondara-cli --help)").arg(inv.command->name)};
    if (inv.positionals.size() > inv.command->positionals)
        throw Failure{ExitUsage, OndaraCli::tr("argomento di troppo per %1: \"%2\"")
                                     .arg(inv.command->name, inv.positionals.at(inv.command->positionals))};
    return inv;
}

void run(const Invocation &inv, Output &out)
{
    // The names must be the same as in commands(). parse has already refused any other, and
    // value() would give a null pointer for a name without an entry, which must not be called.
    static const QMap<QString, void (*)(const Invocation &, Output &)> handlers = {
        {QStringLiteral("stato"), runStato},
        {QStringLiteral("previsioni"), runPrevisioni},
        {QStringLiteral("settimana"), runSettimana},
        {QStringLiteral("sistema"), runSistema},
        {QStringLiteral("compatibilita"), runCompatibilita},
        {QStringLiteral("cerca"), runCerca},
        {QStringLiteral("importa"), runImporta},
        {QStringLiteral("critici"), runCritici},
    };
    handlers.value(inv.command->name)(inv, out);
}

} // namespace

int runCli(const QStringList &arguments, QIODevice &device, QTextStream &err)
{
    Output out(device);
    // Help wins over everything else: it is printed wherever it stands in the line, even if the
    // rest is wrong, and counts as success. A call without arguments prints the same text, but to
    // the error stream and with the usage code, so a script can tell the two apart.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << OndaraCli::tr(HelpText);
        return ExitOk;
    }
    if (arguments.isEmpty()) {
        err << OndaraCli::tr(HelpText);
        return ExitUsage;
    }
    // Only Failure is caught, the one type the code above throws by itself. parse is inside the
    // block as well, so a mistake in the command line and a file that cannot be read end in the
    // same way.
    try {
        const Invocation inv = parse(arguments);
        // Everything is checked before the first byte is written, so a
        // failure leaves the standard output empty.
        run(inv, out);
        return ExitOk;
    } catch (const Failure &f) {
        // One line whatever a name or a path holds.
        err << QStringLiteral("ondara-cli: ") << visible(f.message) << QLatin1Char('\n');
        return f.code;
    }
}

// Takes every --lingua out of the arguments, in either form, "--lingua en" or "--lingua=en", and
// leaves the language in the second parameter. Given more than once, the last one counts; not
// given, language is empty and the result still true. It stops at a lone "--", because what
// follows are positionals. On a bad value it returns false with that value as typed, ready for
// reportBadLanguage.
bool takeLanguageOption(QStringList &arguments, QString &language)
{
    language.clear();
    const QString name = QStringLiteral("--lingua");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        std::optional<QString> value;
        if (arg == name) {
            // value() gives an empty text when --lingua is the last argument, which the check
            // below then refuses. The minimum keeps the removal inside the list in that case. The
            // value is copied first, because arg refers into the list and is not to be used after
            // the removal.
            value = arguments.value(i + 1);
            arguments.remove(i, std::min<qsizetype>(2, arguments.size() - i));
        } else if (arg.startsWith(name + QLatin1Char('='))) {
            value = arg.mid(name.size() + 1);
            arguments.removeAt(i);
        } else {
            continue;
        }
        // Blanks and capitals do not matter, so " EN " is read as "en". For an unknown language
        // the text as typed is put back, so that the message quotes what the user wrote.
        language = value->trimmed().toLower();
        if (language != QLatin1String("it") && language != QLatin1String("en")) {
            language = *value;
            return false;
        }
        // The next argument has moved into the place just emptied, and the loop is about to step
        // on. From "stato --lingua en x.bio" two items go at i = 1, i falls to 0 and rises to 1
        // again, where "x.bio" now stands; otherwise it would be passed over.
        --i;
    }
    return true;
}

// Uses the same prefix and the same one-line form as the failures in runCli. It stands apart
// because the language is settled before runCli is called, outside its catch.
void reportBadLanguage(const QString &value, QTextStream &err)
{
    err << QStringLiteral("ondara-cli: ")
        << visible(OndaraCli::tr("lingua non valida per --lingua: \"%1\" (it o en)").arg(value)) << QLatin1Char('\n');
}
