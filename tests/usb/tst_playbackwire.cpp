// Playing a recording back against the simulated instrument: each recorded
// time base goes out before its frame, the one the user had set goes out at
// the end, a time base the instrument cannot take refuses the file, and a
// stopped scope, by STOP or by an unplug, holds the playback until START.
#include "usbtestmain.h"

#include "protocol.h"
#include "ui_veskinterface.h"
#include "usbwindowtest.h"
#include "veskinterface.h"
#include "wavetext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPlaybackWire : public UsbWindowTest
{
    Q_OBJECT

public:
    TestPlaybackWire() : UsbWindowTest(true) {}

private:
    QTemporaryDir folder;

    // A record of frames with these time bases.
    QString recordOf(const QList<int> &timeBases)
    {
        WaveText::Frame frame;
        frame.traces[0] = {600, 610, 620};
        QString text;
        for (int timeBase : timeBases)
            text += WaveText::recordBlock(timeBase, frame);
        const QString path = folder.filePath(QStringLiteral("played.vsp"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            return QString();
        return path;
    }

    // The time base values sent, in wire order.
    QList<int> timeBasesSent() const
    {
        QList<int> values;
        for (const WireRecord &record : instrument->controlRequests(REQ_SET_CONFIG)) {
            if (record.index == CFG_SAMPLING_RATE)
                values << record.value;
        }
        return values;
    }

private slots:
    // Whether the scope runs or START lets the playback go on, it ends and
    // leaves the instrument on the user's time base.
    void restoredTimeBaseReachesTheInstrument_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("running") << false;
        QTest::newRow("stopped") << true;
    }
    void restoredTimeBaseReachesTheInstrument()
    {
        QFETCH(bool, stopped);
        Ui_VeskInterface *ui = window->ui;
        ui->samplingSlider->setValue(9);
        if (stopped) {
            ui->stopButton->setText(QStringLiteral("STOP"));
            ui->stopButton->click();
            QVERIFY(!instrument->scopeRunning());
        }
        const QString path = recordOf({3, 12});
        QVERIFY(!path.isEmpty());
        instrument->clearWireLog();
        window->wavePlay(path);
        if (stopped) {
            // Begun with the scope stopped, it holds its first frame.
            QTRY_VERIFY(!window->playReader || window->playReader->framesRead() == 1);
            QTest::qWait(500);
            QVERIFY(window->playActive);
            QCOMPARE(window->playReader->framesRead(), 1);
            QCOMPARE(timeBasesSent(), QList<int>{3});
            ui->stopButton->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window->playActive, 10000);
        QCOMPARE(timeBasesSent(), (QList<int>{3, 12, 9}));
        QCOMPARE(instrument->configurationValue(CFG_SAMPLING_RATE), 9);
        QCOMPARE(ui->samplingSlider->value(), 9);
    }

    // Held, the frame on the plot stays while the instrument's frames come
    // in flight and its time base is not sent again; START starts the scope
    // and the playback goes on to its end.
    void stopHoldsThePlaybackUntilStart()
    {
        Ui_VeskInterface *ui = window->ui;
        ui->samplingSlider->setValue(9);
        ui->stopButton->setText(QStringLiteral("START"));
        ui->stopButton->click();
        QTRY_VERIFY(instrument->scopeRunning());
        const QString path = recordOf({3, 4, 5, 6});
        QVERIFY(!path.isEmpty());
        instrument->clearWireLog();
        window->wavePlay(path);
        QVERIFY(window->playActive);
        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QStringLiteral("START"));
        QTRY_VERIFY(!instrument->scopeRunning());
        QTRY_COMPARE(window->playReader->framesRead(), 1);
        QTest::qWait(1000);
        QVERIFY(window->playActive);
        QCOMPARE(window->playReader->framesRead(), 1);
        QCOMPARE(ui->samplingSlider->value(), 3);
        QCOMPARE(timeBasesSent(), QList<int>{3});

        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QStringLiteral("STOP"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->playActive, 10000);
        QVERIFY(instrument->scopeRunning());
        QCOMPARE(timeBasesSent(), (QList<int>{3, 4, 5, 6, 9}));
    }

    // Unplugged, the scope stops and so does a playback; START lets it go on
    // without the instrument, saying so, to its end.
    void anUnplugHoldsThePlaybackUntilStart()
    {
        Ui_VeskInterface *ui = window->ui;
        ui->stopButton->setText(QStringLiteral("START"));
        ui->stopButton->click();
        QTRY_VERIFY(instrument->scopeRunning());
        const QString path = recordOf(QVector<int>(400, 3).toList());
        QVERIFY(!path.isEmpty());
        window->wavePlay(path);
        QTRY_VERIFY(window->playActive && window->playReader->framesRead() > 1);
        instrument->unplug();
        QTRY_VERIFY(!window->libUsbDevice.connected);
        QCOMPARE(ui->stopButton->text(), QStringLiteral("START"));
        QVERIFY(window->playActive);
        const int held = window->playReader->framesRead();
        QTest::qWait(1000);
        QVERIFY(window->playActive);
        QCOMPARE(window->playReader->framesRead(), held);

        ui->notConnectedNotice->hide();
        ui->stopButton->click();
        QCOMPARE(ui->stopButton->text(), QStringLiteral("STOP"));
        QVERIFY(ui->notConnectedNotice->isVisibleTo(window.get()));
        QTRY_VERIFY(window->playReader->framesRead() > held);
        QTRY_VERIFY_WITH_TIMEOUT(!window->playActive, 20000);
        QCOMPARE(ui->stopButton->text(), QStringLiteral("START"));
    }

    void unknownTimeBaseNeverReachesTheInstrument()
    {
        window->ui->samplingSlider->setValue(9);
        const QString path = recordOf({3, 99});
        QVERIFY(!path.isEmpty());
        instrument->clearWireLog();
        window->wavePlay(path);
        QVERIFY(!window->playActive);
        QVERIFY(window->ui->label_13->text().startsWith(QStringLiteral("Not played: ")));
        QCOMPARE(timeBasesSent(), QList<int>());
        QCOMPARE(instrument->configurationValue(CFG_SAMPLING_RATE), 9);
    }
};

VESK_USB_TEST_MAIN(TestPlaybackWire)
#include "tst_playbackwire.moc"
