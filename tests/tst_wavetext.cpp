/*
 * Checks the two text forms a scope frame takes. A wave file is ten comma-separated traces parted
 * by "<*>", each with a label field first. A record is a run of blocks, each a time/div index,
 * "<*>", a line end, a wave file and a ten-dash separator. The wave tests write with
 * WaveText::waveFile and read back with parseWaveFile, which reports how many traces are absent
 * and an error text. The record tests read text made by WaveText::recordBlock through
 * recordFrames, in chunks of any size, and through RecordReader: the test runs its check pass
 * until it leaves Pending, then plays the frames with next().
 */
#include "testmain.h"

#include "randombytes.h"
#include "recordframes.h"
#include "wavetext.h"

#include <QBuffer>

namespace
{
// Builds a frame whose listed traces, by index from 0 (CH1) to 9 (Bit7), hold the given values;
// every other trace stays empty.
WaveText::Frame frameWith(std::initializer_list<std::pair<int, QVector<double>>> traces)
{
    WaveText::Frame frame;
    for (const auto &trace : traces)
        frame.traces[size_t(trace.first)] = trace.second;
    return frame;
}
}

class TestWaveText : public QObject
{
    Q_OBJECT

private slots:
    void waveFileLayout()
    {
        // Only CH1 holds values; each empty trace still gets its label, and the last, Bit7, ends
        // with its comma and no "<*>".
        const QString text = WaveText::waveFile(frameWith({{0, {700, 640.5}}}));
        QCOMPARE(text, QString("CH1,700,640.5,<*>\nCH2,<*>\nBit0,<*>\nBit1,<*>\nBit2,<*>\nBit3,<*>\n"
                               "Bit4,<*>\nBit5,<*>\nBit6,<*>\nBit7,"));
    }

    void numbersHaveSixSignificantDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The expected texts match C's %g: 1234567 needs seven digits, so it goes to exponent
        // form, and 640.123456 is cut to 640.123.
        QTest::newRow("large") << 1234567.0 << "1.23457e+06";
        QTest::newRow("fraction") << 640.123456 << "640.123";
        QTest::newRow("negative") << -3.5 << "-3.5";
        QTest::newRow("integer") << 1280.0 << "1280";
    }

    void numbersHaveSixSignificantDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Trace 9 is Bit7, the last, so its values end the text, each followed by a comma.
        QVERIFY(WaveText::waveFile(frameWith({{9, {value}}})).endsWith("Bit7," + text + ","));
    }

    void waveFileRoundTrip()
    {
        // Every value here survives six significant digits, so the frame read must equal the one
        // written exactly; 1e-3 checks a small fraction and Bit7 a single value.
        const WaveText::Frame written = frameWith({{0, {700, 640.5}}, {1, {-2, 0, 1e-3}}, {2, {1, 1, 0}}, {9, {5}}});
        // Starts at -1 so the comparison shows that parseWaveFile set it.
        int missing = -1;
        QString error;
        const WaveText::Frame read = WaveText::parseWaveFile(WaveText::waveFile(written), &missing, &error);
        QCOMPARE(missing, 0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (int trace = 0; trace < WaveText::traceCount; ++trace)
            QCOMPARE(read.traces[size_t(trace)], written.traces[size_t(trace)]);
    }

    void waveFileFromOtherSystems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QVector<double>>("ch1");
        QTest::addColumn<QVector<double>>("bit7");
        QTest::newRow("CRLF line ends") << "CH1,1,2,<*>\r\nCH2,<*>\r\nBit0,<*>\r\nBit1,<*>\r\nBit2,<*>\r\n"
                                           "Bit3,<*>\r\nBit4,<*>\r\nBit5,<*>\r\nBit6,<*>\r\nBit7,3,"
                                        << 0 << QVector<double>{1, 2} << QVector<double>{3};
        // The first field of each part is dropped whatever it holds; the tenth part, Z, fills
        // Bit7.
        QTest::newRow("labels not checked") << "X,4,<*>Y,<*>A,<*>B,<*><*><*><*><*><*>Z,9,"
                                            << 0 << QVector<double>{4} << QVector<double>{9};
        // An unreadable field reads as 0 and keeps its place; the empty part after the last "<*>"
        // counts as CH2, so 8 of the 10 traces are missing.
        QTest::newRow("unreadable number is 0") << "CH1,1,abc,3,<*>" << 8 << QVector<double>{1, 0, 3}
                                                << QVector<double>{};
        // With no "<*>" only CH1 is present, so 9 are missing and the trailing comma adds no
        // value.
        QTest::newRow("truncated file") << "CH1,7,8," << 9 << QVector<double>{7, 8} << QVector<double>{};
        // An eleventh part beyond Bit7 is dropped without an error.
        QTest::newRow("extra parts ignored") << "CH1,1,<*><*><*><*><*><*><*><*><*>Bit7,2,<*>junk,5,"
                                             << 0 << QVector<double>{1} << QVector<double>{2};
    }

    void waveFileFromOtherSystems()
    {
        QFETCH(QString, text);
        QFETCH(int, missing);
        QFETCH(QVector<double>, ch1);
        QFETCH(QVector<double>, bit7);
        int absent = -1;
        QString error;
        const WaveText::Frame frame = WaveText::parseWaveFile(text, &absent, &error);
        QCOMPARE(absent, missing);
        QCOMPARE(error, QString());
        QCOMPARE(frame.traces[0], ch1);
        QCOMPARE(frame.traces[9], bit7);
    }

    // A text in which no trace holds a number is no wave; one number anywhere is.
    void waveFileWithoutNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        const QByteArray random = randomBytes(4096, 27);
        QTest::newRow("empty") << "" << true;
        QTest::newRow("random bytes") << QString::fromUtf8(random) << true;
        // A written empty frame has every label and no value, which counts as no number.
        QTest::newRow("labels only") << WaveText::waveFile(WaveText::Frame()) << true;
        // These fields would read as 0, yet none of them counts as a readable number.
        QTest::newRow("unreadable fields only") << "CH1,abc,,x1,<*>\nCH2, ,<*>" << true;
        QTest::newRow("one number in Bit7") << "CH1,abc,<*><*><*><*><*><*><*><*><*>Bit7,1," << false;
        // A written zero is a readable number, unlike an empty or blank field.
        QTest::newRow("a zero") << "CH1,0," << false;
    }
    void waveFileWithoutNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        int missing = -1;
        QString error;
        const WaveText::Frame frame = WaveText::parseWaveFile(text, &missing, &error);
        QCOMPARE(error, refused ? QString("no trace holds a readable number") : QString());
        // On refusal no trace keeps the values it read.
        if (refused) {
            for (const QVector<double> &trace : frame.traces)
                QVERIFY(trace.isEmpty());
        }
    }

    // A record frame says whether a trace held a readable number; one that
    // holds none is read all the same, as playback takes it.
    void recordFrameWithoutNumbers()
    {
        // The middle block, time/div index 4, holds only unreadable fields in every trace; Bit7
        // gets a lone dash before the separator.
        QString unreadable = "4<*>\nCH1,abc,,x1,<*>\n";
        // Traces 1 to 8 give CH2 and Bit0 to Bit6; Bit7 is added after the loop, with no "<*>".
        for (int trace = 1; trace < WaveText::traceCount - 1; ++trace)
            unreadable += (trace == 1 ? "CH2" : "Bit" + QString::number(trace - 2)) + ", ,<*>\n";
        unreadable += "Bit7,-,----------";
        // The first block holds no values at all, and the last a single 0 in Bit7.
        const QString text = WaveText::recordBlock(3, WaveText::Frame()) + unreadable
                             + WaveText::recordBlock(5, frameWith({{9, {0}}}));
        QString error;
        const QList<WaveText::RecordedFrame> frames = recordFrames(text.toUtf8(), &error);
        QCOMPARE(error, QString());
        QCOMPARE(frames.size(), 3);
        QVERIFY(!frames[0].readable);
        QVERIFY(!frames[1].readable);
        // The three unreadable CH1 fields come back as zeros, so the frame can still be played.
        QCOMPARE(frames[1].frame.traces[0], (QVector<double>{0, 0, 0}));
        // A zero is enough to make the frame readable.
        QVERIFY(frames[2].readable);
    }

    // A value that is not a finite number refuses a wave file and ends a
    // record at its frame; huge finite values are read as they are.
    void valuesThatAreNotFinite_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nan") << "nan" << true;
        QTest::newRow("inf") << "inf" << true;
        QTest::newRow("minus inf") << "-inf" << true;
        QTest::newRow("beyond double") << "1e400" << true;
        QTest::newRow("huge") << "1e300" << false;
        QTest::newRow("beyond int") << "3e9" << false;
    }

    void valuesThatAreNotFinite()
    {
        QFETCH(QString, value);
        QFETCH(bool, refused);
        // The value comes second in CH2, after a good 2, so any refusal is caused by the value
        // alone.
        const QString wave = "CH1,1,<*>\nCH2,2," + value + ",<*>";
        int missing = -1;
        QString error;
        const WaveText::Frame frame = WaveText::parseWaveFile(wave, &missing, &error);
        QCOMPARE(error, refused ? QString("trace CH2 holds a value that is not a finite number") : QString());
        // A refused wave drops even the good CH1.
        QCOMPARE(frame.traces[0], refused ? QVector<double>{} : QVector<double>{1});
        if (!refused)
            QCOMPARE(frame.traces[1], (QVector<double>{2, value.toDouble()}));

        const QString good = WaveText::recordBlock(3, frameWith({{0, {1}}}));
        // The second block puts the value in Bit7; the third, a good block again, is reached only
        // when the value is accepted.
        const QString record = good + "4<*>\nCH1,<*>\nCH2,<*>\nBit0,<*>\nBit1,<*>\nBit2,<*>\nBit3,<*>\nBit4,<*>\n"
                               "Bit5,<*>\nBit6,<*>\nBit7,5," + value + ",----------" + good;
        const QList<WaveText::RecordedFrame> frames = recordFrames(record.toUtf8(), &error);
        // On refusal frame 1 is kept and reading stops at frame 2.
        QCOMPARE(frames.size(), refused ? 1 : 3);
        QCOMPARE(error, refused ? QString("frame 2: trace Bit7 holds a value that is not a finite number") : QString());
    }

    void recordRoundTrip()
    {
        const WaveText::Frame first = frameWith({{0, {700, 640.5}}, {4, {1, 0}}});
        const WaveText::Frame second = frameWith({{1, {12}}, {9, {1234567}}});
        const QString text = WaveText::recordBlock(7, first) + WaveText::recordBlock(21, second);
        QVERIFY(text.startsWith("7<*>\nCH1,700,640.5,<*>\n"));
        // 1234567 is written with six significant digits, so frame 2's Bit7 reads back as 1234570.
        QVERIFY(text.endsWith("Bit7,1.23457e+06,----------"));
        QString error;
        const QList<WaveText::RecordedFrame> frames = recordFrames(text.toUtf8(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].sampling, 7);
        QCOMPARE(frames[1].sampling, 21);
        QCOMPARE(frames[0].frame.traces[0], first.traces[0]);
        QCOMPARE(frames[0].frame.traces[4], first.traces[4]);
        QCOMPARE(frames[1].frame.traces[1], second.traces[1]);
        QCOMPARE(frames[1].frame.traces[9], QVector<double>{1234570});
    }

    // A damaged record keeps the whole frames before the damage.
    void damagedRecord_data()
    {
        const QString good = WaveText::recordBlock(3, frameWith({{0, {1}}}));
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("error");
        // A line end after the last separator adds no frame and no error.
        QTest::newRow("trailing line end") << good + "\n" << 1 << "";
        // Dropping the last ten characters removes the separator, leaving frame 2 unended.
        QTest::newRow("no separator") << good + good.left(good.size() - 10) << 1 << "frame 2 has no separator";
        // Unlike a wave file, a record block must hold all ten traces.
        QTest::newRow("missing traces") << good + "4<*>\nCH1,1,<*>\nCH2,----------" << 1
                                        << "frame 2 has 2 traces instead of 10";
        // A block must begin with its index before the first "<*>".
        QTest::newRow("no time/div index") << "CH1,<*>\n----------" << 0 << "frame 1 has no time/div index";
        QTest::newRow("separator only") << QString("----------") << 0 << "frame 1 has no time/div index";
        // Reading stops at the NUL: frame 1 is kept, the copy after it is never read, and no error
        // is set.
        QTest::newRow("text ends at a NUL") << good + QChar(0) + good << 1 << "";
        // A block longer than the byte cap plus one chunk is refused as too long; frame 1 is still
        // kept.
        QTest::newRow("block too long") << good + "4<*>\n" + QString(RecordReader::maxBlockBytes + RecordReader::defaultChunkBytes, 'x') + "----------"
                                        << 1 << "frame 2 is longer than 8 MiB";
    }

    void damagedRecord()
    {
        QFETCH(QString, text);
        QFETCH(int, frames);
        QFETCH(QString, error);
        QString reason;
        QCOMPARE(recordFrames(text.toUtf8(), &reason).size(), frames);
        QCOMPARE(reason, error);
    }

    // Blocks and separators split anywhere between two reads of the file.
    void recordReadInAnyChunks_data()
    {
        QTest::addColumn<int>("chunkBytes");
        // Sizes of 9, 10 and 11, around the separator's ten characters, split it across reads; 1
        // and 2 also split the CRLF pairs.
        for (int bytes : {1, 2, 9, 10, 11, 64, RecordReader::defaultChunkBytes})
            QTest::addRow("%d bytes", bytes) << bytes;
    }
    void recordReadInAnyChunks()
    {
        QFETCH(int, chunkBytes);
        // The third frame is empty, so its block holds only labels.
        const QList<WaveText::Frame> written = {frameWith({{0, {700, -640.5}}, {9, {-1}}}),
                                                frameWith({{1, {-12, 3}}, {9, {1, 0}}}), frameWith({})};
        QString text;
        for (int at = 0; at < written.size(); ++at)
            text += WaveText::recordBlock(at, written.at(at)).replace("\n", "\r\n");
        QString error;
        const QList<WaveText::RecordedFrame> frames = recordFrames(text.toUtf8(), &error, chunkBytes);
        QCOMPARE(error, QString());
        QCOMPARE(frames.size(), written.size());
        for (int at = 0; at < written.size(); ++at) {
            QCOMPARE(frames.at(at).sampling, at);
            for (int trace = 0; trace < WaveText::traceCount; ++trace)
                QCOMPARE(frames.at(at).frame.traces[size_t(trace)], written.at(at).traces[size_t(trace)]);
        }
    }

    // The first pass refuses what would send the instrument an index it cannot
    // take, wherever it lies, and a file with nothing to play; damage ends the
    // frames that play, and what lies beyond it is never looked at.
    void recordFirstPass_data()
    {
        const QString frame = WaveText::recordBlock(3, frameWith({{0, {1}}}));
        const QString damaged = "4<*>\nCH1,1,<*>\nCH2,----------";
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("played");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("byteLimit");   // -1 for none
        // Indexes run from 0 to 21; an index outside that range anywhere before the damage refuses
        // the whole file, so nothing plays.
        QTest::newRow("whole") << frame + frame + frame << "" << 3 << "" << qint64(-1);
        QTest::newRow("bad index last") << frame + frame + WaveText::recordBlock(22, frameWith({}))
                                        << "frame 3 has the time/div index 22, outside 0..21" << 0 << "" << qint64(-1);
        QTest::newRow("negative index") << frame + WaveText::recordBlock(-1, frameWith({})) + frame
                                        << "frame 2 has the time/div index -1, outside 0..21" << 0 << "" << qint64(-1);
        // With no frame to play, check refuses rather than passes.
        QTest::newRow("empty") << "" << "the file holds no frame" << 0 << "" << qint64(-1);
        QTest::newRow("line ends only") << "\r\n\n" << "the file holds no frame" << 0 << "" << qint64(-1);
        // A wave file has no separator, so its one block is damaged and, with nothing before it,
        // refused.
        QTest::newRow("a wave file") << WaveText::waveFile(frameWith({{0, {1}}})) << "frame 1 has no separator"
                                     << 0 << "" << qint64(-1);
        QTest::newRow("no index first") << "CH1,<*>\n----------" + frame << "frame 1 has no time/div index" << 0
                                        << "" << qint64(-1);
        // Damage after good frames does not refuse: the good ones play, and the damage becomes the
        // reader's error.
        QTest::newRow("damage after two") << frame + frame + damaged << "" << 2
                                          << "frame 3 has 2 traces instead of 10" << qint64(-1);
        QTest::newRow("unended after one") << frame + "5<*>\nCH1," << "" << 1 << "frame 2 has no separator" << qint64(-1);
        // Frame 2 lacks its index, so reading ends there and the index 99 beyond it is never
        // checked.
        QTest::newRow("bad index after the end") << frame + "x<*>----------" + WaveText::recordBlock(99, frameWith({}))
                                                 << "" << 1 << "frame 2 has no time/div index" << qint64(-1);
        // A record still being made is read as far as it was when opened.
        const qint64 two = 2 * frame.toUtf8().size();
        QTest::newRow("limit at a frame's end") << frame + frame + frame << "" << 2 << "" << two;
        QTest::newRow("limit inside a frame") << frame + frame + frame << "" << 2 << "frame 3 has no separator"
                                              << two + 5;
        // An index lying past the byte limit is not checked.
        QTest::newRow("bad index past the limit") << frame + frame + WaveText::recordBlock(22, frameWith({})) << ""
                                                  << 2 << "" << two;
        // A limit of 0 leaves no frame to play, which refuses like an empty file.
        QTest::newRow("limit at the start") << frame << "the file holds no frame" << 0 << "" << qint64(0);
    }
    void recordFirstPass()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(int, played);
        QFETCH(QString, error);
        QFETCH(qint64, byteLimit);
        QBuffer buffer;
        buffer.setData(text.toUtf8());
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        RecordReader reader(&buffer, 16);
        if (byteLimit >= 0)
            reader.setByteLimit(byteLimit);
        QString reason;
        RecordReader::Check result;
        // The loop calls check until it returns Passed or Refused; Pending means the pass has not
        // yet finished.
        while ((result = reader.check(1, &reason)) == RecordReader::Check::Pending) {
        }
        QCOMPARE(result, refusal.isEmpty() ? RecordReader::Check::Passed : RecordReader::Check::Refused);
        QCOMPARE(reason, refusal);
        WaveText::RecordedFrame frame;
        int frames = 0;
        // next() yields frames until the end of the text, the damage or the byte limit.
        while (reader.next(&frame))
            ++frames;
        QCOMPARE(frames, played);
        // After a refusal the reader's error is the refusal; otherwise it is the damage met while
        // playing, or empty.
        QCOMPARE(reader.error(), refusal.isEmpty() ? error : refusal);
    }
};

VESK_TEST_MAIN(TestWaveText)
#include "tst_wavetext.moc"
