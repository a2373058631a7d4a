// The boxes where numbers are typed (the generator's constant and levels,
// the trigger's timing, the console's default size in Settings) take what is
// typed as meant, whatever the desktop's convention: a point and a comma
// alike as the decimal sign and no group separators; a whole-number box
// rounds a typed decimal, halves away from zero; a number beyond the range
// becomes the range's nearest end once the entry is finished. A box that
// sends once the entry is finished sends once, what it then shows, and
// Escape abandons an edit in it. One process cannot switch the desktop's
// language: each box is given the locale instead.
#include "testmain.h"

#include "bringintoview.h"
#include "logcapture.h"
#include "optionsmetatypes.h"
#include "protocol.h"
#include "pythonconsoleoptions.h"
#include "settings.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"

#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QSpinBox>

#include <limits>
#include <memory>

namespace {

// How an entry is finished: Return, or leaving the box; Escape abandons it
// before the box is left.
const char *const pressingReturn = "Return";
const char *const leaving = "leave";
const char *const escaping = "Escape";

constexpr int noRequest = std::numeric_limits<int>::min();

struct Entry
{
    const char *typed;
    const char *end;
    const char *value; // as the box shows it in the C locale
    int sent = noRequest; // the value of the one request
};

// The box's value at its decimals, as the C locale writes it.
QString valueText(const QAbstractSpinBox *box)
{
    if (auto *spinBox = qobject_cast<const QSpinBox *>(box))
        return QString::number(spinBox->value());
    auto *doubleBox = qobject_cast<const QDoubleSpinBox *>(box);
    return QString::number(doubleBox->value(), 'f', doubleBox->decimals());
}

// What the box shows for that value in its own locale, which it writes
// without group separators.
QString shownText(const QAbstractSpinBox *box, const QString &value)
{
    QLocale locale = box->locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString prefix = box->property("prefix").toString();
    const QString suffix = box->property("suffix").toString();
    return prefix + locale.toString(value.toDouble(), 'f', box->property("decimals").toInt()) + suffix;
}

void setValue(QAbstractSpinBox *box, double value)
{
    box->metaObject()->userProperty().write(box, value);
}

// Types into the box with all of its text selected, as a user replacing
// the value would, and finishes the entry as told.
void typeEntry(QAbstractSpinBox *box, const QString &typed, const QString &end, QWidget *elsewhere)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, typed);
    if (end == pressingReturn) {
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    if (end == escaping)
        QTest::keyClick(box, Qt::Key_Escape);
    elsewhere->setFocus(Qt::TabFocusReason);
}

} // namespace

