// The command-line companion, run as the built program: each command's text,
// JSON and CSV for a fixture person and system, compared with the core
// arithmetic and with the windows; the error exits; the critical days and
// their .ics file, read back by an independent iCalendar parser.

#include "core/addressbook.h"
#include "core/biofiles.h"
#include "core/biostate.h"
#include "core/criticaldays.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "core/systemmath.h"
#include "output/icalendar.h"
#include "platform/osservices.h"
#include "shell/mdiform1.h"
#include "tests/fakehost.h"
#include "tests/testsupport.h"
#include "system/fcomp.h"
#include "system/fprevmed.h"
#include "system/fstatmed.h"
#include "views/fprev.h"
#include "views/fstat.h"
#include "views/weekpicture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

#include <sys/resource.h>

namespace {

// A person file with CR LF line ends: the quoted name with the birth date between number signs,
// then the calculation date. The two dates are 15421 days apart, and most of the numbers expected
// for Anna rest on that count.
const QByteArray AnnaBio = "\"Anna\",#1981-12-25#\r\n#2024-03-15#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n"
                           "65535\r\n255\r\n65280\r\n65535\r\n";
// A system file starts with the number of members, which must agree with the lines that follow.
// Marco is born one day after Anna, which gives the compatibility test its difference of 1; Lia is
// more than eight years younger.
const QByteArray GroupOsy = "3\r\n\"Anna\",#1981-12-25#\r\n\"Marco\",#1981-12-26#\r\n\"Lia\",#1990-01-08#\r\n"
                            "#2024-03-15#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n65280\r\n"
                            "65535\r\n";

// What one run left behind. Both streams are kept apart, because the tests check that errors leave
// standard output empty and that results leave standard error empty.
struct Result
{
    // Stays -1 when the program could not be started, ran out of time or crashed, so such a run
    // matches none of the exit codes the tests expect.
    int code = -1;
    QString out;
    QString err;

    // Output that is not a JSON object gives an empty object, in which each lookup is an undefined
    // value. Parsing happens anew at each call, so tests that read several keys keep the object.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// `language` sets ONDARA_LINGUA for the run; the tests start without it.
Result runCli(const QStringList &arguments, bool discardOutput = false, const QString &language = QString())
{
    QProcess p;
    // For runs with very large output: it goes to the null device instead of being collected in
    // this process, and `out` stays empty. Such a run can be judged by its exit code and the files
    // it writes.
    if (discardOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed even when no language is asked for, since the shell that starts the tests may have
    // it set and the Italian texts would then not match.
    env.remove(QStringLiteral("ONDARA_LINGUA"));
    if (!language.isEmpty())
        env.insert(QStringLiteral("ONDARA_LINGUA"), language);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ONDARA_BUILD_DIR "/ondara-cli"), arguments);
    Result r;
    // False also when the program could not be started. After kill() the second wait lets the
    // process end before the QProcess object is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code has a meaning only after a normal exit; a crash is mapped to -1 so that it
    // cannot pass for a success.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

DaySerial serial(int y, int m, int d)
{
    return serialFromDate(QDate(y, m, d));
}

// fileDate gives the form used in the files, such as #2024-03-15#; ten characters from position 1
// leave the ISO date 2024-03-15 that the JSON uses.
QString iso(DaySerial s)
{
    return fileDate(s).mid(1, 10);
}

// The Debian parser of iCalendar files, run on a file: one line of JSON per
// event, or the error that made it refuse the file.
const char *const ParseIcs = R"PY(
import json, sys
from icalendar import Calendar
raw = open(sys.argv[1], 'rb').read()
cal = Calendar.from_ical(raw)
for ev in cal.walk('VEVENT'):
    print(json.dumps({
        'uid': str(ev['UID']),
        'start': ev.decoded('DTSTART').isoformat(),
        'end': ev.decoded('DTEND').isoformat() if 'DTEND' in ev else None,
        'summary': str(ev['SUMMARY']),
        'description': str(ev['DESCRIPTION']),
        'alarms': [{
            'action': str(al['ACTION']),
            'trigger': al.decoded('TRIGGER').total_seconds(),
            'related': str(al['TRIGGER'].params.get('RELATED', 'START')),
            'description': str(al['DESCRIPTION']),
        } for al in ev.walk('VALARM')],
    }))
)PY";

// Hands the script to Python with -c, so the file's path arrives as sys.argv[1]. `error` is
// written on failure alone: callers start with an empty string and check it before they trust the
// list.
QList<QJsonObject> parseIcs(const QString &path, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(ParseIcs), path});
    QList<QJsonObject> events;
    // A file the parser refuses ends the script with a traceback and a non-zero exit code; that
    // text becomes the error, with a hint in case the module is not installed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError())
                 + QStringLiteral("\n(the test needs python3-icalendar: tools/setup.sh installs it)");
        return events;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        // Splitting at the line ends leaves an empty piece after the last one, which is not an
        // event.
        if (!line.trimmed().isEmpty())
            events << QJsonDocument::fromJson(line).object();
    }
    return events;
}

} // namespace

// Qt Test runs the slots in the order they are declared here. Each has the two fixture files
// written afresh, and those that compare with a window fill the shared state or start the main
// window themselves.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: it reads the peak memory of every program this test has run.
    void memoryStaysBounded();
    void help();
    void stato();
    void statoAgainstWindow_data();
    void statoAgainstWindow();
    void previsioni();
    void settimana();
    void sistema();
    void sistemaOfOne();
    void systemAgainstWindows_data();
    void systemAgainstWindows();
    void compatibilita_data();
    void compatibilita();
    void critici();
    void criticiIcs();
    void criticiReminders_data();
    void criticiReminders();
    void remindersInKhal();
    void statoCicliSecondari();
    void cerca_data();
    void cerca();
    void cercaText();
    void importa();
    void importaIntoSystem();
    void csv();
    void dates_data();
    void dates();
    void errors_data();
    void errors();
    void jsonAsQtWritesIt_data();
    void jsonAsQtWritesIt();
    void lastCalendarDay_data();
    void lastCalendarDay();
    void criticiOnLastDay();
    void controlCharacters();
    void menuItem();
    void menuItemExport();
    void menuItemExportLastDay();
    void english_data();
    void english();
    void englishHelp();
    void languageLeavesJson_data();
    void languageLeavesJson();
    void translationComplete();

private:
    std::unique_ptr<TestEnv> m_env;
    QString m_bio;
    // Paths of the two fixture files in the test's folder. They are written again before each slot
    // and row, so a test such as the import into a system may change them.
    QString m_osy;
};

void TestCli::init()
{
    m_env = std::make_unique<TestEnv>();
    m_bio = m_env->writeFile(QStringLiteral("anna.bio"), AnnaBio);
    m_osy = m_env->writeFile(QStringLiteral("gruppo.osy"), GroupOsy);
}

void TestCli::cleanup()
{
    // Ends the old environment before init() makes the next, so that two of them do not exist at
    // the same time.
    m_env.reset();
}

// The companion writes a result as it makes it and keeps only what it
// reads: ten thousand years of critical days in every form, a thousand
// years as a calendar file, and a system of the most people a file holds
// with long names (16 MiB) each stay within a memory that does not grow
// with the period (it took gigabytes when every form was built whole).
void TestCli::memoryStaysBounded()
{
    // 32767 is the largest value of the 16-bit count that a system keeps in memory.
    QByteArray osy = "32767\r\n";
    // The number padded to five digits makes each name different, and 495 letters bring it to 500
    // bytes. With quotes, comma, date and line end a line has 517 bytes, about 16 MiB in all. The
    // remainder by 20000 keeps the births between 1950 and 2004.
    for (int i = 0; i < 32767; ++i)
        osy += '"' + QByteArray::number(i).rightJustified(5, '0') + QByteArray(495, 'x') + "\","
               + fileDate(serial(1950, 1, 1) + i % 20000).toLatin1() + "\r\n";
    osy += "#2024-03-15#\r\n";
    const QString big = m_env->writeFile(QStringLiteral("grande.osy"), osy);
    osy.clear();
    const QStringList whole{QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("0001-01-01"),
                            QStringLiteral("--a"), QStringLiteral("9999-12-31")};
    // Critical days as text, JSON and table, then the big system as text and JSON. The output is
    // discarded, so this loop checks that the runs succeed; their memory is read once at the end.
    for (const QStringList &arguments :
         {whole, whole + QStringList{QStringLiteral("--json")}, whole + QStringList{QStringLiteral("--csv")},
          QStringList{QStringLiteral("sistema"), big}, QStringList{QStringLiteral("sistema"), big, QStringLiteral("--json")}})
        QCOMPARE(runCli(arguments, true).code, 0);

    const QString ics = m_env->path(QStringLiteral("mille.ics"));
    // A thousand years, starting long before Anna's birth, so the first day counts are negative,
    // and ending after it.
    QCOMPARE(runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("1000-01-01"),
                     QStringLiteral("--a"), QStringLiteral("1999-12-31"), QStringLiteral("--ics"), ics},
                    true)
                 .code,
             0);
    const QByteArray calendar = m_env->readFile(ics);
    // The closing lines show that the file was written to its end and not cut off on the way.
    QVERIFY(calendar.endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    const DaySerial birth = serial(1981, 12, 25);
    // The expected number comes from the core function over the same day counts, not from a fixed
    // figure.
    QCOMPARE(size_t(calendar.count("BEGIN:VEVENT")),
             CriticalDays(DayCount(birth, serial(1000, 1, 1)), DayCount(birth, serial(1999, 12, 31))).size());

#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the peak is its own quarantine and shadow
    // memory, not the program's: the runs above still check the output.
    QSKIP("the peak memory of a sanitized program is the sanitizer's");
#endif
    // With RUSAGE_CHILDREN, ru_maxrss is the peak of the largest child that has ended and been
    // waited for, not the sum of them. On Linux the unit is KiB, so the limit below is 100 MiB.
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    const long peakKiB = usage.ru_maxrss;
    QVERIFY2(peakKiB < 100 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peakKiB)));
}

void TestCli::help()
{
    const Result r = runCli({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Uso: ondara-cli COMANDO FILE [OPZIONI]\n")));
    // A command counts as listed when it opens a line after two blanks and is followed by a blank;
    // its name inside a sentence of the help is not enough.
    for (const char *command :
         {"stato", "previsioni", "settimana", "sistema", "compatibilita", "cerca", "importa", "critici"})
        QVERIFY2(r.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
    QVERIFY(r.out.contains(QStringLiteral("Stato di uscita: 0 riuscito, 1 file illeggibile")));
    QVERIFY(r.err.isEmpty());
    // -h asks for the general help even after a command, and the missing file is then no error.
    QCOMPARE(runCli({QStringLiteral("critici"), QStringLiteral("-h")}).out, r.out);

    // Without arguments: the help on standard error, a usage exit.
    const Result bare = runCli({});
    QCOMPARE(bare.code, 2);
    QVERIFY(bare.out.isEmpty());
    QCOMPARE(bare.err, r.out);
}

// Day count 15421: physical 15421 mod 23 = 11 (sin 0.136, yesterday 0.398),
// emotional 21 of 28 (exactly -1), intellectual 10 of 33 (0.945, yesterday
// 0.990): all four falling.
void TestCli::stato()
{
    const Result r = runCli({QStringLiteral("stato"), m_bio});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    // The whole text is compared, blanks included. The mean of 1.36, -10 and 9.45 is 0.27, so the
    // last line shows 0, and it falls because the day before it was about 1.38.
    QCOMPARE(r.out, QStringLiteral("Stato del giorno di Anna\n"
                                   "\n"
                                   "Nome:                         Anna\n"
                                   "Data di nascita:              25/12/1981\n"
                                   "Data in esame per il calcolo: 15/03/2024\n"
                                   "\n"
                                   "Stato fisico:         1  in discesa\n"
                                   "Stato emotivo:      -10  in discesa\n"
                                   "Stato intellettivo:   9  in discesa\n"
                                   "Media:                0  in discesa\n"));

    const QJsonObject j = runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--json")}).json();
    QCOMPARE(j[QStringLiteral("comando")].toString(), QStringLiteral("stato"));
    QCOMPARE(j[QStringLiteral("nome")].toString(), QStringLiteral("Anna"));
    QCOMPARE(j[QStringLiteral("nascita")].toString(), QStringLiteral("1981-12-25"));
    QCOMPARE(j[QStringLiteral("data")].toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(j[QStringLiteral("giorni")].toInt(), 15421);
    const int periods[] = {23, 28, 33};
    const char *keys[] = {"fisico", "emotivo", "intellettivo", "media"};
    // The fourth key is the mean, which has no period of its own; the test on k keeps periods[3]
    // from being read.
    for (int k = 0; k < 4; ++k) {
        const QJsonObject v = j[QLatin1String(keys[k])].toObject();
        // Works on the scale from -10 to 10 that the program shows, while the core functions
        // return values from -1 to 1.
        const auto value = [&](int32_t d) { return 10 * (k < 3 ? CycleValue(periods[k], d) : CycleAverage(d)); };
        // The exact values survive JSON bit for bit.
        QCOMPARE(v[QStringLiteral("esatto")].toDouble(), value(15421));
        QCOMPARE(v[QStringLiteral("precedente")].toDouble(), value(15420));
        // ScaledValue takes the value between -1 and 1, so the factor of ten is taken out again
        // before the call.
        QCOMPARE(v[QStringLiteral("valore")].toInt(), int(ScaledValue(value(15421) / 10)));
        QCOMPARE(v[QStringLiteral("tendenza")].toString(), QStringLiteral("discesa"));
    }
}

void TestCli::statoAgainstWindow_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("calc");
    QTest::newRow("Anna") << QDate(1981, 12, 25) << QDate(2024, 3, 15);
    // From 21 February to 15 March of a leap year is 23 days, so the physical cycle is back at its
    // start exactly.
    QTest::newRow("born 23 days before") << QDate(2024, 2, 21) << QDate(2024, 3, 15);
    // Born after the calculation date: the day count is negative, and windows and companion must
    // still agree.
    QTest::newRow("before birth") << QDate(2030, 6, 1) << QDate(2024, 3, 15);
    QTest::newRow("born on the day") << QDate(1970, 1, 1) << QDate(1970, 1, 1);
    QTest::newRow("long ago") << QDate(1901, 7, 4) << QDate(2099, 11, 30);
}

// The state and forecast windows and the companion show the same numbers
// and dates for the same person and day.
void TestCli::statoAgainstWindow()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, calc);
    // Fills the shared state that the windows below read, and SaveBioFile writes that same state
    // for the companion. Both sides thus start from one person and one day.
    setPerson(QStringLiteral("Prova"), birth, calc);
    const QString path = m_env->path(QStringLiteral("prova.bio"));
    QVERIFY(SaveBioFile(path));

    FakeHost host;
    FStat stat(host);
    const QJsonObject s = runCli({QStringLiteral("stato"), path, QStringLiteral("--json")}).json();
    const char *keys[] = {"fisico", "emotivo", "intellettivo", "media"};
    // The fields Text2 to Text5 hold the physical, emotional and intellectual values and the mean,
    // in the order of the keys.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(stat.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 2))->text(),
                 QString::number(s[QLatin1String(keys[k])].toObject()[QStringLiteral("valore")].toInt()));

    FPrev prev;
    const Result text = runCli({QStringLiteral("previsioni"), path});
    const QJsonObject p = runCli({QStringLiteral("previsioni"), path, QStringLiteral("--json")}).json();
    const char *rows[] = {"inversione", "massimo", "minimo"};
    // In the forecast window Text4 to Text6 hold the days and Text1 to Text3 the dates, in the
    // order of the rows.
    for (int k = 0; k < 3; ++k) {
        const QJsonObject row = p[QLatin1String(rows[k])].toObject();
        const QString days = prev.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 4))->text();
        const QString date = prev.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 1))->text();
        QCOMPARE(QString::number(row[QStringLiteral("tra_giorni")].toInt()), days);
        // The JSON date is checked against the calculation date plus the days the window shows, so
        // the two JSON fields must also agree with each other.
        QCOMPARE(row[QStringLiteral("data")].toString(), iso(bio().CalcDate + days.toInt()));
        QVERIFY2(text.out.contains(QStringLiteral("  ") + days + QStringLiteral("  ") + date + QLatin1Char('\n')),
                 qPrintable(text.out));
    }
}

