// What the window shows once its link has ended, whichever page is in view:
// no meter display keeps a reading, the plot keeps its last trace and says
// beside its legend that no instrument is connected, and a START then starts
// nothing, also not the sniffer, whose captured text stays. The notice goes
// when a connection is made.
#include "usbtestmain.h"

#include "displayedreading.h"
#include "multimeterdisplay.h"
#include "protocol.h"
#include "ui_veskinterface.h"
#include "usbwindowtest.h"
#include "veskinterface.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int connectTimeoutMs = 15000;
constexpr int activityTimeoutMs = 15000;
constexpr int meterTab = 1;
constexpr int noMeterPage = -1;
// Every display of the meter tab's three pages.
constexpr int meterDisplayCount = 19;
constexpr double heldReading = 1.25;

} // namespace

class TestLostLinkView : public UsbWindowTest
{
    Q_OBJECT

private:
    Ui_VeskInterface *ui() const { return window->ui; }

    bool noticeShown() const { return ui()->notConnectedNotice->isVisibleTo(window.get()); }

    size_t meterReads() const
    {
        size_t reads = 0;
        for (const WireRecord &record : instrument->controlRequests(REQ_READ))
            reads += record.index == READ_METER;
        return reads;
    }

    // Shows the page and waits until what it shows comes from the instrument.
    bool showActivePage(QWidget *page, int meterPage)
    {
        if (meterPage != noMeterPage) {
            ui()->mmTabWidget->setCurrentIndex(meterPage);
            ui()->mainTabWidget->setCurrentIndex(meterTab);
            const size_t polls = meterReads() + 2;
            return QTest::qWaitFor([&] { return meterReads() >= polls; }, activityTimeoutMs);
        }
        ui()->mainTabWidget->setCurrentWidget(page);
        if (page == ui()->protocolSnifferTab) {
            ui()->protocolTabWidget->setCurrentIndex(PROTOCOL_UART);
            ui()->startSnifferButton->click();
            return QTest::qWaitFor([&] { return !ui()->rxTextEdit->toPlainText().isEmpty(); }, activityTimeoutMs);
        }
        return QTest::qWaitFor([&] { return window->ch1Graph->dataCount() > 0; }, activityTimeoutMs);
    }

private slots:
    // The link ends on each page; a second later the window is looked at,
    // and then the START of the page (the scope's where the page has none)
    // is pressed.
    void shownOneSecondLater_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("meterPage");
        QTest::addColumn<bool>("closed"); // by the Disconnect button, else unplugged
        QTest::addColumn<QString>("start");
        QTest::newRow("meter AC, unplugged") << "Meter" << 0 << false << "stopButton";
        QTest::newRow("meter DC, unplugged") << "Meter" << 1 << false << "stopButton";
        QTest::newRow("counter, unplugged") << "Meter" << 2 << false << "stopButton";
        QTest::newRow("oscilloscope, unplugged") << "osciloscopeTab" << noMeterPage << false << "stopButton";
        QTest::newRow("sniffer, unplugged") << "protocolSnifferTab" << noMeterPage << false << "startSnifferButton";
        QTest::newRow("meter AC, disconnected") << "Meter" << 0 << true << "stopButton";
    }
    void shownOneSecondLater()
    {
        QFETCH(QString, page);
        QFETCH(int, meterPage);
        QFETCH(bool, closed);
        QFETCH(QString, start);
        window.reset(new VeskInterface);
        QTRY_VERIFY_WITH_TIMEOUT(window->libUsbDevice.connected, connectTimeoutMs);
        QVERIFY(!noticeShown());
        QVERIFY(showActivePage(window->findChild<QWidget *>(page), meterPage));
        const bool sniffing = page == QLatin1String("protocolSnifferTab");
        const QList<MultimeterDisplay *> meterDisplays = ui()->Meter->findChildren<MultimeterDisplay *>();
        QCOMPARE(meterDisplays.size(), meterDisplayCount);
        for (MultimeterDisplay *display : meterDisplays)
            display->setValue(heldReading);

        if (closed)
            ui()->connectButton->click();
        else
            instrument->unplug();
        QTest::qWait(1000);

        QVERIFY(!window->libUsbDevice.connected);
        for (MultimeterDisplay *display : meterDisplays)
            QVERIFY2(VeskTest::displayedReading(display) == 0, qPrintable(display->objectName()));
        QVERIFY(noticeShown());
        QCOMPARE(ui()->mainTabWidget->currentWidget()->objectName(), page);
        if (page == QLatin1String("osciloscopeTab"))
            QVERIFY(window->ch1Graph->dataCount() > 0);
        const QString captured = ui()->rxTextEdit->toPlainText();
        const int bufferFill = ui()->progressBarSnifferBufferFill->value();
        if (sniffing)
            QVERIFY(!captured.isEmpty());

        auto *button = window->findChild<QPushButton *>(start);
        const bool wasChecked = button->isChecked();
        const int mode = window->mainMode;
        QVERIFY(mode != MODE_SNIFFER);
        const size_t sent = instrument->wireLog().size();
        button->click();
        QCOMPARE(button->text(), QStringLiteral("START"));
        QCOMPARE(button->isChecked(), wasChecked);
        QCOMPARE(window->mainMode, mode);
        QVERIFY(noticeShown());
        QCOMPARE(ui()->rxTextEdit->toPlainText(), captured);
        QCOMPARE(ui()->progressBarSnifferBufferFill->value(), bufferFill);
        QVERIFY(!ui()->pauseSnifferButton->isEnabled());
        QCOMPARE(instrument->wireLog().size(), sent);
    }

    // Started without an instrument, the window says nothing until a START
    // finds none; the connection made afterwards takes the notice away.
    void startWithoutInstrument_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("oscilloscope") << "stopButton";
        QTest::newRow("sniffer") << "startSnifferButton";
    }
    void startWithoutInstrument()
    {
        QFETCH(QString, start);
        instrument->unplug();
        window.reset(new VeskInterface);
        QTRY_VERIFY_WITH_TIMEOUT(ui()->infoLabel->text().startsWith(QStringLiteral("Cannot open device")),
                                 connectTimeoutMs);
        QVERIFY(!noticeShown());
        // As if from an earlier run.
        const QString captured = QStringLiteral("70 6f 6e 67 ");
        ui()->rxTextEdit->setPlainText(captured);

        auto *button = window->findChild<QPushButton *>(start);
        button->click();
        QCOMPARE(button->text(), QStringLiteral("START"));
        QVERIFY(!button->isChecked());
        QVERIFY(noticeShown());
        QCOMPARE(ui()->rxTextEdit->toPlainText(), captured);
        QCOMPARE(window->mainMode, int(MODE_SCOPE));

        std::string error;
        QVERIFY2(instrument->replug(&error), error.c_str());
        ui()->connectButton->click();
        QVERIFY(window->libUsbDevice.connected);
        QVERIFY(!noticeShown());
    }
};

VESK_USB_TEST_MAIN(TestLostLinkView)
#include "tst_lostlinkview.moc"
