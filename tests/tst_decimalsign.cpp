// The boxes where numbers are typed (the generator's levels, the trigger's
// timing) take a point and a comma alike as the decimal sign, whatever the
// desktop's, and no group separators; they show their values in the
// desktop's convention. One process cannot switch the desktop's language:
// each box is given the locale instead.
#include "testmain.h"

#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QDoubleSpinBox>

#include <memory>

class TestDecimalSign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSettings().clear();
        window.reset(new VeskInterface);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanupTestCase() { window.reset(); }

    // The value is what the box shows at its decimals once the typing ends;
    // the level boxes show what their slider's position gives.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        const struct
        {
            const char *box;
            const char *values[4]; // "0.5", "0,5", "-0.25", "1,234" typed
        } boxes[] = {
            {"doubleSpinBoxAmp", {"0.50", "0.50", "0.00", "1.23"}},
            {"doubleSpinBoxDuty", {"0.4", "0.4", "0.4", "1.2"}},
            {"doubleSpinBoxOffset", {"0.50", "0.50", "-0.25", "1.23"}},
            {"doubleSpinBoxTrigAuto", {"0.50000", "0.50000", "0.25000", "1.23400"}},
            {"doubleSpinBoxTrigHold", {"0", "0", "0", "1"}},
        };
        const char *typed[] = {"0.5", "0,5", "-0.25", "1,234"};
        for (const char *locale : {"de_DE", "C"}) {
            for (const auto &box : boxes) {
                for (int i = 0; i < 4; ++i)
                    QTest::addRow("%s, %s, %s", box.box, locale, typed[i])
                        << box.box << locale << typed[i] << box.values[i];
            }
        }
    }
    void typedNumbers()
    {
        QFETCH(QString, box);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        auto *spinBox = window->findChild<QDoubleSpinBox *>(box);
        QVERIFY(spinBox);
        spinBox->setLocale(QLocale(locale));
        spinBox->setValue(spinBox->maximum() / 2);
        spinBox->setFocus();
        spinBox->clear();
        QTest::keyClicks(spinBox, typed);
        QTest::keyClick(spinBox, Qt::Key_Return);
        QCOMPARE(QString::number(spinBox->value(), 'f', spinBox->decimals()), value);
        QCOMPARE(spinBox->text(), spinBox->locale().toString(value.toDouble(), 'f', spinBox->decimals())
                                       + spinBox->suffix());
    }

private:
    std::unique_ptr<VeskInterface> window;
};

VESK_TEST_MAIN(TestDecimalSign)
#include "tst_decimalsign.moc"
