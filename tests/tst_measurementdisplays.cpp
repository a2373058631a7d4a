/*
 * Checks the measurement displays that a VeskInterface window builds, each looked up by its object
 * name with findChild. The window is created once for the whole test case and deleted at its end,
 * so every test function and data row works on the same displays, and readings set in one row stay
 * in place for later checks. The data-driven test feeds one reading into each configured display.
 * It then compares the label, the unit, the formatted value, the accuracy label and whether the
 * buttons are visible. The last test emits the window's configuration request and sorts all 32
 * displays by whether they follow the shared options.
 */
#include "testmain.h"
#include "multimeterdisplay.h"
#include "veskinterface.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

// Finds a child label by object name and returns its text. A name that no label carries gives a
// null pointer that is dereferenced, so callers must use labels every display has.
static QString text(MultimeterDisplay *display, const char *labelName)
{
    return display->findChild<QLabel *>(QLatin1String(labelName))->text();
}

// Treats a display as joined when any of its QAction children carries the "&Settings..." text,
// which is the entry a display gets when it is connected to shared options.
static bool joined(MultimeterDisplay *display)
{
    const QList<QAction *> actions = display->findChildren<QAction *>();
    return std::any_of(actions.begin(), actions.end(),
                       [](QAction *action) { return action->text() == QLatin1String("&Settings..."); });
}

class TestMeasurementDisplays : public QObject
{
    Q_OBJECT

private:
    // Owned here and deleted in cleanupTestCase; initTestCase must run first or the lookups
    // dereference null.
    VeskInterface *window = nullptr;

    // The search is recursive and returns null when no display has that name, which configured
    // reports by printing the name.
    MultimeterDisplay *display(const QString &name)
    {
        return window->findChild<MultimeterDisplay *>(name);
    }

private slots:
    void initTestCase()
    {
        window = new VeskInterface;
    }

    void cleanupTestCase()
    {
        delete window;
    }

    void configured_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("shown");
        // An empty string means the accuracy label must be hidden; any other text must match the
        // label exactly.
        QTest::addColumn<QString>("accuracy"); // empty when hidden
        QTest::addColumn<bool>("buttons");

