// The sniffer on a busy bus, against a simulated instrument that hands
// frames over a read or two late: whatever the moment of a Clear, a START
// or a pause, the panes show only what the bus carried since, in order, and
// the capture goes on. The rings wrap every few frames, so a frame made
// before the Clear or START often arrives after it with a fallen write
// index. A Single capture that fills at once, among the reads passed over
// after a START or Clear, or while paused, is shown once full, also when
// the run ends while paused.
#include "usbtestmain.h"

#include "usbwindowtest.h"
#include "protocol.h"
#include "snifferbusmessages.h"
#include "snifferframecheck.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include <functional>

using namespace SnifferBusMessages;

namespace {

constexpr int connectTimeoutMs = 15000;
constexpr int framesTimeoutMs = 15000;
// The simulated instrument's fastest bus.
constexpr int fastestIntervalUs = 100;

// A message interval at which the protocol's fuller ring wraps about every
// eight frames.
int busyInterval(int protocol)
{
    switch (protocol) {
    case PROTOCOL_UART:
        return 4000;
    case PROTOCOL_SPI:
        return 650;
    default:
        return 1800;
    }
}

// Messages that fill the rings of a protocol, its fuller pane last.
uint64_t messagesToFill(int protocol)
{
    uint64_t messages = 0;
    for (const PaneMessage &pane : ofProtocol(protocol))
        messages = qMax(messages, uint64_t((SnifferFrameCheck::ringSize(protocol) + pane.ringSlots - 1) / pane.ringSlots));
    return messages;
}

int writeIndex1(const std::vector<uint8_t> &frame)
{
    return frame.size() > 5 ? frame[4] | frame[5] << 8 : 0;
}

int frameNumber(const std::vector<uint8_t> &frame)
{
    return frame.size() > 2 ? frame[1] | frame[2] << 8 : -1;
}

} // namespace

class TestSnifferBusyBus : public UsbWindowTest
{
    Q_OBJECT

private:
    // A connected window on the sniffer page, hex, with a run of `protocol`
    // going on a bus that carries a message every `intervalUs`.
    void startRun(int protocol, int framesLate, bool single, bool circular, int intervalUs)
    {
        instrument->setSnifferFramesLate(framesLate);
        instrument->setSnifferMessageInterval(intervalUs);
        window.reset(new VeskInterface);
        Ui_VeskInterface *ui = window->ui;
        QTRY_VERIFY_WITH_TIMEOUT(window->libUsbDevice.connected, connectTimeoutMs);
        ui->mainTabWidget->setCurrentWidget(ui->protocolSnifferTab);
        ui->protocolTabWidget->setCurrentIndex(protocol);
        ui->checkBoxASCII->setChecked(false);
        ui->checkBoxSynchro->setChecked(false);
        ui->checkBoxCircular->setChecked(circular);
        (single ? ui->radioButtonSniffSingle : ui->radioButtonSniffNormal)->click();
        ui->startSnifferButton->click();
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("STOP"));
        QTRY_VERIFY_WITH_TIMEOUT(instrument->snifferRunning(), framesTimeoutMs);
    }

    // The window's pane of each message, null for one it lacks.
    QVector<QPlainTextEdit *> panesOf(const QVector<PaneMessage> &messages) const
    {
        QVector<QPlainTextEdit *> panes;
        for (const PaneMessage &message : messages)
            panes << window->findChild<QPlainTextEdit *>(message.pane);
        return panes;
    }

    // A full ring in each pane, whole messages from slot 0 and part of the
    // next, and a full bar.
    bool showsFullRings(int protocol) const
    {
        const QVector<PaneMessage> messages = ofProtocol(protocol);
        const QVector<QPlainTextEdit *> panes = panesOf(messages);
        const int ringSize = SnifferFrameCheck::ringSize(protocol);
        for (int i = 0; i < panes.size(); ++i) {
            const QString text = panes[i]->toPlainText();
            const int wholeMessages = ringSize / messages[i].ringSlots;
            if (!text.startsWith(messages[i].message.repeated(wholeMessages))
                || text.size() >= (wholeMessages + 1) * messages[i].message.size())
                return false;
        }
        const QProgressBar *bar = window->ui->progressBarSnifferBufferFill;
        return bar->value() == bar->maximum();
    }

    bool showsNothing(int protocol) const
    {
        for (const QPlainTextEdit *pane : panesOf(ofProtocol(protocol)))
            if (!pane->toPlainText().isEmpty())
                return false;
        return window->ui->progressBarSnifferBufferFill->value() == 0;
    }

    // While paused: waits until the Single rings are full, frames made after
    // that were handed over, and the window took the newest of them (a full
    // capture repeats its frame's number).
    void waitUntilFullRingsTaken(int protocol, int framesLate)
    {
        QTRY_VERIFY_WITH_TIMEOUT(instrument->snifferMessagesSinceClear() >= messagesToFill(protocol),
                                 framesTimeoutMs);
        const uint64_t sent = instrument->framesSent();
        QTRY_VERIFY_WITH_TIMEOUT(instrument->framesSent() >= sent + 3 + uint64_t(framesLate), framesTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->sniffLastSequence, frameNumber(instrument->lastFrame()), framesTimeoutMs);
    }

    // Waits until a frame handed over shows the fuller ring wrapped.
    bool waitForAWrap()
    {
        int last = writeIndex1(instrument->lastFrame());
        return QTest::qWaitFor(
            [&] {
                const int index = writeIndex1(instrument->lastFrame());
                const bool wrapped = index < last;
                last = index;
                return wrapped;
            },
            framesTimeoutMs);
    }

