/*
 * Checks the stored application settings and the window's placement. It covers reading an empty or
 * filled store, which stored sizes count as usable, and where a restored window lands for given
 * screens, panels and frames. It also covers how a maximised start settles when put back to
 * normal, and which logging level a save leaves.
 */
#include "testmain.h"
#include "applicationsettings.h"
#include "screenplacement.h"
#include "windowplacement.h"

#include <QMargins>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QSettings>

// Registered so that QMargins and QEvent::Type can serve as data columns of the tests below.
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(QEvent::Type)

class TestApplicationSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from an empty store, the one prepareEnvironment set up in a temporary
        // folder.
        QSettings().clear();
    }

    void freshStoreGivesDefaults()
    {
        const ApplicationSettings stored = ApplicationSettings::load();
        // With nothing stored the size is invalid and no window size is offered, while the theme
        // and the folder fall back to 0 and the home folder.
        QVERIFY(!stored.size.isValid());
        QVERIFY(!stored.hasWindowSize());
        QCOMPARE(stored.theme, 0);
        QCOMPARE(stored.defaultDir, QDir::homePath());
    }

    void storedValuesAreRead()
    {
        QSettings settings;
        settings.setValue("size", QSize(1024, 768));
        settings.setValue("theme", 1);
        settings.setValue("defaultDir", "/tmp/waves");
        // sync writes the values out before load reads them through its own QSettings.
        settings.sync();
        const ApplicationSettings stored = ApplicationSettings::load();
        QCOMPARE(stored.size, QSize(1024, 768));
        QVERIFY(stored.hasWindowSize());
        QCOMPARE(stored.theme, 1);
        QCOMPARE(stored.defaultDir, QString("/tmp/waves"));
    }

    void sizeIsNotAppliedWhenMaximisedOrOdd_data()
    {
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<bool>("maximized");
        // Any one of these alone must keep the stored size from being used: the maximised flag, a
        // zero or negative side, or a value that is not a size at all.
        QTest::newRow("maximised") << QVariant(QSize(1024, 768)) << true;
        QTest::newRow("zero width") << QVariant(QSize(0, 768)) << false;
        QTest::newRow("negative height") << QVariant(QSize(800, -2)) << false;
        QTest::newRow("not a size") << QVariant(QString("huge")) << false;
    }
    void sizeIsNotAppliedWhenMaximisedOrOdd()
    {
        QFETCH(QVariant, size);
        QFETCH(bool, maximized);
        QSettings settings;
        settings.setValue("size", size);
        settings.setValue("wasMaximized", maximized);
        settings.sync();
        QVERIFY(!ApplicationSettings::load().hasWindowSize());
    }

    // The window restored at a stored size, or at the form's on a first
    // start: held to the screen's free area less the window's frame, never
    // below the window's minimum, and centred, so that the whole frame lies in
    // the area. The frame's size reaches the program only once the window is
    // shown; before, it is taken as none.
    void restoredGeometryKeepsTheFrameOnTheScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QRect>("geometry");
        // none stands for the margins before the window is shown.
        const QMargins none;
        const QMargins framed(4, 28, 4, 4);
        // Frameless and fitting, the window is centred: (1920 - 1024) / 2 = 448 and (1080 - 768) /
        // 2 = 156.
        QTest::newRow("1024 x 768 on 1920 x 1080") << QRect(0, 0, 1920, 1080) << none << QSize(1024, 768)
                                                   << QRect(448, 156, 1024, 768);
        // With a frame, the centred 448, 156 moves by the frame's left and top, 4 and 28, to 452,
        // 184. The frame then spans 448 to 1480 and 156 to 956, inside the area.
        QTest::newRow("the same, framed") << QRect(0, 0, 1920, 1080) << framed << QSize(1024, 768)
                                          << QRect(452, 184, 1024, 768);
        // The frame takes 8 x 32 of 1366 x 768, which leaves 1358 x 736 at (4, 28), and the larger
        // stored size is cut to exactly that.
        QTest::newRow("larger than 1366 x 768") << QRect(0, 0, 1366, 768) << framed << QSize(1600, 1000)
                                                << QRect(4, 28, 1358, 736);
        // With the frame still unknown, the window fills the whole area.
        QTest::newRow("larger than 1366 x 768, frame unknown") << QRect(0, 0, 1366, 768) << none
                                                               << QSize(1600, 1000) << QRect(0, 0, 1366, 768);
        QTest::newRow("the form's size on 1366 x 768, thin frame") << QRect(0, 0, 1366, 768) << QMargins(1, 22, 1, 5)
                                                                 << QSize(1371, 966) << QRect(1, 22, 1364, 741);
        QTest::newRow("larger than 1280 x 800") << QRect(0, 0, 1280, 800) << framed << QSize(1371, 966)
                                                << QRect(4, 28, 1272, 768);
        QTest::newRow("larger than 1024 x 768") << QRect(0, 0, 1024, 768) << framed << QSize(1280, 1024)
                                                << QRect(4, 28, 1016, 736);
        QTest::newRow("too wide only") << QRect(0, 0, 1280, 800) << framed << QSize(1600, 600)
                                       << QRect(4, 128, 1272, 600);
        // The 736 of height less 32 of frame leaves 704. Then x is (1366 - 1024) / 2 + 4 = 175,
        // and y is the area's top, 32, plus the frame's 28.
        QTest::newRow("panel at the top") << QRect(0, 32, 1366, 736) << framed << QSize(1024, 768)
                                          << QRect(175, 60, 1024, 704);
        QTest::newRow("panel on the left") << QRect(64, 0, 1856, 1080) << none << QSize(1024, 768)
                                           << QRect(480, 156, 1024, 768);
        QTest::newRow("second screen") << QRect(1920, 0, 1366, 768) << framed << QSize(1024, 768)
                                       << QRect(2095, 28, 1024, 736);
        // On negative coordinates the row expects -1151, one to the right of -1280 + (1280 - 1024)
        // / 2.
        QTest::newRow("left of the primary") << QRect(-1280, 0, 1280, 1024) << none << QSize(1024, 768)
                                             << QRect(-1151, 128, 1024, 768);
        // 640 x 240 is raised to the minimum of 800 x 320, then placed as in the framed row: 560 +
        // 4 and 380 + 28.
        QTest::newRow("below the minimum") << QRect(0, 0, 1920, 1080) << framed << QSize(640, 240)
                                           << QRect(564, 408, 800, 320);
        // The width stays at the minimum of 800, although the frame leaves only 796, while the
        // height is cut to 600 - 4 = 596.
        QTest::newRow("screen below the minimum") << QRect(0, 0, 800, 600) << QMargins(2, 2, 2, 2)
                                                  << QSize(1024, 768) << QRect(2, 2, 800, 596);
    }
    void restoredGeometryKeepsTheFrameOnTheScreen()
    {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(QSize, stored);
        QFETCH(QRect, geometry);
        // This is the minimum the rows assume for the form, the one the "below the minimum" rows
        // are raised to.
        const QSize formMinimum(800, 320);
        QCOMPARE(WindowPlacement::fitted(area, stored, formMinimum, frame), geometry);
    }

    // A window started maximised is fitted, frame included, when it first
    // comes back to its normal state, also where the window manager tells of
    // a move at the maximised geometry (here already the fit) before it puts
    // back the geometry the window was mapped with. Offscreen, the test does
    // what the window manager would.
    void maximisedStartFitsTheGeometryRestoredLate_data()
    {
        QTest::addColumn<QEvent::Type>("early");
        QTest::newRow("move first") << QEvent::Move;
        QTest::newRow("resize first") << QEvent::Resize;
    }
    void maximisedStartFitsTheGeometryRestoredLate()
    {
        QFETCH(QEvent::Type, early);
        QWidget window;
        const QRect area = window.screen()->availableGeometry();
        // As large as the free area, its frame not known yet: mapped over it all.
        window.resize(area.size());
        WindowPlacement::place(&window, &window);
        const QRect mapped = window.geometry();
        // Before the first show the frame is unknown, so the fit is the whole free area, as in the
        // "frame unknown" row.
        QCOMPARE(mapped, area);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow *handle = window.windowHandle();
        const QRect maximised = handle->geometry();
        // Once shown maximised, the frame is known. The client area is then the free area less the
        // margins, which is also the framed fit of a window as large as the area.
        QCOMPARE(maximised, area - handle->frameMargins());
        window.showNormal();
        // The early event repeats the maximised geometry before the mapped one is put back.
        if (early == QEvent::Move) {
            QMoveEvent move(maximised.topLeft(), maximised.topLeft());
            QCoreApplication::sendEvent(handle, &move);
        } else {
            QResizeEvent resize(maximised.size(), maximised.size());
            QCoreApplication::sendEvent(handle, &resize);
        }
        // The spy is set up before setGeometry so that the change to the mapped height is caught.
        QSignalSpy heights(handle, &QWindow::heightChanged);
        handle->setGeometry(mapped);
        // The test waits first for the mapped height to be reported, then for the window to end at
        // the fit rather than at the mapped geometry.
        QTRY_VERIFY(heights.contains({mapped.height()}));
        QTRY_COMPARE(window.geometry(), maximised);
        // Any text placementFault returns becomes the failure message.
        const QString fault = VeskTest::placementFault(&window, area);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void loggingLevelStoredOnlyWhenAbsentOrNegative_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<int>("after");
        // Absent and negative levels are replaced by 2. Any other stored value survives the save,
        // text included.
        QTest::newRow("absent") << QVariant() << 2;
        QTest::newRow("negative") << QVariant(-3) << 2;
        QTest::newRow("zero kept") << QVariant(0) << 0;
        QTest::newRow("four kept") << QVariant(4) << 4;
        QTest::newRow("text reads as zero, kept") << QVariant(QString("abc")) << 0;
    }
    void loggingLevelStoredOnlyWhenAbsentOrNegative()
    {
        QFETCH(QVariant, before);
        QFETCH(int, after);
        // The absent row writes nothing, so the key stays missing after init's clear.
        if (before.isValid()) {
            QSettings settings;
            settings.setValue("loggingLevel", before);
        }
        ApplicationSettings::save(QSize(900, 700), false, "/data");
        QSettings settings;
        // Read back as an int, the text "abc" gives 0.
        QCOMPARE(settings.value("loggingLevel").toInt(), after);
        QCOMPARE(settings.value("size").toSize(), QSize(900, 700));
        QCOMPARE(settings.value("wasMaximized").toBool(), false);
        QCOMPARE(settings.value("defaultDir").toString(), QString("/data"));
    }
};

VESK_TEST_MAIN(TestApplicationSettings)
#include "tst_applicationsettings.moc"
