// Critical days: the exact crossing days against a hand-checked table and
// against a day-by-day scan of the cycle values, and the iCalendar writer
// (escaping, folding, the calendar of a person's critical days).

#include "core/criticaldays.h"
#include "core/cyclemath.h"
#include "core/dates.h"
#include "output/icalendar.h"

#include <QtTest>

#include <set>
#include <tuple>

namespace {

// One row of a hand-checked table: the day, then per cycle '-' for no
// crossing, or the crossing as two letters: half (1 first, 2 second) and
// direction (s rising, d falling).
struct Row
{
    int day;
    const char *physical;
    const char *emotional;
    const char *intellectual;
};

QString describe(const CriticalDay &d)
{
    QStringList cells{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    for (int i = 0; i < d.count; ++i) {
        const CycleCrossing &c = d.crossings[size_t(i)];
        cells[c.cycle] = QStringLiteral("%1%2").arg(c.secondHalf ? 2 : 1).arg(c.rising ? 's' : 'd');
    }
    return QStringLiteral("%1 %2").arg(d.dayCount).arg(cells.join(QLatin1Char(' ')));
}

QString describe(const Row &r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r.day)
        .arg(QLatin1String(r.physical), QLatin1String(r.emotional), QLatin1String(r.intellectual));
}

} // namespace

class TestCritical : public QObject
{
    Q_OBJECT

private slots:
    void firstHundredDays();
    void singleDays_data();
    void singleDays();
    void rangeEdges();
    void agreesWithScan();
    void escapeText_data();
    void escapeText();
    void foldLine();
    void calendar();
    void calendarLastDay();
    void calendarStreams();
    void calendarWithoutReminder();
    void reminders_data();
    void reminders();
    void clockTimes_data();
    void clockTimes();
    void summaries();
};

// Worked out by hand from the crossing moments k * P / 2: physical
// 0, 11.5, 23, 34.5, 46, 57.5, 69, 80.5, 92; emotional every 14 days;
// intellectual 0, 16.5, 33, 49.5, 66, 82.5, 99. Even k rises, odd k falls.
// Day 0 is the triple critical day of birth; no two cycles meet again
// before day 115.
void TestCritical::firstHundredDays()
{
    const Row expected[] = {
        {0, "1s", "1s", "1s"}, {11, "2d", "-", "-"},  {14, "-", "1d", "-"},  {16, "-", "-", "2d"},
        {23, "1s", "-", "-"},  {28, "-", "1s", "-"},  {33, "-", "-", "1s"},  {34, "2d", "-", "-"},
        {42, "-", "1d", "-"},  {46, "1s", "-", "-"},  {49, "-", "-", "2d"},  {56, "-", "1s", "-"},
        {57, "2d", "-", "-"},  {66, "-", "-", "1s"},  {69, "1s", "-", "-"},  {70, "-", "1d", "-"},
        {80, "2d", "-", "-"},  {82, "-", "-", "2d"},  {84, "-", "1s", "-"},  {92, "1s", "-", "-"},
        {98, "-", "1d", "-"},  {99, "-", "-", "1s"},
    };
    QStringList want;
    for (const Row &r : expected)
        want << describe(r);
    QStringList got;
    for (const CriticalDay &d : CriticalDays(0, 99))
        got << describe(d);
    QCOMPARE(got, want);

    const CriticalDay birth = CriticalDays(0, 0).at(0);
    QCOMPARE(birth.count, 3);
    QCOMPARE(criticalDayKind(birth), QStringLiteral("triplo"));
}

void TestCritical::singleDays_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    // 115: physical k = 10 at 115, intellectual k = 7 at 115.5.
    QTest::newRow("double, both halves") << 115 << "115 1s - 2d";
    // 126: physical k = 11 at 126.5, emotional k = 9 at 126.
    QTest::newRow("double, both falling") << 126 << "126 2d 1d -";
    // 7210: 627 * 23 / 2 = 7210.5, 515 * 14 = 7210, 437 * 33 / 2 = 7210.5.
    QTest::newRow("triple, mixed halves") << 7210 << "7210 2d 1d 2d";
    // Half the common period: 924 * 11.5, 759 * 14, 644 * 16.5.
    QTest::newRow("triple at half the common period") << 10626 << "10626 1s 1d 1s";
    QTest::newRow("common period") << 21252 << "21252 1s 1s 1s";
    // Before birth: physical k = -1 at -11.5 falls on day -12 (second half).
    QTest::newRow("before birth") << -12 << "-12 2d - -";
    QTest::newRow("before birth, emotional") << -14 << "-14 - 1d -";
    QTest::newRow("triple before birth") << -644 << "-644 1s 1s 2d";
}

