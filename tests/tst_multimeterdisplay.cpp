/*
 * Tests one MultimeterDisplay widget without the main window: value formatting, the range
 * indicator, the hold, offset and extend buttons, the offset base editor, the extremes, the
 * clipboard copies, the context menu, the shared options, the range icon sizes and the layout
 * stretch. SettingsHost takes the window's place. join() connects a display to the test's
 * MultimeterDisplayOptions and to the host, and the options take effect only when the host emits
 * applyConfigurationRequest. Before each test function, init() resets the options, the recorded
 * requests and the clipboard, so no row inherits state from another. Child widgets are reached by
 * object name through findChild.
 */
#include "testmain.h"
#include "multimeterdisplay.h"
#include "multimeterdisplayoptions.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Stands in for the main window: it owns the request signal the displays
// follow and receives their settings requests.
class SettingsHost : public QObject
{
    Q_OBJECT

public:
    // Holds the component name from each settings request, in the order the requests arrive.
    QStringList requests;

signals:
    void applyConfigurationRequest();

public slots:
    void callSettings(QString component) { requests << component; }
};

// Returns null when the display has no label with that name.
static QLabel *label(MultimeterDisplay &display, const char *name)
{
    return display.findChild<QLabel *>(QLatin1String(name));
}

static QString shownValue(MultimeterDisplay &display)
{
    return label(display, "labelValue")->text();
}

// This is the panel that holds the value: context menu requests are sent from it, and the
// copy-as-image test compares its size with the whole widget.
static QWidget *output(MultimeterDisplay &display)
{
    return display.findChild<QWidget *>(QStringLiteral("output"));
}

// Requests the context menu and returns its entries; triggers the entry
// named `trigger` while the menu is open.
static QStringList contextMenuEntries(MultimeterDisplay &display, const QString &trigger = QString())
{
    // Relies on the display opening its menu with a blocking call, so the emit below returns only
    // after the menu closes. A zero-interval single-shot timer fires inside the menu's event loop,
    // records the entries, triggers the one named and closes the menu.
    QStringList entries;
    QTimer inspect;
    inspect.setSingleShot(true);
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            // Separators are recorded as "-" so the result can be compared with plain string
            // lists.
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == trigger)
                action->trigger();
        }
        // Closing the popup ends its event loop and lets the emit return.
        menu->close();
    });
    inspect.start(0);
    emit output(display)->customContextMenuRequested(QPoint(4, 4));
    // When no menu opened, the emit returned at once; stopping here keeps the pending timer from
    // firing during a later call, so the list stays empty.
    inspect.stop();
    return entries;
}

class TestMultimeterDisplay : public QObject
{
    Q_OBJECT

private:
    // Shared by every join() call; init() replaces it with a default-constructed set before each
    // test function.
    MultimeterDisplayOptions options;
    SettingsHost host;

    void join(MultimeterDisplay &display)
    {
        // The slot and signal are passed as SLOT/SIGNAL strings. The display applies the options
        // only when that signal fires, so tests emit it after joining.
        display.connectOptions(&options, &host, SLOT(callSettings(QString)), SIGNAL(applyConfigurationRequest()));
    }

private slots:
    void initTestCase()
    {
        // The range icons live in the program's resources, which a test
        // executable links only on request.
        Q_INIT_RESOURCE(vesk);
    }

    void init()
    {
        options = MultimeterDisplayOptions();
        host.requests.clear();
        // A cleared clipboard keeps a failed copy from passing on text left by an earlier row.
        QApplication::clipboard()->clear();
    }

    void startsAtZeroInRange()
    {
        MultimeterDisplay display;
        QCOMPARE(shownValue(display), QStringLiteral("0"));
        QVERIFY(!label(display, "labelRangeIn")->isHidden());
        QVERIFY(label(display, "labelRangeOver")->isHidden());
        QVERIFY(label(display, "labelValueMin")->isHidden());
        QVERIFY(label(display, "labelAccuracy")->isHidden());
        const QList<QPushButton *> buttons = display.findChildren<QPushButton *>();
        // A new display has four buttons, all hidden until setButtonsVisible(true).
        QCOMPARE(buttons.size(), 4);
        for (QPushButton *button : buttons)
            QVERIFY(button->isHidden());
        display.setButtonsVisible(true);
        for (QPushButton *button : buttons)
            QVERIFY(!button->isHidden());
    }