void TestCli::previsioni()
{
    const Result r = runCli({QStringLiteral("previsioni"), m_bio});
    QCOMPARE(r.code, 0);
    // The dates follow from the days: 293 days after 15 March 2024 is 2 January 2025, and 673 days
    // after it is 17 January 2026. The count of days is right-aligned under its heading.
    QCOMPARE(r.out, QStringLiteral("Previsioni di Anna\n"
                                   "\n"
                                   "Nome:                         Anna\n"
                                   "Data di nascita:              25/12/1981\n"
                                   "Data in esame per il calcolo: 15/03/2024\n"
                                   "\n"
                                   "                                  Tra giorni:  In data:\n"
                                   "Prossima inversione (Media = 0):            1  sabato 16 marzo 2024\n"
                                   "Prossimo massimo (Media = 10):            293  giovedì 2 gennaio 2025\n"
                                   "Prossimo minimo (Media = -10):            673  sabato 17 gennaio 2026\n"));
    // A given date moves the search; the JSON carries days and ISO dates.
    const QJsonObject j = runCli({QStringLiteral("previsioni"), m_bio, QStringLiteral("--data"),
                                  QStringLiteral("2/1/2025"), QStringLiteral("--json")})
                              .json();
    QCOMPARE(j[QStringLiteral("data")].toString(), QStringLiteral("2025-01-02"));
    const QJsonObject max = j[QStringLiteral("massimo")].toObject();
    // 2 January 2025 is itself the maximum found above, so a search that included the starting day
    // would answer 0. At least 1 shows that it begins on the day after.
    QVERIFY(max[QStringLiteral("tra_giorni")].toInt() >= 1);
    const int32_t c = DayCount(serial(1981, 12, 25), serial(2025, 1, 2));
    const int found = max[QStringLiteral("tra_giorni")].toInt();
    QCOMPARE(ScaledValue(CycleAverage(c + found)), int16_t(10));
    // A maximum is a day whose mean is shown as 10 after rounding. That none of the days before it
    // gets there proves it is the next one and not just one of them.
    for (int d = 1; d < found; ++d)
        QVERIFY(ScaledValue(CycleAverage(c + d)) != 10);
    QCOMPARE(max[QStringLiteral("data")].toString(), iso(serial(2025, 1, 2) + found));
}

void TestCli::settimana()
{
    const Result r = runCli({QStringLiteral("settimana"), m_bio});
    QCOMPARE(r.code, 0);
    // The week is the one from Monday to Sunday that holds the calculation date, a Friday, and not
    // seven days counted from that date.
    QVERIFY(r.out.contains(QStringLiteral("Settimana: da lunedì 11 marzo 2024 a domenica 17 marzo 2024")));
    QVERIFY(r.out.contains(QStringLiteral("\nGiorno            Metà     Fisico   Emotivo  Intellettivo  Media\n")));
    // Friday, the calculation date: physical at 11 and 11.5 of 23 is
    // within +-0.3 (critical), emotional at 21 of 28 is -1 (stable).
    QVERIFY(r.out.contains(QStringLiteral("\nven 15/03/2024 *  prima    critico  stabile  ottimo        critico\n")));

    const QJsonObject j = runCli({QStringLiteral("settimana"), m_bio, QStringLiteral("--json")}).json();
    QCOMPARE(j[QStringLiteral("inizio")].toString(), QStringLiteral("2024-03-11"));
    const QJsonArray days = j[QStringLiteral("settimana")].toArray();
    QCOMPARE(days.size(), 7);
    // The expected values start from Monday's phases and come from the function that feeds the
    // weekly chart, so the companion and the chart cannot drift apart unnoticed.
    const CyclePhases monday(DayCount(serial(1981, 12, 25), serial(2024, 3, 11)));
    std::array<WeekValues, 4> pictures;
    for (int n = 0; n < 4; ++n)
        pictures[n] = weekValues(monday, n);
    const char *keys[] = {"fisico", "emotivo", "intellettivo", "media"};
    const char *classes[] = {"critico", "stabile", "ottimo"};
    for (int i = 0; i < 7; ++i) {
        const QJsonObject day = days[i].toObject();
        QCOMPARE(day[QStringLiteral("data")].toString(), iso(serial(2024, 3, 11) + i));
        // Counting from Monday as 0, the calculation date is at index 4, and the mark must be on
        // that day alone. The weekday names count from 1, hence the i + 1 below.
        QCOMPARE(day[QStringLiteral("calcolo")].toBool(), i == 4);
        QCOMPARE(day[QStringLiteral("giorno")].toString(), weekdayAbbreviation(i + 1));
        for (int h = 0; h < 2; ++h) {
            const QJsonObject half = day[h == 0 ? QStringLiteral("prima_meta") : QStringLiteral("seconda_meta")].toObject();
            for (int k = 0; k < 4; ++k) {
                // The weekly chart's pictures: 0 the mean, 1 to 3 the cycles.
                const double value = pictures[k == 3 ? 0 : k + 1][2 * i + h];
                const QJsonObject cell = half[QLatin1String(keys[k])].toObject();
                QCOMPARE(cell[QStringLiteral("valore")].toDouble(), value);
                // DayClass returns an index into the three class names, so their order in the
                // array above is part of the check.
                QCOMPARE(cell[QStringLiteral("classe")].toString(), QLatin1String(classes[DayClass(value)]));
            }
        }
    }
}

void TestCli::sistema()
{
    const Result r = runCli({QStringLiteral("sistema"), m_osy});
    QCOMPARE(r.code, 0);
    // The name column is as wide as the longest name, Marco, plus two blanks, which is why "Nome"
    // is followed by three.
    QVERIFY(r.out.startsWith(QStringLiteral("Sistema \"%1\": 3 persone\n\nNome   Data di nascita\nAnna   25/12/1981\n")
                                 .arg(m_osy)));
    QVERIFY(r.out.contains(QStringLiteral("\nStatistiche di sistema\nStato fisico: ")));
    QVERIFY(r.out.contains(QStringLiteral("\nPrevisione di sistema\n")));

    const QJsonObject j = runCli({QStringLiteral("sistema"), m_osy, QStringLiteral("--json")}).json();
    QCOMPARE(j[QStringLiteral("data")].toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(j[QStringLiteral("persone")].toArray().size(), 3);
    QCOMPARE(j[QStringLiteral("persone")].toArray()[2].toObject()[QStringLiteral("nascita")].toString(),
             QStringLiteral("1990-01-08"));

    // The statistics: sums over the members in index order, then divided.
    BiorhythmState s;
    // The same three people as the fixture, built without reading the file, so the expected
    // numbers do not depend on the reader.
    s.CalcDate = serial(2024, 3, 15);
    s.SystemCount = 3;
    s.SystemEntries = {{QStringLiteral("Anna"), serial(1981, 12, 25)},
                       {QStringLiteral("Marco"), serial(1981, 12, 26)},
                       {QStringLiteral("Lia"), serial(1990, 1, 8)}};
    double physical = 0;
    double mean = 0;
    for (const SystemEntry &e : s.SystemEntries) {
        physical += 10 * CycleValue(23, DayCount(e.BirthDate, s.CalcDate));
        mean += 10 * CycleAverage(DayCount(e.BirthDate, s.CalcDate));
    }
    const QJsonObject stats = j[QStringLiteral("statistiche")].toObject();
    QCOMPARE(stats[QStringLiteral("fisico")].toObject()[QStringLiteral("esatto")].toDouble(), physical / 3);
    QCOMPARE(stats[QStringLiteral("media")].toObject()[QStringLiteral("esatto")].toDouble(), mean / 3);

    // The forecast: from the calculation date itself; "Mai" is null.
    const QJsonObject f = j[QStringLiteral("previsione")].toObject();
    // The system's mean k days after the calculation date; k = -1 is the day before.
    const auto systemMean = [&](int32_t k) { return SystemMean(s, k, [](int32_t d) { return CycleAverage(d); }); };
    const int inversion = f[QStringLiteral("inversione")].toObject()[QStringLiteral("tra_giorni")].toInt();
    // A sign change lies between two days whose means have opposite signs or where one is zero,
    // that is where their product is not positive.
    QVERIFY(systemMean(inversion - 1) * systemMean(inversion) <= 0);
    // Starts at k = 0, which compares the day before the calculation date with the date itself. An
    // inversion of 0 is therefore possible, unlike in the forecast of a single person.
    for (int k = 0; k < inversion; ++k)
        QVERIFY(systemMean(k - 1) * systemMean(k) > 0);
    // The plain search from the core is the reference; an absent value in it stands for a day that
    // is not found.
    const SystemForecastDays plain = ForecastOfSystemPlain(SystemDayCounts(s));
    const std::pair<const char *, std::optional<int32_t>> rows[] = {
        {"inversione", plain.inversion}, {"massimo", plain.maximum}, {"minimo", plain.minimum}};
    for (const auto &[key, expected] : rows) {
        const QJsonObject row = f[QLatin1String(key)].toObject();
        // Days and date must be null together, and then the text has to say "Mai" as well.
        if (!expected) {
            QVERIFY(row[QStringLiteral("tra_giorni")].isNull());
            QVERIFY(row[QStringLiteral("data")].isNull());
            QVERIFY(r.out.contains(QStringLiteral("Mai")));
        } else {
            QCOMPARE(row[QStringLiteral("tra_giorni")].toInt(), *expected);
            QCOMPARE(row[QStringLiteral("data")].toString(), iso(s.CalcDate + *expected));
        }
    }
}

// A system of one person: the statistics are that person's state of the
// day, and the forecast finds a shown 9 and -9.
void TestCli::sistemaOfOne()
{
    // The same birth date and calculation date as in anna.bio, so the two commands can be compared
    // object by object.
    const QString path = m_env->writeFile(
        QStringLiteral("uno.osy"),
        "1\r\n\"Anna\",#1981-12-25#\r\n#2024-03-15#\r\n2\r\n0\r\n16711680\r\n255\r\n65280\r\n65535\r\n255\r\n"
        "65280\r\n65535\r\n");
    const Result r = runCli({QStringLiteral("sistema"), path});
    QCOMPARE(r.code, 0);
    // The heading uses the singular for one member.
    QVERIFY(r.out.startsWith(QStringLiteral("Sistema \"%1\": 1 persona\n").arg(path)));
    const QJsonObject system = runCli({QStringLiteral("sistema"), path, QStringLiteral("--json")}).json();
    const QJsonObject person = runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--json")}).json();
    const QJsonObject stats = system[QStringLiteral("statistiche")].toObject();
    // Whole objects are compared, so the exact value, that of the day before, the rounded one and
    // the trend must all match.
    for (const char *key : {"fisico", "emotivo", "intellettivo", "media"})
        QCOMPARE(stats[QLatin1String(key)].toObject(), person[QLatin1String(key)].toObject());

    const std::vector<int32_t> days{DayCount(serial(1981, 12, 25), serial(2024, 3, 15))};
    const SystemForecastDays plain = ForecastOfSystemPlain(days);
    // Checked before the values are read below, since reading an empty optional is undefined.
    QVERIFY(plain.maximum && plain.minimum);
    const QJsonObject f = system[QStringLiteral("previsione")].toObject();
    QCOMPARE(f[QStringLiteral("massimo")].toObject()[QStringLiteral("tra_giorni")].toInt(), *plain.maximum);
    QCOMPARE(f[QStringLiteral("minimo")].toObject()[QStringLiteral("tra_giorni")].toInt(), *plain.minimum);
    // The system forecast looks for a shown 9, as its label says, while the one of a person looks
    // for a 10.
    QVERIFY(r.out.contains(QStringLiteral("Prossimo massimo (Media = 9):     %1").arg(shortDate(serial(2024, 3, 15) + *plain.maximum))));
}

void TestCli::systemAgainstWindows_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("fixture") << GroupOsy;
    // This row and the next end after the calculation date, without the option lines of the
    // fixture, and the test requires them to be read as valid. Eva, born in 2031, adds a negative
    // day count to the mean.
    QTest::newRow("two, one not yet born")
        << QByteArray("2\r\n\"Ugo\",#1950-02-28#\r\n\"Eva\",#2031-07-04#\r\n#2024-03-15#\r\n");
    QTest::newRow("four, far apart")
        << QByteArray("4\r\n\"A\",#1901-01-01#\r\n\"B\",#1999-12-31#\r\n\"C\",#2000-01-14#\r\n"
                      "\"D\",#1977-08-08#\r\n#2099-06-30#\r\n");
}

// The system statistics, forecast and compatibility windows and the
// companion show the same numbers for the same system file.
void TestCli::systemAgainstWindows()
{
    QFETCH(QByteArray, file);
    const QString path = m_env->writeFile(QStringLiteral("sistema.osy"), file);
    // Loads the file into the shared state, which is where the three windows take their numbers
    // from; the companion reads the same file by itself.
    QCOMPARE(ReadSystemFile(path, bio()), ReadResult::Ok);
    // Set by hand, because no system window is opened here to do it.
    bio().SystemOpen = true;
    const QJsonObject j = runCli({QStringLiteral("sistema"), path, QStringLiteral("--json")}).json();
    const QString text = runCli({QStringLiteral("sistema"), path}).out;

    FakeHost host;
    FStatMed stat(host);
    const QJsonObject stats = j[QStringLiteral("statistiche")].toObject();
    const char *keys[] = {"fisico", "emotivo", "intellettivo", "media"};
    for (int k = 0; k < 4; ++k) {
        const QJsonObject v = stats[QLatin1String(keys[k])].toObject();
        QCOMPARE(stat.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 2))->text(),
                 QString::number(v[QStringLiteral("valore")].toInt()));
        // The unrounded values are compared as well as the text of the fields, so a difference too
        // small to change the shown number is noticed.
        QCOMPARE(v[QStringLiteral("esatto")].toDouble(), stat.shown().today[size_t(k)]);
        QCOMPARE(v[QStringLiteral("precedente")].toDouble(), stat.shown().previous[size_t(k)]);
        QCOMPARE(v[QStringLiteral("tendenza")].toString(),
                 stat.shown().rising(k) ? QStringLiteral("salita") : QStringLiteral("discesa"));
    }

    FPrevMed prev;
    const QJsonObject f = j[QStringLiteral("previsione")].toObject();
    const char *rows[] = {"inversione", "massimo", "minimo"};
    for (int k = 0; k < 3; ++k) {
        const QJsonValue days = f[QLatin1String(rows[k])].toObject()[QStringLiteral("tra_giorni")];
        const QString shownDays = prev.Days()[size_t(k)]->text();
        const QString shownDate = prev.Dates()[size_t(k)]->text();
        // A null in the JSON and "Mai" in the window are the same answer; toInt() on the null
        // would have given 0, which is a valid day.
        QCOMPARE(days.isNull() ? QStringLiteral("Mai") : QString::number(days.toInt()), shownDays);
        QVERIFY2(text.contains(QStringLiteral("  ") + shownDate + QStringLiteral(" ")), qPrintable(shownDate));
    }

    FComp comp;
    int compared = 0;
    // Starts at 0, so the first member is also compared with itself.
    for (int second = 0; second < bio().SystemCount; ++second) {
        // The handlers are called by hand after each index is set, the first person before the
        // second; the result is read after both.
        comp.Combo1->setCurrentIndex(0);
        comp.Combo1_Click();
        comp.Combo2->setCurrentIndex(second);
        comp.Combo2_Click();
        const QString first = bio().SystemEntries[0].Name;
        const QString other = bio().SystemEntries[size_t(second)].Name;
        const QJsonObject c = runCli({QStringLiteral("compatibilita"), path, first, other, QStringLiteral("--json")}).json();
        QCOMPARE(c[QStringLiteral("fisica")].toDouble(), comp.compatibility().physical);
        QCOMPARE(c[QStringLiteral("emotiva")].toDouble(), comp.compatibility().emotional);
        QCOMPARE(c[QStringLiteral("intellettiva")].toDouble(), comp.compatibility().intellectual);
        // The overall value is a float in the shared structure and is widened here, so the JSON
        // must carry the single-precision result and not a mean computed in double.
        QCOMPARE(c[QStringLiteral("complessiva")].toDouble(), double(comp.compatibility().overall));
        const QString out = runCli({QStringLiteral("compatibilita"), path, first, other}).out;
        for (int n = 0; n < 4; ++n) {
            // The window writes "Compatibilità fisica: 91,30%" on its picture.
            const QString written = comp.pictureText(n);
            if (written.isEmpty())
                continue; // a person born on the calculation date counts as not chosen
            // The last word is the percentage and must end a line; what comes before it is the
            // label. They are looked for separately because the companion pads the column between
            // them.
            QVERIFY2(out.contains(written.section(QLatin1Char(' '), -1) + QLatin1Char('\n')), qPrintable(written));
            QVERIFY2(out.contains(written.section(QLatin1Char(' '), 0, -2)), qPrintable(written));
            ++compared;
        }
    }
    // Each pair gives up to four comparisons. Requiring four makes sure that the skip above has
    // not left the loop without testing anything.
    QVERIFY(compared >= 4);
}