void TestCritical::singleDays()
{
    QFETCH(int, day);
    QFETCH(QString, expected);
    const std::vector<CriticalDay> days = CriticalDays(day, day);
    QCOMPARE(days.size(), size_t(1));
    QCOMPARE(describe(days[0]), expected);
}

void TestCritical::rangeEdges()
{
    QVERIFY(CriticalDays(5, 4).empty());
    QVERIFY(CriticalDays(1, 10).empty());
    QCOMPARE(CriticalDays(11, 11).size(), size_t(1));
    // Ranges split anywhere give the same days as one range.
    const std::vector<CriticalDay> whole = CriticalDays(-500, 500);
    std::vector<CriticalDay> joined;
    for (int from = -500; from <= 500; from += 37) {
        const std::vector<CriticalDay> part = CriticalDays(from, std::min(from + 36, 500));
        joined.insert(joined.end(), part.begin(), part.end());
    }
    QCOMPARE(joined, whole);
    // Far from birth the arithmetic stays exact.
    const int32_t far = 2'000'000'000;
    for (const CriticalDay &d : CriticalDays(far, far + 60)) {
        for (int i = 0; i < d.count; ++i) {
            const CycleCrossing &c = d.crossings[size_t(i)];
            QCOMPARE(CrossingDay(CriticalPeriods[size_t(c.cycle)], c.index), int64_t(d.dayCount));
        }
    }
}

// Over two common periods either side of birth the exact days are the days
// on which the scan sees a sign change; the scan's near-zero samples are the
// crossings at the start of a day, the clear sign changes those at its middle.
void TestCritical::agreesWithScan()
{
    const int32_t first = -2 * CommonPeriod;
    const int32_t last = 2 * CommonPeriod;
    std::set<std::tuple<int32_t, int, bool, bool>> exact;
    for (const CriticalDay &d : CriticalDays(first, last)) {
        for (int i = 0; i < d.count; ++i) {
            const CycleCrossing &c = d.crossings[size_t(i)];
            exact.insert({d.dayCount, c.cycle, c.rising, !c.secondHalf});
        }
    }
    std::set<std::tuple<int32_t, int, bool, bool>> scanned;
    int clear = 0;
    for (const ScannedCrossing &s : ScanCriticalDays(first, last)) {
        scanned.insert({s.dayCount, s.cycle, s.rising, s.atDayStart});
        clear += s.atDayStart ? 0 : 1;
    }
    QCOMPARE(scanned.size(), exact.size());
    QVERIFY(scanned == exact);
    QVERIFY(clear > 1000);
}

void TestCritical::escapeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Giorno critico fisico (Anna)" << "Giorno critico fisico (Anna)";
    QTest::newRow("separators") << "a,b;c\\d" << "a\\,b\\;c\\\\d";
    QTest::newRow("line breaks") << "uno\ndue\r\ntre\rquattro" << "uno\\ndue\\ntre\\nquattro";
    QTest::newRow("colon stays") << "Ore: 12" << "Ore: 12";
    QTest::newRow("control characters") << QStringLiteral("a\tb\x01") << "a b ";
}

void TestCritical::escapeText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(icalEscapeText(text), expected);
}

void TestCritical::foldLine()
{
    QCOMPARE(icalFoldLine("SUMMARY:breve"), QByteArray("SUMMARY:breve\r\n"));
    const QByteArray exactly75(75, 'x');
    QCOMPARE(icalFoldLine(exactly75), exactly75 + "\r\n");

    // A long line of two-octet letters: no physical line over 75 octets, no
    // letter cut in two, and unfolding gives the line back.
    const QByteArray line = "DESCRIPTION:" + QStringLiteral("àè").repeated(100).toUtf8();
    const QByteArray folded = icalFoldLine(line);
    QVERIFY(folded.endsWith("\r\n"));
    const QList<QByteArray> physical = folded.chopped(2).split('\n');
    QVERIFY(physical.size() > 3);
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray l = physical[i];
        if (l.endsWith('\r'))
            l.chop(1);
        QVERIFY2(l.size() <= 75, l.constData());
        if (i > 0)
            QVERIFY(l.startsWith(' '));
        QVERIFY(QString::fromUtf8(l).toUtf8() == l); // whole UTF-8 sequences only
    }
    QByteArray unfolded = folded;
    unfolded.replace("\r\n ", "");
    QCOMPARE(unfolded, line + "\r\n");
}

