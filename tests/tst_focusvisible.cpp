// Walking with Tab alone: every control the keyboard focus lands on looks
// different with the focus than without it. The main window is walked with
// each page of its tab widgets shown, in each plot theme; the Settings
// dialog on each of its pages and their tabs; About and the custom theme's
// dialog as they open.
#include "testmain.h"
#include "veskinterface.h"

#include "about.h"
#include "globaloptions.h"
#include "scopeoptions.h"
#include "settings.h"

#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QString nameOf(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            name += QLatin1Char(' ') + w->objectName();
            break;
        }
    }
    return name;
}

// Tabs once round the chain from the control that has the focus and names,
// with the view given, each stop that looks the same without the focus.
// A chain the walk cannot come round is a fault of its own.
QStringList unseenStops(QWidget *window, const QString &view)
{
    QStringList unseen;
    QList<QWidget *> stops;
    for (;;) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
        QWidget *stop = QApplication::focusWidget();
        if (!stop || stops.contains(stop)) {
            if (!stop || stop != stops.first())
                unseen << view + QStringLiteral(": the walk stops at ") + (stop ? nameOf(stop) : QStringLiteral("no control"));
            break;
        }
        stops << stop;
        const QImage focused = stop->grab().toImage();
        stop->clearFocus();
        const QImage unfocused = stop->grab().toImage();
        stop->setFocus(Qt::TabFocusReason);
        if (focused == unfocused)
            unseen << view + QStringLiteral(": ") + nameOf(stop);
    }
    return unseen;
}

// Shows the widget's page in every tab widget above it.
void reveal(QWidget *widget)
{
    for (QWidget *w = widget; w->parentWidget(); w = w->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

// Walks the window once for each page of the tab widgets in `within`, or
// once when it holds none; `place` names where in the window that is.
QStringList unseenStopsOnEveryPage(QWidget *window, QWidget *within, const QString &place)
{
    const QList<QTabWidget *> tabWidgets = within->findChildren<QTabWidget *>();
    if (tabWidgets.isEmpty())
        return unseenStops(window, place);
    QStringList unseen;
    for (QTabWidget *tabs : tabWidgets) {
        for (int page = 0; page < tabs->count(); ++page) {
            reveal(tabs->widget(page));
            unseen << unseenStops(window, place + QLatin1Char(' ') + tabs->tabText(page).trimmed());
        }
    }
    return unseen;
}

QDialog *activeDialog(QDialog *dialog)
{
    dialog->show();
    return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

} // namespace

class TestFocusVisible : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings().clear();
    }

    void mainWindow_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << 0;
        QTest::newRow("light") << 1;
        QTest::newRow("custom") << 2;
    }
    void mainWindow()
    {
        QFETCH(int, theme);
        VeskInterface window;
        window.scopeOptions->theme = theme;
        emit window.customTheme.applyCustomTheme(theme, window.customTheme.colors());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList unseen = unseenStopsOnEveryPage(&window, &window, QStringLiteral("window"));
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1String("; "))));
    }

    void settingsDialog()
    {
        VeskInterface window;
        Settings dialog(&window, window.optionsMap, QString());
        QVERIFY(activeDialog(&dialog));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listWidget"));
        auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        QCOMPARE(list->count(), 4);
        QStringList unseen;
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            unseen << unseenStopsOnEveryPage(&dialog, stack->currentWidget(), list->item(row)->text());
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1String("; "))));
    }

    void otherDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("About") << "About";
        QTest::newRow("custom theme") << "custom theme";
    }
    void otherDialogs()
    {
        QFETCH(QString, dialog);
        VeskInterface window;
        GlobalOptions options;
        About about(&window, &options);
        QDialog *shown = activeDialog(dialog == QLatin1String("About") ? static_cast<QDialog *>(&about)
                                                                        : &window.customTheme);
        QVERIFY(shown);
        const QStringList unseen = unseenStops(shown, dialog);
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1String("; "))));
    }
};

VESK_TEST_MAIN(TestFocusVisible)
#include "tst_focusvisible.moc"