class TestDecimalSign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSettings().clear();
        window.reset(new VeskInterface);
        window->instrumentCommands.setBulkCollectMode(true);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanupTestCase() { window.reset(); }

    // The value is what the box shows at its decimals once the entry is
    // finished; the level boxes show what their slider's position gives, and
    // the position is what they send. Each box starts from a value in its
    // range that no entry gives.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("sent");
        const struct
        {
            const char *box;
            int index;
            double start;
            Entry entries[8];
        } boxes[] = {
            {"spinBoxConstant",
             CFG_WAVE_CONSTANT_LEVEL,
             1000,
             {{"0.5", pressingReturn, "1", 1},
              {"0,5", pressingReturn, "1", 1},
              {"-0.25", pressingReturn, "0", 0},
              {"-2,5", pressingReturn, "-3", -3},
              {"1,234", pressingReturn, "1", 1},
              {"30000", leaving, "29696", 29696},
              {"-40000", leaving, "-29696", -29696},
              {"1,2", escaping, "1000", noRequest}}},
            {"doubleSpinBoxAmp",
             CFG_WAVE_AMPLITUDE,
             1,
             {{"0.5", pressingReturn, "0.50", 58},
              {"0,5", pressingReturn, "0.50", 58},
              {"-0.25", pressingReturn, "0.00", 0},
              {"2,5", pressingReturn, "2.00", 232},
              {"1,234", pressingReturn, "1.23", 143},
              {"3,5", leaving, "2.00", 232},
              {"-1", leaving, "0.00", 0},
              {"1,2", escaping, "1.00", noRequest}}},
            {"doubleSpinBoxDuty",
             CFG_WAVE_DUTY,
             50,
             {{"0.5", pressingReturn, "0.4", 1},
              {"0,5", pressingReturn, "0.4", 1},
              {"-0.25", pressingReturn, "0.4", 1},
              {"2,5", pressingReturn, "2.3", 6},
              {"1,234", pressingReturn, "1.2", 3},
              {"150", leaving, "99.6", 255},
              {"-5", leaving, "0.4", 1},
              {"1,2", escaping, "50.0", noRequest}}},
            {"doubleSpinBoxOffset",
             CFG_WAVE_OFFSET,
             1,
             {{"0.5", pressingReturn, "0.50", 32},
              {"0,5", pressingReturn, "0.50", 32},
              {"-0.25", pressingReturn, "-0.25", 240},
              {"2,5", pressingReturn, "1.99", 127},
              {"1,234", pressingReturn, "1.23", 79},
              {"3", leaving, "1.99", 127},
              {"-3,5", leaving, "-1.99", 129},
              {"1,2", escaping, "1.00", noRequest}}},
            {"doubleSpinBoxTrigAuto",
             CFG_AUTO_TRIGGER,
             5,
             {{"0.5", pressingReturn, "0.50000", 11},
              {"0,5", pressingReturn, "0.50000", 11},
              {"-0.25", pressingReturn, "0.16384", 3},
              {"2,5", pressingReturn, "2.50000", 60},
              {"1,234", pressingReturn, "1.23400", 29},
              {"11", leaving, "10.48580", 255},
              {"0,1", leaving, "0.16384", 3},
              {"1,2", escaping, "5.00000", noRequest}}},
            {"doubleSpinBoxTrigHold",
             CFG_TRIGGER_HOLD,
             100,
             {{"0.5", pressingReturn, "1", 1},
              {"0,5", pressingReturn, "1", 1},
              {"-0.25", pressingReturn, "0", 0},
              {"2,5", pressingReturn, "3", 3},
              {"1,234", pressingReturn, "1", 1},
              {"99999", leaving, "255", 255},
              {"-5", leaving, "0", 0},
              {"12", escaping, "100", noRequest}}},
        };
        for (const char *locale : {"de_DE", "C"}) {
            for (const auto &box : boxes) {
                for (const Entry &entry : box.entries)
                    QTest::addRow("%s, %s, %s, %s", box.box, locale, entry.typed, entry.end)
                        << box.box << box.index << box.start << locale << entry.typed << entry.end << entry.value
                        << entry.sent;
            }
        }
    }
    void typedNumbers()
    {
        QFETCH(QString, box);
        QFETCH(int, index);
        QFETCH(double, start);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, end);
        QFETCH(QString, value);
        QFETCH(int, sent);
        auto *spinBox = window->findChild<QAbstractSpinBox *>(box);
        QVERIFY(spinBox);
        VeskTest::bringIntoView(spinBox);
        QVERIFY(spinBox->isVisible());
        spinBox->setLocale(QLocale(locale));
        setValue(spinBox, start);

        LogCapture log;
        typeEntry(spinBox, typed, end, window->ui->plotterWidget);
        QVERIFY(!spinBox->hasFocus() || end == pressingReturn);
        QCOMPARE(valueText(spinBox), value);
        QCOMPARE(spinBox->text(), shownText(spinBox, value));
        const QString request = QStringLiteral("Bulk write to USB: index(%1) value:").arg(index);
        const QStringList requests = log.messages().filter(QRegularExpression('^' + QRegularExpression::escape(request)));
        QCOMPARE(requests, sent == noRequest ? QStringList() : QStringList{request + QString::number(sent)});
    }

    // The dialog sends nothing: its boxes hold the value OK stores. Escape
    // passes on to the dialog, which closes and stores nothing.
    void typedNumbersInSettings_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("value");
        const struct
        {
            const char *box;
            Entry entries[6];
        } boxes[] = {
            // Columns run 40 to 999 and start at 120.
            {"spinBoxDefaultConsoleWidth",
             {{"80,5", pressingReturn, "81"},
              {"80.5", pressingReturn, "81"},
              {"99,49", leaving, "99"},
              {"1500", leaving, "999"},
              {"30", pressingReturn, "40"},
              {"90,5", escaping, "120"}}},
            // Rows run 1 to 999 and start at 20.
            {"spinBoxDefaultConsoleHeight",
             {{"2,5", pressingReturn, "3"},
              {"2.5", pressingReturn, "3"},
              {"7,49", leaving, "7"},
              {"1000", leaving, "999"},
              {"-5", pressingReturn, "1"},
              {"2,5", escaping, "20"}}},
        };
        for (const char *locale : {"de_DE", "C"}) {
            for (const auto &box : boxes) {
                for (const Entry &entry : box.entries)
                    QTest::addRow("%s, %s, %s, %s", box.box, locale, entry.typed, entry.end)
                        << box.box << locale << entry.typed << entry.end << entry.value;
            }
        }
    }
    void typedNumbersInSettings()
    {
        QFETCH(QString, box);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, end);
        QFETCH(QString, value);
        auto *options = window->optionsMap->value(QStringLiteral("PythonConsoleOptions"))
                            ->value<PythonConsoleOptions *>();
        options->sizeWidthDefault = 120;
        options->sizeHeightDefault = 20;
        Settings dialog(window.get(), window->optionsMap, QStringLiteral("PythonConsole"));
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *spinBox = dialog.findChild<QSpinBox *>(box);
        QVERIFY(spinBox && spinBox->isVisible());
        spinBox->setLocale(QLocale(locale));

        typeEntry(spinBox, typed, end, dialog.findChild<QWidget *>(QStringLiteral("listWidget")));
        if (end != escaping) {
            QCOMPARE(valueText(spinBox), value);
            QCOMPARE(spinBox->text(), shownText(spinBox, value));
        }
        // Return goes on to the dialog's default button, OK.
        if (end == leaving) {
            QVERIFY(dialog.isVisible());
            QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), end == escaping ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(QString::number(box == "spinBoxDefaultConsoleWidth" ? options->sizeWidthDefault
                                                                     : options->sizeHeightDefault),
                 value);
    }

private:
    std::unique_ptr<VeskInterface> window;
};

VESK_TEST_MAIN(TestDecimalSign)
#include "tst_decimalsign.moc"
