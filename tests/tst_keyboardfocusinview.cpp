// Wherever the keyboard moves the focus to (Tab, Shift+Tab, a shortcut), the
// control lies whole inside every scroll area that holds it (one larger than
// the view from its start on), also when the focus comes in from outside the
// area; a click does not scroll. The scope dock and the Options page inside
// it at 1366 x 768, the Options page in a narrower window, the generator dock
// where it scrolls and the custom theme's grid, each walked once round with
// Tab and with Shift+Tab. The tick box of a check box or checkable group box
// wider than its view shows when Tab moves to it within the area, which
// then centres it.
#include "testmain.h"

#include "keyboardfocusinview.h"
#include "settlelayouts.h"
#include "ui_veskinterface.h"
#include "veskinterface.h"
#include "widgetname.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Whether a view of `view` pixels shows the span of `length` pixels from
// `start` on whole or, longer than the view, fills the view with it from its
// start on.
bool spanShown(int start, int length, int view)
{
    if (length > view)
        return start == 0;
    return start >= 0 && start + length <= view;
}

// The scroll areas holding the widget that do not show it.
QStringList areasHiding(const QWidget *widget)
{
    QStringList hiding;
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        const auto *area = qobject_cast<const QScrollArea *>(above);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        const QPoint at = widget->mapTo(area->viewport(), QPoint(0, 0));
        const QSize view = area->viewport()->size();
        if (!spanShown(at.x(), widget->width(), view.width()) || !spanShown(at.y(), widget->height(), view.height()))
            hiding << area->objectName();
    }
    return hiding;
}

void scrollAll(QWidget *window, bool toEnd)
{
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            bar->setValue(toEnd ? bar->maximum() : bar->minimum());
    }
}

// Tab or Shift+Tab on the control with the focus, and what that queued run.
void press(QWidget *window, bool backwards)
{
    QWidget *from = QApplication::focusWidget();
    if (backwards)
        QTest::keyClick(from ? from : window, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The tick box of a check box or of a checkable group box's title, in the
// widget's coordinates; none for another widget.
QRect tickBox(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    }
    const auto *group = qobject_cast<const QGroupBox *>(widget);
    if (!group || !group->isCheckable())
        return QRect();
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    if (group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, group);
}

// The scroll areas holding the check box or checkable group box that do not
// show its tick box whole.
QStringList areasHidingTickBox(const QWidget *widget)
{
    const QRect box = tickBox(widget);
    QStringList hiding;
    if (box.isEmpty())
        return hiding;
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        const auto *area = qobject_cast<const QScrollArea *>(above);
        if (area && area->widget() && area->widget()->isAncestorOf(widget)
            && !area->viewport()->rect().contains(QRect(widget->mapTo(area->viewport(), box.topLeft()), box.size())))
            hiding << area->objectName();
    }
    return hiding;
}

struct Walk
{
    QStringList hidden;   // stops some area holding them does not show whole
    int stopsInArea = 0;
    bool cameInUnseen = false;   // to a stop the area did not show as the focus came in
};

// Tabs once round the window's chain from the control that has the focus,
// every scroll area scrolled first to the end the walk comes in away from.
Walk walkRound(QWidget *window, bool backwards, const QScrollArea *area)
{
    scrollAll(window, !backwards);
    Walk walk;
    QList<QWidget *> stops;
    bool inside = false;
    for (;;) {
        const QWidget *page = area->widget();
        const QRect shownBefore(-page->pos(), area->viewport()->size());
        press(window, backwards);
        QWidget *stop = QApplication::focusWidget();
        if (!stop || stops.contains(stop))
            break;
        stops << stop;
        const bool cameIn = page->isAncestorOf(stop) && !inside;
        inside = page->isAncestorOf(stop);
        walk.stopsInArea += inside;
        if (cameIn && !shownBefore.contains(QRect(stop->mapTo(page, QPoint(0, 0)), stop->size())))
            walk.cameInUnseen = true;
        QStringList hiding = areasHiding(stop) + areasHidingTickBox(stop);
        hiding.removeDuplicates();
        if (!hiding.isEmpty())
            walk.hidden << VeskTest::widgetName(stop) + QStringLiteral(" in ") + hiding.join(QLatin1String(", "));
    }
    return walk;
}

