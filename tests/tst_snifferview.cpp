// Sniffer frames through the window without an instrument: which reads are
// taken, which are logged, what each protocol's panes and the fill bar show,
// pause, clear, circular mode, and the run panel's states.
#include "testmain.h"

#include "logcapture.h"
#include "protocol.h"
#include "settlelayouts.h"
#include "sniffframe.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

namespace {

const QString notValid = QStringLiteral("Sniffer, frame header not valid");
const QString sameData = QStringLiteral("Sniffer, same data, nothing to do");

// A sniffer frame of the largest layout; ring bytes are set by the caller.
std::vector<uint8_t> snifferFrame(int number, int protocol, int writeIndex1, int writeIndex2,
                                  int length = SNIFF_FRAME_MIN_LENGTH)
{
    std::vector<uint8_t> frame(size_t(length), 0);
    frame[0] = SNIFF_FRAME_TYPE;
    frame[1] = uint8_t(number);
    frame[2] = uint8_t(number >> 8);
    frame[3] = uint8_t(protocol);
    frame[4] = uint8_t(writeIndex1);
    frame[5] = uint8_t(writeIndex1 >> 8);
    frame[6] = uint8_t(writeIndex2);
    frame[7] = uint8_t(writeIndex2 >> 8);
    return frame;
}

// The viewport's room below the text's last line, and that line's height.
QPair<int, int> roomBelowTheEnd(const QPlainTextEdit *pane)
{
    QTextCursor end(pane->document());
    end.movePosition(QTextCursor::End);
    const QRect lastLine = pane->cursorRect(end);
    return {pane->viewport()->height() - 1 - lastLine.bottom(), lastLine.height()};
}

// The scroll bar at its end, the last line in view and not the first line
// in view. The room left below it is not judged: at the end of a long
// wrapped line the view may leave more than a line's height.
bool endsAtTheBottom(const QPlainTextEdit *pane)
{
    const QScrollBar *bar = pane->verticalScrollBar();
    const auto [room, lineHeight] = roomBelowTheEnd(pane);
    return bar->value() == bar->maximum() && room >= 0 && pane->viewport()->height() - room > 2 * lineHeight;
}

QString lastLinePlace(const QPlainTextEdit *pane)
{
    const auto [room, lineHeight] = roomBelowTheEnd(pane);
    return QStringLiteral("room below the last line %1 px, a line %2 px, viewport %3 px high, scroll bar at %4 of %5")
        .arg(room)
        .arg(lineHeight)
        .arg(pane->viewport()->height())
        .arg(pane->verticalScrollBar()->value())
        .arg(pane->verticalScrollBar()->maximum());
}

} // namespace

class TestSnifferView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VeskInterface> window;
    std::vector<uint8_t> offered;

    // Hands a read over as the transport would, then lets the sniffer see it.
    void offer(const std::vector<uint8_t> &frame, int count = -1)
    {
        offered = frame;
        window->libUsbDevice.receiveOnGuiThread(offered.data(), count < 0 ? int(offered.size()) : count);
        window->sniffDataShow();
    }

    // The window's side of a start once the instrument has taken its requests.
    void startAsWithAnInstrument()
    {
        window->sniffControlsStartSet(QStringLiteral("START"));
        window->sniffTrackingRestart();
    }

    // Plays ", "-separated steps of a run: "N:I" offers frame number N of
    // the protocol page shown, both rings' write index I; "start", "stop",
    // "clear", "pause", "continue", "circular", "single" and "loop" act as
    // the user or the instrument; "SPI page" and "UART page" choose a
    // protocol page, "scope tab" and "sniffer tab" a main tab, and "unplug"
    // ends the link.
    void play(const QString &steps)
    {
        Ui_VeskInterface *ui = window->ui;
        for (const QString &step : steps.split(QLatin1String(", "), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("start"))
                startAsWithAnInstrument();
            else if (step == QLatin1String("stop"))
                ui->startSnifferButton->click();
            else if (step == QLatin1String("clear"))
                ui->pushButtonSnifferClear->click();
            else if (step == QLatin1String("pause") || step == QLatin1String("continue"))
                ui->pauseSnifferButton->click();
            else if (step == QLatin1String("circular"))
                ui->checkBoxCircular->setChecked(true);
            // The mode is locked during a run: set as it was at its start.
            else if (step == QLatin1String("single"))
                ui->radioButtonSniffSingle->setChecked(true);
            else if (step == QLatin1String("loop"))
                ui->radioButtonSniffNormal->setChecked(true);
            else if (step == QLatin1String("SPI page"))
                ui->protocolTabWidget->setCurrentIndex(PROTOCOL_SPI);
            else if (step == QLatin1String("UART page"))
                ui->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
            else if (step == QLatin1String("scope tab"))
                ui->mainTabWidget->setCurrentWidget(ui->osciloscopeTab);
            else if (step == QLatin1String("sniffer tab"))
                ui->mainTabWidget->setCurrentWidget(ui->protocolSnifferTab);
            else if (step == QLatin1String("unplug"))
                window->disconnectDevice(true);
            else {
                const int writeIndex = step.section(QLatin1Char(':'), 1).toInt();
                offer(snifferFrame(step.section(QLatin1Char(':'), 0, 0).toInt(),
                                   ui->protocolTabWidget->currentIndex(), writeIndex, writeIndex));
            }
        }
    }

    QString rx() const { return window->ui->rxTextEdit->toPlainText(); }
    QProgressBar *bar() const { return window->ui->progressBarSnifferBufferFill; }