    void rangeCheckSignalsOnChangeOnly()
    {
        MultimeterDisplay display;
        QSignalSpy exceeded(&display, &MultimeterDisplay::rangeExceeded);
        display.setUnit(QStringLiteral("V"));
        // Precision is the exponent of the last digit shown: -3 gives three decimals, as in
        // 24.000.
        display.setPrecision(-3);
        display.setRange(-24, 24);
        display.enableCheckRange(true);

        // 30 lies above the range, so the shown value is clamped to 24.000 and the over icon
        // replaces the in-range icon.
        display.setValue(30);
        QCOMPARE(shownValue(display), QStringLiteral("24.000"));
        QVERIFY(!label(display, "labelRangeOver")->isHidden());
        QVERIFY(label(display, "labelRangeIn")->isHidden());
        // rangeExceeded fires only on a change: the repeated 30 adds nothing, 0 sends 0, and -24
        // sends -1 because reaching the lower limit counts as below. That makes three signals from
        // four readings.
        display.setValue(30);
        display.setValue(0);
        display.setValue(-24);
        QCOMPARE(shownValue(display), QStringLiteral("-24.000"));
        QVERIFY(!label(display, "labelRangeBelow")->isHidden());
        QCOMPARE(exceeded.size(), 3);
        QCOMPARE(exceeded.at(0).at(0).toInt(), 1);
        QCOMPARE(exceeded.at(1).at(0).toInt(), 0);
        QCOMPARE(exceeded.at(2).at(0).toInt(), -1);

        // Without the check the indicator still follows, silently.
        display.enableCheckRange(false);
        // With the check off, a positive state such as 5 still shows the over icon but sends no
        // signal.
        display.setRangeExceeded(5);
        QVERIFY(!label(display, "labelRangeOver")->isHidden());
        QCOMPARE(exceeded.size(), 3);
    }

    void buttonsDriveHoldOffsetAndExtend()
    {
        MultimeterDisplay display;
        join(display);
        // With default options, extending adds three digits, as in 2.250 becoming 2.250000 below.
        emit host.applyConfigurationRequest(); // Extend gives three digits
        display.setUnit(QStringLiteral("V"));
        display.setPrecision(-3);
        display.setButtonsVisible(true);
        display.setValue(5.0);
        auto *hold = display.findChild<QPushButton *>(QStringLiteral("toolButtonHold"));
        auto *offset = display.findChild<QPushButton *>(QStringLiteral("toolButtonOffset"));
        auto *extend = display.findChild<QPushButton *>(QStringLiteral("toolButtonExtend"));

        // Turning on the offset takes the current 5.0 V reading as the base: the display shows
        // 0.000 and the base label appears.
        offset->click();
        QCOMPARE(shownValue(display), QStringLiteral("0.000"));
        QLabel *base = label(display, "labelOffsetBase");
        QVERIFY(!base->isHidden());
        QCOMPARE(base->text(), QStringLiteral("base: 5.000 V"));

        // Hold freezes the shown value, so 7.0 is not displayed, but setNaN still gets through.
        // After release, 7.25 minus the 5.0 base gives 2.250.
        hold->click();
        display.setValue(7.0);
        QCOMPARE(shownValue(display), QStringLiteral("0.000"));
        display.setNaN(); // marks pass the hold
        QCOMPARE(shownValue(display), QStringLiteral("NaN  "));
        hold->click();
        display.setValue(7.25);
        QCOMPARE(shownValue(display), QStringLiteral("2.250"));

        extend->click();
        QCOMPARE(shownValue(display), QStringLiteral("2.250000"));
        // Turning off the offset hides the base label and shows the raw 7.25 V with the extended
        // digits kept.
        offset->click();
        QVERIFY(base->isHidden());
        QCOMPARE(shownValue(display), QStringLiteral("7.250000"));
    }