// A scroll area of the given height holding the page, itself no Tab stop
// (as the program's are).
void holdPage(QScrollArea *area, const QString &name, QWidget *page, int height)
{
    area->setObjectName(name);
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setFixedHeight(height);
}

// A window with a control before and after a scroll area. The area holds,
// at the top of its page, an inner scroll area with a control far down its
// own page, and a control at the page's far end; a label's shortcut
// reaches the inner control.
struct NestedPages
{
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("before"));
    QScrollArea *outer = new QScrollArea;
    QScrollArea *inner = new QScrollArea;
    QPushButton *innerControl = new QPushButton(QStringLiteral("inner"));
    QPushButton *outerLast = new QPushButton(QStringLiteral("outer last"));
    QPushButton *after = new QPushButton(QStringLiteral("after"));

    NestedPages()
    {
        auto *innerPage = new QWidget;
        auto *innerLayout = new QVBoxLayout(innerPage);
        innerLayout->addSpacing(400);
        innerLayout->addWidget(innerControl);
        innerLayout->addSpacing(400);
        holdPage(inner, QStringLiteral("inner"), innerPage, 100);

        auto *outerPage = new QWidget;
        auto *outerLayout = new QVBoxLayout(outerPage);
        outerLayout->addWidget(inner);
        outerLayout->addSpacing(600);
        outerLayout->addWidget(outerLast);
        holdPage(outer, QStringLiteral("outer"), outerPage, 150);

        auto *label = new QLabel(QStringLiteral("&Jump"));
        label->setBuddy(innerControl);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(label),
                                static_cast<QWidget *>(outer), static_cast<QWidget *>(after)})
            layout->addWidget(widget);
        KeyboardFocusInView::install();
    }
};

// A window whose scroll area holds, between two buttons, a check box and a
// checkable group box wider than its view.
struct WideTickBoxes
{
    QWidget window;
    QScrollArea *area = new QScrollArea;
    QCheckBox *checkBox = new QCheckBox(QStringLiteral("check box"));
    QGroupBox *groupBox = new QGroupBox(QStringLiteral("group box"));
    const QList<QWidget *> chain{new QPushButton(QStringLiteral("before")), checkBox, groupBox,
                                 new QPushButton(QStringLiteral("after"))};

    WideTickBoxes()
    {
        groupBox->setCheckable(true);
        checkBox->setMinimumWidth(600);
        groupBox->setMinimumWidth(600);
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        for (QWidget *widget : chain)
            pageLayout->addWidget(widget);
        holdPage(area, QStringLiteral("wide"), page, 200);
        area->setFixedWidth(200);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(area);
        KeyboardFocusInView::install();
    }
};

} // namespace