void TestCli::compatibilita_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 day apart") << "Marco"
                                 << "Compatibilità bioritmica tra Anna (25/12/1981) e Marco (26/12/1981): "
                                    "1 giorno di differenza\n\n"
                                    "Compatibilità fisica:       91,30%\n"
                                    "Compatibilità emotiva:      92,86%\n"
                                    "Compatibilità intellettiva: 93,94%\n"
                                    "Compatibilità:              92,70%\n";
    QTest::newRow("same person") << "Anna"
                                 << "Compatibilità bioritmica tra Anna (25/12/1981) e Anna (25/12/1981): "
                                    "0 giorni di differenza\n\n"
                                    "Compatibilità fisica:       100,00%\n"
                                    "Compatibilità emotiva:      100,00%\n"
                                    "Compatibilità intellettiva: 100,00%\n"
                                    "Compatibilità:              100,00%\n";
}

void TestCli::compatibilita()
{
    QFETCH(QString, second);
    QFETCH(QString, expected);
    const Result r = runCli({QStringLiteral("compatibilita"), m_osy, QStringLiteral("Anna"), second});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);

    const QJsonObject j =
        runCli({QStringLiteral("compatibilita"), m_osy, QStringLiteral("Anna"), second, QStringLiteral("--json")}).json();
    // Compared before it is used in the formulas below, so a wrong difference is reported as such
    // and not as a wrong percentage.
    const int d = j[QStringLiteral("differenza_giorni")].toInt();
    QCOMPARE(d, second == QLatin1String("Anna") ? 0 : 1);
    // The percentages as the formula gives them, and the shared function.
    const double physical = std::fabs((-200 * (d % 23)) / 23.0 + 100);
    // The sum falls from 100 at the start of a period to -100 near its end, and the absolute value
    // turns the second part upwards again: 14 days apart give 0 on the 28-day cycle, 28 days give
    // 100.
    const double emotional = std::fabs((-200 * (d % 28)) / 28.0 + 100);
    const double intellectual = std::fabs((-200 * (d % 33)) / 33.0 + 100);
    QCOMPARE(j[QStringLiteral("fisica")].toDouble(), physical);
    QCOMPARE(j[QStringLiteral("emotiva")].toDouble(), emotional);
    QCOMPARE(j[QStringLiteral("intellettiva")].toDouble(), intellectual);
    // Rounded to float and widened again, since the overall percentage is kept in single
    // precision.
    QCOMPARE(j[QStringLiteral("complessiva")].toDouble(), double(float(((physical + emotional) + intellectual) / 3)));
    const Compatibility shared = CompatibilityOf(serial(1981, 12, 25), second == QLatin1String("Anna")
                                                                           ? serial(1981, 12, 25)
                                                                           : serial(1981, 12, 26));
    QCOMPARE(j[QStringLiteral("fisica")].toDouble(), shared.physical);
    QCOMPARE(j[QStringLiteral("complessiva")].toDouble(), double(shared.overall));
    QCOMPARE(j[QStringLiteral("persona2")].toObject()[QStringLiteral("nome")].toString(), second);
}

void TestCli::critici()
{
    // The first 100 days of Anna's life: the hand-checked days of the
    // core test, here with their dates.
    const Result r = runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("25/12/1981"),
                             QStringLiteral("--a"), QStringLiteral("3 aprile 1982")});
    QCOMPARE(r.code, 0);
    // The physical cycle crosses zero each 11.5 days, the emotional each 14 and the intellectual
    // each 16.5: 9 + 8 + 7 = 24 crossings up to day 99. Three fall together on day 0, which leaves
    // 22 days. Day 11 is a second half because 11.5 lies in it.
    QVERIFY(r.out.startsWith(QStringLiteral("Giorni critici di Anna dal 25/12/1981 al 03/04/1982\n\n"
                                            "Data di nascita: 25/12/1981\n"
                                            "Giorni critici:  22 (semplici: 21, doppi: 0, tripli: 1)\n\n"
                                            "Data            Giorni  Tipo      Fisico            Emotivo"
                                            "           Intellettivo\n"
                                            "ven 25/12/1981       0  triplo    sale (1ª metà)    sale (1ª metà)"
                                            "    sale (1ª metà)\n"
                                            "mar 05/01/1982      11  semplice  scende (2ª metà)\n"
                                            "ven 08/01/1982      14  semplice                    scende (1ª metà)\n")));
    // Day 99 is three full periods of 33, so the intellectual cycle rises through zero in the
    // first half. It is also the last day asked for, which shows that the end of the period is
    // included.
    QVERIFY(r.out.endsWith(QStringLiteral("\nsab 03/04/1982      99  semplice"
                                          "                                      sale (1ª metà)\n")));

    // The same period as above written in other ways: the value joined to the option with an
    // equals sign, and the month as a number.
    const QJsonObject j = runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da=25/12/1981"),
                                  QStringLiteral("--a=3/4/1982"), QStringLiteral("--json")})
                              .json();
    QCOMPARE(j[QStringLiteral("da")].toString(), QStringLiteral("1981-12-25"));
    QCOMPARE(j[QStringLiteral("a")].toString(), QStringLiteral("1982-04-03"));
    const QJsonArray days = j[QStringLiteral("giorni_critici")].toArray();
    // Both bounds are included, so these are a hundred days. Day count 0 is the birth itself.
    const std::vector<CriticalDay> expected = CriticalDays(0, 99);
    QCOMPARE(size_t(days.size()), expected.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QJsonObject day = days[i].toObject();
        const CriticalDay &e = expected[size_t(i)];
        QCOMPARE(day[QStringLiteral("giorni")].toInt(), e.dayCount);
        QCOMPARE(day[QStringLiteral("data")].toString(), iso(serial(1981, 12, 25) + e.dayCount));
        QCOMPARE(day[QStringLiteral("tipo")].toString(), criticalDayKind(e));
        const QJsonArray cycles = day[QStringLiteral("cicli")].toArray();
        QCOMPARE(cycles.size(), e.count);
        // Goes up to the count of the day, not to the size of the crossings, because just the
        // first `count` of them belong to it.
        for (int c = 0; c < e.count; ++c) {
            const QJsonObject o = cycles[c].toObject();
            QCOMPARE(o[QStringLiteral("ciclo")].toString(), criticalCycleName(e.crossings[size_t(c)].cycle));
            QCOMPARE(o[QStringLiteral("periodo")].toInt(), CriticalPeriods[size_t(e.crossings[size_t(c)].cycle)]);
            QCOMPARE(o[QStringLiteral("meta")].toString(),
                     e.crossings[size_t(c)].secondHalf ? QStringLiteral("seconda") : QStringLiteral("prima"));
            QCOMPARE(o[QStringLiteral("direzione")].toString(),
                     e.crossings[size_t(c)].rising ? QStringLiteral("salita") : QStringLiteral("discesa"));
        }
    }
    QCOMPARE(days[0].toObject()[QStringLiteral("tipo")].toString(), QStringLiteral("triplo"));

    // Without --da and --a: 365 days from the file's calculation date.
    const QJsonObject year = runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--json")}).json();
    QCOMPARE(year[QStringLiteral("da")].toString(), QStringLiteral("2024-03-15"));
    // The first day counts as one of the 365, so the period ends one day before the anniversary of
    // its start.
    QCOMPARE(year[QStringLiteral("a")].toString(), QStringLiteral("2025-03-14"));
}

// The .ics file of the companion read back by python3-icalendar: one event
// per critical day on its date, the Italian summary, stable UIDs; and the
// raw file keeps CR LF line ends and 75-octet lines.
void TestCli::criticiIcs()
{
    const QString ics = m_env->path(QStringLiteral("anna.ics"));
    const Result r = runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("25/12/1981"),
                             QStringLiteral("--a"), QStringLiteral("1982-04-03"), QStringLiteral("--ics"), ics});
    QCOMPARE(r.code, 0);
    const QByteArray raw = m_env->readFile(ics);
    QVERIFY(raw.startsWith("BEGIN:VCALENDAR\r\n"));
    // The text after the last line feed is not a line and is left out; each line before it must
    // end with the carriage return that stood in front of the feed.
    for (const QByteArray &line : raw.split('\n').mid(0, raw.count('\n'))) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        // The limit of 75 octets does not count the line break. The feed is gone after the split,
        // so one is taken off for the carriage return.
        QVERIFY2(line.size() - 1 <= 75, line.constData());
    }

    QString error;
    const QList<QJsonObject> events = parseIcs(ics, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::vector<CriticalDay> expected = CriticalDays(0, 99);
    QCOMPARE(size_t(events.size()), expected.size());
    QSet<QString> uids;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CriticalDay &e = expected[size_t(i)];
        const QDate date = QDate(1981, 12, 25).addDays(e.dayCount);
        QCOMPARE(events[i][QStringLiteral("start")].toString(), date.toString(Qt::ISODate));
        // The end of an all-day event is exclusive: an event on 25 December ends on the 26th.
        QCOMPARE(events[i][QStringLiteral("end")].toString(), date.addDays(1).toString(Qt::ISODate));
        QCOMPARE(events[i][QStringLiteral("summary")].toString(), criticalDaySummary(e, QStringLiteral("Anna")));
        uids << events[i][QStringLiteral("uid")].toString();
    }
    // A set keeps equal identifiers once, so the same size as the list means that no two events
    // share one.
    QCOMPARE(uids.size(), events.size());
    QCOMPARE(events[0][QStringLiteral("summary")].toString(),
             QStringLiteral("Giorno critico triplo: fisico, emotivo e intellettivo (Anna)"));
    QCOMPARE(events[1][QStringLiteral("summary")].toString(), QStringLiteral("Giorno critico fisico (Anna)"));
    QVERIFY(events[1][QStringLiteral("description")].toString().contains(
        QStringLiteral("Ciclo fisico (23 giorni): passa per lo zero in discesa, seconda metà del giorno.")));

    // Another, overlapping period: the days both hold keep their UIDs.
    const QString other = m_env->path(QStringLiteral("altro.ics"));
    // From 1 February to 30 June 1982, so the beginning overlaps the end of the first period.
    QCOMPARE(runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("1/2/1982"),
                     QStringLiteral("--a"), QStringLiteral("30/6/1982"), QStringLiteral("--ics"), other})
                 .code,
             0);
    const QList<QJsonObject> later = parseIcs(other, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    int shared = 0;
    // Counts how many identifiers of the second file were already in the first. They can match
    // just if they do not depend on the period asked for.
    for (const QJsonObject &e : later)
        shared += uids.contains(e[QStringLiteral("uid")].toString()) ? 1 : 0;
    // The critical days from 38 to 99 are 42, 46, 49, 56, 57, 66, 69, 70, 80, 82, 84, 92, 98 and
    // 99: fourteen of them.
    QCOMPARE(shared, 14); // days 42 to 99: the period starts on day 38
}

void TestCli::criticiReminders_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("seconds"); // from the start of the event's day
    // Times of the day before count back from midnight, so 20:00 is four hours earlier, -14400
    // seconds.
    QTest::newRow("20:00 the evening before") << "--promemoria" << "20:00" << -4 * 3600;
    // An hour of one digit is accepted. From 7:45 to midnight is 16 hours and 15 minutes.
    QTest::newRow("07:45 the morning before") << "--promemoria" << "7:45" << -(16 * 3600 + 15 * 60);
    // Midnight of the day before is a whole day back and must not be taken for the start of the
    // event's own day, which the row "00:00 the same day" gives as 0.
    QTest::newRow("00:00 the day before") << "--promemoria" << "00:00" << -24 * 3600;
    QTest::newRow("09:00 the same day") << "--promemoria-giorno" << "09:00" << 9 * 3600;
    QTest::newRow("00:00 the same day") << "--promemoria-giorno" << "00:00" << 0;
    // The time is joined to the option here, so the time column is left empty and the test adds no
    // further argument.
    QTest::newRow("23:59 the same day") << "--promemoria-giorno=23:59" << QString() << 23 * 3600 + 59 * 60;
}

