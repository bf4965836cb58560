// The state owner: each setter signals its own group once, a value written
// again unchanged signals nothing, and writes made straight into the state
// are signalled by the next notification, whichever call makes it.

#include "core/biostate.h"
#include "core/stateowner.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Write = std::function<void()>;

struct Spies
{
    QSignalSpy system{&stateOwner(), &StateOwner::systemChanged};
    QSignalSpy person{&stateOwner(), &StateOwner::personChanged};
    QSignalSpy calcDate{&stateOwner(), &StateOwner::calcDateChanged};
    QSignalSpy modified{&stateOwner(), &StateOwner::modifiedChanged};

    // The signals heard, one letter each in the order of the members above,
    // repeated as often as each was heard.
    QString heard() const
    {
        return QString(system.count(), QLatin1Char('S')) + QString(person.count(), QLatin1Char('P'))
               + QString(calcDate.count(), QLatin1Char('C')) + QString(modified.count(), QLatin1Char('M'));
    }
};

} // namespace

Q_DECLARE_METATYPE(Write)

class TestStateOwner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A known state, already signalled.
        bio() = BiorhythmState{};
        BiorhythmState &s = bio();
        s.PersonName = QStringLiteral("Anna");
        s.BirthDate = 30310;
        s.CalcDate = 45000;
        s.SystemFilePath = QStringLiteral("/tmp/a.osy");
        s.SystemCount = 2;
        stateOwner().notify();
        QVERIFY(stateOwner().notified());
    }

    void eachWriteSignalsItsGroup_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("heard");
        StateOwner &o = stateOwner();
        const QString anna = QStringLiteral("Anna");
        QTest::newRow("new name") << Write([&o] { o.setPerson(QStringLiteral("Bruno"), 30310); }) << "P";
        QTest::newRow("new birth date") << Write([&o, anna] { o.setPerson(anna, 30311); }) << "P";
        QTest::newRow("same person") << Write([&o, anna] { o.setPerson(anna, 30310); }) << "";
        QTest::newRow("no person") << Write([&o] { o.setPerson(QString(), 0); }) << "P";
        QTest::newRow("new date") << Write([&o] { o.setCalcDate(45001); }) << "C";
        QTest::newRow("same date") << Write([&o] { o.setCalcDate(45000); }) << "";
        QTest::newRow("system opens") << Write([&o] { o.setSystemOpen(true); }) << "S";
        QTest::newRow("system stays closed") << Write([&o] { o.setSystemOpen(false); }) << "";
        QTest::newRow("new system file") << Write([&o] { o.setSystemFile(QStringLiteral("/tmp/b.osy")); }) << "S";
        QTest::newRow("same system file") << Write([&o] { o.setSystemFile(QStringLiteral("/tmp/a.osy")); }) << "";
        QTest::newRow("modified") << Write([&o] { o.setModified(true); }) << "M";
        QTest::newRow("not modified again") << Write([&o] { o.setModified(false); }) << "";
        // Writes straight into the state, then one notification for them.
        QTest::newRow("member added, notified") << Write([&o] {
            bio().SystemCount = 3;
            o.notify();
        }) << "S";
        QTest::newRow("file read, notified") << Write([&o] {
            bio().PersonName = QStringLiteral("Carla");
            bio().CalcDate = 45002;
            bio().BioModified = false;
            o.notify();
        }) << "PC";
        QTest::newRow("options only, notified") << Write([&o] {
            bio().DaysAround = 3;
            bio().CurveColors[0] = 0;
            o.notify();
        }) << "";
        // A write that skipped its notification is heard with the next one.
        QTest::newRow("missed write caught by a setter") << Write([&o] {
            bio().SystemOpen = true;
            o.setModified(true);
        }) << "SM";
        QTest::newRow("fresh state") << Write([&o] {
            bio() = BiorhythmState{};
            o.notify();
        }) << "SPC";
    }

    void eachWriteSignalsItsGroup()
    {
        QFETCH(Write, write);
        QFETCH(QString, heard);
        Spies spies;
        write();
        QCOMPARE(spies.heard(), heard);
        QVERIFY(stateOwner().notified());
        // Notifying again with nothing new is silent.
        stateOwner().notify();
        QCOMPARE(spies.heard(), heard);
    }

    void directWritesAreSeenAsUnsignalled()
    {
        bio().BioModified = true;
        QVERIFY(!stateOwner().notified());
        bio().BioModified = false;
        QVERIFY(stateOwner().notified());
    }

    // A receiver that writes again gets that change signalled too, once,
    // and sees the state as the signal reports it.
    void receiverWritingAgainIsSignalled()
    {
        Spies spies;
        QList<DaySerial> datesSeen;
        const auto connection = connect(&stateOwner(), &StateOwner::personChanged, this, [&datesSeen] {
            datesSeen << bio().CalcDate;
            if (bio().CalcDate != 46000)
                stateOwner().setCalcDate(46000);
        });
        stateOwner().setPerson(QStringLiteral("Bruno"), 30310);
        disconnect(connection);
        QCOMPARE(spies.heard(), QStringLiteral("PC"));
        QCOMPARE(datesSeen, QList<DaySerial>{45000});
        QCOMPARE(bio().CalcDate, 46000);
        QVERIFY(stateOwner().notified());
    }
};

QTEST_GUILESS_MAIN(TestStateOwner)
#include "test_stateowner.moc"