class TestKeyboardFocusInView : public QObject
{
    Q_OBJECT

private slots:
    // Each way in, both areas scrolled to the end away from the control the
    // focus comes to: the inner one's, at the top of the outer page, or the
    // outer page's last.
    void focusComingInShowsTheControl_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Tab from before") << "Tab";
        QTest::newRow("Shift+Tab from after") << "Shift+Tab";
        QTest::newRow("shortcut") << "shortcut";
    }
    void focusComingInShowsTheControl()
    {
        QFETCH(QString, way);
        NestedPages pages;
        pages.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages.window));
        const bool backwards = way == QLatin1String("Shift+Tab");
        (backwards ? pages.after : pages.before)->setFocus();
        scrollAll(&pages.window, !backwards);
        if (way == QLatin1String("shortcut")) {
            QTest::keyClick(&pages.window, Qt::Key_J, Qt::AltModifier);
            QCoreApplication::processEvents();
        } else {
            press(&pages.window, backwards);
        }
        QWidget *expected = backwards ? pages.outerLast : pages.innerControl;
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(areasHiding(expected), QStringList());
    }

    // Pressed where it shows in part, the control takes the focus where it is.
    void clickDoesNotScroll()
    {
        NestedPages pages;
        pages.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages.window));
        QScrollBar *bar = pages.outer->verticalScrollBar();
        const int half = pages.outerLast->height() / 2;
        bar->setValue(pages.outerLast->mapTo(pages.outer->widget(), QPoint(0, half)).y()
                      - pages.outer->viewport()->height());
        QCOMPARE(areasHiding(pages.outerLast), QStringList{"outer"});
        const int shown = bar->value();
        QTest::mouseClick(pages.outerLast, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
        QCOMPARE(QApplication::focusWidget(), pages.outerLast);
        QCOMPARE(bar->value(), shown);
    }

    // The control is shown once the area has scrolled; by then the area,
    // and the control with it, may be gone (the address sanitizer run
    // would see the scroll reach into them).
    void areaGoneBeforeTheScroll()
    {
        NestedPages pages;
        pages.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&pages.window));
        pages.before->setFocus();
        QTest::keyClick(pages.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pages.innerControl);
        delete pages.outer;
        QCoreApplication::processEvents();
    }

    // Moved to from its neighbour in the area, which centres a control wider
    // than its view.
    void wideControlShowsItsTickBox_data()
    {
        QTest::addColumn<bool>("groupBox");
        QTest::addColumn<bool>("backwards");
        for (const bool groupBox : {false, true}) {
            const char *name = groupBox ? "group box" : "check box";
            QTest::addRow("%s, Tab", name) << groupBox << false;
            QTest::addRow("%s, Shift+Tab", name) << groupBox << true;
        }
    }
    void wideControlShowsItsTickBox()
    {
        QFETCH(bool, groupBox);
        QFETCH(bool, backwards);
        WideTickBoxes boxes;
        boxes.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&boxes.window));
        QWidget *wide = groupBox ? static_cast<QWidget *>(boxes.groupBox) : boxes.checkBox;
        QVERIFY(wide->width() > boxes.area->viewport()->width());
        const int at = boxes.chain.indexOf(wide);
        boxes.chain[backwards ? at + 1 : at - 1]->setFocus();
        press(&boxes.window, backwards);
        QCOMPARE(QApplication::focusWidget(), wide);
        QVERIFY(!tickBox(wide).isEmpty());
        QCOMPARE(areasHidingTickBox(wide), QStringList());
    }

    // Each place in a window where it scrolls: the generator's sections take
    // less height than the scope's pages.
    void windowPlaces_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("page");   // of the scope dock
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("backwards");
        const struct
        {
            const char *name;
            const char *area;
            int page;
            QSize size;
        } places[] = {
            {"scope dock", "scrollArea_scope", 0, QSize(1366, 768)},
            {"Options page", "scrollArea_3", 3, QSize(1366, 768)},
            {"generator dock", "scrollArea", 1, QSize(800, 480)},
            {"custom theme", "customTheme", 1, QSize(1366, 768)},
            // 1366 x 768 at 125 %: the Options page is wider than the dock.
            {"narrow Options page", "scrollArea_3", 3, QSize(1093, 614)},
        };
        for (const auto &place : places) {
            QTest::addRow("%s, Tab", place.name) << place.area << place.page << place.size << false;
            QTest::addRow("%s, Shift+Tab", place.name) << place.area << place.page << place.size << true;
        }
    }
    void windowPlaces()
    {
        QFETCH(QString, area);
        QFETCH(int, page);
        QFETCH(QSize, size);
        QFETCH(bool, backwards);
        QSettings().clear();
        VeskInterface window;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui->mainTabWidget->setCurrentIndex(page);
        VeskTest::settleLayouts();
        QWidget *walked = &window;
        QScrollArea *scrollArea = window.findChild<QScrollArea *>(area);
        if (area == QLatin1String("customTheme")) {
            walked = &window.customTheme;
            walked->show();
            walked->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), walked);
            scrollArea = walked->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
            walked->findChild<QWidget *>(QStringLiteral("applyButton"))->setFocus();
        } else {
            window.ui->plotterWidget->setFocus();
        }
        QVERIFY(scrollArea);
        QVERIFY2(scrollArea->verticalScrollBar()->maximum() > 0, "the area has nothing to scroll");
        const Walk walk = walkRound(walked, backwards, scrollArea);
        QVERIFY2(walk.hidden.isEmpty(), qPrintable(walk.hidden.join(QLatin1String("; "))));
        QVERIFY(walk.stopsInArea > 1);
        QVERIFY2(walk.cameInUnseen, "the focus came into the area only where it showed");
    }
};

VESK_TEST_MAIN(TestKeyboardFocusInView)
#include "tst_keyboardfocusinview.moc"