void TestCritical::calendar()
{
    const DaySerial birth = serialFromDate(QDate(1981, 12, 25));
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    const QByteArray ics = criticalDaysCalendar(QStringLiteral("Anna, detta \"Nina\""), birth, birth,
                                                birth + 99, stamp);
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
    QVERIFY(!QByteArray(ics).replace("\r\n", "").contains('\n'));
    const QByteArray again = criticalDaysCalendar(QStringLiteral("Anna, detta \"Nina\""), birth, birth,
                                                  birth + 99, stamp);
    QCOMPARE(again.count("BEGIN:VEVENT"), 22);
    QVERIFY(again.contains("DTSTAMP:20240315T103000Z\r\n"));
    // The birth day: a triple critical day, an all-day event of one day.
    QVERIFY(again.contains("DTSTART;VALUE=DATE:19811225\r\nDTEND;VALUE=DATE:19811226\r\n"));
    QByteArray unfolded = again;
    unfolded.replace("\r\n ", "");
    QVERIFY(unfolded.contains(
        "SUMMARY:Giorno critico triplo: fisico\\, emotivo e intellettivo (Anna\\, detta \"Nina\")\r\n"));

    // The UID depends on the person and the day only: another period, the
    // same day, the same UID; another person, another UID.
    const QString uid = criticalDayUid(QStringLiteral("Anna"), birth, birth + 11);
    QCOMPARE(criticalDayUid(QStringLiteral("Anna"), birth, birth + 11), uid);
    QVERIFY(uid != criticalDayUid(QStringLiteral("Anna"), birth + 1, birth + 11));
    QVERIFY(uid != criticalDayUid(QStringLiteral("Marco"), birth, birth + 11));
    QVERIFY(uid.startsWith(QStringLiteral("19820105-")));
    const QByteArray later = criticalDaysCalendar(QStringLiteral("Anna"), birth, birth + 5, birth + 20, stamp);
    QVERIFY(later.contains("UID:" + uid.toUtf8() + "\r\n"));
}

// 31/12/9999 is the last day a date can have: a critical day on it is an
// all-day event without DTEND (DTEND would fall in year 10000), and days
// after it are left out.
void TestCritical::calendarLastDay()
{
    const DaySerial birth = serialFromDate(QDate(1981, 12, 25));
    const DaySerial last = serialFromDate(QDate(9999, 12, 31));
    QCOMPARE(last, LastCalendarDay);
    QVERIFY(!CriticalDays(DayCount(birth, last), DayCount(birth, last)).empty());
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    const QByteArray ics = criticalDaysCalendar(QStringLiteral("Anna"), birth, last - 11, last, stamp);
    QVERIFY(!ics.contains("10000"));
    const qsizetype lastEvent = ics.lastIndexOf("BEGIN:VEVENT");
    QVERIFY(ics.indexOf("DTSTART;VALUE=DATE:99991231\r\nSUMMARY:", lastEvent) > lastEvent);
    QVERIFY(!ics.mid(lastEvent).contains("DTEND"));
    QCOMPARE(ics.count("DTEND;VALUE=DATE:"), ics.count("BEGIN:VEVENT") - 1);
    QVERIFY(ics.contains("DTEND;VALUE=DATE:99991231\r\n") || ics.count("BEGIN:VEVENT") == 1);
    QCOMPARE(criticalDaysCalendar(QStringLiteral("Anna"), birth, last - 11, last + 400, stamp), ics);
}

