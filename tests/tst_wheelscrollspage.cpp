// On a page that scrolls, the wheel moves the page: a value control it
// passes over takes it only once the control has the keyboard focus. Other
// widgets keep the wheel. The docks' pages, the Options page among them,
// follow the rule, and so do the Settings dialog's pages, which do not scroll.
#include "testmain.h"

#include "bringintoview.h"
#include "settings.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"
#include "wheelscrollspage.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

// Notches of the wheel (positive: away from the user) as the window system
// delivers them: to the widget under the pointer, here the middle of the
// given one, passed on to its parents while refused.
void turnWheel(QWidget *widget, int notches)
{
    const QPoint middle = widget->rect().center();
    QWidget *under = widget->childAt(middle);
    if (!under)
        under = widget;
    const QPoint at = under->mapFrom(widget, middle);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent wheel(QPointF(at), QPointF(under->mapToGlobal(at)), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(under, &wheel);
    }
}

// What the wheel would change in the widget.
QVariant valueOf(const QWidget *widget)
{
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentIndex();
    if (auto *slider = qobject_cast<const QAbstractSlider *>(widget))
        return slider->value();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (auto *tabs = qobject_cast<const QTabBar *>(widget))
        return tabs->currentIndex();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->verticalScrollBar()->value();
    return QVariant();
}

// A notch each way over the widget: whether what it holds changed after
// either (one of them changes a control not at its end).
bool changedByNotchEachWay(QWidget *widget)
{
    const QVariant before = valueOf(widget);
    for (int notch : {-1, 1}) {
        turnWheel(widget, notch);
        if (valueOf(widget) != before)
            return true;
    }
    return false;
}

// A tab bar with one tab has nothing to change.
bool isValueControl(const QWidget *widget)
{
    if (auto *tabs = qobject_cast<const QTabBar *>(widget); tabs && tabs->count() < 2)
        return false;
    return valueOf(widget).isValid() && !qobject_cast<const QScrollBar *>(widget)
           && !qobject_cast<const QPlainTextEdit *>(widget);
}

// A page taller than its scroll area, each control in the middle of its range.
struct Page
{
    QScrollArea area;
    QComboBox *combo = new QComboBox;
    QSlider *slider = new QSlider(Qt::Horizontal);
    QDoubleSpinBox *spinBox = new QDoubleSpinBox;
    QTabBar *tabs = new QTabBar;
    QPlainTextEdit *text = new QPlainTextEdit;

    Page()
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        combo->addItems({"one", "two", "three"});
        combo->setCurrentIndex(1);
        slider->setRange(0, 100);
        slider->setValue(50);
        spinBox->setRange(0, 10);
        spinBox->setValue(5);
        for (const char *name : {"one", "two", "three"})
            tabs->addTab(name);
        tabs->setCurrentIndex(1);
        for (int line = 0; line < 100; ++line)
            text->appendPlainText(QString::number(line));
        text->setFixedHeight(80);
        for (QWidget *widget : {static_cast<QWidget *>(combo), static_cast<QWidget *>(slider),
                                static_cast<QWidget *>(spinBox), static_cast<QWidget *>(tabs),
                                static_cast<QWidget *>(text)})
            layout->addWidget(widget);
        layout->addSpacing(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(300, 240);
        WheelScrollsPage::install(&area);
    }

    int position() const { return area.verticalScrollBar()->value(); }
};

} // namespace