private slots:
    void panesShowOnlyWhatTheRunCaptured_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("framesLate");
        const QVector<QPair<int, const char *>> protocols = {
            {PROTOCOL_UART, "UART"}, {PROTOCOL_SPI, "SPI"}, {PROTOCOL_PARALLEL, "parallel"}};
        const QVector<QPair<const char *, int>> actions = {
            // The frame the instrument holds ready was made just after a
            // wrap: its small index, and the new capture's smaller one.
            {"clear just after a wrap", 1},
            {"clear twice", 1},
            {"clear right after start", 1},
            {"clear while paused", 1},
            {"stop and start", 1},
            {"stop and start after a full single run", 1},
            {"clear just after a wrap", 0},
            // Two frames on their way after the newest read noted.
            {"clear just after a wrap", 2},
            {"clear twice", 2},
        };
        for (const auto &protocol : protocols)
            for (const auto &action : actions)
                QTest::addRow("%s, %s, %d late", protocol.second, action.first, action.second)
                    << protocol.first << QString::fromLatin1(action.first) << action.second;
    }

    void panesShowOnlyWhatTheRunCaptured()
    {
        QFETCH(int, protocol);
        QFETCH(QString, action);
        QFETCH(int, framesLate);
        const bool single = action.contains(QLatin1String("single"));
        startRun(protocol, framesLate, single, true, busyInterval(protocol));
        if (QTest::currentTestFailed())
            return;
        Ui_VeskInterface *ui = window->ui;
        QProgressBar *bar = ui->progressBarSnifferBufferFill;
        const QVector<PaneMessage> messages = ofProtocol(protocol);
        const QVector<QPlainTextEdit *> panes = panesOf(messages);
        QVERIFY(!panes.contains(nullptr));
        const auto shownBytes = [&panes] { return panes.first()->toPlainText().size() / 3; };

        // Enough captured that an old byte shown after the action would show.
        if (single)
            QTRY_VERIFY_WITH_TIMEOUT(bar->value() == bar->maximum(), framesTimeoutMs);
        else if (action.contains(QLatin1String("wrap")))
            QVERIFY(waitForAWrap());
        else
            QTRY_VERIFY_WITH_TIMEOUT(shownBytes() >= 3 * messages.first().ringSlots, framesTimeoutMs);

        // From the action on, every text and bar value is checked as it is
        // shown: a run of the bus's messages, no more than it carried since.
        const uint64_t carriedBefore = instrument->snifferMessagesCarried();
        const auto carriedSince = [&] { return instrument->snifferMessagesCarried() - carriedBefore; };
        QStringList faults;
        QObject recording;
        for (int i = 0; i < panes.size(); ++i) {
            connect(panes[i], &QPlainTextEdit::textChanged, &recording, [&, i] {
                const QString text = panes[i]->toPlainText();
                const uint64_t bytes = uint64_t(text.size() / 3);
                if (!isRunOfMessages(text, messages[i].message) || bytes > carriedSince() * uint64_t(messages[i].ringSlots))
                    faults << QString("%1 after %2 messages: %3 bytes, %4...")
                                  .arg(messages[i].pane)
                                  .arg(carriedSince())
                                  .arg(bytes)
                                  .arg(text.left(90));
            });
        }
        connect(bar, &QProgressBar::valueChanged, &recording, [&](int value) {
            if (uint64_t(value) > carriedSince() * uint64_t(messages.first().ringSlots))
                faults << QString("bar %1 after %2 messages").arg(value).arg(carriedSince());
        });

        QPushButton *clear = ui->pushButtonSnifferClear;
        QPushButton *start = ui->startSnifferButton;
        if (action.startsWith(QLatin1String("clear just after"))) {
            clear->click();
        } else if (action == QLatin1String("clear twice")) {
            clear->click();
            clear->click();
        } else if (action == QLatin1String("clear right after start")) {
            start->click();
            start->click();
            clear->click();
        } else if (action == QLatin1String("clear while paused")) {
            ui->pauseSnifferButton->click();
            clear->click();
            QVERIFY(instrument->waitForFrames(instrument->framesSent() + 4, framesTimeoutMs));
            ui->pauseSnifferButton->click();
        } else {
            start->click();
            QCOMPARE(start->text(), QStringLiteral("START"));
            start->click();
        }
        QCOMPARE(start->text(), QStringLiteral("STOP"));

        // The capture goes on: the panes fill again.
        const uint64_t sent = instrument->framesSent();
        QTRY_VERIFY_WITH_TIMEOUT(
            instrument->framesSent() >= sent + 10 && shownBytes() >= 2 * messages.first().ringSlots,
            framesTimeoutMs);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 3).join(QLatin1Char('\n'))));
    }

    // On the fastest bus a Single ring fills within a frame or two: among
    // the reads passed over after a START or Clear, or while paused. The
    // instrument then repeats the frame's number; the full rings are shown
    // all the same, at once at Continue. One run goes through each way.
    void singleCaptureIsShownOnceFull_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("framesLate");
        const QVector<QPair<int, const char *>> protocols = {
            {PROTOCOL_UART, "UART"}, {PROTOCOL_SPI, "SPI"}, {PROTOCOL_I2C, "I2C"}, {PROTOCOL_PARALLEL, "parallel"}};
        for (const auto &protocol : protocols)
            for (int framesLate : {0, 1})
                QTest::addRow("%s, %d late", protocol.second, framesLate) << protocol.first << framesLate;
    }

    void singleCaptureIsShownOnceFull()
    {
        QFETCH(int, protocol);
        QFETCH(int, framesLate);
        startRun(protocol, framesLate, true, false, fastestIntervalUs);
        if (QTest::currentTestFailed())
            return;
        Ui_VeskInterface *ui = window->ui;
        QVERIFY(!panesOf(ofProtocol(protocol)).contains(nullptr));
        const auto full = [&] { return showsFullRings(protocol); };
        QVERIFY2(QTest::qWaitFor(full, framesTimeoutMs), "START");

        QPushButton *start = ui->startSnifferButton;
        QPushButton *pause = ui->pauseSnifferButton;
        QPushButton *clear = ui->pushButtonSnifferClear;
        const QVector<QPair<const char *, std::function<void()>>> ways = {
            {"Clear", [&] { clear->click(); }},
            {"STOP then START", [&] { start->click(); start->click(); }},
            {"START, Pause", [&] { start->click(); start->click(); pause->click(); }},
            {"Pause, Clear", [&] { pause->click(); clear->click(); }},
        };
        for (const auto &way : ways) {
            way.second();
            QCOMPARE(start->text(), QStringLiteral("STOP"));
            QVERIFY2(showsNothing(protocol), way.first);
            if (!pause->isChecked()) {
                QVERIFY2(QTest::qWaitFor(full, framesTimeoutMs), way.first);
                continue;
            }
            // Paused until the rings are full and frames after it were taken.
            waitUntilFullRingsTaken(protocol, framesLate);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(showsNothing(protocol), way.first);
            pause->click();
            QVERIFY2(full(), way.first);
        }
    }

    // On a busy bus a Single run paused at once fills its rings while
    // paused. However the run then ends, the full rings are shown: the next
    // START empties them in the instrument. Each way runs in turn, the
    // unplug last.
    void singleRunEndedWhilePausedShowsItsCapture_data()
    {
        singleCaptureIsShownOnceFull_data();
    }

    void singleRunEndedWhilePausedShowsItsCapture()
    {
        QFETCH(int, protocol);
        QFETCH(int, framesLate);
        startRun(protocol, framesLate, true, false, busyInterval(protocol));
        if (QTest::currentTestFailed())
            return;
        Ui_VeskInterface *ui = window->ui;
        QVERIFY(!panesOf(ofProtocol(protocol)).contains(nullptr));
        QPushButton *start = ui->startSnifferButton;
        QPushButton *pause = ui->pauseSnifferButton;
        QPushButton *clear = ui->pushButtonSnifferClear;
        struct Way
        {
            const char *name;
            std::function<void()> whilePaused;
            std::function<void()> end;
        };
        const auto nothing = [] {};
        const auto stop = [&] { start->click(); };
        const QVector<Way> ways = {
            {"START, Pause, STOP", nothing, stop},
            {"START, Pause, Clear, STOP", [&] { clear->click(); }, stop},
            {"START, Pause, unplug", nothing, [&] { instrument->unplug(); }},
        };
        for (const Way &way : ways) {
            // startRun started the first run.
            if (start->text() == QLatin1String("START"))
                start->click();
            QCOMPARE(start->text(), QStringLiteral("STOP"));
            pause->click();
            way.whilePaused();
            QVERIFY2(showsNothing(protocol), way.name);
            waitUntilFullRingsTaken(protocol, framesLate);
            if (QTest::currentTestFailed())
                return;
            way.end();
            QTRY_COMPARE_WITH_TIMEOUT(start->text(), QStringLiteral("START"), framesTimeoutMs);
            QVERIFY2(showsFullRings(protocol), way.name);
        }
    }
};

VESK_USB_TEST_MAIN(TestSnifferBusyBus)
#include "tst_snifferbusybus.moc"