// The calendar is handed over in pieces of bounded size, whole events each,
// however long the period: ten thousand years take the memory of a piece.
// The cursor gives the days of the list, one at a time.
void TestCritical::calendarStreams()
{
    for (const auto &[first, last] : {std::pair{-40, 400}, std::pair{11, 11}, std::pair{12, 13}, std::pair{1000, 999}}) {
        std::vector<CriticalDay> stepped;
        CriticalDayCursor cursor(first, last);
        CriticalDay d;
        while (cursor.next(d))
            stepped.push_back(d);
        QVERIFY(stepped == CriticalDays(first, last));
    }

    const DaySerial birth = serialFromDate(QDate(1981, 12, 25));
    const DaySerial first = serialFromDate(QDate(1, 1, 1));
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    qsizetype largest = 0;
    qint64 total = 0;
    qint64 events = 0;
    int pieces = 0;
    bool wholeEvents = true;
    const bool ok = writeCriticalDaysCalendar(
        [&](QByteArrayView bytes) {
            largest = std::max(largest, bytes.size());
            total += bytes.size();
            ++pieces;
            const QByteArray piece = bytes.toByteArray();
            events += piece.count("BEGIN:VEVENT");
            wholeEvents = wholeEvents && piece.count("BEGIN:VEVENT") == piece.count("END:VEVENT");
            return true;
        },
        QStringLiteral("Anna"), birth, first, LastCalendarDay, stamp);
    QVERIFY(ok);
    QVERIFY(wholeEvents);
    QVERIFY2(largest <= ICalendarWriter::FlushSize + 4096, qPrintable(QString::number(largest)));
    QVERIFY(pieces > 1000);
    QVERIFY(total > qint64(200) * 1024 * 1024);
    QCOMPARE(size_t(events), CriticalDays(DayCount(birth, first), DayCount(birth, LastCalendarDay)).size());

    // A sink that refuses stops the writing at once.
    int calls = 0;
    QVERIFY(!writeCriticalDaysCalendar([&](QByteArrayView) { return ++calls < 3; }, QStringLiteral("Anna"), birth,
                                       first, LastCalendarDay, stamp));
    QCOMPARE(calls, 3);
}

// Without a reminder the calendar is the one every earlier version wrote,
// byte for byte.
void TestCritical::calendarWithoutReminder()
{
    const DaySerial birth = serialFromDate(QDate(1981, 12, 25));
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    const QByteArray expected =
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Ondara//Giorni critici//IT\r\n"
        "CALSCALE:GREGORIAN\r\n"
        "METHOD:PUBLISH\r\n"
        "X-WR-CALNAME:Giorni critici di Anna\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:19820105-194bac0469cf3ff0@ondara\r\n"
        "DTSTAMP:20240315T103000Z\r\n"
        "DTSTART;VALUE=DATE:19820105\r\n"
        "DTEND;VALUE=DATE:19820106\r\n"
        "SUMMARY:Giorno critico fisico (Anna)\r\n"
        "DESCRIPTION:Ciclo fisico (23 giorni): passa per lo zero in discesa\\, second\r\n"
        " a metà del giorno.\\nGiorni dalla nascita: 11.\r\n"
        "CATEGORIES:Bioritmo\r\n"
        "TRANSP:TRANSPARENT\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:19820108-194bac0469cf3ff0@ondara\r\n"
        "DTSTAMP:20240315T103000Z\r\n"
        "DTSTART;VALUE=DATE:19820108\r\n"
        "DTEND;VALUE=DATE:19820109\r\n"
        "SUMMARY:Giorno critico emotivo (Anna)\r\n"
        "DESCRIPTION:Ciclo emotivo (28 giorni): passa per lo zero in discesa\\, prima\r\n"
        "  metà del giorno.\\nGiorni dalla nascita: 14.\r\n"
        "CATEGORIES:Bioritmo\r\n"
        "TRANSP:TRANSPARENT\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    QCOMPARE(criticalDaysCalendar(QStringLiteral("Anna"), birth, birth + 1, birth + 14, stamp), expected);
    QCOMPARE(criticalDaysCalendar(QStringLiteral("Anna"), birth, birth + 1, birth + 14, stamp, std::nullopt),
             expected);
}

void TestCritical::reminders_data()
{
    QTest::addColumn<bool>("dayBefore");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QByteArray>("trigger");
    QTest::newRow("20:00 the evening before") << true << 20 * 60 << QByteArray("-PT4H");
    QTest::newRow("21:30 the evening before") << true << 21 * 60 + 30 << QByteArray("-PT2H30M");
    QTest::newRow("23:59 the evening before") << true << 23 * 60 + 59 << QByteArray("-PT1M");
    QTest::newRow("00:00 the day before") << true << 0 << QByteArray("-PT24H");
    QTest::newRow("09:00 the same day") << false << 9 * 60 << QByteArray("PT9H");
    QTest::newRow("07:05 the same day") << false << 7 * 60 + 5 << QByteArray("PT7H5M");
    QTest::newRow("00:00 the same day") << false << 0 << QByteArray("PT0S");
    QTest::newRow("23:59 the same day") << false << 23 * 60 + 59 << QByteArray("PT23H59M");
}

