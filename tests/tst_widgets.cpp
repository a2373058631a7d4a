/*
 * Tests the program's custom widgets and layout helpers with QtTest: the collapsible panel's
 * properties, signals, arrow and check box, the clickable label, the colour button's swatch and
 * painting, and the helpers that steer tab widgets, docks, scroll areas, text views and
 * word-wrapped labels. Each slot builds its widgets on the stack, most often shows them and waits
 * until they are exposed, then drives them through setters, synthetic mouse input or window
 * resizes and checks signals, geometry or grabbed pixels. Data-driven slots pair with a _data slot
 * whose rows QFETCH reads by column name. Checks that depend on layout call
 * VeskTest::settleLayouts after each change before they read any geometry.
 */
#include "testmain.h"
#include "clickablelabel.h"
#include "collapsiblepanel.h"
#include "colorbutton.h"
#include "dockwidthregain.h"
#include "lastlineinview.h"
#include "scrollcontentfit.h"
#include "tabrelayoutfilter.h"
#include "wholewordsfit.h"
#include "settlelayouts.h"
#include "wrappedlines.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Finds the panel's toggle button by object name; findChild returns nullptr when no child matches,
// so callers check the result with QVERIFY before using it.
QToolButton *toggleOf(CollapsiblePanel &panel)
{
    return panel.findChild<QToolButton *>("__qt__passive_toggleButton");
}

// Finds the panel's check box by the object name it carries as it stands; the tests click it and
// check whether it is visible.
QCheckBox *checkBoxOf(CollapsiblePanel &panel)
{
    return panel.findChild<QCheckBox *>("__qt__passive_comboBox");
}

// Finds the label that shows the panel's text, which is separate from the title label found by
// name in newPanel and textsAndVisibility.
QLabel *textLabelOf(CollapsiblePanel &panel)
{
    return panel.findChild<QLabel *>("__qt__passive_text");
}

// Builds an icon whose Off and On states differ, red for Off and green for On, so that a panel
// given it holds a non-null icon in iconRule.
QIcon foldIcon()
{
    QPixmap off(16, 16), on(16, 16);
    off.fill(Qt::red);
    on.fill(Qt::green);
    QIcon icon;
    icon.addPixmap(off, QIcon::Normal, QIcon::Off);
    icon.addPixmap(on, QIcon::Normal, QIcon::On);
    return icon;
}

// A page that asks for more room than the least it can be laid out in, as
// a form's page whose widgets carry minimum sizes below what they show.
class AskingPage : public QWidget
{
public:
    // The page asks for 200 pixels of width and the given height, but could be laid out as low as
    // 20 pixels.
    explicit AskingPage(int height)
        : asked(200, height)
    {
    }
    // The preferred size, for example 200×600 for the tall page in scrolledTabsFollowTheShownPage.
    QSize sizeHint() const override { return asked; }
    // Keeps the asked width and lowers only the height to 20, so only the height can be squeezed
    // below the hint.
    QSize minimumSizeHint() const override { return {asked.width(), 20}; }

private:
    // Width and height returned by sizeHint; minimumSizeHint reuses only the width.
    QSize asked;
};

// Counts the presses that travel on from a child.
class PressCounter : public QWidget
{
public:
    // Incremented for each press event that reaches this widget; clickableLabel expects it to stay
    // at 0.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Passes the event on to the default handler after counting it.
        QWidget::mousePressEvent(event);
    }
};

// Counts paint events of the watched widget.
class PaintCounter : public QObject
{
public:
    // Number of Paint events seen since the filter was installed.
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the widget paint as usual; the filter only watches.
        return false;
    }
};

// Unites the areas painted on the watched widget.
class PaintedArea : public QObject
{
public:
    // The union of every paint event's region, in the watched widget's own coordinates.
    QRegion area;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paint events carry the region to repaint; adding them up shows everything repainted
        // while the filter was installed.
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// What a colour with alpha looks like painted over an opaque background.
QColor over(const QColor &color, const QColor &background)
{
    // Standard "over" blending on each channel; for example red 200 at alpha 128 (a ≈ 0.502) over
    // white gives 200·0.502 + 255·0.498 ≈ 227. The result is opaque, because fromRgbF is given no
    // alpha.
    const double a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
                            color.greenF() * a + background.greenF() * (1 - a),
                            color.blueF() * a + background.blueF() * (1 - a));
}