class TestWheelScrollsPage : public QObject
{
    Q_OBJECT

private slots:
    void valueControlTakesTheWheelOnceFocused_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("combo box") << "combo box";
        QTest::newRow("slider") << "slider";
        QTest::newRow("spin box") << "spin box";
        QTest::newRow("tab bar") << "tab bar";
    }
    void valueControlTakesTheWheelOnceFocused()
    {
        QFETCH(QString, control);
        Page page;
        QWidget *widget = control == "combo box" ? static_cast<QWidget *>(page.combo)
                          : control == "slider"  ? static_cast<QWidget *>(page.slider)
                          : control == "spin box" ? static_cast<QWidget *>(page.spinBox)
                                                  : static_cast<QWidget *>(page.tabs);
        page.area.show();
        page.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.area));
        page.area.setFocus(); // not the first control, as activation would have it
        const QVariant before = valueOf(widget);
        for (int notch = 1; notch <= 3; ++notch) {
            const int position = page.position();
            turnWheel(widget, -1);
            QVERIFY2(page.position() > position, qPrintable(QStringLiteral("notch %1").arg(notch)));
            QCOMPARE(valueOf(widget), before);
            QVERIFY(!widget->hasFocus());
        }
        turnWheel(widget, 3); // back up, the page's top reached
        QCOMPARE(page.position(), 0);
        QCOMPARE(valueOf(widget), before);

        widget->setFocus(Qt::MouseFocusReason);
        QVERIFY(widget->hasFocus());
        turnWheel(widget, -1);
        QVERIFY(valueOf(widget) != before);
    }

    // A text view scrolls its own lines, focused or not; the page stays.
    void textViewKeepsTheWheel()
    {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        page.text->verticalScrollBar()->setValue(50);
        const int lines = page.text->verticalScrollBar()->value();
        turnWheel(page.text, -1);
        QVERIFY(page.text->verticalScrollBar()->value() > lines);
        QCOMPARE(page.position(), 0);
    }

    // Every value control of the window's scrolling pages, a notch each way
    // over it unfocused: none changes.
    void windowPagesPassTheWheelOn_data()
    {
        QTest::addColumn<QString>("area");
        QTest::newRow("scope dock") << "scrollArea_scope";
        QTest::newRow("generator dock") << "scrollArea";
        QTest::newRow("Options page") << "scrollArea_3";
    }
    void windowPagesPassTheWheelOn()
    {
        QFETCH(QString, area);
        QSettings().clear();
        VeskInterface window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *scrollArea = window.findChild<QScrollArea *>(area);
        QVERIFY(scrollArea);
        window.ui->plotterWidget->setFocus();
        int controls = 0;
        for (QWidget *widget : scrollArea->widget()->findChildren<QWidget *>()) {
            if (!isValueControl(widget))
                continue;
            ++controls;
            QVERIFY2(!changedByNotchEachWay(widget), qPrintable(widget->objectName()));
        }
        QVERIFY(controls > 0);
    }

    // Every value control of each Settings page, its tab shown: unfocused, a
    // notch each way over it changes nothing; focused, one of them changes it.
    // The global page and the custom theme's hold none (one tab; buttons).
    void settingsPagesTakeTheWheelOnceFocused_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("console") << "PythonConsole";
        QTest::newRow("oscilloscope") << "Oscilloscope";
        QTest::newRow("displays") << "MultimeterDisplay";
    }
    void settingsPagesTakeTheWheelOnceFocused()
    {
        QFETCH(QString, page);
        QSettings().clear();
        VeskInterface window;
        Settings dialog(&window, window.optionsMap, page);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget *shown = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentWidget();
        QWidget *list = dialog.findChild<QWidget *>(QStringLiteral("listWidget"));
        int controls = 0;
        for (QWidget *widget : shown->findChildren<QWidget *>()) {
            if (!isValueControl(widget))
                continue;
            ++controls;
            VeskTest::bringIntoView(widget);
            list->setFocus();
            QVERIFY2(!changedByNotchEachWay(widget), qPrintable(widget->objectName()));
            QVERIFY(!widget->hasFocus());
            widget->setFocus(Qt::MouseFocusReason);
            QVERIFY2(widget->hasFocus(), qPrintable(widget->objectName()));
            QVERIFY2(changedByNotchEachWay(widget), qPrintable(widget->objectName()));
        }
        QVERIFY(controls > 0);
    }
};

VESK_TEST_MAIN(TestWheelScrollsPage)
#include "tst_wheelscrollspage.moc"