// With a reminder every event of the .ics holds one alarm, as the Debian
// parser reads it: shown on screen, telling the event's summary, at the
// time asked for relative to the start of the day. The output on the
// terminal is the one without a reminder.
void TestCli::criticiReminders()
{
    QFETCH(QString, option);
    QFETCH(QString, time);
    QFETCH(int, seconds);
    const QString ics = m_env->path(QStringLiteral("promemoria.ics"));
    QStringList arguments{QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("25/12/1981"),
                          QStringLiteral("--a"), QStringLiteral("1982-04-03"), QStringLiteral("--ics"), ics, option};
    if (!time.isEmpty())
        arguments << time;
    const Result r = runCli(arguments);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    // The first six arguments are the command, the file and the period. Without the calendar and
    // the reminder the text on the terminal has to be the same.
    QCOMPARE(r.out, runCli(arguments.mid(0, 6)).out);

    QString error;
    const QList<QJsonObject> events = parseIcs(ics, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(size_t(events.size()), CriticalDays(0, 99).size());
    for (const QJsonObject &e : events) {
        const QJsonArray alarms = e[QStringLiteral("alarms")].toArray();
        QCOMPARE(alarms.size(), 1);
        const QJsonObject alarm = alarms[0].toObject();
        QCOMPARE(alarm[QStringLiteral("action")].toString(), QStringLiteral("DISPLAY"));
        QCOMPARE(alarm[QStringLiteral("related")].toString(), QStringLiteral("START"));
        // The parser gives the trigger as seconds from the start of the event; a negative number
        // is a moment before it.
        QCOMPARE(alarm[QStringLiteral("trigger")].toDouble(), double(seconds));
        QCOMPARE(alarm[QStringLiteral("description")].toString(), e[QStringLiteral("summary")].toString());
    }
}

// A calendar program of Debian takes the calendar with its reminders: khal
// imports every event with an alarm, and importing the file again (or the
// same days without reminders) adds nothing, the UIDs being the same.
void TestCli::remindersInKhal()
{
    // khal is optional: without it the slot is skipped, and the reminders are still checked by the
    // parser in the test before.
    const QString khal = QStandardPaths::findExecutable(QStringLiteral("khal"));
    if (khal.isEmpty())
        QSKIP("khal is not installed (tools/setup.sh installs it)");
    const QString store = m_env->path(QStringLiteral("calendario"));
    QVERIFY(QDir().mkpath(store));
    // A configuration of its own, with fixed date formats and time zone, so that the listing does
    // not follow the settings of the machine.
    const QString config = m_env->writeFile(
        QStringLiteral("khal.conf"),
        "[calendars]\n[[bio]]\npath = " + store.toUtf8()
            + "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
              "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
              "local_timezone = Europe/Rome\ndefault_timezone = Europe/Rome\n");
    // Returns the program's output, or a text starting with "failed: ". Comparing that with the
    // expected output then fails and shows the reason.
    const auto runKhal = [&](const QStringList &arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Moves khal's own data into the test folder; otherwise it would use that of the user who
        // runs the tests.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_env->path(QStringLiteral("khal-data")));
        p.setProcessEnvironment(env);
        p.start(khal, QStringList{QStringLiteral("-c"), config} + arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Gives the path of the file written, or an empty string when the companion failed, which is
    // checked before the first import.
    const auto exportDays = [&](const QString &name, const QStringList &reminder) {
        const QString ics = m_env->path(name);
        const QStringList arguments{QStringLiteral("critici"), m_bio,      QStringLiteral("--da"),
                                    QStringLiteral("1/3/2024"), QStringLiteral("--a"), QStringLiteral("30/4/2024"),
                                    QStringLiteral("--ics"),    ics};
        return runCli(arguments + reminder).code == 0 ? ics : QString();
    };
    const QString withAlarms = exportDays(QStringLiteral("sera.ics"), {QStringLiteral("--promemoria"),
                                                                       QStringLiteral("20:00")});
    const QString plain = exportDays(QStringLiteral("senza.ics"), {});
    QVERIFY(!withAlarms.isEmpty() && !plain.isEmpty());
    const DaySerial birth = serial(1981, 12, 25);
    // Both ends of the two months count, as in the export. The fixed number below also guards
    // against an empty period, for which the imports would pass without an event.
    const int expected = int(
        CriticalDays(DayCount(birth, serial(2024, 3, 1)), DayCount(birth, serial(2024, 4, 30))).size());
    QCOMPARE(expected, 12);

    // An empty day format leaves out the headings, so each line is an event. March and April
    // together are the 61 days asked for.
    const auto listed = [&] {
        return runKhal({QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("{start-date}|{title}|{alarm-symbol}"),
                        QStringLiteral("--day-format"), QString(), QStringLiteral("2024-03-01"), QStringLiteral("61d")});
    };
    // khal keeps each event in a file of its own, so the number of files is the number of events
    // stored.
    const auto storedEvents = [&] { return QDir(store).entryList(QDir::Files).size(); };
    // In batch mode a successful import asks nothing and prints nothing, so the expected output is
    // empty.
    QCOMPARE(runKhal({QStringLiteral("import"), QStringLiteral("--batch"), QStringLiteral("-a"), QStringLiteral("bio"),
                      withAlarms}),
             QString());
    QCOMPARE(storedEvents(), expected);
    const QString first = listed();
    const QStringList lines = first.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), expected);
    for (const QString &line : lines) {
        QVERIFY2(line.contains(QStringLiteral("|Giorno critico ")), qPrintable(line));
        QVERIFY2(!line.endsWith(QLatin1Char('|')), qPrintable(line)); // the alarm's symbol
    }
    // 4 March 2024 is day count 15410, which is 670 full periods of 23, so the physical cycle
    // passes through zero there.
    QVERIFY(lines.first().startsWith(QStringLiteral("2024-03-04|Giorno critico fisico (Anna)|")));

    // Again: nothing added.
    QCOMPARE(runKhal({QStringLiteral("import"), QStringLiteral("--batch"), QStringLiteral("-a"), QStringLiteral("bio"),
                      withAlarms}),
             QString());
    QCOMPARE(storedEvents(), expected);
    QCOMPARE(listed(), first);
    // The same days without reminders replace the events, alarms and all.
    QCOMPARE(runKhal({QStringLiteral("import"), QStringLiteral("--batch"), QStringLiteral("-a"), QStringLiteral("bio"),
                      plain}),
             QString());
    // The events are replaced and not added: still twelve files, though the alarms are gone from
    // the listing.
    QCOMPARE(storedEvents(), expected);
    for (const QString &line : listed().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.endsWith(QLatin1Char('|')), qPrintable(line));
}

// The secondary cycles come after the documented values, in their form;
// without the option the output is the documented one (the test above).
void TestCli::statoCicliSecondari()
{
    const QString option = QStringLiteral("--cicli-secondari");
    const Result r = runCli({QStringLiteral("stato"), m_bio, option});
    QCOMPARE(r.code, 0);
    // Appended to the plain output, whose lines have to stay as they are. The new lines are
    // aligned among themselves, since their labels are longer.
    QCOMPARE(r.out, runCli({QStringLiteral("stato"), m_bio}).out
                        + QStringLiteral("\n"
                                         "Stato intuitivo:          -9  in salita\n"
                                         "Stato estetico:           -7  in discesa\n"
                                         "Stato di consapevolezza:  10  in discesa\n"
                                         "Stato spirituale:         -2  in salita\n"));
    const Result csv = runCli({QStringLiteral("stato"), m_bio, option, QStringLiteral("--csv")});
    QCOMPARE(csv.out, runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--csv")}).out
                          + QStringLiteral("Stato intuitivo:;-9;in salita\r\nStato estetico:;-7;in discesa\r\n"
                                           "Stato di consapevolezza:;10;in discesa\r\nStato spirituale:;-2;in salita\r\n"));

    // Day count 15421: the four periods against the plain sine.
    QJsonObject j = runCli({QStringLiteral("stato"), m_bio, option, QStringLiteral("--json")}).json();
    // Keys and periods of the secondary cycles. Day count 15421 leaves 31 of 38, 27 of 43, 13 of
    // 48 and 51 of 53, which gives the -9, -7, 10 and -2 of the text above.
    const struct
    {
        const char *key;
        int period;
    } cycles[] = {{"intuitivo", 38}, {"estetico", 43}, {"consapevolezza", 48}, {"spirituale", 53}};
    for (const auto &c : cycles) {
        // take() removes the cycle from the object as it reads it, so that what remains can be
        // compared with the output without the option after the loop.
        const QJsonObject v = j.take(QLatin1String(c.key)).toObject();
        const double exact = v[QStringLiteral("esatto")].toDouble();
        // The sine is written out here so that the check does not rest on CycleValue alone, which
        // the next line compares too.
        QVERIFY(std::abs(exact - 10 * std::sin(2 * M_PI * (15421 % c.period) / c.period)) < 1e-12);
        QCOMPARE(exact, 10 * CycleValue(c.period, 15421));
        QCOMPARE(v[QStringLiteral("precedente")].toDouble(), 10 * CycleValue(c.period, 15420));
        QCOMPARE(v[QStringLiteral("valore")].toInt(), RoundHalfEven(exact));
        QCOMPARE(v[QStringLiteral("tendenza")].toString(),
                 IsRising(10 * CycleValue(c.period, 15420), exact) ? QStringLiteral("salita") : QStringLiteral("discesa"));
    }
    // The rest, the documented mean included, is the output without the option.
    QCOMPARE(j, runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--json")}).json());
}

void TestCli::cerca_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("members"); // empty: everyone
    QTest::addColumn<bool>("noCritical");
    QTest::addColumn<double>("minimum"); // NaN: none
    // NaN marks a row without a minimum, because each number from -10 to 10, zero included, is a
    // minimum somebody may ask for.
    const double none = std::nan("");
    QTest::newRow("every day, ranked") << QStringList{} << QStringList{} << false << none;
    QTest::newRow("no critical day") << QStringList{"--nessun-critico"} << QStringList{} << true << none;
    // A decimal comma here and a decimal point further down; both have to be read.
    QTest::newRow("minimum") << QStringList{"--minimo", "2,5"} << QStringList{} << false << 2.5;
    QTest::newRow("negative minimum") << QStringList{"--minimo=-4"} << QStringList{} << false << -4.0;
    // The names are given as Lia, Anna, with a blank after the comma, but the answer lists them in
    // the order of the system.
    QTest::newRow("both, two members in another order")
        << QStringList{"--membri", "Lia, Anna", "--nessun-critico", "--minimo", "1.5"} << QStringList{"Anna", "Lia"}
        << true << 1.5;
    // A name given twice counts once; counting it twice would list the same person twice in each
    // day.
    QTest::newRow("one member named twice") << QStringList{"--membri", "Marco,Marco", "--minimo", "8"}
                                            << QStringList{"Marco"} << false << 8.0;
}

// The days the companion lists over two years against a day-by-day scan of
// the cycle formulas: the same days in the same order, the same means and
// each member's values as the state window shows them.
void TestCli::cerca()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, members);
    QFETCH(bool, noCritical);
    QFETCH(double, minimum);
    const Result r = runCli(QStringList{QStringLiteral("cerca"), m_osy, QStringLiteral("--da"), QStringLiteral("1/1/2024"),
                                        QStringLiteral("--a"), QStringLiteral("31/12/2025"), QStringLiteral("--json")}
                            + options);
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    const QJsonObject j = r.json();
    QCOMPARE(j[QStringLiteral("comando")].toString(), QStringLiteral("cerca"));
    QCOMPARE(j[QStringLiteral("da")].toString(), QStringLiteral("2024-01-01"));
    QCOMPARE(j[QStringLiteral("a")].toString(), QStringLiteral("2025-12-31"));
    QCOMPARE(j[QStringLiteral("giorni_nel_periodo")].toInt(), 731);
    QCOMPARE(j[QStringLiteral("nessun_critico")].toBool(), noCritical);
    QCOMPARE(j[QStringLiteral("minimo")].isNull(), std::isnan(minimum));

    // The members with the birth dates of the fixture, in its order.
    const QList<std::pair<QString, DaySerial>> group{
        {QStringLiteral("Anna"), serial(1981, 12, 25)},
        {QStringLiteral("Marco"), serial(1981, 12, 26)},
        {QStringLiteral("Lia"), serial(1990, 1, 8)}};
    QList<std::pair<QString, DaySerial>> chosen;
    for (const auto &m : group) {
        // Goes through the system and not through the names asked for, so the chosen members keep
        // the system's order and a repeated name is taken once.
        if (members.isEmpty() || members.contains(m.first))
            chosen << m;
    }
    struct Day
    {
        DaySerial day;
        double mean;
    };
    std::vector<Day> expected;
    for (DaySerial day = serial(2024, 1, 1); day <= serial(2025, 12, 31); ++day) {
        // A day is listed when each chosen member meets the conditions; one who does not is enough
        // to drop it.
        bool listed = true;
        double sum = 0;
        for (const auto &m : chosen) {
            const int32_t d = day - m.second;
            // The constant differs from two pi by less than 1e-14, so after the factor of ten the
            // means still agree with the companion's within the 1e-12 allowed below.
            const double mean = 10 * (std::sin((d % 23) * (6.28318530717958 / 23)) + std::sin((d % 28) * (6.28318530717958 / 28))
                                      + std::sin((d % 33) * (6.28318530717958 / 33)))
                                / 3;
            // A period of one day: the list is empty exactly when none of the member's cycles
            // crosses zero on it.
            if (noCritical && !CriticalDays(d, d).empty())
                listed = false;
            // The minimum applies to the mean of each member, not to that of the system.
            if (!std::isnan(minimum) && mean < minimum)
                listed = false;
            sum += mean;
        }
        if (listed)
            expected.push_back({day, sum / chosen.size()});
    }
    // The days were added in date order and the sort is stable, so days with equal means stay with
    // the earlier one first. An unstable sort could swap them and fail against a correct answer.
    std::stable_sort(expected.begin(), expected.end(), [](const Day &a, const Day &b) { return a.mean > b.mean; });

    const QJsonArray days = j[QStringLiteral("giorni")].toArray();
    QCOMPARE(size_t(days.size()), expected.size());
    QVERIFY(!expected.empty());
    const char *keys[] = {"fisico", "emotivo", "intellettivo"};
    const int periods[] = {23, 28, 33};
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QJsonObject day = days[i].toObject();
        const Day &e = expected[size_t(i)];
        // The order is compared by position, so a day with the right values at the wrong rank
        // fails here.
        QCOMPARE(day[QStringLiteral("data")].toString(), iso(e.day));
        QVERIFY(std::abs(day[QStringLiteral("media")].toDouble() - e.mean) < 1e-12);
        const QJsonArray people = day[QStringLiteral("persone")].toArray();
        // The people of a day are matched by position too, which fixes their order inside each
        // day.
        QCOMPARE(people.size(), chosen.size());
        for (qsizetype m = 0; m < people.size(); ++m) {
            const QJsonObject p = people[m].toObject();
            QCOMPARE(p[QStringLiteral("nome")].toString(), chosen[m].first);
            const int32_t d = e.day - chosen[m].second;
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                const double v = 10 * std::sin(2 * M_PI * (d % periods[k]) / periods[k]);
                sum += v;
                const QJsonObject value = p[QLatin1String(keys[k])].toObject();
                QVERIFY(std::abs(value[QStringLiteral("esatto")].toDouble() - v) < 1e-12);
                // nearbyint rounds a half to the even neighbour in the default rounding mode, so
                // 2.5 would show as 2. The mean below is checked with RoundHalfEven, which follows
                // the same rule.
                QCOMPARE(value[QStringLiteral("valore")].toInt(), int(std::nearbyint(value[QStringLiteral("esatto")].toDouble())));
            }
            const QJsonObject mean = p[QStringLiteral("media")].toObject();
            QVERIFY(std::abs(mean[QStringLiteral("esatto")].toDouble() - sum / 3) < 1e-12);
            QCOMPARE(mean[QStringLiteral("valore")].toInt(), RoundHalfEven(mean[QStringLiteral("esatto")].toDouble()));
        }
    }
}

// The text: the search in a few lines, then a line per member of each day,
// best first; the table has a line per member and day.
void TestCli::cercaText()
{
    const Result r = runCli({QStringLiteral("cerca"), m_osy, QStringLiteral("--da"), QStringLiteral("1/3/2024"),
                             QStringLiteral("--a"), QStringLiteral("2/3/2024")});
    QCOMPARE(r.code, 0);
    // The better day comes first although it is the later one: 0.62 against -0.10. Rank, date and
    // system mean stand on the first member's line alone. Anna's mean on the 2nd is -0.28 and
    // appears as 0, without a sign.
    QCOMPARE(r.out, QStringLiteral("Giorni del sistema \"%1\" dal 01/03/2024 al 02/03/2024\n"
                                   "\n"
                                   "Persone:        3 su 3\n"
                                   "Condizioni:     nessuna\n"
                                   "Giorni trovati: 2 su 2\n"
                                   "\n"
                                   "Posto  Data            Sistema  Nome   Fisico  Emotivo  Intellettivo  Media\n"
                                   "    1  sab 02/03/2024     0,62  Anna       -5       10            -5      0\n"
                                   "                                Marco      -7       10            -7     -1\n"
                                   "                                Lia        10        4            -4      4\n"
                                   "    2  ven 01/03/2024    -0,10  Anna       -7       10            -7     -1\n"
                                   "                                Marco      -9       10            -8     -2\n"
                                   "                                Lia        10        6            -5      4\n")
                        .arg(m_osy));
    const Result csv = runCli({QStringLiteral("cerca"), m_osy, QStringLiteral("--da"), QStringLiteral("1/3/2024"),
                               QStringLiteral("--a"), QStringLiteral("2/3/2024"), QStringLiteral("--membri"),
                               QStringLiteral("Lia"), QStringLiteral("--csv")});
    // With Lia alone the order turns round, 3.54 against 3.53, because the system mean is taken
    // over the chosen members. The table repeats no blanks for alignment and uses a decimal comma,
    // so the semicolon separates.
    QCOMPARE(csv.out, QStringLiteral("Posto;Data;Sistema;Nome;Fisico;Emotivo;Intellettivo;Media\r\n"
                                     "1;01/03/2024;3,54;Lia;10;6;-5;4\r\n"
                                     "2;02/03/2024;3,53;Lia;10;4;-4;4\r\n"));
    // Nothing found: the counts alone.
    const Result none = runCli({QStringLiteral("cerca"), m_osy, QStringLiteral("--da"), QStringLiteral("1/3/2024"),
                                QStringLiteral("--a"), QStringLiteral("2/3/2024"), QStringLiteral("--minimo"),
                                QStringLiteral("10")});
    QVERIFY(none.out.endsWith(QStringLiteral("Condizioni:     media di ognuno almeno 10\n"
                                             "Giorni trovati: 0 su 2\n")));
}