    void baseEditorSetsTheBaseInThePrefix()
    {
        MultimeterDisplay display;
        display.setUnit(QStringLiteral("V"));
        // A unit power of -3 shows millivolts, so 0.75 V minus the 0.5 V base shows as 250, with
        // no decimals at 1 mV precision.
        display.setUnitPower(-3);
        display.setPrecision(-3);
        display.resize(500, 120);
        display.show();
        display.setValue(0.75);
        display.enableOffset(true, 0.5);
        QCOMPARE(shownValue(display), QStringLiteral("250"));

        // The editor opens with the base in the shown prefix (500 mV). Return applies 700 mV,
        // hides the editor and gives 750 - 700 = 50.
        display.editOffsetBase();
        auto *editor = display.findChild<QLineEdit *>();
        QVERIFY(!editor->isHidden());
        QCOMPARE(editor->text(), QStringLiteral("500"));
        editor->setText(QStringLiteral("700"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isHidden());
        QCOMPARE(shownValue(display), QStringLiteral("50"));
        QCOMPARE(label(display, "labelOffsetBase")->text(), QStringLiteral("base: 700 mV"));
    }

    void extremesFollowTheReadings()
    {
        MultimeterDisplay display;
        display.setUnit(QStringLiteral("V"));
        display.setPrecision(-1);
        display.setValue(2);
        // Extremes are turned on after the 2 V reading; the later readings 3, 1 and 4 set the
        // minimum to 1.0 and the maximum to 4.0, whether or not 2 is counted.
        display.enableExtreme(true);
        for (double v : {3.0, 1.0, 4.0})
            display.setValue(v);
        QVERIFY(!label(display, "labelValueMin")->isHidden());
        QCOMPARE(label(display, "labelValueMin")->text(), QStringLiteral("min: 1.0 V"));
        QCOMPARE(label(display, "labelValueMax")->text(), QStringLiteral("max: 4.0 V"));
        // Hidden extremes keep their room while they are on.
        QVERIFY(label(display, "labelValueMin")->sizePolicy().retainSizeWhenHidden());
        // Turning the extremes off hides them and also releases the room they kept while hidden.
        display.enableExtreme(false);
        QVERIFY(label(display, "labelValueMin")->isHidden());
        QVERIFY(!label(display, "labelValueMin")->sizePolicy().retainSizeWhenHidden());
    }

    void copyAsText_data()
    {
        QTest::addColumn<bool>("appendLabel");
        QTest::addColumn<bool>("appendNewLine");
        QTest::addColumn<QString>("text");

        // Appending the label puts "Vpp = " before the value and unit; the new-line option adds a
        // trailing "\n".
        QTest::newRow("defaults") << true << false << "Vpp = 1.25 V";
        QTest::newRow("no label") << false << false << "1.25 V";
        QTest::newRow("new line") << true << true << "Vpp = 1.25 V\n";
    }

    void copyAsText()
    {
        QFETCH(bool, appendLabel);
        QFETCH(bool, appendNewLine);
        QFETCH(QString, text);
        options.appendLabel = appendLabel;
        options.appendNewLine = appendNewLine;
        MultimeterDisplay display;
        join(display);
        emit host.applyConfigurationRequest();
        display.setLabel(QStringLiteral("Vpp"));
        display.setUnit(QStringLiteral("V"));
        display.setPrecision(-2);
        display.setValue(1.25);
        QVERIFY(QMetaObject::invokeMethod(&display, "copyAsText"));
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void copyAsDouble_data()
    {
        QTest::addColumn<bool>("extend");
        QTest::addColumn<bool>("appendNewLine");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("number");

        // The copy is the reading in the base unit, seconds, with precision -8: 1e-3 gives
        // 0.00100000, and extending adds three more digits.
        QTest::newRow("reading in seconds") << false << false << "" << "0.00100000";
        QTest::newRow("extended") << true << false << "" << "0.00100000000";
        QTest::newRow("new line") << false << true << "" << "0.00100000\n";
        // What the screen shows, never the last finite reading.
        QTest::newRow("not a number") << false << false << "nan" << "NaN";
        QTest::newRow("infinity") << false << true << "inf" << "\u00b1\u221e\n";
    }

    void copyAsDouble()
    {
        QFETCH(bool, extend);
        QFETCH(bool, appendNewLine);
        QFETCH(QString, mark);
        QFETCH(QString, number);
        options.appendNewLine = appendNewLine;
        MultimeterDisplay display;
        join(display);
        emit host.applyConfigurationRequest(); // three extra digits
        display.setLabel(QStringLiteral("Period"));
        display.setUnit(QStringLiteral("s"));
        display.setUnitPower(-6);
        display.setPrecision(-8);
        display.setValue(1e-3);
        // The copy ignores the offset: it gives 0.001, not 0.001 - 0.0004.
        display.enableOffset(true, 4e-4); // the copy is the raw reading
        display.enableExtendedPrecision(extend);
        if (mark == QLatin1String("nan"))
            display.setNaN();
        else if (mark == QLatin1String("inf"))
            display.setInfinity();
        QVERIFY(QMetaObject::invokeMethod(&display, "copyAsDouble"));
        QCOMPARE(QApplication::clipboard()->text(), number);
    }

    void copyAsImage_data()
    {
        QTest::addColumn<bool>("appendLabel");
        QTest::newRow("whole display") << true;
        QTest::newRow("panel only") << false;
    }

    void copyAsImage()
    {
        QFETCH(bool, appendLabel);
        options.appendLabel = appendLabel;
        MultimeterDisplay display;
        join(display);
        emit host.applyConfigurationRequest();
        display.setLabel(QStringLiteral("Duty"));
        display.resize(480, 120);
        display.show();
        // The window must be exposed before it is grabbed, or the clipboard image would not match
        // the widget sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QVERIFY(QMetaObject::invokeMethod(&display, "copyAsImage"));
        const QImage image = QApplication::clipboard()->image();
        // Appending the label copies the whole widget; otherwise only the output panel is copied.
        // The last check makes sure the two sizes differ, so the rows can be told apart.
        const QSize expected = appendLabel ? display.size() : output(display)->size();
        QCOMPARE(image.size(), expected);
        QVERIFY(output(display)->width() < display.width());
    }

    void contextMenu()
    {
        MultimeterDisplay plain;
        // The context menu is off by default; enableContexMenu(true) gives the three copy entries.
        QVERIFY(contextMenuEntries(plain).isEmpty()); // off until enabled
        plain.enableContexMenu(true);
        const QStringList copies = {"Copy as text", "Copy as image", "Copy as double"};
        QCOMPARE(contextMenuEntries(plain), copies);

        MultimeterDisplay joined;
        join(joined);
        joined.enableContexMenu(true);
        const int actionsBefore = joined.findChildren<QAction *>().size();
        // A joined display adds a separator and the Settings entry. Triggering that entry calls
        // the host's slot with "MultimeterDisplay".
        const QStringList withSettings = copies + QStringList{"-", "&Settings..."};
        QCOMPARE(contextMenuEntries(joined), withSettings);
        contextMenuEntries(joined, QStringLiteral("&Settings..."));
        QCOMPARE(host.requests, QStringList{"MultimeterDisplay"});
        // Repeated requests reuse the one Settings entry.
        QCOMPARE(joined.findChildren<QAction *>().size(), actionsBefore);
        // The first QAction found is expected to be the Settings entry, with the Save key sequence
        // active across the whole application.
        auto *settings = joined.findChildren<QAction *>().value(0);
        QCOMPARE(settings->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(settings->shortcutContext(), Qt::ApplicationShortcut);

        joined.enableContexMenu(false);
        // Turning the menu off again gives an empty list, even for a joined display.
        QVERIFY(contextMenuEntries(joined).isEmpty());
    }

    void appliesTheSharedOptions()
    {
        options.foregroundColorName = QStringLiteral("#112233");
        options.backgroundColorName = QStringLiteral("#445566");
        options.valueFontFamily = QStringLiteral("DejaVu Sans Mono");
        options.labelFontFamily = QStringLiteral("DejaVu Sans");
        // Precision -2 gives two decimals, and the expected extended value 1.0000000 has seven, so
        // only five extra digits are used out of the nine requested.
        options.extendPrecision = 9; // more than the display offers
        MultimeterDisplay joined;
        join(joined);
        joined.setValueFontSize(20);
        joined.setLabelFontSize(12);
        joined.setPrecision(-2);
        joined.setValue(1);
        MultimeterDisplay alone;

        emit host.applyConfigurationRequest();

        QCOMPARE(label(joined, "labelValue")->styleSheet(), QStringLiteral("QLabel:enabled {color: #112233;}"));
        QCOMPARE(output(joined)->styleSheet(), QStringLiteral("background-color: #445566;"));
        QCOMPARE(label(joined, "labelValue")->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(label(joined, "labelValue")->font().pointSize(), 20);
        // The accuracy label gets 8 pt from a 20 pt value font.
        QCOMPARE(label(joined, "labelAccuracy")->font().pointSize(), 8);
        QCOMPARE(label(joined, "labelLabel")->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(label(joined, "labelLabel")->font().pointSize(), 12);
        joined.enableExtendedPrecision(true);
        QCOMPARE(shownValue(joined), QStringLiteral("1.0000000"));

        // A display that is not joined ignores the signal: it gets no stylesheet, and extending
        // adds no digits.
        QVERIFY(label(alone, "labelValue")->styleSheet().isEmpty());
        alone.enableExtendedPrecision(true); // keeps its two digits
        QCOMPARE(shownValue(alone), QStringLiteral("0.00"));
    }

    void smallFontKeepsItsSizeForTinyValueFonts()
    {
        MultimeterDisplay display;
        display.setValueFont(QStringLiteral("DejaVu Sans Mono"), 20);
        // 20 pt gave the small labels 8 pt, and 2 pt would give them 0.8 pt, which cannot be set,
        // so they keep 8.
        display.setValueFontSize(2); // 0.8 points has no size
        QCOMPARE(label(display, "labelValue")->font().pointSize(), 2);
        QCOMPARE(label(display, "labelValueMin")->font().pointSize(), 8);
    }

    void rangeIconSize_data()
    {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("size");

        // The expected sizes: heights up to 24 give 12, 40 and 41 give 20, 42 gives 24, and
        // anything from 145 up gives 72.
        QTest::newRow("tiny font") << 4 << 12;
        QTest::newRow("exact entry") << 24 << 12;
        QTest::newRow("40 px") << 40 << 20;
        QTest::newRow("41 px") << 41 << 20;
        QTest::newRow("42 px") << 42 << 24;
        QTest::newRow("largest entry") << 145 << 72;
        QTest::newRow("beyond the table") << 400 << 72;
    }

    void rangeIconSize()
    {
        QFETCH(int, lineHeight);
        QFETCH(int, size);
        QCOMPARE(MultimeterDisplay::rangeIconSize(lineHeight), size);
    }

    void rangeIconsFollowTheValueFont_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("small") << 9;
        QTest::newRow("meter") << 22;
        QTest::newRow("huge") << 80;
    }

    void rangeIconsFollowTheValueFont()
    {
        QFETCH(int, pointSize);
        MultimeterDisplay display;
        display.setValueFont(QStringLiteral("DejaVu Sans Mono"), pointSize);
        // The size is computed from the line height of the same font, so each range pixmap must be
        // twice as wide as n and n tall.
        const int n = MultimeterDisplay::rangeIconSize(QFontMetrics(QFont("DejaVu Sans Mono", pointSize)).height());
        for (const char *name : {"labelRangeOver", "labelRangeIn", "labelRangeBelow"})
            QCOMPARE(label(display, name)->pixmap(Qt::ReturnByValue).size(), QSize(2 * n, n));
    }

    void stretchFollowsLabelAndAccuracy()
    {
        MultimeterDisplay display;
        auto *layout = display.findChild<QHBoxLayout *>(QStringLiteral("layout"));
        // With an empty label, the label takes no stretch, the value takes 65, and the spacing is
        // 0.
        display.setValueFontSize(9); // rescales with an empty label
        QCOMPARE(layout->stretch(0), 0);
        QCOMPARE(layout->stretch(1), 65);
        QCOMPARE(layout->spacing(), 0);

        // Showing the accuracy and setting a label gives the label 30 and the value 75, with some
        // spacing.
        display.setAccuracyVisible(true);
        display.setLabel(QStringLiteral("Vpp"));
        QCOMPARE(layout->stretch(0), 30);
        QCOMPARE(layout->stretch(1), 75);
        QVERIFY(layout->spacing() > 0);

        // Hiding the accuracy leaves the stretch unchanged until setLabel rescales it, which
        // brings the value back to 65.
        display.setAccuracyVisible(false); // waits for the next rescale
        QCOMPARE(layout->stretch(1), 75);
        display.setLabel(QStringLiteral("Vpp"));
        QCOMPARE(layout->stretch(1), 65);

        // Right after setStretch, the label stretch reads 40 and the value stretch reads 75.
        display.setStretch(40, 50, 15, 10);
        QCOMPARE(layout->stretch(0), 40);
        QCOMPARE(layout->stretch(1), 75);
    }
};

VESK_TEST_MAIN(TestMultimeterDisplay)
#include "tst_multimeterdisplay.moc"
