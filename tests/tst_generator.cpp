// The generator dock without an instrument: level sliders and their spin
// boxes, the sweep read-outs and panel, the frequency editor driven by a
// script, the script setters' limits, and custom waves loaded from files.
// What would go to the instrument is read from the settings-block collector.
#include "testmain.h"

#include "collapsiblepanel.h"
#include "logcapture.h"
#include "modalanswerer.h"
#include "protocol.h"
#include "pythonconsole.h"
#include "pythonengine.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QScopeGuard>
#include <QSignalBlocker>

#include <functional>
#include <limits>
#include <memory>

using WindowAction = std::function<void(VeskInterface &)>;
// Registering the std::function type lets QTest data columns hold each row's lambda and hand it
// back through QFETCH.
Q_DECLARE_METATYPE(WindowAction)

namespace {
// Fed to the script setters to check that they reject a value that is not a number.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}

// Qt Test runs init before, and cleanup after, every test function and every data row, so each row
// starts from a freshly built window.
class TestGenerator : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VeskInterface> window;
    // Written into settings slots before an action; a slot that still reads this afterwards shows
    // the action sent nothing to that index.
    static constexpr int untouched = -12345;

    // Goes through sendMainConfiguration, the path the window's own writes take, so in collect
    // mode the sentinel lands in the slot that slot() reads back. The index is cut to a byte on
    // the way.
    void markSlots(std::initializer_list<int> indexes)
    {
        for (int index : indexes)
            window->instrumentCommands.sendMainConfiguration(uchar(index), untouched);
    }
    int slot(int index) const { return window->instrumentCommands.settingsSlot(index); }
    // Compares the text the user sees, not the raw double: a box with two decimals holding 1.0
    // gives "1.00".
    static QString shown(const QDoubleSpinBox *box) { return QString::number(box->value(), 'f', box->decimals()); }

    // Joins the eight digit labels from the 100000 place down to the 0.01 place, so 1234.57 Hz
    // reads "00123457".
    QString frequencyDigits() const
    {
        const QLabel *labels[] = {window->ui->labelFrequencyDigit100000, window->ui->labelFrequencyDigit10000,
                                  window->ui->labelFrequencyDigit1000,   window->ui->labelFrequencyDigit100,
                                  window->ui->labelFrequencyDigit10,     window->ui->labelFrequencyDigit1,
                                  window->ui->labelFrequencyDigit01,     window->ui->labelFrequencyDigit001};
        QString digits;
        for (const QLabel *label : labels)
            digits += label->text();
        return digits;
    }

    // Moves a slider without its handler running, so the next move is a change.
    static void placeSlider(QSlider *slider, int position)
    {
        // The blocker lifts when the function returns, so only this one setValue is silent.
        const QSignalBlocker blocker(slider);
        slider->setValue(position);
    }

private slots:
    void init()
    {
        window.reset(new VeskInterface);
        // Switched on before any test step, so every settings write a test triggers is gathered
        // where slot() can read it.
        window->instrumentCommands.setBulkCollectMode(true);
    }
    void cleanup() { window.reset(); }

    // The slider holds what the instrument gets, the spin box shows it in
    // volts or percent; either one moves the other, and they end agreeing.
    void levels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<WindowAction>("action");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sent");