        // Traced example: the scope frequency row gives 12345.678 Hz, which shows as 12.3457 in
        // kHz; the period row gives 1e-3 s, which shows as 1000.00 µs.
        QTest::newRow("scope Vpp") << "multimeterdisplayVppCh2" << "Vpp" << "V" << 1.234 << "1.23" << "" << false;
        QTest::newRow("scope frequency") << "multimeterdisplayFreqCh1" << "Frequency" << "kHz" << 12345.678
                                         << "12.3457" << "" << false;
        QTest::newRow("counter frequency") << "multimeterdisplayFrequencyValue" << "Frequency" << "Hz" << 1000.0
                                           << "1000.00" << "\u00b11.05 Hz" << true;
        QTest::newRow("duty, unchecked range") << "multimeterdisplayDutyValue" << "Duty" << "%" << 150.0 << "150.00"
                                               << "\u00b10.01 %" << true;
        QTest::newRow("period") << "multimeterdisplayPeriodValue" << "Period" << "\u00b5s" << 1e-3 << "1000.00"
                                << "\u00b10.11 \u00b5s" << true;
        QTest::newRow("pulse count") << "multimeterdisplayCounter" << "Counter" << "k" << 123456.0 << "123.456"
                                     << "" << true;
        // This display checks its range, so 30 V shows as the 24.000 limit; the duty row shows
        // 150.00 because its range is not checked.
        QTest::newRow("DC held at the limit") << "multimeterdisplayCh2DC" << "" << "V" << 30.0 << "24.000"
                                              << "\u00b10.240 V" << true;
        QTest::newRow("AC RMS unchecked") << "multimeterdisplayCh1RMS" << "RMS" << "V" << 30.0 << "30.000"
                                          << "\u00b10.300 V" << false;
        QTest::newRow("AC Vpp") << "multimeterdisplayCh2Vpp" << "Vpp" << "V" << 0.49 << "0.49" << "\u00b10.00 V"
                                << true;
        QTest::newRow("AC frequency") << "multimeterdisplayCh2Frequency" << "Frequency" << "kHz" << 800.0 << "0.800"
                                      << "\u00b10.001 kHz" << true;
        QTest::newRow("generator") << "multimeterdisplayAWGFrequency" << "Effective frequency" << "Hz" << 12345.67
                                   << "12345.67" << "" << false;
    }

    void configured()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, unit);
        QFETCH(double, reading);
        QFETCH(QString, shown);
        QFETCH(QString, accuracy);
        QFETCH(bool, buttons);

        MultimeterDisplay *d = display(name);
        QVERIFY2(d, qPrintable(name));
        // The value is set before any label is read, because the formatted text, the unit and the
        // accuracy all come from the last reading.
        d->setValue(reading);
        QCOMPARE(text(d, "labelLabel"), label);
        QCOMPARE(d->getCurrentUnit(), unit);
        QCOMPARE(text(d, "labelValue"), shown);
        auto *accuracyLabel = d->findChild<QLabel *>(QStringLiteral("labelAccuracy"));
        // Visibility alone is compared first, so a row with no accuracy needs no text comparison.
        QCOMPARE(accuracyLabel->isHidden(), accuracy.isEmpty());
        if (!accuracy.isEmpty())
            QCOMPARE(accuracyLabel->text(), accuracy);
        // Only the hold button is looked up; it decides whether the row expects the button strip
        // to be visible.
        QCOMPARE(!d->findChild<QPushButton *>(QStringLiteral("toolButtonHold"))->isHidden(), buttons);
    }

    void nineteenFollowTheSharedOptions()
    {
        const QStringList joinedNames = {
            "multimeterdisplayFrequencyValue", "multimeterdisplayDutyValue", "multimeterdisplayDutyValue_s",
            "multimeterdisplayPeriodValue",    "multimeterdisplayCounter",   "multimeterdisplayCh1DC",
            "multimeterdisplayCh2DC",          "multimeterdisplayCh1Vpp",    "multimeterdisplayCh1Max",
            "multimeterdisplayCh1Min",         "multimeterdisplayCh1RMS",    "multimeterdisplayCh1Average",
            "multimeterdisplayCh1Frequency",   "multimeterdisplayCh2Vpp",    "multimeterdisplayCh2Max",
            "multimeterdisplayCh2Min",         "multimeterdisplayCh2RMS",    "multimeterdisplayCh2Average",
            "multimeterdisplayCh2Frequency",
        };
        // invokeMethod fails unless the window exposes applyConfigurationRequest as a slot, signal
        // or invokable, and that failure fails the test. The call makes the joined displays apply
        // the shared options before they are inspected.
        QVERIFY(QMetaObject::invokeMethod(window, "applyConfigurationRequest"));

        const QList<MultimeterDisplay *> displays = window->findChildren<MultimeterDisplay *>();
        // The window must hold exactly 32 displays; the 13 that are not listed must show neither
        // the settings entry nor the options colour.
        QCOMPARE(displays.size(), 32);
        int joinedCount = 0;
        for (MultimeterDisplay *d : displays) {
            const bool expected = joinedNames.contains(d->objectName());
            QVERIFY2(joined(d) == expected, qPrintable(d->objectName()));
            // The default text colour of the options reaches only the joined ones.
            const QString style = d->findChild<QLabel *>(QStringLiteral("labelValue"))->styleSheet();
            // Both signs of joining must agree with the list, so a display that has the settings
            // action but not the styling fails, and so does the reverse.
            QVERIFY2(style.contains(QLatin1String("#404040")) == expected, qPrintable(d->objectName()));
            joinedCount += expected ? 1 : 0;
        }
        // This guards against a list entry whose name matches no display in the window.
        QCOMPARE(joinedCount, 19);
    }
};

VESK_TEST_MAIN(TestMeasurementDisplays)
#include "tst_measurementdisplays.moc"
