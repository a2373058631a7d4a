// Walking with Tab alone: every control the keyboard focus lands on looks
// visibly different with the focus than without it. The main window is
// walked with each page of its tab widgets shown, in each plot theme; the
// Settings dialog on each of its pages and their tabs; About and the custom
// theme's dialog as they open.
#include "testmain.h"
#include "veskinterface.h"

#include "about.h"
#include "globaloptions.h"
#include "scopeoptions.h"
#include "settings.h"
#include "widgetname.h"

#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QtMath>
#include <QTabWidget>

namespace {

// What a picture of a widget looks like on the window behind it: a flat
// button's picture, for one, is partly transparent.
QImage onWindow(const QImage &picture, const QColor &window)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    QImage seen(image.size(), QImage::Format_RGB32);
    seen.fill(window);
    QPainter(&seen).drawImage(0, 0, image);
    return seen;
}

// Pixels that look different in two pictures of the same size: their
// colours lie an eighth of the way from black to white apart or more, summed
// over the channels. A faint mark, such as a focus frame drawn in nearly the
// tone of the highlight under it, does not.
int visiblyDifferingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) >= 96;
        }
    }
    return differing;
}

// Tabs once round the chain from the control that has the focus and names,
// with the view given, each stop whose focus does not show: fewer pixels
// change visibly with it than its letters are tall (an editable text's caret,
// the least of the marks, is taller). A chain the walk cannot come round is a
// fault of its own.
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
                unseen << view + QStringLiteral(": the walk stops at ") + (stop ? VeskTest::widgetName(stop) : QStringLiteral("no control"));
            break;
        }
        stops << stop;
        const QColor window = stop->palette().color(QPalette::Window);
        const QImage focused = onWindow(stop->grab().toImage(), window);
        stop->clearFocus();
        const QImage unfocused = onWindow(stop->grab().toImage(), window);
        stop->setFocus(Qt::TabFocusReason);
        const int letters = qCeil(stop->fontMetrics().ascent() * stop->devicePixelRatioF());
        const int differing = visiblyDifferingPixels(focused, unfocused);
        if (differing < letters)
            unseen << view + QStringLiteral(": %1 (%2 pixels)").arg(VeskTest::widgetName(stop)).arg(differing);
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