        // The slider is first parked silently at 116, so that moving it to the row's position is a
        // real change that runs the handler.
        const auto amplitudeSlider = [](int position) {
            return WindowAction([position](VeskInterface &w) {
                placeSlider(w.ui->amplitudeSlider, 116);
                w.ui->amplitudeSlider->setValue(position);
            });
        };
        // 232 steps at 2 V per 232 steps is 2.00 V.
        QTest::newRow("amplitude slider at the top") << "amplitude" << amplitudeSlider(232) << 232 << "2.00" << 232;
        // 4 shows as 0.03 V, which read back would be position 3.
        QTest::newRow("amplitude position the spin box cannot hold")
            << "amplitude" << amplitudeSlider(4) << 4 << "0.03" << 4;
        // 5 V is beyond the top, so the slider stops at 232 and the box shows 2.00.
        QTest::newRow("amplitude from a script, beyond the range")
            << "amplitude" << WindowAction([](VeskInterface &w) { w.setAwgLevelsAmplitude(5.0); }) << 232 << "2.00"
            << 232;
        // 0.03 V at 116 steps per volt is 3.48 steps; the row expects position 3.
        QTest::newRow("amplitude typed as 0.03 V") << "amplitude" << WindowAction([](VeskInterface &w) {
            w.ui->doubleSpinBoxAmp->setValue(0.03);
        }) << 3 << "0.03" << 3;
        // 99.9 % is 255.7 steps at 256 steps per 100 %; the slider stops at 255, which reads back
        // as 255 × 100 / 256 = 99.6 %.
        QTest::newRow("duty typed as 99.9 %") << "duty" << WindowAction([](VeskInterface &w) {
            w.ui->doubleSpinBoxDuty->setValue(99.9);
        }) << 255 << "99.6" << 255;
        // The slider stops at 1, which reads back as 1 × 100 / 256 ≈ 0.4 %.
        QTest::newRow("duty typed as 0 %: never 0 on the wire") << "duty" << WindowAction([](VeskInterface &w) {
            w.ui->doubleSpinBoxDuty->setValue(0.0);
        }) << 1 << "0.4" << 1;
        QTest::newRow("duty 50 % from a script") << "duty" << WindowAction([](VeskInterface &w) {
            w.setAwgLevelsDutyCycle(50);
        }) << 128 << "50.0" << 128;
        // The slider lands on -127, and the collector holds its low byte: -127 + 256 = 129.
        QTest::newRow("offset -2 V: its low byte") << "offset" << WindowAction([](VeskInterface &w) {
            w.setAwgLevelsOffset(-2.0);
        }) << -127 << "-1.99" << 129;
        QTest::newRow("offset slider one step up") << "offset" << WindowAction([](VeskInterface &w) {
            placeSlider(w.ui->offsetSlider, 0);
            w.ui->offsetSlider->setValue(1);
        }) << 1 << "0.02" << 1;
    }
    void levels()
    {
        QFETCH(QString, level);
        QFETCH(WindowAction, action);
        // Ties each level's slider and spin box to the configuration index its sends land on.
        struct Level
        {
            QSlider *slider;
            QDoubleSpinBox *box;
            int index;
        };
        // QMap walks its keys in sorted order (amplitude, duty, offset). The neutral array below
        // is indexed in that same order, so any new key must be placed to match it.
        const QMap<QString, Level> levels{
            {"amplitude", {window->ui->amplitudeSlider, window->ui->doubleSpinBoxAmp, CFG_WAVE_AMPLITUDE}},
            {"duty", {window->ui->dutyCycleSlider, window->ui->doubleSpinBoxDuty, CFG_WAVE_DUTY}},
            {"offset", {window->ui->offsetSlider, window->ui->doubleSpinBoxOffset, CFG_WAVE_OFFSET}}};
        // Every row starts from the same levels, whatever the restored setup held.
        const std::pair<int, double> neutral[] = {{116, 1.0}, {64, 25.0}, {0, 0.0}};
        int i = 0;
        for (const Level &each : levels) {
            placeSlider(each.slider, neutral[i].first);
            // Blocked so that setting the neutral box value neither moves the slider nor sends
            // anything before the slots are marked.
            const QSignalBlocker blocker(each.box);
            each.box->setValue(neutral[i++].second);
        }
        const Level chosen = levels.value(level);
        // Marked after the neutral setup, so only writes from the row's action can replace the
        // sentinel.
        markSlots({chosen.index});
        action(*window);
        QTEST(chosen.slider->value(), "position");
        QTEST(shown(chosen.box), "shown");
        QTEST(slot(chosen.index), "sent");
    }

    // Script values that are no numbers change nothing and send nothing.
    void scriptValuesThatAreNoNumbers()
    {
        // Known values go in first, so any change made by the rejected calls below would show.
        window->setAwgLevelsAmplitude(1.0);
        window->setAwgSweepStart(10);
        window->setAwgSweepEnd(200);
        window->setAwgFrequency(1000);
        const QString digits = frequencyDigits();
        // Marked after the setup calls, so their own sends do not count.
        markSlots({CFG_WAVE_AMPLITUDE, CFG_WAVE_DUTY, CFG_WAVE_OFFSET, CFG_WAVE_FREQUENCY, CFG_SWEEP_START,
                   CFG_SWEEP_END});
        LogCapture log;
        window->setAwgLevelsAmplitude(notANumber);
        // Positive and negative infinity are rejected the same way as NaN.
        window->setAwgLevelsDutyCycle(std::numeric_limits<double>::infinity());
        window->setAwgLevelsOffset(notANumber);
        window->setAwgFrequency(notANumber);
        window->setAwgSweepStart(notANumber);
        window->setAwgSweepEnd(-std::numeric_limits<double>::infinity());
        QCOMPARE(shown(window->ui->doubleSpinBoxAmp), QStringLiteral("1.00"));
        QCOMPARE(frequencyDigits(), digits);
        QCOMPARE(window->ui->sweepStartFreqSlider->value(), 10);
        QCOMPARE(window->ui->sweepEndFreqSlider->value(), 200);
        // Every one of the six slots must still hold the sentinel.
        for (int index : {CFG_WAVE_AMPLITUDE, CFG_WAVE_DUTY, CFG_WAVE_OFFSET, CFG_WAVE_FREQUENCY, CFG_SWEEP_START,
                          CFG_SWEEP_END})
            QCOMPARE(slot(index), int(untouched));
        // Exactly one warning for the NaN frequency; the other setters' log lines are not checked.
        QCOMPARE(log.count(QStringLiteral("setAwgFrequency: ignored, nan is no number")), 1);
    }

    // A value a widget already holds sends nothing; clicks always send.
    void scriptRepeats()
    {
        window->setAwgLevelsDutyCycle(30);
        markSlots({CFG_WAVE_DUTY});
        // The repeat matches what the spin box already holds, so nothing reaches the duty slot.
        window->setAwgLevelsDutyCycle(30);
        QCOMPARE(slot(CFG_WAVE_DUTY), int(untouched));

        window->ui->spinBoxConstant->setValue(-29696);
        LogCapture log;
        // Clicked twice: the second click changes nothing, yet both expected log lines must appear
        // once per click.
        window->clickRadioButtonConstant();
        window->clickRadioButtonConstant();
        QCOMPARE(log.count(QStringLiteral("Bulk write to USB: index(31) value:5")), 2);
        QCOMPARE(log.count(QStringLiteral("Bulk write to USB: index(35) value:-29696")), 2);
        // The waveform panel's header names the chosen wave, followed by a space.
        QCOMPARE(window->ui->collapsiblePanelAWGWaveform->text(), QStringLiteral("Constant "));
    }

    void scriptFrequency_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("header");
        // The sent value is in hundredths of a hertz: 1234.567 rounds to 1234.57, which is 123457,
        // the same figures the eight digit labels show.
        QTest::newRow("rounded to 0.01 Hz") << 1234.567 << "00123457" << 123457 << 509 << "1234.57Hz ";
        // Cutting to eight digits would have turned 1 MHz into 0 Hz.
        QTest::newRow("above the editor: its largest value")
            << 1000000.0 << "19999999" << 12500000 << 700 << "199999.99Hz ";
        QTest::newRow("negative: zero, sent as the least")
            << -5.0 << "00000000" << int(WAVE_FREQUENCY_MIN) << 172 << "0.00Hz ";
    }
    void scriptFrequency()
    {
        QFETCH(double, hertz);
        // The slider starts at 400, which no row expects, so a matching position proves the setter
        // moved it.
        placeSlider(window->ui->frequencySlider, 400);
        markSlots({CFG_WAVE_FREQUENCY});
        window->setAwgFrequency(hertz);
        QTEST(frequencyDigits(), "digits");
        QTEST(slot(CFG_WAVE_FREQUENCY), "sent");
        QTEST(window->ui->frequencySlider->value(), "slider");
        QTEST(window->ui->collapsiblePanelAWGFrequency->text(), "header");
    }

    // The read-outs follow the quantity and both sliders, in its units.
    void sweepReadouts_data()
    {
        QTest::addColumn<WindowAction>("quantity");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("readouts");
        QTest::newRow("frequency") << WindowAction([](VeskInterface &w) { w.clickRadioButtonSweepFrequency(); }) << 0
                                   << 153 << "1 Hz, 1.0 kHz";
        QTest::newRow("amplitude") << WindowAction([](VeskInterface &w) { w.clickRadioButtonSweepAmplitude(); }) << 0
                                   << 255 << "0.00 V, 2.28 V";
        QTest::newRow("offset") << WindowAction([](VeskInterface &w) { w.clickRadioButtonSweepOffset(); }) << 0 << 255
                                << "-2.28 V, 2.28 V";
        QTest::newRow("duty cycle") << WindowAction([](VeskInterface &w) { w.clickRadioButtonSweepDutyCycle(); }) << 0
                                    << 255 << "1.0 %, 100.0 %";
    }
    void sweepReadouts()
    {
        QFETCH(WindowAction, quantity);
        QFETCH(int, start);
        QFETCH(int, end);
        // The sweep is switched on first, since the quantity buttons take clicks only while the
        // panel is on.
        window->setAwgSweepEnabled(true);
        // The start is set before the end, so a higher leftover start cannot clamp the end. It is
        // set again afterwards, in case a lower leftover end clamped the first try.
        window->setAwgSweepStart(start);
        window->setAwgSweepEnd(end);
        window->setAwgSweepStart(start);
        // The quantity is chosen after the sliders, so the read-outs must be recomputed from the
        // positions already set.
        quantity(*window);
        const QString readouts = shown(window->ui->startFreqText) + ' ' + window->ui->labelUnitStart->text() + ", "
                                 + shown(window->ui->endFreqText) + ' ' + window->ui->labelUnitEnd->text();
        QTEST(readouts, "readouts");

        // Moving a slider updates its read-out at once.
        window->setAwgSweepEnd(start);
        // With the end moved onto the start, both read-outs show the same text.
        QCOMPARE(shown(window->ui->endFreqText), shown(window->ui->startFreqText));
    }

    void sweepReadoutsWithoutAQuantityStayAsTheyAre()
    {
        window->setAwgSweepEnabled(true);
        window->clickRadioButtonSweepAmplitude();
        window->setAwgSweepEnd(255);
        const QString before = shown(window->ui->endFreqText);
        QRadioButton *quantities[] = {window->ui->radioButtonSweepFrequency, window->ui->radioButtonSweepAmplitude,
                                      window->ui->radioButtonSweepDutyCycle, window->ui->radioButtonSweepOffset};
        for (QRadioButton *button : quantities) {
            // A checked auto-exclusive button cannot be unchecked with setChecked(false), so
            // exclusivity is turned off first to leave no quantity chosen.
            button->setAutoExclusive(false);
            button->setChecked(false);
        }
        // With no quantity checked, moving the end slider must leave its read-out text as it was.
        window->setAwgSweepEnd(0);
        QCOMPARE(shown(window->ui->endFreqText), before);
    }

    // The panel's check box switches the sweep: the frame follows it, and
    // without it the instrument gets the direction bits only.
    void sweepPanel_data()
    {
        QTest::addColumn<WindowAction>("action");
        QTest::addColumn<bool>("frameEnabled");
        QTest::addColumn<int>("control");
        // The quantity and direction buttons take clicks only while the panel is on.
        const auto setUp = [](VeskInterface &w) {
            w.setAwgSweepEnabled(true);
            w.clickRadioButtonSweepDutyCycle();
            w.clickRadioButtonSweepDirectionFaling();
        };
        // With the sweep off, the next row expects 0x01, the part of this row's 0x21 that remains.
        QTest::newRow("on: duty cycle, falling") << WindowAction(setUp) << true << 0x21;
        QTest::newRow("off: direction only") << WindowAction([setUp](VeskInterface &w) {
            setUp(w);
            w.setAwgSweepEnabled(false);
        }) << false << 0x01;
        // Marking the slot after the first switch-off isolates the repeated one. The expected 0
        // differs from the sentinel, so even a repeated off must send, unlike a repeated script
        // level.
        QTest::newRow("off again still sends") << WindowAction([this](VeskInterface &w) {
            w.setAwgSweepEnabled(true);
            w.clickRadioButtonSweepDirectionRising();
            w.setAwgSweepEnabled(false);
            markSlots({CFG_SWEEP_CONTROL});
            w.setAwgSweepEnabled(false);
        }) << false << 0;
        QTest::newRow("ping-pong, frequency") << WindowAction([](VeskInterface &w) {
            w.setAwgSweepEnabled(true);
            w.clickRadioButtonSweepFrequency();
            w.clickRadioButtonSweepDirectionPingPong();
        }) << true << 0x06;
    }
    void sweepPanel()
    {
        QFETCH(WindowAction, action);
        // Marked before the action, so the slot holds the row's last control write.
        markSlots({CFG_SWEEP_CONTROL});
        action(*window);
        QTEST(window->ui->frameAWGSweep->isEnabled(), "frameEnabled");
        QTEST(slot(CFG_SWEEP_CONTROL), "control");
    }

    void sweepLimitsFromScripts_data()
    {
        QTest::addColumn<WindowAction>("action");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("sliders");
        QTest::newRow("start above the end stops at the end") << WindowAction([](VeskInterface &w) {
            w.setAwgSweepStart(0);
            w.setAwgSweepEnd(100);
            // 180.9 is past the end at 100, so the start stops at 100.
            w.setAwgSweepStart(180.9);
        }) << int(CFG_SWEEP_START) << 100 << "100 100";
        QTest::newRow("end below the start stops at the start") << WindowAction([](VeskInterface &w) {
            w.setAwgSweepEnd(255);
            w.setAwgSweepStart(50);
            w.setAwgSweepEnd(-3);
        }) << int(CFG_SWEEP_END) << 50 << "50 50";
        QTest::newRow("end far beyond the slider") << WindowAction([](VeskInterface &w) {
            w.setAwgSweepStart(0);
            w.setAwgSweepEnd(0);
            // 1e300 stops at the slider's top, 255, and the start stays at 0.
            w.setAwgSweepEnd(1e300);
        }) << int(CFG_SWEEP_END) << 255 << "0 255";
        QTest::newRow("speed held at 127") << WindowAction([](VeskInterface &w) {
            // Set to 1 first, so that 200 is a change that gets clamped and sent as 127.
            w.setAwgSweepSpeed(1);
            w.setAwgSweepSpeed(200);
        }) << int(CFG_SWEEP_SPEED) << 127 << "";
    }
    void sweepLimitsFromScripts()
    {
        QFETCH(WindowAction, action);
        QFETCH(int, index);
        QFETCH(QString, sliders);
        markSlots({index});
        action(*window);
        QTEST(slot(index), "sent");
        // An empty sliders column marks the speed row: its text box must show the same number that
        // was sent.
        if (sliders.isEmpty()) {
            QCOMPARE(window->ui->sweepSpeedText->text(), QString::number(slot(index)));
        } else {
            QCOMPARE(QStringLiteral("%1 %2")
                         .arg(window->ui->sweepStartFreqSlider->value())
                         .arg(window->ui->sweepEndFreqSlider->value()),
                     sliders);
        }
    }

    // The widest texts the sweep puts in its unit labels fit them in the
    // window as the user first sees it.
    void sweepUnitsFitTheirLabels()
    {
        // Geometry is fixed and the window is exposed before measuring, so the widths checked
        // below come from a real layout.
        window->resize(1371, 966);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The sweep panel is expanded so that its labels are laid out and visible.
        window->ui->collapsiblePanelAWGSweep->setCollapsed(false);
        window->setAwgSweepEnabled(true);
        window->clickRadioButtonSweepFrequency();
        window->setAwgSweepStart(0);
        window->setAwgSweepEnd(255);
        // Lets the pending layout and text updates run before any text is measured.
        QCoreApplication::processEvents();
        for (QDoubleSpinBox *readout : {window->ui->startFreqText, window->ui->endFreqText})
            QVERIFY2(readout->fontMetrics().horizontalAdvance(readout->text()) <= readout->contentsRect().width(),
                     qPrintable(readout->objectName() + ": " + readout->text()));
        // A label must also be visible, since a hidden one could pass the width check without
        // being seen.
        const auto fits = [](const QLabel *label) {
            return label->isVisible()
                   && label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
        };
        // At start 0 and end 255 the units differ, Hz and kHz; these are the widest texts the
        // sweep puts in these labels.
        QCOMPARE(window->ui->labelUnitStart->text(), QStringLiteral("Hz"));
        QVERIFY(fits(window->ui->labelUnitStart));
        QCOMPARE(window->ui->labelUnitEnd->text(), QStringLiteral("kHz"));
        QVERIFY(fits(window->ui->labelUnitEnd));
    }

    // A good file fills the whole upload buffer (a short wave leaves no old
    // tail) and offers the upload; a bad one changes nothing and says why.
    void customWaveFromAFile()
    {
        customwave_t &buffer = window->instrumentCommands.customWave;
        // Filled with 777 so that a cleared tail reads 0 and can be told from samples the load
        // left alone.
        std::fill(std::begin(buffer.sample), std::end(buffer.sample), int16_t(777));
        QVERIFY(!window->ui->saveAWGButton->isEnabled());
        const QString path = VeskTest::sourcePath(QStringLiteral("tests/data/customwave/spreadsheet.csv"));
        // Returns true when the file was loaded; spreadsheet.csv holds five samples.
        QVERIFY(window->customWaveLoadFile(path));
        const int16_t expected[] = {100, -200, 300, 400, -1};
        // Every sample after the fifth must be 0, proving the old tail was overwritten.
        for (int i = 0; i < CUSTOM_WAVE_SAMPLES; ++i)
            QCOMPARE(int(buffer.sample[i]), i < 5 ? int(expected[i]) : 0);
        QVERIFY(window->ui->saveAWGButton->isEnabled());
        QCOMPARE(window->ui->infoLabel->text(), QStringLiteral("Custom wave loaded: 5 samples"));
        // Loading sends nothing and keeps the wave type.
        QCOMPARE(window->ui->radioButtonCustom->isChecked(), false);
    }

    // Said on the info line at once, and in a box: once console code that
    // chose the file has returned, as the box would hold the code.
    void badCustomWaveFileKeepsTheWave_data()
    {
        QTest::addColumn<bool>("byConsoleCode");
        QTest::newRow("chosen by the user") << false;
        QTest::newRow("chosen by console code") << true;
    }
    void badCustomWaveFileKeepsTheWave()
    {
        QFETCH(bool, byConsoleCode);
        // A good file is loaded first, so there is a known wave that the bad file must leave
        // intact.
        QVERIFY(window->customWaveLoadFile(VeskTest::sourcePath(QStringLiteral("tests/data/customwave/signed.txt"))));
        const customwave_t before = window->instrumentCommands.customWave;
        LogCapture log;
        // Answers file dialogs from fileAnswers, and records file dialog titles and message box
        // texts instead of showing them.
        ModalAnswerer answerer;
        const QString bad = VeskTest::sourcePath(QStringLiteral("tests/data/customwave/fraction.csv"));
        const QString reason = QStringLiteral("Custom wave: fraction.csv: number 3 is not a whole number: \"0.5\"");
        if (byConsoleCode) {
            window->ui->actionConsole->trigger();
            // The guard closes the console even when a check below returns early.
            const auto closeConsole = qScopeGuard([this] { window->pythonConsole->close(); });
            answerer.fileAnswers << bad;
            // The script clicks the open button from inside the console, so the file dialog is
            // answered while console code is running.
            QVERIFY(PythonEngine::instance()->runCode(
                QStringLiteral("vesk.findChild(None, 'openCSVButton').click()\nchosen = True"), QStringLiteral("<test>")));
            QCOMPARE(answerer.fileDialogTitles, QStringList{QStringLiteral("Open File")});
            // No box is shown yet while the console code runs, although the info line already
            // carries the reason.
            QCOMPARE(answerer.messages, QStringList());
            QCOMPARE(window->ui->infoLabel->text(), reason);
            // Polls the event loop until the deferred box has been shown, once the console code
            // has returned.
            QTRY_COMPARE(answerer.messages, QStringList{QStringLiteral("Custom wave / ") + reason});
        } else {
            // A direct load reports failure and shows its box at once.
            QVERIFY(!window->customWaveLoadFile(bad));
            QCOMPARE(answerer.messages, QStringList{QStringLiteral("Custom wave / ") + reason});
        }
        QCOMPARE(window->ui->infoLabel->text(), reason);
        // The reason is logged once, whichever path reported it.
        QCOMPARE(log.count(reason), 1);
        // Compared sample by sample against the copy taken before the bad load.
        QVERIFY(std::equal(std::begin(before.sample), std::end(before.sample),
                           std::begin(window->instrumentCommands.customWave.sample)));
    }
};

VESK_TEST_MAIN(TestGenerator)
#include "tst_generator.moc"
