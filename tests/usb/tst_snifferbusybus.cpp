// The sniffer on a busy bus, against a simulated instrument that hands each
// frame over one read late: whatever the moment of a Clear, a START or a
// pause, the panes show only what the bus carried since, in order, and the
// capture goes on. The rings wrap every few frames, so a frame made before
// the Clear or START often arrives after it with a fallen write index.
#include "usbtestmain.h"

#include "usbwindowtest.h"
#include "protocol.h"
#include "snifferbusmessages.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include <functional>

using namespace SnifferBusMessages;

namespace {

constexpr int connectTimeoutMs = 15000;
constexpr int framesTimeoutMs = 15000;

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

int writeIndex1(const std::vector<uint8_t> &frame)
{
    return frame.size() > 5 ? frame[4] | frame[5] << 8 : 0;
}

} // namespace

class TestSnifferBusyBus : public UsbWindowTest
{
    Q_OBJECT

private:
    // A connected window on the sniffer page, Circular and hex, with a run
    // of `protocol` going on a busy bus.
    void startRun(int protocol, int framesLate, bool single)
    {
        instrument->setSnifferFramesLate(framesLate);
        instrument->setSnifferMessageInterval(busyInterval(protocol));
        window.reset(new VeskInterface);
        Ui_VeskInterface *ui = window->ui;
        QTRY_VERIFY_WITH_TIMEOUT(window->libUsbDevice.connected, connectTimeoutMs);
        ui->mainTabWidget->setCurrentWidget(ui->protocolSnifferTab);
        ui->protocolTabWidget->setCurrentIndex(protocol);
        ui->checkBoxASCII->setChecked(false);
        ui->checkBoxSynchro->setChecked(false);
        ui->checkBoxCircular->setChecked(true);
        (single ? ui->radioButtonSniffSingle : ui->radioButtonSniffNormal)->click();
        ui->startSnifferButton->click();
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("STOP"));
        QTRY_VERIFY_WITH_TIMEOUT(instrument->snifferRunning(), framesTimeoutMs);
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
        startRun(protocol, framesLate, single);
        if (QTest::currentTestFailed())
            return;
        Ui_VeskInterface *ui = window->ui;
        QProgressBar *bar = ui->progressBarSnifferBufferFill;
        const QVector<PaneMessage> messages = ofProtocol(protocol);
        QVector<QPlainTextEdit *> panes;
        for (const PaneMessage &message : messages) {
            panes << window->findChild<QPlainTextEdit *>(message.pane);
            QVERIFY(panes.last());
        }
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
};

VESK_USB_TEST_MAIN(TestSnifferBusyBus)
#include "tst_snifferbusybus.moc"