// A reminder adds one VALARM to every event, just before its end, telling
// the event's summary; the rest of the calendar is the calendar without one.
void TestCritical::reminders()
{
    QFETCH(bool, dayBefore);
    QFETCH(int, minute);
    QFETCH(QByteArray, trigger);
    const CriticalDayReminder reminder{minute, dayBefore};
    QCOMPARE(icalTriggerDuration(reminder.offsetMinutes()), trigger);

    const DaySerial birth = serialFromDate(QDate(1981, 12, 25));
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC);
    const QString name = QStringLiteral("Anna, detta \"Nina\" con un nome lungo che va oltre una riga");
    const QByteArray plain = criticalDaysCalendar(name, birth, birth, birth + 99, stamp);
    const QByteArray withAlarms = criticalDaysCalendar(name, birth, birth, birth + 99, stamp, reminder);

    QByteArray expected;
    const QList<QByteArray> pieces = plain.split('\n');
    const std::vector<CriticalDay> days = CriticalDays(0, 99);
    size_t event = 0;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QByteArray line = pieces[i] + '\n';
        if (line == "END:VEVENT\r\n") {
            expected += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:" + trigger + "\r\n"
                        + icalFoldLine("DESCRIPTION:" + icalEscapeText(criticalDaySummary(days[event], name)).toUtf8())
                        + "END:VALARM\r\n";
            ++event;
        }
        expected += line;
    }
    QCOMPARE(event, days.size());
    QCOMPARE(withAlarms, expected);
    QCOMPARE(withAlarms.count("BEGIN:VALARM"), withAlarms.count("BEGIN:VEVENT"));
}

void TestCritical::clockTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes"); // -1: not a time
    QTest::newRow("evening") << "20:00" << 1200;
    QTest::newRow("one-digit hour") << "9:05" << 545;
    QTest::newRow("blanks around") << " 09:05 " << 545;
    QTest::newRow("midnight") << "00:00" << 0;
    QTest::newRow("last minute") << "23:59" << 1439;
    QTest::newRow("hour 24") << "24:00" << -1;
    QTest::newRow("minute 60") << "12:60" << -1;
    QTest::newRow("no colon") << "1200" << -1;
    QTest::newRow("dot") << "20.00" << -1;
    QTest::newRow("one-digit minute") << "12:5" << -1;
    QTest::newRow("three-digit minute") << "12:005" << -1;
    QTest::newRow("three-digit hour") << "012:00" << -1;
    QTest::newRow("seconds") << "12:00:00" << -1;
    QTest::newRow("sign") << "+1:00" << -1;
    QTest::newRow("letters") << "ab:cd" << -1;
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662:\u0660\u0660") << -1;
    QTest::newRow("blank inside") << "12: 00" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCritical::clockTimes()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    const std::optional<int> parsed = parseClockTime(text);
    QCOMPARE(parsed.value_or(-1), minutes);
}

void TestCritical::summaries()
{
    const auto day = [](int d) { return CriticalDays(d, d).at(0); };
    QCOMPARE(criticalDaySummary(day(11), QStringLiteral("Anna")), QStringLiteral("Giorno critico fisico (Anna)"));
    QCOMPARE(criticalDaySummary(day(126), QStringLiteral("Anna")),
             QStringLiteral("Giorno critico doppio: fisico ed emotivo (Anna)"));
    QCOMPARE(criticalDaySummary(day(115), QStringLiteral("Anna")),
             QStringLiteral("Giorno critico doppio: fisico e intellettivo (Anna)"));
    QCOMPARE(crossingText(day(11).crossings[0]), QStringLiteral("in discesa, seconda metà del giorno"));
    QCOMPARE(crossingText(day(0).crossings[1]), QStringLiteral("in salita, prima metà del giorno"));
}

QTEST_APPLESS_MAIN(TestCritical)
#include "test_critical.moc"