// The fixture address book into a new system: the expected members in the
// order of the file, the expected list of those left out; the file reopens
// as saved, and importing it again adds no one and leaves it as it was.
void TestCli::importa()
{
    const QString vcf = QStringLiteral(ONDARA_TEST_DATA "/addressbook/rubrica.vcf");
    const QString osy = m_env->path(QStringLiteral("rubrica.osy"));
    const Result r = runCli({QStringLiteral("importa"), vcf, QStringLiteral("--sistema"), osy});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    // One fewer than when the same file is imported into a system that already holds one of its
    // people: here that card is imported, so 10 + 7 make up the 17 cards.
    const QStringList skipped{
        QStringLiteral("scheda 4, Dario Fo: senza anno di nascita"),
        QStringLiteral("scheda 5, Elena Neri: senza data di nascita"),
        QStringLiteral("scheda 10: senza nome"),
        QStringLiteral("scheda 11, Anna \"Nanni\" Neri: il nome contiene il carattere \""),
        QStringLiteral("scheda 12, Franco Gialli: data di nascita non valida"),
        QStringLiteral("scheda 13, Mario Rossi: nome ripetuto nel file"),
        QStringLiteral("scheda 15, Paolo Conte: senza anno di nascita"),
    };
    QCOMPARE(r.out, QStringLiteral("Importazione da \"%1\" nel sistema \"%2\"\n"
                                   "\n"
                                   "Persone importate:   10\n"
                                   "Persone escluse:      7\n"
                                   "Persone nel sistema: 10\n"
                                   "Il sistema è stato creato.\n"
                                   "\n"
                                   "Escluse:\n")
                            .arg(vcf, osy)
                        + QStringLiteral("  ") + skipped.join(QStringLiteral("\n  ")) + QLatin1Char('\n'));

    // The order of the file, with the refused cards left out. Names with a comma or accented
    // letters have to come through unchanged.
    const std::vector<SystemEntry> expected{
        {QStringLiteral("Mario Rossi"), serial(1981, 12, 25)},  {QString::fromUtf8("Łucja Kowalska"), serial(1990, 6, 15)},
        {QStringLiteral("Carla Bruni"), serial(1975, 3, 2)},    {QStringLiteral("Giovanna Bianchi"), serial(1969, 7, 20)},
        {QString::fromUtf8("Nicolò Ferrè"), serial(1985, 7, 4)}, {QString::fromUtf8("André Dupont"), serial(1972, 11, 5)},
        {QStringLiteral("Dott. Luca Verdi"), serial(1968, 1, 31)}, {QStringLiteral("Rossi, Maria"), serial(1981, 12, 25)},
        {QStringLiteral("Pietro Gialli"), serial(1960, 6, 6)},  {QStringLiteral("Zeno Cosini"), serial(1923, 3, 1)},
    };
    BiorhythmState s;
    QCOMPARE(ReadSystemFile(osy, s), ReadResult::Ok);
    QCOMPARE(s.SystemCount, int16_t(expected.size()));
    QVERIFY(s.SystemEntries == expected);
    // A system that did not exist has no calculation date to keep, so it gets the day of the
    // import.
    QCOMPARE(s.CalcDate, serialFromDate(QDate::currentDate()));
    // Reopened and saved again: the same bytes.
    const QByteArray saved = m_env->readFile(osy);
    const QString again = m_env->path(QStringLiteral("di nuovo.osy"));
    QVERIFY(SaveSystemFile(again, s));
    QCOMPARE(m_env->readFile(again), saved);

    // Again: everyone is there already; the file is not written.
    const QDateTime modified = QFileInfo(osy).lastModified();
    const QJsonObject j = runCli({QStringLiteral("importa"), vcf, QStringLiteral("--sistema"), osy, QStringLiteral("--json")}).json();
    QCOMPARE(j[QStringLiteral("importate")].toInt(), 0);
    QCOMPARE(j[QStringLiteral("persone")].toInt(), 10);
    QCOMPARE(j[QStringLiteral("creato")].toBool(), false);
    QCOMPARE(j[QStringLiteral("formato")].toString(), QStringLiteral("vcard"));
    // All seventeen cards are now left out: the ten imported before and the seven refused again.
    QCOMPARE(j[QStringLiteral("escluse")].toArray().size(), 17);
    const QJsonObject first = j[QStringLiteral("escluse")].toArray().first().toObject();
    // Positions count the cards from 1, while the array is indexed from 0. The card without a
    // name, number 10, is thus at index 9, and its name is null and not an empty text.
    QCOMPARE(first[QStringLiteral("posizione")].toInt(), 1);
    QCOMPARE(first[QStringLiteral("nome")].toString(), QStringLiteral("Mario Rossi"));
    QCOMPARE(first[QStringLiteral("motivo")].toString(), QStringLiteral("già presente nel sistema"));
    QCOMPARE(first[QStringLiteral("testo")].toString(), QStringLiteral("scheda 1, Mario Rossi: già presente nel sistema"));
    QVERIFY(j[QStringLiteral("escluse")].toArray()[9].toObject()[QStringLiteral("nome")].isNull());
    QCOMPARE(m_env->readFile(osy), saved);
    // Same bytes are not enough here: an unchanged time shows that the file was not written a
    // second time.
    QCOMPARE(QFileInfo(osy).lastModified(), modified);
}

