// The ring tracking across a start or a clear: reads that may carry a frame
// the instrument made before it emptied its rings are told by their place on
// the link, whatever their write indexes; the first read after them starts
// the tracking afresh, and from then on a fall is a wrap again.
#include "testmain.h"

#include "snifferringtracker.h"

#include <QRegularExpression>

class TestSnifferRingTracker : public QObject
{
    Q_OBJECT

private slots:
    void readsAfterARestart_data()
    {
        // Steps: "restart@N", a start or clear noted when the newest read
        // completed was N; or a read "number:index1,index2", prefixed "p"
        // when it arrives while paused (taken or not, never shown). Reads
        // the steps skip were merged into later ones by the transport.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("circular");
        // One character per read: '+' taken, '-' passed over.
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("ring1FromStart");

        QTest::newRow("a frame on its way made just after a wrap")
            << "1:1500,0 restart@1 2:10,0 3:4,0 4:8,0" << true << "+--+" << 8 << true;
        QTest::newRow("so without circular mode")
            << "1:1500,0 restart@1 2:10,0 3:4,0 4:8,0" << false << "+--+" << 8 << true;
        QTest::newRow("clear after a first empty frame")
            << "1:0,0 restart@1 2:400,400 3:4,4 4:8,8" << true << "+--+" << 8 << true;
        QTest::newRow("clear twice before a later frame")
            << "1:400,0 restart@1 restart@2 3:8,0 4:4,0 5:8,0" << true << "+--+" << 8 << true;
        QTest::newRow("a clear with nothing on its way")
            << "1:400,0 restart@3 6:4,0" << true << "++" << 4 << true;
        QTest::newRow("the new capture wraps while frames are passed over, then wraps again")
            << "1:400,0 restart@1 2:1400,0 3:20,0 4:60,0" << true << "+--+" << 60 << true;
        QTest::newRow("a wrap after the passing over is a wrap")
            << "1:400,0 restart@1 2:404,0 3:4,0 4:8,0 5:1500,0 6:10,0" << true << "+--+++" << 1535 << false;
        QTest::newRow("a start after a full single run")
            << "1:1536,0 restart@1 2:1536,0 3:1536,0 4:12,0" << false << "+--+" << 12 << true;
        QTest::newRow("passing over goes by number while paused")
            << "1:400,0 restart@1 p2:404,0 p3:4,0 p4:8,0 5:12,0" << true << "+--++" << 12 << true;
        QTest::newRow("a frame taken while paused is no start for the wrap")
            << "1:400,0 p2:500,0 restart@2 p5:450,0 6:30,0" << true << "++++" << 30 << true;
    }

    void readsAfterARestart()
    {
        QFETCH(QString, steps);
        QFETCH(bool, circular);
        QFETCH(QString, taken);
        QFETCH(int, progress);
        QFETCH(bool, ring1FromStart);

        SnifferRingTracker tracker;
        QString verdicts;
        for (QString step : steps.split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1String("restart@"))) {
                tracker.restart(step.mid(8).toULongLong());
                continue;
            }
            const bool paused = step.startsWith(QLatin1Char('p'));
            if (paused)
                step.remove(0, 1);
            const QStringList parts = step.split(QRegularExpression(QStringLiteral("[:,]")));
            const bool shown = tracker.takesRead(parts.at(0).toULongLong());
            verdicts += QLatin1Char(shown ? '+' : '-');
            if (shown && !paused)
                tracker.update(parts.at(1).toInt(), parts.at(2).toInt(), circular, 1535);
        }
        QCOMPARE(verdicts, taken);
        QCOMPARE(tracker.progress(), progress);
        QCOMPARE(tracker.ring1FromStart(), ring1FromStart);
        QVERIFY(tracker.ring2FromStart());
    }
};

VESK_TEST_MAIN(TestSnifferRingTracker)
#include "tst_snifferringtracker.moc"