private slots:
    void init()
    {
        window.reset(new VeskInterface);
        // A run on the UART page, as the user starts one.
        window->ui->mainTabWidget->setCurrentWidget(window->ui->protocolSnifferTab);
        window->ui->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
        window->mainMode = MODE_SNIFFER;
        window->sniffControlsStartSet(QStringLiteral("START"));
    }

    void cleanup()
    {
        window->libUsbDevice.receiveBuffer = nullptr;
        window.reset();
    }

    void readsTakenOrRefused_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");     // byte count the transport reports
        QTest::addColumn<char>("type");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sniffer frame") << 4618 << 4618 << 'B' << QString() << "41 ";
        QTest::newRow("frame of the SPI length is not looked at") << 4106 << 4106 << 'B' << QString() << "";
        QTest::newRow("another frame type") << 7728 << 7728 << 'A' << notValid << "";
        QTest::newRow("count past the receive buffer") << 4618 << LibUsbDevice::ReceiveBufferSize + 1 << 'B'
                                                       << "Sniffer, frame of 16385 bytes exceeds the 16384-byte "
                                                          "receive buffer, dropped"
                                                       << "";
    }

    void readsTakenOrRefused()
    {
        QFETCH(int, length);
        QFETCH(int, count);
        QFETCH(char, type);
        QFETCH(QString, logged);
        QFETCH(QString, shown);

        std::vector<uint8_t> frame = snifferFrame(1, PROTOCOL_UART, 1, 0, length);
        frame[0] = uint8_t(type);
        frame[SNIFF_UART_RX_OFFSET] = 0x41;
        LogCapture log;
        // A count beyond the bytes handed over must not lead to reading them.
        offer(frame, count);
        // Ticks without a new read judge nothing again.
        for (int tick = 0; tick < 5; ++tick)
            window->sniffDataShow();
        QCOMPARE(rx(), shown);
        if (logged.isEmpty())
            QCOMPARE(log.messages().filter(QStringLiteral("Sniffer")), QStringList());
        else
            QCOMPARE(log.count(logged), 1);
    }

    void repeatedNumberOnlyLogs()
    {
        std::vector<uint8_t> frame = snifferFrame(7, PROTOCOL_UART, 1, 0);
        frame[SNIFF_UART_RX_OFFSET] = 0x41;
        offer(frame);
        QCOMPARE(rx(), QStringLiteral("41 "));

        frame[SNIFF_UART_RX_OFFSET] = 0x42;
        LogCapture log;
        offer(frame);
        QCOMPARE(rx(), QStringLiteral("41 "));
        QCOMPARE(log.count(sameData), 1);
    }

    // After a START or a Clear the reads that may carry older frames are
    // passed over, and they do not count as seen: the first read taken is
    // shown whatever its number, although a capture that stopped changing
    // repeats the number of a read passed over.
    void passedOverReadsAreNotSeen_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("shownBytes");
        QTest::addColumn<int>("sameDataLogged");
        const QVector<QPair<const char *, QString>> rows = {
            {"a capture full among the passed-over reads", "R, 7:10, 8:1536, 8:1536"},
            {"a capture that stopped among them", "R, 7:0, 8:44, 8:44, 8:44"},
            {"the number last shown before", "8:30, R, 8:30, 8:30, 8:5"},
        };
        const QVector<QPair<int, int>> expected = {{1536, 0}, {44, 1}, {5, 0}};
        for (const char *restart : {"start", "clear"})
            for (int i = 0; i < rows.size(); ++i)
                QTest::addRow("%s, %s", restart, rows[i].first)
                    << QString(rows[i].second).replace(QLatin1Char('R'), QLatin1String(restart))
                    << expected[i].first << expected[i].second;
    }

    void passedOverReadsAreNotSeen()
    {
        QFETCH(QString, steps);
        QFETCH(int, shownBytes);
        QFETCH(int, sameDataLogged);
        LogCapture log;
        play(steps);
        QCOMPARE(rx().size() / 3, shownBytes);
        QCOMPARE(bar()->value(), qMin(shownBytes, 1535));
        QCOMPARE(log.count(sameData), sameDataLogged);
    }

    // Paused, the panes and the bar hold still; Continue shows the newest
    // frame taken meanwhile at once, as it may be the last the run sends.
    // So does every end of a Single run: the next START empties the
    // instrument's rings. A paused Loop run ends on the view the user froze.
    // The bytes shown are checked at each " | ", with the bar at as many
    // (a full ring at its last slot) or, after a "/", at the value given.
    void pausedFrameShownAtContinueOrEnd_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("shownBytes");
        QTest::newRow("a Single capture that fills while paused")
            << "single, 1:10, pause, 2:700, 3:1536, 3:1536 | continue" << "10 1536";
        QTest::newRow("a Clear while paused, then a full capture")
            << "single, 1:10, pause, clear, 1:10, 2:0, 3:1536, 3:1536 | continue" << "0 1536";
        QTest::newRow("a Loop run: the newest at once, then each new number")
            << "loop, 1:10, pause, 2:20, 3:30 | continue | 3:30 | 4:40" << "10 30 30 40";
        QTest::newRow("no new frame while paused") << "single, 1:10, pause, 1:10 | continue" << "10 10";
        QTest::newRow("a frame taken, then a Clear and only passed-over reads")
            << "single, 1:10, pause, 2:20, clear, 3:0, 4:5 | continue" << "0 0";
        // Frames taken while paused are tracked: a wrap among them is not
        // lost although the newest index is past the last one shown.
        QTest::newRow("a circular ring that wrapped while paused")
            << "loop, circular, 1:1500, pause, 2:100, 3:1510 | continue" << "1500 1536";

        // The ends of a run. A protocol change leaves the bar on the new
        // page's fill; the kept frame's page has its own.
        QTest::newRow("a Single capture full while paused, STOP")
            << "single, 1:10, pause, 2:700, 3:1536, 3:1536 | stop" << "10 1536";
        QTest::newRow("the same ended by a protocol change")
            << "single, 1:10, pause, 2:700, 3:1536 | SPI page | UART page" << "10 1536/0 1536";
        QTest::newRow("the same ended by a main-tab change")
            << "single, 1:10, pause, 2:700, 3:1536 | scope tab" << "10 1536";
        QTest::newRow("the same ended by an unplug") << "single, 1:10, pause, 2:700, 3:1536 | unplug" << "10 1536";
        QTest::newRow("a Clear while paused, then a full capture and STOP")
            << "single, 1:10, pause, clear, 1:10, 2:0, 3:1536 | stop" << "0 1536";
        QTest::newRow("a Single run stopped while paused, then a start")
            << "single, 1:10, pause, 2:20, stop | start, pause, continue" << "20 0";
        QTest::newRow("a Single run stopped while paused, no frame taken")
            << "single, 1:10, pause, 1:10, stop" << "10";
        QTest::newRow("a Loop run stopped while paused") << "loop, 1:10, pause, 2:700, 3:1536, stop" << "10";
        QTest::newRow("a Loop run paused, ended by a protocol change")
            << "loop, 1:10, pause, 2:700, SPI page | UART page" << "10/0 10";
        QTest::newRow("a Loop run paused, ended by an unplug") << "loop, 1:10, pause, 2:700, unplug" << "10";
    }

    void pausedFrameShownAtContinueOrEnd()
    {
        QFETCH(QString, steps);
        QFETCH(QString, shownBytes);
        const QStringList parts = steps.split(QLatin1String(" | "));
        const QStringList expected = shownBytes.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), expected.size());
        for (int i = 0; i < parts.size(); ++i) {
            play(parts[i]);
            const int bytes = expected[i].section(QLatin1Char('/'), 0, 0).toInt();
            const QString barValue = expected[i].section(QLatin1Char('/'), 1);
            QCOMPARE(rx().size() / 3, bytes);
            QCOMPARE(bar()->value(), barValue.isEmpty() ? qMin(bytes, 1535) : barValue.toInt());
        }
    }

    // A pane printed while its page is hidden, or just before the page is
    // left, shows, once the page is back, as after STOP: full, the capture's
    // last line at its bottom and its scroll bar at its end. A hidden pane
    // counts its scroll range in lines, not in what it shows: scrolled to its
    // end there, it would show the last line at its top. On a laptop's screen
    // the oscilloscope's page is taller than the window, and the page coming
    // back is first laid out at that height, its panes taller and narrower.
    // A pane the user scrolled keeps its place.
    void paneShownAgainEndsOnTheCapture_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QSize>("windowSize"); // empty: as the window is shown
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("scrolledUp");
        QTest::addColumn<QString>("end");
        const QSize laptop(1366, 768);
        const QString tabsBack = QStringLiteral("scope tab, sniffer tab");
        for (const auto &[protocol, page, otherPage, full] :
             {std::make_tuple(int(PROTOCOL_UART), "UART page", "SPI page", 1536),
              std::make_tuple(int(PROTOCOL_SPI), "SPI page", "UART page", 2048)}) {
            // A start passes over the two reads that may still be on their way.
            const QString single =
                QStringLiteral("%1, single, start, 1:0, 2:0, 3:10, pause, 4:700, 5:%2").arg(page).arg(full);
            const QString singleUnpaused =
                QStringLiteral("%1, single, start, 1:0, 2:0, 3:10, 4:700, 5:%2").arg(page).arg(full);
            const QString loop =
                QStringLiteral("%1, loop, start, 1:0, 2:0, 3:%2, pause, 4:%3").arg(page).arg(full - 10).arg(full);
            const QString backAgain = QStringLiteral("%1, %2").arg(otherPage, page);
            QTest::addRow("%s, a Single run paused, ended by a protocol change", page)
                << protocol << QSize() << single << false << backAgain;
            QTest::addRow("%s, the same ended by a main-tab change", page)
                << protocol << QSize() << single << false << tabsBack;
            QTest::addRow("%s, the same ended by STOP", page) << protocol << QSize() << single << false << "stop";
            QTest::addRow("%s, a Loop run paused and scrolled up, its page left", page)
                << protocol << QSize() << loop << true << backAgain;
            QTest::addRow("%s, 1366 x 768, a Single run ended by a main-tab change", page)
                << protocol << laptop << singleUnpaused << false << tabsBack;
            QTest::addRow("%s, 1366 x 768, a Single run paused, ended by a main-tab change", page)
                << protocol << laptop << single << false << tabsBack;
            QTest::addRow("%s, 1366 x 768, the same ended by a protocol change", page)
                << protocol << laptop << single << false << backAgain;
            QTest::addRow("%s, 1366 x 768, a Loop run paused and scrolled up, the main tab left", page)
                << protocol << laptop << loop << true << tabsBack;
            QTest::addRow("%s, 1366 x 768, a Single run stopped and scrolled up, the main tab left", page)
                << protocol << laptop << single + QStringLiteral(", stop") << true << tabsBack;
        }
    }

    void paneShownAgainEndsOnTheCapture()
    {
        QFETCH(int, protocol);
        QFETCH(QSize, windowSize);
        QFETCH(QString, run);
        QFETCH(bool, scrolledUp);
        QFETCH(QString, end);
        if (windowSize.isValid())
            window->resize(windowSize);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const Ui_VeskInterface *ui = window->ui;
        const QList<QPlainTextEdit *> panes = protocol == PROTOCOL_UART
                                                  ? QList<QPlainTextEdit *>{ui->rxTextEdit, ui->txTextEdit}
                                                  : QList<QPlainTextEdit *>{ui->mosiTextEdit, ui->misoTextEdit};
        play(run);
        QVector<int> kept;
        for (QPlainTextEdit *pane : panes) {
            QVERIFY(!pane->toPlainText().isEmpty());
            QScrollBar *bar = pane->verticalScrollBar();
            if (scrolledUp) {
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
                QVERIFY(bar->value() < bar->maximum());
            }
            kept << bar->value();
        }
        play(end);
        VeskTest::settleLayouts();
        for (int i = 0; i < panes.size(); ++i) {
            QPlainTextEdit *pane = panes[i];
            QScrollBar *bar = pane->verticalScrollBar();
            QVERIFY(pane->isVisible());
            if (scrolledUp) {
                QCOMPARE(bar->value(), kept[i]);
            } else {
                QTRY_VERIFY2(endsAtTheBottom(pane), qPrintable(pane->objectName() + ": " + lastLinePlace(pane)));
                QVERIFY(bar->maximum() > 0);
            }
        }
    }

    void protocolsReachTheirPanes_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("texts");   // rx tx mosi miso i2c parallel, "|"-separated
        QTest::addColumn<int>("maximum");
        QTest::newRow("UART") << int(PROTOCOL_UART) << "11 |22 ||||" << 1535;
        QTest::newRow("SPI") << int(PROTOCOL_SPI) << "||33 |44 ||" << 2047;
        QTest::newRow("I2C") << int(PROTOCOL_I2C) << "||||55<A> |" << 2047;
        QTest::newRow("parallel") << int(PROTOCOL_PARALLEL) << "|||||66 " << 4095;
        QTest::newRow("unknown protocol") << 4 << "|||||" << -1;   // the bar's range stays
    }

    void protocolsReachTheirPanes()
    {
        QFETCH(int, protocol);
        QFETCH(QString, texts);
        QFETCH(int, maximum);

        std::vector<uint8_t> frame = snifferFrame(1, protocol, 1, 1);
        // Each ring's first slot holds a byte that tells which ring it came from.
        switch (protocol) {
        case PROTOCOL_UART:
            frame[SNIFF_UART_RX_OFFSET] = 0x11;
            frame[SNIFF_UART_TX_OFFSET] = 0x22;
            frame[SNIFF_UART_FLAGS_OFFSET] = SNIFF_UART_FLAG_RX | SNIFF_UART_FLAG_TX;
            break;
        case PROTOCOL_SPI:
            frame[SNIFF_SPI_MOSI_OFFSET] = 0x33;
            frame[SNIFF_SPI_MISO_OFFSET] = 0x44;
            break;
        case PROTOCOL_I2C:
            frame[SNIFF_I2C_DATA_OFFSET] = 0x55;
            frame[SNIFF_I2C_FLAGS_OFFSET] = SNIFF_I2C_VALID | SNIFF_I2C_ACK;
            break;
        case PROTOCOL_PARALLEL:
            frame[SNIFF_PARALLEL_DATA_OFFSET] = 0x66;
            break;
        default:
            break;
        }
        const Ui_VeskInterface *ui = window->ui;
        const QList<QPlainTextEdit *> panes = {ui->rxTextEdit,       ui->txTextEdit,       ui->mosiTextEdit,
                                               ui->misoTextEdit,     ui->i2cPlainTextEdit, ui->plainTextEditParallel};
        const int maximumBefore = bar()->maximum();
        offer(frame);
        QStringList shown;
        for (const QPlainTextEdit *pane : panes)
            shown << pane->toPlainText();
        QCOMPARE(shown.join(QLatin1Char('|')), texts);
        QCOMPARE(bar()->maximum(), maximum < 0 ? maximumBefore : maximum);
        // An unknown protocol prints nothing but still moves the bar.
        QCOMPARE(bar()->value(), 1);
    }

    void circularRingWraps()
    {
        window->ui->checkBoxCircular->setChecked(true);
        std::vector<uint8_t> frame = snifferFrame(1, PROTOCOL_UART, 1500, 0);
        offer(frame);
        QCOMPARE(bar()->value(), 1500);
        QCOMPARE(rx().size(), 1500 * 3);

        // A smaller index: the receive ring wrapped, the transmit ring did not.
        frame = snifferFrame(2, PROTOCOL_UART, 100, 0);
        frame[SNIFF_UART_RX_OFFSET + 100] = 0x5a;
        frame[SNIFF_UART_RX_OFFSET + 99] = 0xa5;
        offer(frame);
        QCOMPARE(rx().size(), 1536 * 3);
        QVERIFY(rx().startsWith(QLatin1String("5a 00 ")));
        QVERIFY(rx().endsWith(QLatin1String(" a5 ")));
        QCOMPARE(window->ui->txTextEdit->toPlainText(), QString());
        QCOMPARE(bar()->value(), 1535);

        // Once wrapped it stays wrapped and full until the next start.
        frame = snifferFrame(3, PROTOCOL_UART, 200, 0);
        offer(frame);
        QCOMPARE(rx().size(), 1536 * 3);
        QCOMPARE(bar()->value(), 1535);

        // A start, as with an instrument. The reads that may still carry
        // the old run's frames are passed over; the new run's first frame
        // starts from slot 0, although its index fell.
        startAsWithAnInstrument();
        offer(snifferFrame(4, PROTOCOL_UART, 1510, 0));
        offer(snifferFrame(5, PROTOCOL_UART, 1520, 0));
        QCOMPARE(rx(), QString());
        QCOMPARE(bar()->value(), 0);
        offer(snifferFrame(6, PROTOCOL_UART, 10, 0));
        QCOMPARE(rx().size(), 10 * 3);
        QCOMPARE(bar()->value(), 10);
    }

    // After a stop the last frame is printed again when a format switch
    // changes; the ring tracking and the bar stay where the frame left them.
    // A start clears the panes and forgets the frame.
    void switchesReprintTheLastFrame()
    {
        std::vector<uint8_t> frame = snifferFrame(1, PROTOCOL_UART, 2, 0);
        frame[SNIFF_UART_RX_OFFSET] = 0x48;
        frame[SNIFF_UART_RX_OFFSET + 1] = 0x69;
        frame[SNIFF_UART_FLAGS_OFFSET] = frame[SNIFF_UART_FLAGS_OFFSET + 1] = SNIFF_UART_FLAG_RX;
        offer(frame);
        window->libUsbDevice.receiveBuffer = nullptr;
        offered.assign(offered.size(), 0xEE);
        QCOMPARE(rx(), QStringLiteral("48 69 "));
        window->sniffControlsStartSet(QStringLiteral("STOP"));

        window->ui->checkBoxASCII->click();
        QCOMPARE(rx(), QStringLiteral("H i "));
        window->ui->checkBoxCircular->click();
        QCOMPARE(rx(), QStringLiteral("H i "));
        QCOMPARE(bar()->value(), 2);
        window->ui->checkBoxASCII->click();
        QCOMPARE(rx(), QStringLiteral("48 69 "));

        window->sniffControlsStartSet(QStringLiteral("START"));
        window->ui->checkBoxASCII->click();
        QCOMPARE(rx(), QString());
    }

    // The stop button resets the ring tracking for the next run; the frame
    // on show keeps the state it was printed with, so after a wrapped
    // circular capture the panes follow the Circular switch both ways.
    void circularSwitchAfterAStop()
    {
        window->ui->checkBoxCircular->setChecked(true);
        offer(snifferFrame(1, PROTOCOL_UART, 1500, 0));
        std::vector<uint8_t> frame = snifferFrame(2, PROTOCOL_UART, 100, 0);
        frame[SNIFF_UART_RX_OFFSET + 100] = 0x5a;
        offer(frame);
        QCOMPARE(rx().size(), 1536 * 3);
        window->ui->startSnifferButton->click();
        QCOMPARE(window->ui->startSnifferButton->text(), QStringLiteral("START"));

        window->ui->checkBoxCircular->click();
        QCOMPARE(rx().size(), 100 * 3);
        window->ui->checkBoxCircular->click();
        QCOMPARE(rx().size(), 1536 * 3);
        QVERIFY(rx().startsWith(QLatin1String("5a 00 ")));
        QCOMPARE(bar()->value(), 1535);
    }

    // A stopped capture is printed again as the instrument laid its rings
    // out: the Synchronization box, free once stopped, is for the next run.
    // The frame's slots hold a receive byte, a transmit byte and both, so a
    // synchronised print shows placeholders where the other does not.
    void reprintKeepsTheCaptureSynchronisation_data()
    {
        QTest::addColumn<bool>("synchronised");
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<QString>("redraw");
        QTest::addColumn<QString>("end");
        for (bool synchronised : {true, false})
            for (bool flipped : {true, false})
                for (const char *redraw : {"ASCII", "Circular"})
                    QTest::addRow("%s, box %s, %s", synchronised ? "synchronised" : "unsynchronised",
                                  flipped ? "flipped" : "kept", redraw)
                        << synchronised << flipped << QString::fromLatin1(redraw) << "stop";
        // A Single run's frame kept while paused, shown as the run ends.
        for (bool synchronised : {true, false})
            QTest::addRow("%s, kept frame shown at a protocol change, box flipped, ASCII",
                          synchronised ? "synchronised" : "unsynchronised")
                << synchronised << true << "ASCII" << "SPI page";
    }

    void reprintKeepsTheCaptureSynchronisation()
    {
        QFETCH(bool, synchronised);
        QFETCH(bool, flipped);
        QFETCH(QString, redraw);
        QFETCH(QString, end);
        Ui_VeskInterface *ui = window->ui;
        const auto panes = [ui] { return ui->rxTextEdit->toPlainText() + '|' + ui->txTextEdit->toPlainText(); };
        // The box is locked during a run: set as it was at its start.
        ui->checkBoxSynchro->setChecked(synchronised);
        std::vector<uint8_t> frame = snifferFrame(1, PROTOCOL_UART, 3, 3);
        const uint8_t receive[] = {0x41, 0x00, 0x43};
        const uint8_t transmit[] = {0x00, 0x61, 0x62};
        const uint8_t flags[] = {SNIFF_UART_FLAG_RX, SNIFF_UART_FLAG_TX, SNIFF_UART_FLAG_RX | SNIFF_UART_FLAG_TX};
        std::copy(std::begin(receive), std::end(receive), frame.begin() + SNIFF_UART_RX_OFFSET);
        std::copy(std::begin(transmit), std::end(transmit), frame.begin() + SNIFF_UART_TX_OFFSET);
        std::copy(std::begin(flags), std::end(flags), frame.begin() + SNIFF_UART_FLAGS_OFFSET);
        const QString captured = synchronised ? QStringLiteral("41 .. 43 |.. 61 62 ")
                                              : QStringLiteral("41 00 43 |00 61 62 ");

        play(QStringLiteral("single"));
        if (end == QLatin1String("stop")) {
            offer(frame);
            QCOMPARE(panes(), captured);
        } else {
            play(QStringLiteral("pause"));
            offer(frame);
            QCOMPARE(panes(), QStringLiteral("|"));
        }
        play(end);
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("START"));
        QCOMPARE(panes(), captured);

        if (flipped)
            ui->checkBoxSynchro->click();
        QCOMPARE(ui->checkBoxSynchro->isChecked(), synchronised != flipped);
        QCheckBox *redrawSwitch = redraw == QLatin1String("ASCII") ? ui->checkBoxASCII : ui->checkBoxCircular;
        redrawSwitch->click();
        redrawSwitch->click();
        QCOMPARE(panes(), captured);
    }

    // Clear during a run empties the panes and the bar. The reads that may
    // carry a frame the instrument made before it emptied its rings are
    // passed over, paused or not; the first read after them is the rings'
    // start, not a wrap. A stopped run keeps its text.
    void clearStartsTheViewOver()
    {
        const Ui_VeskInterface *ui = window->ui;
        const auto mosi = [ui] { return ui->mosiTextEdit->toPlainText(); };
        ui->checkBoxCircular->setChecked(true);
        offer(snifferFrame(1, PROTOCOL_SPI, 400, 400));
        QCOMPARE(mosi().size(), 400 * 3);

        ui->pushButtonSnifferClear->click();
        QCOMPARE(mosi(), QString());
        QCOMPARE(bar()->value(), 0);
        offer(snifferFrame(2, PROTOCOL_SPI, 404, 404));
        QCOMPARE(mosi(), QString());
        QCOMPARE(bar()->value(), 0);

        // The second read on its way arrives while paused.
        ui->pauseSnifferButton->click();
        offer(snifferFrame(3, PROTOCOL_SPI, 2040, 2040));
        ui->pauseSnifferButton->click();
        std::vector<uint8_t> frame = snifferFrame(4, PROTOCOL_SPI, 60, 60);
        frame[SNIFF_SPI_MOSI_OFFSET] = 0x9f;
        offer(frame);
        QCOMPARE(mosi().size(), 60 * 3);
        QVERIFY(mosi().startsWith(QLatin1String("9f 00 ")));
        QCOMPARE(bar()->value(), 60);
        frame = snifferFrame(5, PROTOCOL_SPI, 600, 600);
        offer(frame);
        QCOMPARE(mosi().size(), 600 * 3);
        QCOMPARE(bar()->value(), 600);

        ui->startSnifferButton->click();
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("START"));
        const QString kept = mosi();
        ui->pushButtonSnifferClear->click();
        QCOMPARE(mosi(), kept);
        QCOMPARE(bar()->value(), 600);
    }

    // The bar shows the fill of the frame on the chosen page's panes: after
    // a change of page, the fill that page's last frame left, or none.
    void fillBarFollowsThePage()
    {
        Ui_VeskInterface *ui = window->ui;
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
        startAsWithAnInstrument();
        offer(snifferFrame(1, PROTOCOL_UART, 0, 0));
        offer(snifferFrame(2, PROTOCOL_UART, 0, 0));
        offer(snifferFrame(3, PROTOCOL_UART, 600, 20));
        QCOMPARE(bar()->value(), 600);

        // A change of page stops the run; the panes keep their text.
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_SPI);
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("START"));
        QCOMPARE(ui->mosiTextEdit->toPlainText(), QString());
        QCOMPARE(bar()->maximum(), 2047);
        QCOMPARE(bar()->value(), 0);
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
        QCOMPARE(rx().size(), 600 * 3);
        QCOMPARE(bar()->maximum(), 1535);
        QCOMPARE(bar()->value(), 600);

        // A parallel run, then back: each page its own fill.
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_PARALLEL);
        startAsWithAnInstrument();
        QCOMPARE(bar()->value(), 0);
        offer(snifferFrame(4, PROTOCOL_PARALLEL, 0, 0));
        offer(snifferFrame(5, PROTOCOL_PARALLEL, 0, 0));
        offer(snifferFrame(6, PROTOCOL_PARALLEL, 1000, 0));
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
        QCOMPARE(bar()->value(), 0);   // the start emptied the UART panes
        ui->protocolTabWidget->setCurrentIndex(PROTOCOL_PARALLEL);
        QCOMPARE(bar()->maximum(), 4095);
        QCOMPARE(bar()->value(), 1000);
    }

    void fullRingFillsTheBar()
    {
        // In normal mode a full ring's index is the ring size, one past the bar's maximum.
        offer(snifferFrame(1, PROTOCOL_SPI, 2048, 100));
        QCOMPARE(bar()->maximum(), 2047);
        QCOMPARE(bar()->value(), 2047);
    }

    void runPanelStates()
    {
        const Ui_VeskInterface *ui = window->ui;
        const QList<QWidget *> locked = {ui->comboBoxBaud,   ui->comboBoxStopBits,  ui->comboBoxParity,
                                         ui->comboBoxCPHA,   ui->comboBoxCPOL,      ui->modeGroupBox,
                                         ui->comboBoxUARTData, ui->checkBoxSynchro, ui->comboBoxSniffSSINV,
                                         ui->checkBoxSniffParallelInputInvert, ui->comboBoxSniffParallelStrobe};
        const QList<QWidget *> free = {ui->checkBoxASCII, ui->checkBoxCircular, ui->protocolTabWidget,
                                       ui->pushButtonSnifferClear};
        const auto enabledStates = [](const QList<QWidget *> &widgets) {
            QVector<bool> states;
            for (const QWidget *widget : widgets)
                states << widget->isEnabled();
            return states;
        };

        // Running (init started a run).
        QCOMPARE(enabledStates(locked), QVector<bool>(locked.size(), false));
        QCOMPARE(enabledStates(free), QVector<bool>(free.size(), true));
        offer(snifferFrame(1, PROTOCOL_PARALLEL, 2, 0));
        QCOMPARE(ui->plainTextEditParallel->toPlainText(), QStringLiteral("00 00 "));

        // Stopping keeps the text and frees the options.
        ui->startSnifferButton->click();
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("START"));
        QCOMPARE(ui->plainTextEditParallel->toPlainText(), QStringLiteral("00 00 "));
        QCOMPARE(bar()->value(), 2);
        QCOMPARE(enabledStates(locked), QVector<bool>(locked.size(), true));

        // Without an instrument START starts nothing: the text and the idle panel stay.
        ui->startSnifferButton->click();
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("START"));
        QCOMPARE(ui->plainTextEditParallel->toPlainText(), QStringLiteral("00 00 "));
        QCOMPARE(bar()->value(), 2);
        QCOMPARE(enabledStates(locked), QVector<bool>(locked.size(), true));

        // Starting, as with an instrument, empties every pane and the bar.
        window->sniffControlsStartSet(QStringLiteral("START"));
        QCOMPARE(ui->startSnifferButton->text(), QStringLiteral("STOP"));
        QCOMPARE(ui->plainTextEditParallel->toPlainText(), QString());
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(enabledStates(locked), QVector<bool>(locked.size(), false));
        QCOMPARE(enabledStates(free), QVector<bool>(free.size(), true));
    }
};

VESK_TEST_MAIN(TestSnifferView)
#include "tst_snifferview.moc"