// Into a system that exists: the people join after its members, its
// calculation date and options stay; a CSV table works the same way. What
// cannot be read or written changes nothing.
void TestCli::importaIntoSystem()
{
    // Semicolons separate the columns, so the name that contains one is quoted. The three valid
    // dates are written in different ways, one row has none, and the last repeats a name of the
    // file.
    const QString csv = m_env->writeFile(QStringLiteral("rubrica.csv"),
                                         "Nome;Data di nascita\r\nAnna;1/1/1990\r\nPaolo Rossi;13 novembre 1945\r\n"
                                         "\"Neri; Ada\";1981-12-25\r\nSenza data;\r\nPaolo Rossi;1/1/1950\r\n");
    const Result r = runCli({QStringLiteral("importa"), csv, QStringLiteral("--sistema"), m_osy, QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    const QJsonObject j = r.json();
    QCOMPARE(j[QStringLiteral("importate")].toInt(), 2);
    // The three members of the fixture and the two that could be added.
    QCOMPARE(j[QStringLiteral("persone")].toInt(), 5);
    QCOMPARE(j[QStringLiteral("formato")].toString(), QStringLiteral("csv"));
    QStringList texts;
    for (const QJsonValue &e : j[QStringLiteral("escluse")].toArray())
        texts << e.toObject()[QStringLiteral("testo")].toString();
    // The heading is row 1, so the first person is at row 2. The second Paolo Rossi is refused for
    // the name alone, though the birth date is another.
    QCOMPARE(texts, (QStringList{QStringLiteral("riga 2, Anna: già presente nel sistema"),
                                 QStringLiteral("riga 5, Senza data: senza data di nascita"),
                                 QStringLiteral("riga 6, Paolo Rossi: nome ripetuto nel file")}));
    BiorhythmState s;
    QCOMPARE(ReadSystemFile(m_osy, s), ReadResult::Ok);
    QCOMPARE(s.SystemCount, int16_t(5));
    QVERIFY(s.SystemEntries[3] == (SystemEntry{QStringLiteral("Paolo Rossi"), serial(1945, 11, 13)}));
    QVERIFY(s.SystemEntries[4] == (SystemEntry{QStringLiteral("Neri; Ada"), serial(1981, 12, 25)}));
    QCOMPARE(s.CalcDate, serial(2024, 3, 15));
    // Builds the file expected after the import: the original state with nothing but the member
    // list exchanged, saved by the same function. Equal bytes then prove that the date and the
    // options were kept.
    BiorhythmState before;
    QVERIFY(ReadSystemBytes(GroupOsy, before));
    before.SystemEntries = s.SystemEntries;
    before.SystemCount = s.SystemCount;
    const QString expected = m_env->path(QStringLiteral("atteso.osy"));
    QVERIFY(SaveSystemFile(expected, before));
    QCOMPARE(m_env->readFile(m_osy), m_env->readFile(expected));

    // A system file that is not one is left alone.
    const QByteArray garbage("\x00\xff garbage", 10);
    const QString bad = m_env->writeFile(QStringLiteral("rotto.osy"), garbage);
    const Result refused = runCli({QStringLiteral("importa"), csv, QStringLiteral("--sistema"), bad});
    QCOMPARE(refused.code, 1);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(refused.err.contains(QStringLiteral("non contiene un sistema")), qPrintable(refused.err));
    // The refusal must come before the file is opened for writing, or the user would lose what was
    // in it.
    QCOMPARE(m_env->readFile(bad), garbage);
    // A system that cannot be written: nothing left behind.
    const Result unwritable = runCli({QStringLiteral("importa"), csv, QStringLiteral("--sistema"),
                                      m_env->path(QStringLiteral("no/such/folder/x.osy"))});
    QCOMPARE(unwritable.code, 1);
    QVERIFY2(unwritable.err.startsWith(QStringLiteral("ondara-cli: impossibile scrivere il file")), qPrintable(unwritable.err));
    // No summary may be printed when the system was not saved, since it would claim people who are
    // not in a file.
    QVERIFY(unwritable.out.isEmpty());
}

void TestCli::csv()
{
    const Result r = runCli({QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("25/12/1981"),
                             QStringLiteral("--a"), QStringLiteral("5/1/1982"), QStringLiteral("--csv")});
    QCOMPARE(r.code, 0);
    // A cycle that does not cross zero leaves its field empty, so the row for day 11 ends with two
    // semicolons and keeps its six columns.
    QCOMPARE(r.out, QStringLiteral("Data;Giorni;Tipo;Fisico;Emotivo;Intellettivo\r\n"
                                   "25/12/1981;0;triplo;sale (1ª metà);sale (1ª metà);sale (1ª metà)\r\n"
                                   "05/01/1982;11;semplice;scende (2ª metà);;\r\n"));
    const Result stato = runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--csv")});
    QCOMPARE(stato.out, QStringLiteral("Ciclo;Valore;Tendenza\r\nStato fisico:;1;in discesa\r\n"
                                       "Stato emotivo:;-10;in discesa\r\nStato intellettivo:;9;in discesa\r\n"
                                       "Media:;0;in discesa\r\n"));
    const Result week = runCli({QStringLiteral("settimana"), m_bio, QStringLiteral("--csv")});
    // A heading and two rows for each of the seven days: 1 + 14.
    QCOMPARE(week.out.count(QStringLiteral("\r\n")), 15);
    QVERIFY(week.out.contains(QStringLiteral("\r\n15/03/2024;ven;prima;critico;stabile;ottimo;critico\r\n")));
    const Result comp = runCli({QStringLiteral("compatibilita"), m_osy, QStringLiteral("Anna"),
                                QStringLiteral("Marco"), QStringLiteral("--csv")});
    // The percentage keeps its decimal comma and needs no quotes, the separator being a semicolon.
    QVERIFY(comp.out.contains(QStringLiteral("\r\nfisica;91,30%\r\n")));
    const Result prev = runCli({QStringLiteral("previsioni"), m_bio, QStringLiteral("--csv")});
    QVERIFY(prev.out.contains(QStringLiteral("\r\nmassimo;293;02/01/2025\r\n")));
}

void TestCli::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("slashes") << "25/12/1981" << QDate(1981, 12, 25);
    // The day comes before the month, so this is 5 June, and 85 is read as 1985.
    QTest::newRow("two-digit year") << "05-06-85" << QDate(1985, 6, 5);
    QTest::newRow("Italian month") << "13 novembre 1945" << QDate(1945, 11, 13);
    QTest::newRow("English abbreviation") << "13 Nov 1945" << QDate(1945, 11, 13);
    QTest::newRow("ISO") << "2024-02-29" << QDate(2024, 2, 29);
    // "oggi" is accepted in capitals and with blanks around it. The expected date is taken when
    // the rows are built, shortly before the run.
    QTest::newRow("oggi") << " OGGI " << QDate::currentDate();
}

void TestCli::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const Result r = runCli({QStringLiteral("stato"), m_bio, QStringLiteral("--data"), text, QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    // Read back from the JSON, where the date is in ISO form however it was typed.
    QCOMPARE(r.json()[QStringLiteral("data")].toString(), expected.toString(Qt::ISODate));
}

void TestCli::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Names beginning with @ are placeholders. Qt Test builds the rows before init() runs, so the
    // paths of the row's own files are not known yet; errors() puts them in.
    const QString bio = QStringLiteral("@bio");
    const QString osy = QStringLiteral("@osy");
    // Exit code 1 is for a file that cannot be read, used or written, 2 for arguments that are
    // wrong. Each row gives the part of the message that tells its case from the others.
    QTest::newRow("missing file") << QStringList{"stato", "@missing"} << 1 << "impossibile leggere il file";
    QTest::newRow("garbage file") << QStringList{"stato", "@garbage"} << 1 << "non contiene un bioritmo";
    QTest::newRow("folder") << QStringList{"previsioni", "@folder"} << 1 << "impossibile leggere il file";
    QTest::newRow("garbage system") << QStringList{"sistema", "@garbage"} << 1 << "non contiene un sistema";
    QTest::newRow("empty system") << QStringList{"sistema", "@empty"} << 1 << "non contiene persone";
    QTest::newRow("unknown name") << QStringList{"compatibilita", osy, "Anna", "Paolo"} << 2
                                  << "nel sistema non c'è nessuno di nome \"Paolo\"";
    // Names are matched letter by letter: "anna" is not Anna.
    QTest::newRow("name differs in case") << QStringList{"compatibilita", osy, "anna", "Marco"} << 2 << "\"anna\"";
    QTest::newRow("bad date") << QStringList{"stato", bio, "--data", "31/02/2024"} << 2
                              << "data non valida per --data: \"31/02/2024\"";
    // The message names the end first and the start second, in the form in which dates are shown
    // and not as they were typed.
    QTest::newRow("bad period") << QStringList{"critici", bio, "--da", "1/2/2024", "--a", "1/1/2024"} << 2
                                << "il periodo finisce (01/01/2024) prima di cominciare (01/02/2024)";
    QTest::newRow("unknown command") << QStringList{"grafico", bio} << 2 << "comando sconosciuto: \"grafico\"";
    // --da exists, but for other commands: the options are checked against the command in use.
    QTest::newRow("unknown option") << QStringList{"stato", bio, "--da", "1/1/2024"} << 2
                                    << "opzione sconosciuta per stato: \"--da\"";
    QTest::newRow("missing value") << QStringList{"stato", bio, "--data"} << 2 << "manca il valore dell'opzione --data";
    QTest::newRow("missing file argument") << QStringList{"stato"} << 2 << "argomenti mancanti per stato";
    QTest::newRow("extra argument") << QStringList{"stato", bio, "altro"} << 2 << "argomento di troppo per stato";
    QTest::newRow("json and csv") << QStringList{"stato", bio, "--json", "--csv"} << 2
                                  << "--json e --csv non si possono usare insieme";
    QTest::newRow("csv of the system") << QStringList{"sistema", osy, "--csv"} << 2 << "--csv non è disponibile";
    QTest::newRow("reminder time out of range") << QStringList{"critici", bio, "--ics", "@folder/x.ics", "--promemoria", "24:00"}
                                                << 2 << "ora non valida per --promemoria: \"24:00\" (scrivere HH:MM";
    QTest::newRow("reminder time without minutes") << QStringList{"critici", bio, "--ics", "@folder/x.ics",
                                                                  "--promemoria-giorno", "9"}
                                                   << 2 << "ora non valida per --promemoria-giorno: \"9\"";
    QTest::newRow("reminder time with a dot") << QStringList{"critici", bio, "--ics", "@folder/x.ics", "--promemoria=20.00"}
                                              << 2 << "ora non valida per --promemoria: \"20.00\"";
    QTest::newRow("both reminders") << QStringList{"critici", bio, "--ics", "@folder/x.ics", "--promemoria", "20:00",
                                                   "--promemoria-giorno", "09:00"}
                                    << 2 << "--promemoria e --promemoria-giorno non si possono usare insieme";
    // A reminder without --ics would have no file to go into, so it is refused instead of being
    // ignored.
    QTest::newRow("reminder without a calendar") << QStringList{"critici", bio, "--promemoria", "20:00"} << 2
                                                 << "--promemoria vale solo con --ics";
    QTest::newRow("secondary cycles with a value") << QStringList{"stato", bio, "--cicli-secondari=si"} << 2
                                                   << "l'opzione --cicli-secondari non vuole un valore";
    QTest::newRow("secondary cycles of another command") << QStringList{"previsioni", bio, "--cicli-secondari"} << 2
                                                         << "opzione sconosciuta per previsioni: \"--cicli-secondari\"";
    QTest::newRow("search without its end") << QStringList{"cerca", osy, "--da", "1/1/2024"} << 2
                                            << "manca l'opzione --a per cerca";
    // 1 January 2034 is one day more than ten years after 1 January 2024, counting both ends.
    QTest::newRow("search over more than ten years")
        << QStringList{"cerca", osy, "--da", "1/1/2024", "--a", "1/1/2034"} << 2
        << "il periodo dal 01/01/2024 al 01/01/2034 è più lungo di 10 anni";
    QTest::newRow("search ending before it starts") << QStringList{"cerca", osy, "--da", "2/1/2024", "--a", "1/1/2024"}
                                                    << 2 << "il periodo finisce (01/01/2024) prima di cominciare";
    QTest::newRow("search with a bad date") << QStringList{"cerca", osy, "--da", "32/1/2024", "--a", "1/2/2024"} << 2
                                            << "data non valida per --da: \"32/1/2024\"";
    QTest::newRow("search for an unknown member")
        << QStringList{"cerca", osy, "--da", "1/1/2024", "--a", "1/2/2024", "--membri", "Anna,Paolo"} << 2
        << "nel sistema non c'è nessuno di nome \"Paolo\"";
    // An empty piece between two commas is refused and not skipped, since a name may have been
    // forgotten there.
    QTest::newRow("search with an empty name")
        << QStringList{"cerca", osy, "--da", "1/1/2024", "--a", "1/2/2024", "--membri", "Anna,,Lia"} << 2
        << "nome vuoto in --membri";
    QTest::newRow("search minimum not a number")
        << QStringList{"cerca", osy, "--da", "1/1/2024", "--a", "1/2/2024", "--minimo", "alto"} << 2
        << "valore non valido per --minimo: \"alto\" (un numero da -10 a 10)";
    QTest::newRow("search minimum past the scale")
        << QStringList{"cerca", osy, "--da", "1/1/2024", "--a", "1/2/2024", "--minimo", "10.5"} << 2
        << "valore non valido per --minimo: \"10.5\"";
    QTest::newRow("search of an empty system") << QStringList{"cerca", "@empty", "--da", "1/1/2024", "--a", "1/2/2024"}
                                               << 1 << "non contiene persone";
    QTest::newRow("import without a system") << QStringList{"importa", bio} << 2 << "manca l'opzione --sistema per importa";
    QTest::newRow("import of a missing address book") << QStringList{"importa", "@missing", "--sistema", "@folder/x.osy"}
                                                      << 1 << "impossibile leggere il file";
    QTest::newRow("import of a file that is no address book")
        << QStringList{"importa", "@garbage", "--sistema", "@folder/x.osy"} << 1 << "non contiene una rubrica";
    QTest::newRow("import as CSV") << QStringList{"importa", bio, "--sistema", "@folder/x.osy", "--csv"} << 2
                                   << "--csv non è disponibile per importa";
    QTest::newRow("unwritable ics") << QStringList{"critici", bio, "--ics", "@folder/no/such.ics"} << 1
                                    << "/no/such.ics\": la cartella non esiste";
    // Nothing runs past 31/12/9999: a usage error when the user gave the
    // date, a file error when the file did.
    QTest::newRow("period past the last day")
        << QStringList{"critici", bio, "--da", "20/12/9999"} << 2
        << "il periodo di 365 giorni dal 20/12/9999 finirebbe nell'anno 10000: l'ultimo giorno che una data può "
           "avere è il 31/12/9999 (indicare la fine con --a)";
    // The same limit as in the row before, but the date comes from the file, so the exit code is 1
    // and not 2.
    QTest::newRow("period of the file past the last day") << QStringList{"critici", "@late"} << 1
                                                          << "dal 31/12/9999 finirebbe nell'anno 10000";
    QTest::newRow("week past the last day")
        << QStringList{"settimana", bio, "--data", "27/12/9999"} << 2
        << "la settimana del 27/12/9999 finirebbe nell'anno 10000: l'ultimo giorno che una data può avere è il "
           "31/12/9999";
    QTest::newRow("week of the file past the last day") << QStringList{"settimana", "@late", "--json"} << 1
                                                        << "la settimana del 31/12/9999 finirebbe";
    // Control characters of a name or a path are shown, never sent.
    QTest::newRow("name with control characters")
        << QStringList{"compatibilita", osy, "Anna", "Pa\nolo\x1b[2J\r"} << 2
        << "nel sistema non c'è nessuno di nome \"Pa\\x0aolo\\x1b[2J\\x0d\"";
    QTest::newRow("path with control characters") << QStringList{"stato", "@folder/riga\nnuova\x1b]0;x\a.bio"} << 1
                                                  << "riga\\x0anuova\\x1b]0;x\\x07.bio\"";
}

void TestCli::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Not text and not a file of either kind; the length is passed because the first byte is zero.
    m_env->writeFile(QStringLiteral("garbage"), QByteArray("\x00\xff\x12garbage\r\n", 11));
    m_env->writeFile(QStringLiteral("empty.osy"), "0\r\n#2024-03-15#\r\n");
    // A valid person whose calculation date is the last day of the calendar, for the rows about
    // periods that start from the file's date.
    m_env->writeFile(QStringLiteral("late.bio"), "\"Anna\",#1981-12-25#\r\n#9999-12-31#\r\n");
    QDir(m_env->folder()).mkdir(QStringLiteral("folder"));
    // QFETCH made a local copy, so the placeholders are replaced in place. "@folder" may be the
    // start of a longer path, which is why the replacement works inside the argument.
    for (QString &a : arguments) {
        a.replace(QStringLiteral("@bio"), m_bio)
            .replace(QStringLiteral("@osy"), m_osy)
            .replace(QStringLiteral("@missing"), m_env->path(QStringLiteral("missing.bio")))
            .replace(QStringLiteral("@garbage"), m_env->path(QStringLiteral("garbage")))
            .replace(QStringLiteral("@empty"), m_env->path(QStringLiteral("empty.osy")))
            .replace(QStringLiteral("@late"), m_env->path(QStringLiteral("late.bio")))
            .replace(QStringLiteral("@folder"), m_env->path(QStringLiteral("folder")));
    }
    const Result r = runCli(arguments);
    QCOMPARE(r.code, code);
    // An error has to be found before the first line of a result is written, or a script could
    // take a part for the whole.
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.startsWith(QStringLiteral("ondara-cli: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.err.endsWith(QLatin1Char('\n')));
    // One line per error, also in the rows where the argument itself contains a line feed.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
}

void TestCli::jsonAsQtWritesIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("stato") << QStringList{"stato", "@bio"};
    QTest::newRow("stato with the secondary cycles") << QStringList{"stato", "@bio", "--cicli-secondari"};
    // Long before Anna's birth, so the numbers of a forecast from a negative day count are written
    // too.
    QTest::newRow("previsioni") << QStringList{"previsioni", "@bio", "--data", "1/1/1900"};
    QTest::newRow("settimana") << QStringList{"settimana", "@bio"};
    QTest::newRow("sistema") << QStringList{"sistema", "@osy"};
    QTest::newRow("compatibilita") << QStringList{"compatibilita", "@osy", "Lia", "Anna"};
    QTest::newRow("critici") << QStringList{"critici", "@bio", "--da", "1/1/1900", "--a", "31/12/1999"};
    // Two days without a crossing: the list is empty and still has to be laid out as Qt lays out
    // an empty array.
    QTest::newRow("no critical day") << QStringList{"critici", "@bio", "--da", "26/12/1981", "--a", "27/12/1981"};
    QTest::newRow("cerca") << QStringList{"cerca", "@osy", "--da", "1/1/2099", "--a", "10/1/2099", "--minimo", "-3"};
    QTest::newRow("cerca, nothing found") << QStringList{"cerca", "@osy", "--da", "1/1/2099", "--a", "10/1/2099",
                                                         "--minimo", "10"};
    QTest::newRow("importa") << QStringList{"importa", "@vcf", "--sistema", "@osy"};
}

// The JSON is written as it is made, byte for byte as Qt writes the same
// document (keys in order, four-blank indents, numbers in their shortest
// exact form, non-ASCII letters as UTF-8).
void TestCli::jsonAsQtWritesIt()
{
    QFETCH(QStringList, arguments);
    // The first name mixes a backslash, which JSON must escape, with characters of two, three and
    // four bytes in UTF-8. The literal is cut after the byte order mark because the digit 3 would
    // otherwise be read as part of the last hexadecimal escape.
    const QString path = m_env->writeFile(
        QStringLiteral("zoe.osy"), "\xEF\xBB\xBF" "3\r\n\"Zoë \\ \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8A\",#1950-02-28#\r\n"
                                   "\"Anna\",#1981-12-25#\r\n\"Lia\",#2031-07-04#\r\n#2099-06-30#\r\n");
    for (QString &a : arguments)
        a.replace(QStringLiteral("@bio"), m_bio)
            .replace(QStringLiteral("@osy"), path)
            .replace(QStringLiteral("@vcf"), QStringLiteral(ONDARA_TEST_DATA "/addressbook/rubrica.vcf"));
    // The option goes last, after the values of the row's own options.
    const Result r = runCli(arguments + QStringList{QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    const QByteArray bytes = r.out.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Parsing sorts out the content and writing it again gives Qt's layout, so equal bytes mean
    // the same order of keys, indents and forms of numbers.
    QCOMPARE(bytes, document.toJson(QJsonDocument::Indented));
}

void TestCli::lastCalendarDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("last day") << QDate(9999, 12, 31);
    QTest::newRow("eleven days before") << QDate(9999, 12, 20);
    QTest::newRow("a year and a half before") << QDate(9998, 6, 30);
    QTest::newRow("ten years before") << QDate(9990, 1, 1);
}

// A forecast day that would fall past 31/12/9999 is never reached: "Mai"
// in the text and the table, null in JSON, for a person and for a system;
// the days up to 31/12/9999 are found as always.
void TestCli::lastCalendarDay()
{
    QFETCH(QDate, date);
    const DaySerial day = serialFromDate(date);
    const QString option = QStringLiteral("--data=") + date.toString(Qt::ISODate);
    // The core search counts days from the birth and does not look at the calendar, so it may give
    // a day past the last one; the test works out itself which of them can still have a date.
    const ForecastDays person = searchForecast(DayCount(serial(1981, 12, 25), day));
    BiorhythmState s;
    s.CalcDate = day;
    s.SystemCount = 3;
    s.SystemEntries = {{QStringLiteral("Anna"), serial(1981, 12, 25)},
                       {QStringLiteral("Marco"), serial(1981, 12, 26)},
                       {QStringLiteral("Lia"), serial(1990, 1, 8)}};
    const SystemForecastDays system = ForecastOfSystemPlain(SystemDayCounts(s));
    const std::array<std::optional<int32_t>, 3> personDays{person.inversion, person.maximum, person.minimum};
    const std::array<std::optional<int32_t>, 3> systemDays{system.inversion, system.maximum, system.minimum};

    const QJsonObject personJson = runCli({QStringLiteral("previsioni"), m_bio, option, QStringLiteral("--json")}).json();
    const QJsonObject systemJson = runCli({QStringLiteral("sistema"), m_osy, option, QStringLiteral("--json")})
                                       .json()[QStringLiteral("previsione")]
                                       .toObject();
    const Result text = runCli({QStringLiteral("previsioni"), m_bio, option});
    const Result csv = runCli({QStringLiteral("previsioni"), m_bio, option, QStringLiteral("--csv")});
    const Result systemText = runCli({QStringLiteral("sistema"), m_osy, option});
    const char *keys[] = {"inversione", "massimo", "minimo"};
    int never = 0;
    for (size_t k = 0; k < 3; ++k) {
        const QLatin1String key(keys[k]);
        const std::pair<QJsonObject, std::optional<int32_t>> rows[] = {{personJson[key].toObject(), personDays[k]},
                                                                       {systemJson[key].toObject(), systemDays[k]}};
        for (const auto &[row, days] : rows) {
            // Added in 64 bits, so a large number of days cannot overflow next to the last
            // serials. The day after the last one is the first not reached.
            const bool reached = days && int64_t(day) + *days <= LastCalendarDay;
            QCOMPARE(row[QStringLiteral("tra_giorni")].isNull(), !reached);
            QCOMPARE(row[QStringLiteral("data")].isNull(), !reached);
            if (reached) {
                QCOMPARE(row[QStringLiteral("tra_giorni")].toInt(), *days);
                QCOMPARE(row[QStringLiteral("data")].toString(), iso(day + *days));
            }
        }
        const bool personReached = int64_t(day) + *personDays[k] <= LastCalendarDay;
        // Counts the person's rows alone, to compare them with the lines of the person's text
        // below.
        never += personReached ? 0 : 1;
        QCOMPARE(csv.out.contains(QStringLiteral("\r\n%1;Mai;Mai\r\n").arg(key)), !personReached);
    }
    QCOMPARE(text.out.count(QStringLiteral("  Mai  Mai\n")), never);
    // On the last day itself there is no later one, so all three are missing. This holds for a
    // person, whose search starts on the following day; a system's search may answer with the day
    // itself.
    if (date == QDate(9999, 12, 31))
        QCOMPARE(never, 3);
    // A year of five digits must not slip into the output anywhere, not even in a run where some
    // rows are reached.
    for (const Result *r : {&text, &csv, &systemText}) {
        QCOMPARE(r->code, 0);
        QVERIFY2(!r->out.contains(QStringLiteral("10000")), qPrintable(r->out));
    }

    // The forecast windows say the same: "Mai" where the day is not reached.
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), date);
    bio().SystemCount = s.SystemCount;
    bio().SystemEntries = s.SystemEntries;
    FPrev prev;
    FPrevMed prevMed;
    for (int k = 0; k < 3; ++k) {
        const bool personReached = int64_t(day) + *personDays[size_t(k)] <= LastCalendarDay;
        const bool systemReached = systemDays[size_t(k)] && int64_t(day) + *systemDays[size_t(k)] <= LastCalendarDay;
        // Both forecast windows name the fields for the days Text4 to Text6.
        const auto shown = [k](QWidget &w) {
            return w.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(k + 4))->text();
        };
        QCOMPARE(shown(prev) == QStringLiteral("Mai"), !personReached);
        QCOMPARE(shown(prevMed) == QStringLiteral("Mai"), !systemReached);
    }
}