// Compares two colours channel by channel, alpha included, allowing for rounding in blending and
// in grabbing.
bool near(QColor actual, QColor expected)
{
    // Three units out of 255 per channel; over() returns alpha 255, so the grabbed pixel must be
    // close to opaque as well.
    const int tolerance = 3;
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance
        && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// A window holding tab widgets within tab widgets, each filtered, with a
// reading on two inner pages and a plain outer page to hide them behind.
struct NestedTabs
{
    // Declared first so it is built before the widgets below are placed in its layout; as their Qt
    // parent, the window deletes outer, inner and both readings when it is destroyed.
    QWidget window;
    // The outer tab widget; page 0 holds the inner tab widget and page 1 is a blank page used to
    // hide it.
    QTabWidget *outer = new QTabWidget;
    QTabWidget *inner = new QTabWidget;
    // Both readings start with the same text, so both pages begin with labels of the same size;
    // this one sits on inner page 0, which is current by default.
    QLabel *shownReading = new QLabel(QStringLiteral("0.57 mV"));
    // Sits on inner page 1, hidden until that page is chosen.
    QLabel *hiddenReading = new QLabel(QStringLiteral("0.57 mV"));

    // Builds window → outer tabs → inner tabs → one page for each reading, and only then installs
    // the filter on both tab widgets, so every page already exists when each filter is installed.
    NestedTabs()
    {
        auto *windowLayout = new QVBoxLayout(&window);
        windowLayout->addWidget(outer);
        // Each reading gets its own page widget with a layout, so changes to the label's size hint
        // reach the inner tab widget through that layout.
        for (QLabel *reading : {shownReading, hiddenReading}) {
            auto *page = new QWidget;
            auto *pageLayout = new QVBoxLayout(page);
            pageLayout->addWidget(reading);
            inner->addTab(page, QStringLiteral("Reading"));
        }
        outer->addTab(inner, QStringLiteral("Meter"));
        outer->addTab(new QWidget, QStringLiteral("Other"));
        TabRelayoutFilter::install(outer);
        TabRelayoutFilter::install(inner);
    }
};

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Checks the defaults of a new panel: collapsed, checkable but unchecked, box and text label
    // visible, a down arrow, and an empty title and text.
    void newPanel()
    {
        // A panel with no parent becomes a top-level window when shown.
        CollapsiblePanel panel(nullptr);
        // The spies are attached before show, so the zero counts at the end prove that neither
        // construction nor showing emits collapsedChanged or checkedChanged.
        QSignalSpy collapsedSpy(&panel, &CollapsiblePanel::collapsedChanged);
        QSignalSpy checkedSpy(&panel, &CollapsiblePanel::checkedChanged);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QVERIFY(toggleOf(panel));
        QVERIFY(checkBoxOf(panel));
        QVERIFY(panel.findChild<QLabel *>("__qt__passive_label"));
        QVERIFY(textLabelOf(panel));
        QVERIFY(panel.isCollapsed());
        QVERIFY(panel.isCheckable());
        QVERIFY(!panel.isChecked());
        QVERIFY(checkBoxOf(panel)->isVisible());
        QVERIFY(textLabelOf(panel)->isVisible());
        QCOMPARE(toggleOf(panel)->arrowType(), Qt::DownArrow);
        QVERIFY(panel.title().isEmpty());
        QVERIFY(panel.text().isEmpty());
        QCOMPARE(collapsedSpy.count(), 0);
        QCOMPARE(checkedSpy.count(), 0);
    }

    // Checks the panel's own Q_PROPERTY list, its order and the notify signals of the two state
    // properties.
    void propertiesInOrder()
    {
        const QMetaObject &meta = CollapsiblePanel::staticMetaObject;
        QStringList names;
        // Starting at propertyOffset skips the properties inherited from QWidget; the indices run
        // in the order the properties are declared.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            // Every own property must be writable, designable and stored.
            QVERIFY(property.isWritable() && property.isDesignable() && property.isStored());
            names << property.name();
        }
        QCOMPARE(names, QStringList({"title", "checkable", "checked", "icon", "iconSize",
                                     "collapsed", "text"}));
        QCOMPARE(meta.property(meta.indexOfProperty("checked")).notifySignal().name(),
                 QByteArray("checkedChanged"));
        QCOMPARE(meta.property(meta.indexOfProperty("collapsed")).notifySignal().name(),
                 QByteArray("collapsedChanged"));
    }

    // Each row gives the start state, an action and the state the single collapsedChanged emission
    // must carry, which is also the expected final state, plus the arrow that must follow.
    void foldState_data()
    {
        QTest::addColumn<bool>("startCollapsed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<Qt::ArrowType>("arrow");

        // Setting the current state again still emits once, so listeners always hear about a set
        // even when nothing changes.
        QTest::newRow("collapse while collapsed still announces") << true << "collapse" << true << Qt::DownArrow;
        QTest::newRow("expand while expanded still announces") << false << "expand" << false << Qt::UpArrow;
        QTest::newRow("expand") << true << "expand" << false << Qt::UpArrow;
        QTest::newRow("collapse") << false << "collapse" << true << Qt::DownArrow;
        // The table expects update() on the panel to emit collapsedChanged once with the current
        // state.
        QTest::newRow("update re-announces collapsed") << true << "update" << true << Qt::DownArrow;
        QTest::newRow("update re-announces expanded") << false << "update" << false << Qt::UpArrow;
        // A click on the toggle button flips the state: collapsed becomes expanded with an up
        // arrow.
        QTest::newRow("click unfolds") << true << "click" << false << Qt::UpArrow;
        QTest::newRow("click folds") << false << "click" << true << Qt::DownArrow;
    }

    void foldState()
    {
        QFETCH(bool, startCollapsed);
        QFETCH(QString, action);
        QFETCH(bool, announced);
        QFETCH(Qt::ArrowType, arrow);

        CollapsiblePanel panel(nullptr);
        // The start state is set before the spy exists, so its emission is not counted.
        panel.setCollapsed(startCollapsed);
        QSignalSpy spy(&panel, &CollapsiblePanel::collapsedChanged);

        // Any action other than collapse, expand or update clicks the toggle button.
        if (action == "collapse")
            panel.setCollapsed(true);
        else if (action == "expand")
            panel.setCollapsed(false);
        else if (action == "update")
            panel.update();
        else
            toggleOf(panel)->click();

        // Exactly one emission is expected for every action, including the ones that do not change
        // the state.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), announced);
        // The getter and the property must agree with the emitted value.
        QCOMPARE(panel.isCollapsed(), announced);
        QCOMPARE(panel.property("collapsed").toBool(), announced);
        QCOMPARE(toggleOf(panel)->arrowType(), arrow);
    }

    // Rows give whether the panel is checkable, its start state, an action, and the value of the
    // single expected checkedChanged emission, which is also the final state.
    void checkState_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("startChecked");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("announced");

        QTest::newRow("check") << true << false << "check" << true;
        QTest::newRow("uncheck") << true << true << "uncheck" << false;
        QTest::newRow("check while checked still announces") << true << true << "check" << true;
        QTest::newRow("uncheck while unchecked still announces") << true << false << "uncheck" << false;
        // Clicks go to the real check box with a synthetic mouse click, so the panel must pass on
        // the box's own change.
        QTest::newRow("click checks") << true << false << "click" << true;
        QTest::newRow("click unchecks") << true << true << "click" << false;
        // The box refuses the change, so the panel must not claim it.
        QTest::newRow("not checkable refuses check") << false << false << "check" << false;
    }

    void checkState()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, startChecked);
        QFETCH(QString, action);
        QFETCH(bool, announced);

        CollapsiblePanel panel(nullptr);
        // The check state is set before checkability; in the single row with checkable false the
        // start state is unchecked.
        panel.setChecked(startChecked);
        panel.setCheckable(checkable);
        // Shown so that the check box can take a real mouse click.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Attached after setup, so only the action's emission is counted.
        QSignalSpy spy(&panel, &CollapsiblePanel::checkedChanged);

        if (action == "check")
            panel.setChecked(true);
        else if (action == "uncheck")
            panel.setChecked(false);
        else
            QTest::mouseClick(checkBoxOf(panel), Qt::LeftButton);

        // One emission even when the value is unchanged, as in foldState.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), announced);
        QCOMPARE(panel.isChecked(), announced);
    }

    // Checks that checkability shows and hides the box and how it interacts with the checked
    // state.
    void checkableHidesBox()
    {
        CollapsiblePanel panel(nullptr);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // Visibility is only meaningful after showing, so the panel is shown and exposed first.
        panel.setCheckable(false);
        QVERIFY(!checkBoxOf(panel)->isVisible());
        QVERIFY(!panel.isCheckable());
        panel.setCheckable(true);
        QVERIFY(checkBoxOf(panel)->isVisible());
        QVERIFY(panel.isCheckable());

        // Re-enabling keeps the state the box holds.
        panel.setChecked(true);
        QSignalSpy spy(&panel, &CollapsiblePanel::checkedChanged);
        // Setting checkable to true when it already is must neither emit nor clear the state.
        panel.setCheckable(true);
        QVERIFY(panel.isChecked());
        QCOMPARE(spy.count(), 0);

        // The box cannot stay checked once it is not checkable; the panel
        // says so instead of leaving listeners with a stale state.
        panel.setCheckable(false);
        QVERIFY(!panel.isChecked());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // A second setCheckable(false) adds no emission, since the state is already unchecked.
        panel.setCheckable(false);
        QCOMPARE(spy.count(), 1);
    }

    // Rows pair icon presence with the fold state and the arrow expected: with an icon the arrow
    // is Qt::NoArrow whatever the fold state.
    void iconRule_data()
    {
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<Qt::ArrowType>("arrow");

        QTest::newRow("no icon, expanded") << false << false << Qt::UpArrow;
        QTest::newRow("no icon, collapsed") << false << true << Qt::DownArrow;
        QTest::newRow("icon, expanded") << true << false << Qt::NoArrow;
        QTest::newRow("icon, collapsed") << true << true << Qt::NoArrow;
    }

    void iconRule()
    {
        QFETCH(bool, withIcon);
        QFETCH(bool, collapsed);
        QFETCH(Qt::ArrowType, arrow);

        // Each row starts from the opposite icon state, then sets the wanted one after folding, so
        // the arrow is worked out again on the icon change rather than left from construction.
        CollapsiblePanel panel(nullptr);
        // Start from the opposite icon so the rule has to change the arrow.
        panel.setIcon(withIcon ? QIcon() : foldIcon());
        // The fold state is set while the opposite icon is in place.
        panel.setCollapsed(collapsed);
        panel.setIcon(withIcon ? foldIcon() : QIcon());
        QCOMPARE(toggleOf(panel)->arrowType(), arrow);
        // A null icon stands for "no icon" here, which is how the no-icon rows clear it.
        QCOMPARE(panel.icon().isNull(), !withIcon);

        // The arrow follows later fold changes too.
        panel.setCollapsed(!collapsed);
        // After the flip the state is !collapsed: with no icon and collapsed true the panel is now
        // expanded, so UpArrow; with an icon it stays NoArrow.
        const Qt::ArrowType followed = withIcon ? Qt::NoArrow : (collapsed ? Qt::UpArrow : Qt::DownArrow);
        QCOMPARE(toggleOf(panel)->arrowType(), followed);
    }

    // Checks that title and text reach their labels and that hiding the text keeps its value.
    void textsAndVisibility()
    {
        CollapsiblePanel panel(nullptr);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        panel.setTitle("Sweep");
        // The trailing space is part of the text and must come back unchanged.
        panel.setText("1000.00Hz ");
        QCOMPARE(panel.title(), QString("Sweep"));
        QCOMPARE(panel.text(), QString("1000.00Hz "));
        // The title is shown by the separate label found by name.
        QCOMPARE(panel.findChild<QLabel *>("__qt__passive_label")->text(), QString("Sweep"));

        panel.setTextVisible(false);
        QVERIFY(!textLabelOf(panel)->isVisible());
        // Hiding the text label must not clear the stored text.
        QCOMPARE(panel.text(), QString("1000.00Hz "));
        panel.setTextVisible(true);
        QVERIFY(textLabelOf(panel)->isVisible());
    }

    // A form may give the header a minimum far below its row, as the
    // scope's Cursors header has (8 pixels): squeezed, it keeps its row.
    void panelKeepsItsRow()
    {
        // The window is made 10 pixels tall, far below what the panel plus a second widget need,
        // so the layout has to squeeze something.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *panel = new CollapsiblePanel(&window);
        panel->setTitle("Cursors");
        // A minimum of 8 pixels in height, below the row the header needs.
        panel->setMinimumSize(0, 8);
        layout->addWidget(panel);
        // A plain sibling widget that can take the squeeze instead of the panel.
        layout->addWidget(new QWidget(&window));
        window.resize(200, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VeskTest::settleLayouts();
        // The panel must still be as tall as its size hint; the message reports the height it got
        // against the height it wanted.
        QVERIFY2(panel->height() >= panel->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 px of %2").arg(panel->height()).arg(panel->sizeHint().height())));
    }

    // A style sheet background on the panel itself must be painted; grab() renders the widget
    // without showing it.
    void panelPaintsStyleSheetBackground()
    {
        CollapsiblePanel panel(nullptr);
        panel.setStyleSheet("CollapsiblePanel { background-color: rgb(10, 120, 200); }");
        panel.resize(200, 30);
        const QImage image = panel.grab().toImage();
        // The centre pixel is compared exactly, so no translucency or border may cover the middle
        // of the panel.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(10, 120, 200));
    }

    // The header as the main window shows it: a style sheet of its own
    // under a window that carries the theme's.
    void themedHeaderDrawsCheckBoxAndKeepsFont()
    {
        QWidget window;
        auto *panel = new CollapsiblePanel(&window);
        QFont bold = panel->font();
        bold.setBold(true);
        panel->setFont(bold);
        // The panel's own style sheet turns on style sheet handling for it, as the heading
        // describes.
        panel->setStyleSheet("padding-right: 0px;");
        panel->setCheckable(true);
        panel->setTitle("Sweep");
        panel->setGeometry(0, 0, 200, 24);
        // The theme is read from a Qt resource path, so it must be compiled into the test's
        // resources or the QVERIFY on open fails.
        QFile theme(":/themes/theme-win.qss");
        QVERIFY(theme.open(QIODevice::ReadOnly));
        window.setStyleSheet(QString::fromLatin1(theme.readAll()));
        window.resize(200, 24);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCheckBox *box = checkBoxOf(*panel);
        // The box's rectangle in the panel's coordinates, used to grab only that area.
        const QRect boxArea(box->mapTo(panel, QPoint(0, 0)), box->size());
        const QImage withBox = panel->grab(boxArea).toImage();
        box->hide();
        const QImage withoutBox = panel->grab(boxArea).toImage();
        // The two grabs of the same area must differ; identical images would mean the unchecked
        // box left no mark under the theme.
        QVERIFY2(withBox != withoutBox, "the unchecked box is not drawn");

        auto *title = panel->findChild<QLabel *>("__qt__passive_label");
        // The bold font set on the panel before the theme must survive the window's style sheet on
        // both labels.
        QVERIFY(title->font().bold());
        QVERIFY(textLabelOf(*panel)->font().bold());
        // Later changes of the panel's font still reach the labels.
        bold.setItalic(true);
        panel->setFont(bold);
        QVERIFY(title->font().italic());
        QVERIFY(textLabelOf(*panel)->font().italic());
    }

    // Presses with each of the three main mouse buttons.
    void clickableLabel_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void clickableLabel()
    {
        QFETCH(int, pressed);
        // Stored as int in the table and converted back to a mouse button here.
        const auto button = Qt::MouseButton(pressed);
        PressCounter parent;
        auto *label = new ClickableLabel(&parent);
        label->setText("0.000");
        label->resize(60, 20);
        parent.resize(100, 40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy spy(label, &ClickableLabel::clicked);

        // A press, not a full click, is enough for clicked to fire once; the parent's counter at 0
        // shows the press did not travel on to it.
        QTest::mousePress(label, button, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(parent.presses, 0);
        // The release must not emit clicked a second time.
        QTest::mouseRelease(label, button, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
    }

    // Rows give the button's enabled state, its colour and the alpha the swatch is expected to be
    // painted with: 255 when enabled, 50 when disabled, and the colour's own alpha when it is
    // translucent.
    void colorButtonSwatch_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("alpha");

        QTest::newRow("enabled") << true << QColor(30, 160, 90) << 255;
        QTest::newRow("disabled") << false << QColor(30, 160, 90) << 50;
        QTest::newRow("enabled, translucent colour") << true << QColor(200, 40, 10, 128) << 128;
    }

    void colorButtonSwatch()
    {
        QFETCH(bool, enabled);
        QFETCH(QColor, color);
        QFETCH(int, alpha);

        ColorButton button(nullptr);
        // A new button holds an invalid colour until one is set.
        QVERIFY(!button.currentColor().isValid());
        button.setCurrentColor(color);
        QCOMPARE(button.currentColor(), color);
        button.setEnabled(enabled);
        button.resize(40, 20);
        // Grabbed without showing; the image must be exactly the widget's 40×20 pixels.
        const QImage image = button.grab().toImage();
        QCOMPARE(image.size(), QSize(40, 20));

        QColor painted = color;
        painted.setAlpha(alpha);
        // The swatch colour expected after blending over the background, sampled at the top-left
        // pixel, which lies outside the swatch.
        const QColor expected = over(painted, image.pixelColor(0, 0));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The swatch is the rectangle from (6,6) to (33,13): 40 − 6 − 6 = 28 columns and
                // 20 − 6 − 6 = 8 rows.
                const bool inside = x >= 6 && x <= 33 && y >= 6 && y <= 13;
                const QColor pixel = image.pixelColor(x, y);
                // Pixels inside the swatch must be close to the blended colour and every pixel
                // outside must not be, so the swatch has exactly this position and size.
                if (inside)
                    QVERIFY2(near(pixel, expected), qPrintable(QString("pixel %1,%2 is %3")
                                                                   .arg(x).arg(y).arg(pixel.name(QColor::HexArgb))));
                else
                    QVERIFY2(!near(pixel, expected), qPrintable(QString("pixel %1,%2 outside the swatch")
                                                                    .arg(x).arg(y)));
            }
        }
    }

    // Rows name a state and the frame colour the style sheet gives that state.
    void colorButtonStyleSheetStates_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("frame");

        QTest::newRow("normal") << true << false << QColor(0, 0, 255);
        QTest::newRow("pressed") << true << true << QColor(0, 255, 0);
        QTest::newRow("disabled") << false << false << QColor(255, 0, 0);
    }

    void colorButtonStyleSheetStates()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(QColor, frame);

        ColorButton button(nullptr);
        // Each state gets a pure colour, so the corner pixel shows which style sheet rule applied.
        button.setStyleSheet("ColorButton { background-color: rgb(0, 0, 255); }"
                             "ColorButton:pressed { background-color: rgb(0, 255, 0); }"
                             "ColorButton:disabled { background-color: rgb(255, 0, 0); }");
        button.setCurrentColor(Qt::white);
        button.setEnabled(enabled);
        // setDown puts the button into the pressed state without any mouse input.
        button.setDown(down);
        button.resize(40, 20);
        const QImage image = button.grab().toImage();
        // Pixel (2,2) lies outside the swatch, which starts at (6,6), so it shows the frame
        // background.
        QCOMPARE(image.pixelColor(2, 2), frame);
        // A white swatch is painted opaque when enabled and at alpha 50 when disabled, blended
        // over the state's frame colour.
        const QColor swatch(255, 255, 255, enabled ? 255 : 50);
        QVERIFY(near(image.pixelColor(20, 10), over(swatch, frame)));
    }

    // Checks that a reading whose text changes but whose size hint stays the same repaints no more
    // than the label's own area on either tab widget.
    void tabWidgetNotRepaintedForSameSizeReading()
    {
        NestedTabs tabs;
        tabs.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs.window));
        // Lets the first round of paints finish before the filters are installed, so they only
        // record what the text changes cause.
        QTest::qWait(50);
        // The tab widgets show through the reading and paint behind it.
        PaintedArea outerArea, innerArea;
        tabs.outer->installEventFilter(&outerArea);
        tabs.inner->installEventFilter(&innerArea);

        const QSize hint = tabs.shownReading->sizeHint();
        // The three texts have the length of the starting text, so the hint must stay equal, which
        // the QCOMPARE inside the loop checks.
        for (const char *text : {"0.58 mV", "0.59 mV", "0.58 mV"}) {
            tabs.shownReading->setText(QString::fromLatin1(text));
            QCOMPARE(tabs.shownReading->sizeHint(), hint);
            // Gives the event loop time to deliver each change's paints.
            QTest::qWait(20);
        }
        const QRect reading = tabs.shownReading->rect();
        // The reading's rectangle in each tab widget's coordinates; any painted area outside these
        // counts as an extra repaint.
        const QRect onInner(tabs.shownReading->mapTo(tabs.inner, reading.topLeft()), reading.size());
        const QRect onOuter(tabs.shownReading->mapTo(tabs.outer, reading.topLeft()), reading.size());
        // A non-empty inner area shows the paints were seen at all, so the two emptiness checks
        // that follow cannot pass just because nothing was recorded.
        QVERIFY(!innerArea.area.isEmpty());
        QVERIFY2((innerArea.area - onInner).isEmpty(), "inner tabs repainted beyond the reading");
        QVERIFY2((outerArea.area - onOuter).isEmpty(), "outer tabs repainted beyond the reading");
        QCOMPARE(tabs.shownReading->text(), QStringLiteral("0.58 mV"));
    }

    // Where the reading is when it grows, and which page shows it after.
    void tabWidgetGivesGrownReadingRoom_data()
    {
        // Whether the long text goes to the reading on the hidden inner page, and whether the
        // whole inner tab widget is hidden behind the outer "Other" page.
        QTest::addColumn<bool>("onHiddenInnerPage");
        QTest::addColumn<bool>("outerPageHidden");

        QTest::newRow("shown page") << false << false;
        QTest::newRow("hidden inner page") << true << false;
        QTest::newRow("inner tabs hidden") << false << true;
        QTest::newRow("both hidden") << true << true;
    }

    void tabWidgetGivesGrownReadingRoom()
    {
        QFETCH(bool, onHiddenInnerPage);
        QFETCH(bool, outerPageHidden);
        NestedTabs tabs;
        tabs.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs.window));
        QTest::qWait(50);
        // Index 1 is the blank "Other" page, hiding both readings before the text grows.
        if (outerPageHidden)
            tabs.outer->setCurrentIndex(1);
        QTest::qWait(20);

        QLabel *reading = onHiddenInnerPage ? tabs.hiddenReading : tabs.shownReading;
        // A text far wider than the window was at first, set while its page may be hidden.
        reading->setText(QStringLiteral("-10.57 mV, grown well past the width the window had"));
        QTest::qWait(20);
        // Brings back the page holding the grown reading, whichever combination hid it.
        tabs.outer->setCurrentIndex(0);
        tabs.inner->setCurrentIndex(onHiddenInnerPage ? 1 : 0);

        // QTRY_VERIFY polls while the event loop runs, so layouts that the tab change posts have
        // time to apply.
        QTRY_VERIFY(reading->isVisible());
        QTRY_VERIFY(reading->width() >= reading->sizeHint().width());
        // The window itself must have widened beyond the reading's hint, not only the label inside
        // it.
        QVERIFY(tabs.window.width() > reading->sizeHint().width());
    }

    // A dock given 450 pixels, the user perhaps dragging its separator
    // first, in a window shrunk until its docks give width (or shown too
    // narrow for the dock), then grown again: a dock whose page then scrolls
    // sideways takes back what its page needs, as far as the central widget
    // keeps its minimum and no further than the width it was last given; a
    // dock whose page fits keeps its width, and the central widget has the
    // rest.
    void docksRegainTheirWidthAsTheWindowGrows_data()
    {
        // When this is 600, the window is first shown already too narrow for the dock's 450
        // pixels.
        QTest::addColumn<int>("shownAt"); // the window's width at its first showing
        QTest::addColumn<int>("draggedTo"); // the dock's width after the user's drag, 0 for none
        // The window's width after the drag, if any; 1000 in the first dragged row means it is not
        // shrunk.
        QTest::addColumn<int>("shrunkTo");
        // The window's width after growing again.
        QTest::addColumn<int>("grownTo");
        QTest::addColumn<int>("pageWidth"); // the page's least width in the right dock
        // Whether the viewport ends at least as wide as the page, so the page shows whole without
        // sideways scrolling.
        QTest::addColumn<bool>("pageWhole");
        QTest::addColumn<bool>("widthGiven"); // the dock ends at the width last given it
        QTest::newRow("back to the start") << 1000 << 0 << 600 << 1000 << 400 << true << false;
        // At 620 pixels the central widget keeps its 240 minimum, leaving too little for the
        // 400-pixel page, so the test expects the central widget at exactly 240.
        QTest::newRow("too little to give it all") << 1000 << 0 << 600 << 620 << 400 << false << false;
        QTest::newRow("a page that fits") << 1000 << 0 << 600 << 1000 << 150 << true << false;
        // A 600-pixel page cannot fit in the 450 given, so the dock is expected back at the width
        // it had before the shrink.
        QTest::newRow("a page wider than the dock: its width comes back")
            << 1000 << 0 << 600 << 1000 << 600 << false << true;
        QTest::newRow("dragged narrower, then grown") << 1000 << 200 << 1000 << 1100 << 400 << false << true;
        QTest::newRow("dragged narrower, shrunk and grown") << 1000 << 300 << 500 << 1000 << 400 << false << true;
        QTest::newRow("shown squeezed, then grown") << 600 << 0 << 600 << 1000 << 400 << true << false;
    }
    void docksRegainTheirWidthAsTheWindowGrows()
    {
        QFETCH(int, shownAt);
        QFETCH(int, draggedTo);
        QFETCH(int, shrunkTo);
        QFETCH(int, grownTo);
        QFETCH(int, pageWidth);
        QFETCH(bool, pageWhole);
        QFETCH(bool, widthGiven);
        QMainWindow window;
        auto *central = new QWidget;
        // The floor the central widget must keep throughout, checked after the window grows.
        central->setMinimumWidth(240);
        window.setCentralWidget(central);
        auto *dock = new QDockWidget(QStringLiteral("Scope"));
        // No features, so the dock cannot be closed, moved or floated during the test.
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        auto *area = new QScrollArea;
        // The page is resized with the viewport, and its minimum width makes the area scroll
        // sideways when the viewport is narrower.
        area->setWidgetResizable(true);
        auto *page = new QWidget;
        page->setMinimumWidth(pageWidth);
        area->setWidget(page);
        dock->setWidget(area);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.resize(1000, 400);
        // Gives the dock its 450 pixels before the helper is installed and before the window is
        // first shown.
        window.resizeDocks({dock}, {450}, Qt::Horizontal);
        DockWidthRegain::install(&window, {dock});
        window.resize(shownAt, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VeskTest::settleLayouts();
        // The 450 only holds when the window is first shown at full width.
        if (shownAt == 1000)
            QCOMPARE(dock->width(), 450);
        if (draggedTo) {
            // The separator lies in the gap between the central widget and the dock.
            const QPoint grip((central->geometry().right() + dock->x() + 1) / 2, dock->geometry().center().y());
            // Moving right by the dock's width minus the target narrows it to the target: from 450
            // to 200 is a 250-pixel move.
            const QPoint dropped = grip + QPoint(dock->width() - draggedTo, 0);
            // The mouse events go to the window's native window, where the separator is handled,
            // in window coordinates.
            QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, grip);
            QTest::mouseMove(window.windowHandle(), dropped);
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, dropped);
            VeskTest::settleLayouts();
            QCOMPARE(dock->width(), draggedTo);
        }
        // The width the dock was last given, by resizeDocks or by the drag, before the shrink.
        const int dockWidth = dock->width();
        window.resize(shrunkTo, 400);
        VeskTest::settleLayouts();
        // Recorded at the narrowest point: if the page still fitted, the dock has nothing to take
        // back and must not widen.
        const bool squeezed = area->viewport()->width() < pageWidth;
        window.resize(grownTo, 400);
        VeskTest::settleLayouts();
        QCOMPARE(area->viewport()->width() >= pageWidth, pageWhole);
        // The central widget keeps its minimum in every row; the message prints the width it got.
        QVERIFY2(central->width() >= 240, qPrintable(QString::number(central->width())));
        if (!squeezed)
            QVERIFY2(dock->width() <= dockWidth, "a dock whose page fits widened");
        if (widthGiven)
            QCOMPARE(dock->width(), dockWidth);
        else if (!pageWhole)
            QCOMPARE(central->width(), 240);
    }

    // A scroll area holding tab widgets, its viewport lower than the tall
    // page and narrower than both: the page shown is never laid out below
    // what it asks for, however little least it could be squeezed to, and no
    // more is scrolled than the page shown needs, across page changes. The
    // tab widget's own minimum width, below its pages', does not squeeze them.
    void scrolledTabsFollowTheShownPage()
    {
        // The scroll area's 150×300 is narrower than the pages' 200-pixel width and lower than the
        // tall page's 600 but not the short page's 100.
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *tabs = new QTabWidget;
        tabs->addTab(new AskingPage(100), "short");
        tabs->addTab(new AskingPage(600), "tall");
        // A minimum width below the pages' 200, which must not be used to squeeze them.
        tabs->setMinimumWidth(50);
        area.setWidget(tabs);
        // Installed with the ShownPage floor, which the checks below tie to whichever page is
        // current.
        ScrollContentFit::install(&area, ScrollContentFit::Floor::ShownPage);
        area.resize(150, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Switches to the tall page and back twice, so each direction of change is checked more
        // than once.
        for (int index : {1, 0, 1, 0}) {
            tabs->setCurrentIndex(index);
            VeskTest::settleLayouts();
            const QWidget *page = tabs->currentWidget();
            const QString where = tabs->tabText(index);
            // The page must get its full hinted height, not the 20 pixels its minimum allows.
            QVERIFY2(page->height() >= page->sizeHint().height(), qPrintable(where));
            QVERIFY2(page->width() >= page->minimumSizeHint().width(), qPrintable(where));
            // Only the 600-pixel page is taller than the 300-pixel area, so only index 1 may show
            // the vertical scroll bar.
            QCOMPARE(area.verticalScrollBar()->isVisible(), index == 1);
        }
    }

    // A read-only text view holding one long line wrapped at its width, as
    // a sniffer's pane does, so that its number of lines follows its width.
    // Brought to its end, it stays there through what its page does after
    // it is first drawn: narrowed (its lines wrap anew), made taller and back
    // (a page first laid out at another page's height), its page left and
    // shown again. Scrolled up by the user, it keeps the user's line.
    void textViewKeepsItsEndUntilTheUserScrolls_data()
    {
        QTest::addColumn<bool>("broughtHidden");
        QTest::addColumn<bool>("scrolledUp");
        QTest::addColumn<QString>("change");
        for (const char *change : {"narrowed", "taller and back", "page left and back"}) {
            // Each change is run once with the view left at its end and once scrolled up.
            QTest::addRow("at its end, %s", change) << false << false << change;
            QTest::addRow("scrolled up, %s", change) << false << true << change;
        }
        // In the one hidden row the view is brought to its end while the other tab is current,
        // before it has been shown.
        QTest::newRow("brought while its page is hidden, narrowed") << true << false << "narrowed";
    }

    void textViewKeepsItsEndUntilTheUserScrolls()
    {
        QFETCH(bool, broughtHidden);
        QFETCH(bool, scrolledUp);
        QFETCH(QString, change);
        QTabWidget tabs;
        auto *view = new QPlainTextEdit;
        view->setReadOnly(true);
        // The bar always shows, so the viewport's width does not change when the text becomes
        // longer than the view.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tabs.addTab(view, "text");
        tabs.addTab(new QWidget, "other");
        const QSize size(400, 300);
        tabs.resize(size);
        // For the hidden row the other page is current when the text is loaded and brought to its
        // end.
        tabs.setCurrentIndex(broughtHidden ? 1 : 0);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        VeskTest::settleLayouts();
        // The group of text is repeated 200 times into one paragraph; its spaces give the wrapper
        // places to break, so the number of lines follows the width.
        view->setPlainText(QStringLiteral("4d 0d 0a 70 6f 6e 67 20 ").repeated(200).trimmed());
        LastLineInView::bring(view);
        tabs.setCurrentIndex(0);
        VeskTest::settleLayouts();
        // Draws the viewport once, so the changes below happen after the view was first drawn.
        view->viewport()->repaint();
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Brought to its end, the bar's value must be its maximum.
        QCOMPARE(bar->value(), bar->maximum());
        if (scrolledUp) {
            for (int line = 0; line < 3; ++line)
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        }
        const int place = bar->value();
        // The maximum before the change, used to prove that narrowing produced more wrapped lines.
        const int lines = bar->maximum();

        if (change == QLatin1String("narrowed")) {
            // 100 pixels narrower, so the same text wraps into more lines.
            tabs.resize(size.width() - 100, size.height());
        } else if (change == QLatin1String("taller and back")) {
            // 300 pixels taller and then back, as when a page is first laid out at another page's
            // height.
            tabs.resize(size.width(), size.height() + 300);
            VeskTest::settleLayouts();
            tabs.resize(size);
        } else {
            // Leaves the page for the other tab and returns.
            tabs.setCurrentIndex(1);
            VeskTest::settleLayouts();
            tabs.setCurrentIndex(0);
        }
        VeskTest::settleLayouts();
        if (change == QLatin1String("narrowed"))
            QVERIFY2(bar->maximum() > lines, "the lines did not wrap anew");
        // A view scrolled up keeps the user's value, while one at its end must follow the new
        // maximum.
        if (scrolledUp)
            QCOMPARE(bar->value(), place);
        else
            QCOMPARE(bar->value(), bar->maximum());
    }

    // A word-wrapped caption at widths where the line breaker would break
    // inside a word ("500µs/" over "div"), and where it breaks between words.
    void wrappedLabelKeepsItsWordsWhole_data()
    {
        // The label is given a width halfway between this text's and the next's
        // of "500µs/", "500µs/div", "Time = 500µs/", "Time = 500µs/div".
        QTest::addColumn<QString>("room");
        // Whether the helper is expected to hold the label to a fixed minimum or maximum width at
        // that width.
        QTest::addColumn<bool>("held");
        // Halfway between "500µs/div" and "Time = 500µs/" the breaker can end the first line
        // between words, so no hold is expected.
        QTest::newRow("between words") << QStringLiteral("500µs/div") << false;
        QTest::newRow("after the slash") << QStringLiteral("Time = 500µs/") << true;
        QTest::newRow("narrower than a word") << QStringLiteral("500µs/") << true;
    }

    void wrappedLabelKeepsItsWordsWhole()
    {
        QFETCH(QString, room);
        QFETCH(bool, held);
        // The ordered widths the data comment names; each row's room is found in it, and the entry
        // after it is the upper bound.
        const QStringList widths = {"500µs/", "500µs/div", "Time = 500µs/", "Time = 500µs/div"};
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // No margins, so the label gets the window's whole width.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel("Time = 500µs/div", &window);
        label->setWordWrap(true);
        layout->addWidget(label);
        WholeWordsFit::install(label);
        const QFontMetrics metrics = label->fontMetrics();
        const int from = metrics.horizontalAdvance(room);
        // widths.value returns an empty string past the end, but every row names a room that has a
        // next entry.
        const int to = metrics.horizontalAdvance(widths.value(widths.indexOf(room) + 1));
        // For example, with room "Time = 500µs/" the window is halfway between that text's width
        // and the full caption's width, so "div" would be split off.
        window.resize((from + to) / 2, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VeskTest::settleLayouts();

        // The helper that looks for a word split over two lines must return an empty string.
        QCOMPARE(VeskTest::wordBrokenAcrossLines(label), QString());
        // A label counts as held when it has a non-zero minimum width or a maximum width below
        // QWIDGETSIZE_MAX.
        QCOMPARE(label->minimumWidth() != 0 || label->maximumWidth() != QWIDGETSIZE_MAX, held);
        // Held to two lines where there is room for them, not to one.
        QVERIFY(label->width() < metrics.horizontalAdvance(label->text()));

        // A new text is fitted anew.
        label->setText("Time = 20ms/div");
        // After each new text, layouts are settled before the label is checked again.
        VeskTest::settleLayouts();
        QCOMPARE(VeskTest::wordBrokenAcrossLines(label), QString());
        label->setText("Time = 500µs/div");
        VeskTest::settleLayouts();
        QCOMPARE(VeskTest::wordBrokenAcrossLines(label), QString());
    }

    void colorButtonSetColorDoesNotRepaint()
    {
        ColorButton button(nullptr);
        button.resize(40, 20);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Delivers pending paint events before the counter is installed, so none of the first
        // paints are counted.
        QCoreApplication::processEvents();
        PaintCounter counter;
        button.installEventFilter(&counter);

        button.setCurrentColor(Qt::yellow);
        // Time for any posted repaint to arrive; none is expected from setting the colour.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);

        // repaint() paints at once, so the count is exactly 1 without waiting.
        button.repaint();
        QCOMPARE(counter.paints, 1);
        // Pixel (20,10) lies in the swatch, so the new colour appears on the next paint even
        // though setting it caused none.
        QCOMPARE(button.grab().toImage().pixelColor(20, 10), QColor(Qt::yellow));
    }
};

VESK_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
