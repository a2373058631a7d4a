// The ring tracking across a clear during a run: frames the instrument sent
// before it emptied its rings are passed over, the first frame of the
// emptied rings is their new start and not a wrap, and later wraps are.
#include "testmain.h"

#include "snifferringtracker.h"

class TestSnifferRingTracker : public QObject
{
    Q_OBJECT

private slots:
    void clearDuringARun_data()
    {
        // Steps: "clear", or a frame's write indexes "index1,index2",
        // prefixed "p" when it arrives while paused (noted, not shown).
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("circular");
        // One character per frame: '+' taken, '-' passed over.
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("ring1FromStart");
        QTest::addColumn<bool>("ring2FromStart");

        QTest::newRow("a frame on its way is passed over, the new start is no wrap")
            << "400,400 clear 404,404 4,4" << true << "+-+" << 4 << true << true;
        QTest::newRow("so is it without circular mode")
            << "400,400 clear 404,404 4,4" << false << "+-+" << 4 << true << true;
        QTest::newRow("a wrap after the clear is still a wrap")
            << "400,0 clear 404,0 4,0 1500,0 10,0" << true << "+-+++" << 1535 << false << true;
        QTest::newRow("one ring falling is the new start")
            << "0,300 clear 0,306 0,6" << true << "+-+" << 6 << true << true;
        QTest::newRow("nothing captured before the clear")
            << "0,0 clear 0,0 4,4" << true << "+++" << 4 << true << true;
        QTest::newRow("no frame before the clear") << "clear 4,0" << true << "+" << 4 << true << true;
        QTest::newRow("the new start comes while paused")
            << "400,0 clear p404,0 p4,0 8,0" << true << "+-++" << 8 << true << true;
        QTest::newRow("a frame sent while paused is the newest before the clear")
            << "400,0 p500,0 clear 450,0" << true << "+++" << 450 << true << true;
        QTest::newRow("a second clear before the rings started again")
            << "400,0 clear 404,0 clear 408,0 4,0" << true << "+--+" << 4 << true << true;
        // Indexes that never fall cannot be told from those of frames on
        // their way; after the few that can be on their way they are shown.
        QTest::newRow("a capture that reaches the old indexes is shown soon")
            << "4,4 clear 4,4 8,8 12,12 16,16 20,20 24,24" << true << "+----++" << 24 << true << true;
    }

    void clearDuringARun()
    {
        QFETCH(QString, steps);
        QFETCH(bool, circular);
        QFETCH(QString, taken);
        QFETCH(int, progress);
        QFETCH(bool, ring1FromStart);
        QFETCH(bool, ring2FromStart);

        SnifferRingTracker tracker;
        QString verdicts;
        for (QString step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("clear")) {
                tracker.clear();
                continue;
            }
            const bool paused = step.startsWith(QLatin1Char('p'));
            if (paused)
                step.remove(0, 1);
            const QStringList indexes = step.split(QLatin1Char(','));
            const int index1 = indexes.at(0).toInt();
            const int index2 = indexes.at(1).toInt();
            const bool shown = tracker.noteFrame(index1, index2);
            verdicts += QLatin1Char(shown ? '+' : '-');
            if (shown && !paused)
                tracker.update(index1, index2, circular, 1535);
        }
        QCOMPARE(verdicts, taken);
        QCOMPARE(tracker.progress(), progress);
        QCOMPARE(tracker.ring1FromStart(), ring1FromStart);
        QCOMPARE(tracker.ring2FromStart(), ring2FromStart);
    }
};

VESK_TEST_MAIN(TestSnifferRingTracker)
#include "tst_snifferringtracker.moc"