// Anna's last critical day is 31/12/9999 itself: listed with its date, and
// in the calendar an all-day event without DTEND (which would fall in year
// 10000), read back as a one-day event.
void TestCli::criticiOnLastDay()
{
    const QStringList period{QStringLiteral("critici"), m_bio, QStringLiteral("--da"), QStringLiteral("20/12/9999"),
                             QStringLiteral("--a"), QStringLiteral("31/12/9999")};
    const QJsonObject j = runCli(period + QStringList{QStringLiteral("--json")}).json();
    QCOMPARE(j[QStringLiteral("a")].toString(), QStringLiteral("9999-12-31"));
    const QJsonArray days = j[QStringLiteral("giorni_critici")].toArray();
    // At least two, since the test later compares the last event with the one before it.
    QVERIFY(days.size() >= 2);
    QCOMPARE(days.last().toObject()[QStringLiteral("data")].toString(), QStringLiteral("9999-12-31"));

    const QString ics = m_env->path(QStringLiteral("fine.ics"));
    QCOMPARE(runCli(period + QStringList{QStringLiteral("--ics"), ics}).code, 0);
    const QByteArray raw = m_env->readFile(ics);
    QVERIFY(!raw.contains("10000"));
    // The summary follows the start directly, so there is no end between them.
    QVERIFY(raw.contains("DTSTART;VALUE=DATE:99991231\r\nSUMMARY:"));
    // Every other event keeps its end; the last day is the one exception.
    QCOMPARE(raw.count("DTEND;VALUE=DATE:"), raw.count("BEGIN:VEVENT") - 1);
    QString error;
    const QList<QJsonObject> events = parseIcs(ics, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(events.size(), days.size());
    QCOMPARE(events.last()[QStringLiteral("start")].toString(), QStringLiteral("9999-12-31"));
    // The parsing script writes None for a missing DTEND, which arrives as null; a wrong date
    // would be a text.
    QVERIFY(events.last()[QStringLiteral("end")].isNull());
    const QJsonObject before = events.at(events.size() - 2);
    QCOMPARE(before[QStringLiteral("end")].toString(),
             QDate::fromString(before[QStringLiteral("start")].toString(), Qt::ISODate).addDays(1).toString(Qt::ISODate));
}

// A received file whose name holds terminal controls (a title change, a
// screen clear, a carriage return, C1 and DEL): the text shows each as \xNN
// on the lines it would have had, the JSON escapes each as \u00XX and reads
// back as the name; no control character but the line ends reaches the output.
void TestCli::controlCharacters()
{
    // QChar(0x85) and QChar(0x7F) are added as single characters, so they stand for those code
    // points whatever the encoding of the source.
    const QString name = QStringLiteral("Anna\x1b]0;titolo\a\x1b[2J\r\nZ") + QChar(0x85) + QChar(0x7F)
                         + QStringLiteral("\t!");
    // Two lower-case hexadecimal digits for each character, the tab and the line ends included, so
    // a name stays on its one line.
    const QString shown = QStringLiteral("Anna\\x1b]0;titolo\\x07\\x1b[2J\\x0d\\x0aZ\\x85\\x7f\\x09!");
    // JSON requires escapes below 0x20 alone; DEL and the C1 range are escaped here as well,
    // because a terminal may act on them.
    const QByteArray escaped = "Anna\\u001b]0;titolo\\u0007\\u001b[2J\\u000d\\u000aZ\\u0085\\u007f\\u0009!";
    const QString bio = m_env->writeFile(QStringLiteral("ctrl.bio"),
                                         "\xEF\xBB\xBF\"" + name.toUtf8() + "\",#1981-12-25#\r\n#2024-03-15#\r\n");
    const QString osy = m_env->writeFile(QStringLiteral("ctrl.osy"), "\xEF\xBB\xBF" "2\r\n\"" + name.toUtf8()
                                                                        + "\",#1981-12-25#\r\n\"Marco\",#1981-12-26#\r\n"
                                                                          "#2024-03-15#\r\n");
    // Allows the line feed and refuses the rest of the two control ranges: below 0x20, and from
    // 0x7F up to 0x9F. A carriage return is refused too, so this suits the text and JSON outputs
    // but not the tables, which end lines with CR LF.
    const auto onlyLineEnds = [](const QString &out) {
        for (const QChar c : out) {
            const char16_t u = c.unicode();
            if (u != u'\n' && (u < 0x20 || (u >= 0x7F && u < 0xA0)))
                return false;
        }
        return true;
    };

    const QStringList week{QStringLiteral("--da"), QStringLiteral("25/12/1981"), QStringLiteral("--a"),
                           QStringLiteral("5/1/1982")};
    for (const QStringList &command : {QStringList{QStringLiteral("stato")}, QStringList{QStringLiteral("previsioni")},
                                       QStringList{QStringLiteral("settimana")},
                                       QStringList{QStringLiteral("critici")} + week}) {
        const QStringList rest = command.mid(1);
        const Result r = runCli(QStringList{command.first(), bio} + rest);
        QCOMPARE(r.code, 0);
        QVERIFY2(onlyLineEnds(r.out), qPrintable(command.first()));
        QString plain = runCli(QStringList{command.first(), m_bio} + rest).out;
        // The expected text is the output for plain Anna with the name replaced. That works
        // because no column in these four commands is as wide as the name; the member table of a
        // system is, and is checked on its own below.
        QCOMPARE(r.out, plain.replace(QStringLiteral("Anna"), shown));

        const Result json = runCli(QStringList{command.first(), bio} + rest + QStringList{QStringLiteral("--json")});
        QVERIFY2(onlyLineEnds(json.out), qPrintable(command.first()));
        QVERIFY(json.out.toUtf8().contains("\"nome\": \"" + escaped + "\""));
        // What the JSON escapes must come back as the original name, character for character.
        QCOMPARE(json.json()[QStringLiteral("nome")].toString(), name);
    }

    const Result system = runCli({QStringLiteral("sistema"), osy});
    QVERIFY(onlyLineEnds(system.out));
    // As the longest name it sets the width of the column, which is counted in the form shown, so
    // two blanks follow it.
    QVERIFY(system.out.contains(QLatin1Char('\n') + shown + QStringLiteral("  25/12/1981\n")));
    const Result systemJson = runCli({QStringLiteral("sistema"), osy, QStringLiteral("--json")});
    QVERIFY(onlyLineEnds(systemJson.out));
    QCOMPARE(systemJson.json()[QStringLiteral("persone")].toArray()[0].toObject()[QStringLiteral("nome")].toString(),
             name);

    // The member is found by the real name, control characters and all, not by the form in which
    // it is printed.
    const Result comp = runCli({QStringLiteral("compatibilita"), osy, name, QStringLiteral("Marco")});
    QCOMPARE(comp.code, 0);
    QVERIFY(onlyLineEnds(comp.out));
    QVERIFY(comp.out.startsWith(QStringLiteral("Compatibilità bioritmica tra %1 (25/12/1981) e Marco").arg(shown)));
    const Result compJson = runCli({QStringLiteral("compatibilita"), osy, name, QStringLiteral("Marco"),
                                    QStringLiteral("--json")});
    QVERIFY(onlyLineEnds(compJson.out));
    QCOMPARE(compJson.json()[QStringLiteral("persona1")].toObject()[QStringLiteral("nome")].toString(), name);
}

// "Esporta giorni critici…" sits right after "&Esporta Informazioni" and
// follows the same enabling rule.
void TestCli::menuItem()
{
    // This class starts no window in init(), since most of its tests run just the companion; the
    // option is set before the window is made.
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    MDIForm1 *frame = m_env->startMainWindow();
    QAction *item = frame->menuItem(QStringLiteral("mnuEsportaGiorniCritici"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Esporta giorni critici…"));
    const QList<QAction *> actions = frame->menu(QStringLiteral("mnuBioritmi"))->actions();
    const qsizetype at = actions.indexOf(frame->menuItem(QStringLiteral("mnuEsporta")));
    // Compared with the position of the other item and not with a fixed number, so items added
    // above them do not matter. The total checked next does change with each new item.
    QCOMPARE(actions.indexOf(item), at + 1);
    // The documented items, this one, "Cicli secondari…" and the "File
    // recenti" submenu.
    QCOMPARE(actions.size(), 23);
    QCOMPARE(actions.at(at + 2)->objectName(), QStringLiteral("mnusep6"));

    // A failed QCOMPARE in a lambda leaves the lambda and not the slot; the failure is recorded
    // all the same.
    const auto sameAsExport = [&] {
        QCOMPARE(item->isEnabled(), frame->menuItem(QStringLiteral("mnuEsporta"))->isEnabled());
    };
    // Without a person there are no critical days to export.
    QVERIFY(!item->isEnabled());
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), TestEnv::defaultToday());
    frame->ApplyNewBiorhythm();
    QVERIFY(item->isEnabled());
    sameAsExport();
    // Queued before the call, because closing asks its questions inside it.
    m_env->prompts().answerYes().answerNo();
    frame->mnuChiudiBioritmo_Click();
    QVERIFY(!item->isEnabled());
    sameAsExport();
}

// The command asks for the number of days (365 by default) and a file name,
// adds ".ics" to a name without ending and writes the file the companion
// writes for the same period.
void TestCli::menuItemExport()
{
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    MDIForm1 *frame = m_env->startMainWindow();
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), TestEnv::defaultToday());
    frame->ApplyNewBiorhythm();
    const QString bioPath = m_env->path(QStringLiteral("anna-oggi.bio"));
    // The window's person saved as a file, so that the companion can be run on the same data
    // further down.
    QVERIFY(SaveBioFile(bioPath));
    ScriptedPrompts &p = m_env->prompts();

    // Cancelled input box: nothing else is asked.
    p.clear();
    // A null answer stands for the cancelled box; the list of prompts must then end with the
    // question itself.
    p.answerText(QString());
    frame->menuItem(QStringLiteral("mnuEsportaGiorniCritici"))->trigger();
    QCOMPARE(p.shown().size(), size_t(1));
    QCOMPARE(p.shown()[0].kind, ScriptedPrompts::Kind::Input);
    QCOMPARE(p.shown()[0].text, QStringLiteral("Per quanti giorni, a partire dalla data di calcolo (15/03/2024), "
                                               "si desidera esportare i giorni critici?"));
    QCOMPARE(p.shown()[0].title, QStringLiteral("Esporta giorni critici"));
    QCOMPARE(p.shown()[0].extra, QStringLiteral("365"));

    // A number that is not one: an error, no file dialog.
    for (const char *wrong : {"zero", "0", "-5", "36526", "12.5"}) {
        p.clear();
        p.answerText(QString::fromLatin1(wrong));
        frame->mnuEsportaGiorniCritici_Click();
        // The question and the error, and no more: the reminder and the file are not asked for
        // after a wrong number.
        QCOMPARE(p.shown().size(), size_t(2));
        QCOMPARE(p.shown()[1].kind, ScriptedPrompts::Kind::Message);
        QCOMPARE(p.shown()[1].text, QStringLiteral("Il numero di giorni non è valido: inserire un numero da 1 "
                                                   "a 36525. Nessuna operazione eseguita."));
        QCOMPARE(p.shown()[1].title, QStringLiteral("Errore"));
    }

    // After the number of days, the reminder: empty by default, so that
    // the export goes on without one.
    p.clear();
    // Three answers for three questions in a fixed order: the days, the time of the reminder and
    // the file. The last is cancelled, so nothing is saved.
    p.answerText(QStringLiteral("30")).answerText(QString()).answerFile(QString());
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().size(), size_t(3));
    QCOMPARE(p.shown()[1].kind, ScriptedPrompts::Kind::Input);
    QCOMPARE(p.shown()[1].text, QStringLiteral("Promemoria: il giorno prima alle\n(ore e minuti, per esempio 20:00; "
                                               "vuoto per nessun promemoria)"));
    QCOMPARE(p.shown()[1].title, QStringLiteral("Esporta giorni critici"));
    QCOMPARE(p.shown()[1].extra, QString());

    // A time that is not one: an error, no file dialog.
    for (const char *wrong : {"24:00", "20", "20.00", "ore 8"}) {
        p.clear();
        p.answerText(QStringLiteral("30")).answerText(QString::fromLatin1(wrong));
        frame->mnuEsportaGiorniCritici_Click();
        QCOMPARE(p.shown().size(), size_t(3));
        QCOMPARE(p.shown()[2].kind, ScriptedPrompts::Kind::Message);
        QCOMPARE(p.shown()[2].text, QStringLiteral("L'ora del promemoria non è valida: inserire ore e minuti da 00:00 "
                                                   "a 23:59. Nessuna operazione eseguita."));
        QCOMPARE(p.shown()[2].title, QStringLiteral("Errore"));
    }

    // Cancelled file dialog: nothing written.
    p.clear();
    p.answerText(QStringLiteral("30")).answerText(QString()).answerFile(QString());
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().size(), size_t(3));
    QCOMPARE(p.shown()[2].kind, ScriptedPrompts::Kind::SaveFile);
    QCOMPARE(p.shown()[2].title, QStringLiteral("Esporta giorni critici"));
    QCOMPARE(p.shown()[2].text, QStringLiteral("Calendario iCalendar (*.ics) | *.ics"));
    QCOMPARE(p.shown()[2].extra, bio().ExportDir);

    // 30 days into "anna" in the export folder: "anna.ics".
    p.clear();
    // Given without an ending on purpose; the file must not appear under this name but with ".ics"
    // added.
    const QString chosen = QDir(bio().ExportDir).filePath(QStringLiteral("anna"));
    // Blanks around the number are ignored, and a reminder made of blanks alone counts as empty.
    p.answerText(QStringLiteral(" 30 ")).answerText(QStringLiteral("  ")).answerFile(chosen);
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().size(), size_t(4));
    QCOMPARE(p.shown()[3].kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(p.shown()[3].text, QStringLiteral("File salvato"));
    QCOMPARE(p.shown()[3].title, QStringLiteral("Ok"));
    QVERIFY(!QFileInfo::exists(chosen));
    const QString written = chosen + QStringLiteral(".ics");
    QVERIFY(QFileInfo::exists(written));

    QString error;
    const QList<QJsonObject> events = parseIcs(written, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int32_t c = DayCount(serial(1981, 12, 25), serial(2024, 3, 15));
    // Thirty days from the calculation date, both ends included, so the last is c + 29, or 13
    // April 2024. The first is critical itself: the physical cycle is at 11 of 23 and crosses zero
    // in the second half.
    const std::vector<CriticalDay> expected = CriticalDays(c, c + 29);
    QCOMPARE(size_t(events.size()), expected.size());
    QCOMPARE(events.first()[QStringLiteral("start")].toString(), QStringLiteral("2024-03-15"));
    // ISO dates compare as text in the order of the calendar, so no conversion is needed.
    QVERIFY(events.last()[QStringLiteral("start")].toString() <= QStringLiteral("2024-04-13"));

    // The same file as the companion's, but for the time stamp.
    const QString cliPath = m_env->path(QStringLiteral("cli.ics"));
    QCOMPARE(runCli({QStringLiteral("critici"), bioPath, QStringLiteral("--da"), QStringLiteral("15/03/2024"),
                     QStringLiteral("--a"), QStringLiteral("13/04/2024"), QStringLiteral("--ics"), cliPath})
                 .code,
             0);
    // The time stamp tells when a file was made and differs between two runs; the other lines must
    // be the same, in the same order.
    const auto withoutStamp = [&](const QString &path) {
        QByteArrayList lines = m_env->readFile(path).split('\n');
        lines.removeIf([](const QByteArray &l) { return l.startsWith("DTSTAMP:"); });
        return lines;
    };
    QCOMPARE(withoutStamp(written), withoutStamp(cliPath));

    // With a reminder at 20:30: the companion's file with --promemoria.
    p.clear();
    const QString reminded = QDir(bio().ExportDir).filePath(QStringLiteral("sera.ics"));
    p.answerText(QStringLiteral("30")).answerText(QStringLiteral(" 20:30 ")).answerFile(reminded);
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().back().text, QStringLiteral("File salvato"));
    QCOMPARE(runCli({QStringLiteral("critici"), bioPath, QStringLiteral("--da"), QStringLiteral("15/03/2024"),
                     QStringLiteral("--a"), QStringLiteral("13/04/2024"), QStringLiteral("--ics"), cliPath,
                     QStringLiteral("--promemoria"), QStringLiteral("20:30")})
                 .code,
             0);
    QCOMPARE(withoutStamp(reminded), withoutStamp(cliPath));
    // From 20:30 to midnight is three hours and a half, written as a negative duration, once for
    // each event.
    QCOMPARE(m_env->readFile(reminded).count("TRIGGER:-PT3H30M\r\n"), qsizetype(expected.size()));

    // A file that cannot be written: the error names it.
    p.clear();
    const QString unwritable = m_env->path(QStringLiteral("no/such/folder/x.ics"));
    p.answerText(QStringLiteral("365")).answerText(QString()).answerFile(unwritable);
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().back().text,
             QStringLiteral("Impossibile salvare il file ") + unwritable + QStringLiteral(".\nLa cartella non esiste."));
    QCOMPARE(p.shown().back().title, QStringLiteral("Errore"));
    // Each queued answer was used and no question came without one, so the number and the order of
    // the prompts are as the script assumes.
    QVERIFY(p.allAnswered());
    QCOMPARE(p.unexpected(), 0);
}

// Near 31/12/9999 the command offers the days that are left, refuses more
// saying why, and writes the last day as a one-day event without DTEND.
void TestCli::menuItemExportLastDay()
{
    Os::writeSetting(QStringLiteral("Options"), QStringLiteral("FastStart"), QStringLiteral("FALSE"));
    MDIForm1 *frame = m_env->startMainWindow();
    setPerson(QStringLiteral("Anna"), QDate(1981, 12, 25), QDate(9999, 12, 20));
    frame->ApplyNewBiorhythm();
    ScriptedPrompts &p = m_env->prompts();

    p.clear();
    // One day too many: from the 20th to the 31st there are twelve, both counted.
    p.answerText(QStringLiteral("13"));
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().size(), size_t(2));
    // The box proposes the days that are left instead of the usual 365.
    QCOMPARE(p.shown()[0].extra, QStringLiteral("12"));
    QCOMPARE(p.shown()[1].text, QStringLiteral("Il numero di giorni non è valido: inserire un numero da 1 a 12 (il "
                                               "31/12/9999 è l'ultimo giorno che una data può avere). Nessuna "
                                               "operazione eseguita."));
    QCOMPARE(p.shown()[1].title, QStringLiteral("Errore"));

    p.clear();
    const QString chosen = QDir(bio().ExportDir).filePath(QStringLiteral("fine.ics"));
    p.answerText(QStringLiteral("12")).answerText(QString()).answerFile(chosen);
    frame->mnuEsportaGiorniCritici_Click();
    QCOMPARE(p.shown().back().text, QStringLiteral("File salvato"));
    QString error;
    const QList<QJsonObject> events = parseIcs(chosen, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!events.isEmpty());
    QCOMPARE(events.last()[QStringLiteral("start")].toString(), QStringLiteral("9999-12-31"));
    // Without an end in the file the parser gives null; the day after would need the year 10000.
    QVERIFY(events.last()[QStringLiteral("end")].isNull());
    QVERIFY(!m_env->readFile(chosen).contains("10000"));
    QVERIFY(p.allAnswered());
    QCOMPARE(p.unexpected(), 0);
}

// The English texts, exactly: the language from the option, from the
// variable, the option winning over the variable, Italian for "it".
void TestCli::english_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Given once and used by the rows that must come out in Italian: the option over the variable,
    // the variable "it" and a value that is not known.
    const QString stato = QStringLiteral("Stato del giorno di Anna\n\n"
                                         "Nome:                         Anna\n"
                                         "Data di nascita:              25/12/1981\n"
                                         "Data in esame per il calcolo: 15/03/2024\n\n"
                                         "Stato fisico:         1  in discesa\n"
                                         "Stato emotivo:      -10  in discesa\n"
                                         "Stato intellettivo:   9  in discesa\n"
                                         "Media:                0  in discesa\n");
    // The columns are narrower than in Italian, because their width follows the longest translated
    // label. Dates keep the form with the day first.
    const QString state = QStringLiteral("State of the day of Anna\n\n"
                                         "Name:             Anna\n"
                                         "Birth date:       25/12/1981\n"
                                         "Calculation date: 15/03/2024\n\n"
                                         "Physical state:       1  falling\n"
                                         "Emotional state:    -10  falling\n"
                                         "Intellectual state:   9  falling\n"
                                         "Mean:                 0  falling\n");
    QTest::newRow("stato, option") << QStringList{"--lingua", "en", "stato", "@bio"} << QString() << 0 << state
                                   << QString();
    QTest::newRow("stato, variable") << QStringList{"stato", "@bio"} << "en" << 0 << state << QString();
    // The option may stand after the command and its file, and its value may be in capitals.
    QTest::newRow("stato, option=value last") << QStringList{"stato", "@bio", "--lingua=EN"} << QString() << 0
                                              << state << QString();
    QTest::newRow("option wins over variable") << QStringList{"stato", "@bio", "--lingua", "it"} << "en" << 0
                                               << stato << QString();
    QTest::newRow("variable it") << QStringList{"stato", "@bio"} << "it" << 0 << stato << QString();
    // An unknown value in the variable falls back to Italian, while an unknown value of the option
    // is an error: see the two rows with "fr".
    QTest::newRow("unknown variable value: Italian") << QStringList{"stato", "@bio"} << "de" << 0 << stato
                                                     << QString();
    QTest::newRow("previsioni: English long dates")
        << QStringList{"--lingua", "en", "previsioni", "@bio"} << QString() << 0
        << QStringLiteral("Forecasts of Anna\n\n"
                          "Name:             Anna\n"
                          "Birth date:       25/12/1981\n"
                          "Calculation date: 15/03/2024\n\n"
                          "                              In days:  On:\n"
                          "Next sign change (Mean = 0):         1  Saturday 16 March 2024\n"
                          "Next maximum (Mean = 10):          293  Thursday 2 January 2025\n"
                          "Next minimum (Mean = -10):         673  Saturday 17 January 2026\n")
        << QString();
    QTest::newRow("critici, text table")
        << QStringList{"--lingua", "en", "critici", "@bio", "--da", "25/12/1981", "--a", "5/1/1982"} << QString() << 0
        << QStringLiteral("Critical days of Anna from 25/12/1981 to 05/01/1982\n\n"
                          "Birth date:    25/12/1981\n"
                          "Critical days: 2 (single: 1, double: 0, triple: 1)\n\n"
                          "Date            Days  Kind    Physical          Emotional         Intellectual\n"
                          "Fri 25/12/1981     0  triple  rises (1st half)  rises (1st half)  rises (1st half)\n"
                          "Tue 05/01/1982    11  single  falls (2nd half)\n")
        << QString();
    QTest::newRow("critici, CSV")
        << QStringList{"critici", "@bio", "--da", "25/12/1981", "--a", "5/1/1982", "--csv"} << "en" << 0
        << QStringLiteral("Date;Days;Kind;Physical;Emotional;Intellectual\r\n"
                          "25/12/1981;0;triple;rises (1st half);rises (1st half);rises (1st half)\r\n"
                          "05/01/1982;11;single;falls (2nd half);;\r\n")
        << QString();
    QTest::newRow("stato, CSV") << QStringList{"--lingua", "en", "stato", "@bio", "--csv"} << QString() << 0
                                << QStringLiteral("Cycle;Value;Trend\r\nPhysical state:;1;falling\r\n"
                                                  "Emotional state:;-10;falling\r\nIntellectual state:;9;falling\r\n"
                                                  "Mean:;0;falling\r\n")
                                << QString();
    QTest::newRow("unknown command") << QStringList{"--lingua", "en", "stato2", "@bio"} << QString() << 2 << QString()
                                     << QStringLiteral("ondara-cli: unknown command: \"stato2\" (ondara-cli --help "
                                                       "lists the commands)\n");
    QTest::newRow("bad date") << QStringList{"stato", "@bio", "--data", "31/02/2024"} << "en" << 2 << QString()
                              << QStringLiteral("ondara-cli: invalid date for --data: \"31/02/2024\"\n");
    // The option is the one that is wrong, so the variable decides the language of the message
    // about it.
    QTest::newRow("bad language, English variable")
        << QStringList{"--lingua", "fr", "stato", "@bio"} << "en" << 2 << QString()
        << QStringLiteral("ondara-cli: invalid language for --lingua: \"fr\" (it or en)\n");
    QTest::newRow("bad language") << QStringList{"stato", "@bio", "--lingua=fr"} << QString() << 2 << QString()
                                  << QStringLiteral("ondara-cli: lingua non valida per --lingua: \"fr\" (it o en)\n");
    // After a double dash an argument is no longer read as an option: "--lingua" becomes one
    // argument too many, and the language comes from the variable.
    QTest::newRow("after --, a positional") << QStringList{"stato", "--", "@bio", "--lingua"} << "en" << 2
                                            << QString()
                                            << QStringLiteral("ondara-cli: one argument too many for stato: "
                                                              "\"--lingua\"\n");
}

void TestCli::english()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    for (QString &a : arguments)
        a.replace(QStringLiteral("@bio"), m_bio);
    // An empty variable leaves ONDARA_LINGUA out of the environment altogether.
    const Result r = runCli(arguments, false, variable);
    // QTEST compares with the column of that name in the current row, so no QFETCH is needed for
    // the expected values.
    QTEST(r.code, "code");
    QTEST(r.out, "out");
    QTEST(r.err, "err");
}

void TestCli::englishHelp()
{
    const Result r = runCli({QStringLiteral("--help"), QStringLiteral("--lingua"), QStringLiteral("en")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Usage: ondara-cli COMMAND FILE [OPTIONS]\n")));
    QVERIFY(r.out.contains(QStringLiteral("\n  --lingua LANGUAGE\n")));
    QVERIFY(r.out.contains(QStringLiteral("\nExit status: 0 success, 1 unreadable file or no biorhythm, 2 wrong usage.\n")));
    // The command and option names are the same in both languages.
    for (const char *command :
         {"stato", "previsioni", "settimana", "sistema", "compatibilita", "cerca", "importa", "critici"})
        QVERIFY2(r.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
    // Without arguments the help goes to standard error, and the variable gives its language there
    // too.
    QCOMPARE(runCli({}, false, QStringLiteral("en")).err, r.out);

    const Result italian = runCli({QStringLiteral("--help")});
    QVERIFY(italian.out.startsWith(QStringLiteral("Uso: ondara-cli COMANDO FILE [OPZIONI]\n")));
    QVERIFY(italian.out.contains(QStringLiteral("\n  --lingua LINGUA\n")));
    // The option "it" wins over the English variable for the help as well.
    QCOMPARE(runCli({QStringLiteral("--help"), QStringLiteral("--lingua=it")}, false, QStringLiteral("en")).out,
             italian.out);
}

// The JSON is an interface: its keys and words are the same in both
// languages, byte for byte.
void TestCli::languageLeavesJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The secondary cycles are asked for too, so their keys are covered by the comparison.
    QTest::newRow("stato") << QStringList{"stato", "@bio", "--cicli-secondari", "--json"};
    QTest::newRow("previsioni") << QStringList{"previsioni", "@bio", "--json"};
    QTest::newRow("settimana") << QStringList{"settimana", "@bio", "--json"};
    QTest::newRow("sistema") << QStringList{"sistema", "@osy", "--json"};
    QTest::newRow("compatibilita") << QStringList{"compatibilita", "@osy", "Anna", "Marco", "--json"};
    QTest::newRow("cerca") << QStringList{"cerca", "@osy", "--da", "1/1/2024", "--a", "31/1/2024", "--json"};
    QTest::newRow("critici") << QStringList{"critici", "@bio", "--json"};
}

void TestCli::languageLeavesJson()
{
    QFETCH(QStringList, arguments);
    for (QString &a : arguments)
        a.replace(QStringLiteral("@bio"), m_bio).replace(QStringLiteral("@osy"), m_osy);
    const Result italian = runCli(arguments);
    QCOMPARE(italian.code, 0);
    // Two failed runs would have equal, empty outputs; this makes sure there is a document to
    // compare.
    QVERIFY(!italian.json().isEmpty());
    QCOMPARE(runCli(QStringList{QStringLiteral("--lingua"), QStringLiteral("en")} + arguments).out, italian.out);
    QCOMPARE(runCli(arguments, false, QStringLiteral("en")).out, italian.out);
}

// Every text of the companion has its English translation, with the same
// placeholders; and lupdate over the sources finds nothing new and nothing
// gone (it would rewrite the file).
void TestCli::translationComplete()
{
    const QString sources = QStringLiteral(ONDARA_TEST_DATA "/../../cli");
    const QString tsPath = sources + QStringLiteral("/ondara-cli_en.ts");
    QFile file(tsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read once as bytes: the same content is parsed here and compared at the end with what
    // lupdate makes of it.
    const QByteArray ts = file.readAll();
    QXmlStreamReader xml(ts);
    int messages = 0;
    QString source;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Sorted, because a translation may use the placeholders in another order. Each must still
    // occur as often as in the source, or an argument would be lost or a bare %1 printed.
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
            found << m.captured();
        found.sort();
        return found;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In each message the source comes before its translation, so it is remembered here for
        // the checks and error texts of the next branch.
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            // lupdate marks a translation that is not finished, or whose source is gone, with a
            // type; a finished one has none.
            QVERIFY2(type.isEmpty(), qPrintable(type + QStringLiteral(": ") + source));
            QVERIFY2(!translation.isEmpty(), qPrintable(source));
            QCOMPARE(placeholders(translation), placeholders(source));
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Guards against a file in which no messages were found, for which the loop would pass without
    // a check.
    QVERIFY(messages > 100);

    // Given a list of folders, findExecutable looks in those and not in PATH.
    QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"), {QStringLiteral("/usr/lib/qt6/bin")});
    if (lupdate.isEmpty())
        QSKIP("lupdate is not installed (qt6-tools-dev-tools)");
    // lupdate rewrites the file it is given, so it works on a copy in the test folder and the
    // source tree stays untouched.
    const QString copy = m_env->writeFile(QStringLiteral("copy_en.ts"), ts);
    QProcess p;
    // Obsolete entries are dropped and no line numbers are written, so moving code about does not
    // change the file; a text added, changed or removed does.
    p.start(lupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"), sources,
                      QStringLiteral("-ts"), copy});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString report = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(report.contains(QStringLiteral("(0 new and ")), qPrintable(report));
    // The report tells of new texts; comparing the bytes also catches those that were removed from
    // the sources.
    QVERIFY2(m_env->readFile(copy) == ts, "lupdate changes cli/ondara-cli_en.ts: run the update_translations target");
}

// Makes a QApplication before the slots run, which the tests that open windows need; the moc
// output of the class above is included after it.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
