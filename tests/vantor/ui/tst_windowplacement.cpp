/*
 * Checks WindowPlacement::beside, which places a 1000 by 380 second window next to a 320 by 280
 * main window on a screen's available area. Each row gives the area and the main window's
 * rectangle. The test checks that both windows fit, that the second keeps kGapAbove of room above
 * it, on which side of the main window it lands, whether the main window had to move, and whether
 * the second window kept its full size or shrank with its shape intact.
 */
#include "testsupport/testmain.h"
#include "ui/windowplacement.h"

#include <QTest>

using Vl::Tavix3::UI::WindowPlacement;

// The LED mirror window (1000 by 380) beside the main window (320 by 280): on the screen, clear of
// the main window and of the title bar room above, at its size when the screen has room for it.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void secondWindowFitsOnTheScreen_data();
    void secondWindowFitsOnTheScreen();
};

namespace {

const QSize kMain(320, 280);
const QSize kMirror(1000, 380);

// Centres the main window on a screen: for 0,0 2560x1440, center() is (1279, 719), giving a top
// left of (1119, 579).
QRect centred(const QRect& screen)
{
    return QRect(screen.center() - QPoint(kMain.width() / 2, kMain.height() / 2), kMain);
}

} // namespace

void TestWindowPlacement::secondWindowFitsOnTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QString>("where"); // of the second window from the main window
    QTest::addColumn<bool>("mainMoves");
    QTest::addColumn<bool>("fullSize");
    const QRect wide(0, 0, 2560, 1440);
    QTest::newRow("2560 x 1440") << wide << centred(wide) << "right" << false << true;
    QTest::newRow("2560 x 1440, main at the right edge")
        << wide << QRect(QPoint(2200, 500), kMain) << "left" << false << true;
    QTest::newRow("1280 x 1024, main at the top left")
        << QRect(0, 0, 1280, 1024) << QRect(QPoint(20, 60), kMain) << "below" << false << true;
    QTest::newRow("1280 x 1024, main at the bottom left")
        << QRect(0, 0, 1280, 1024) << QRect(QPoint(20, 700), kMain) << "above" << false << true;
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << centred(QRect(0, 0, 1920, 1080)) << "right" << true
                                 << true;
    QTest::newRow("1920 x 1080, the second screen")
        << QRect(1920, 0, 1920, 1080) << centred(QRect(1920, 0, 1920, 1080)) << "right" << true << true;
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << centred(QRect(0, 0, 1024, 768)) << "below" << true
                                << true;
    // The available area leaves out a 32-pixel panel while the main window is centred on the whole
    // screen, so the second window has to shrink.
    QTest::newRow("1024 x 768 under a panel at the top")
        << QRect(0, 32, 1024, 736) << centred(QRect(0, 0, 1024, 768)) << "below" << true << false;
    QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << centred(QRect(0, 0, 1280, 1024)) << "below" << true
                                 << true;
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << centred(QRect(0, 0, 800, 600)) << "below" << true
                               << false;
    // The main window at (1800, 900) reaches (2119, 1179), past the 1920 by 1080 screen, so it
    // must be moved inside.
    QTest::newRow("main off the screen") << QRect(0, 0, 1920, 1080) << QRect(QPoint(1800, 900), kMain) << "right"
                                         << true << true;
}

void TestWindowPlacement::secondWindowFitsOnTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QRect, main);
    QFETCH(QString, where);
    QFETCH(bool, mainMoves);
    QFETCH(bool, fullSize);
    // Given the available area, the main window's rectangle and the wanted size, beside returns
    // rectangles for both windows.
    const WindowPlacement::Layout layout = WindowPlacement::beside(available, main, kMirror);
    // The second window must leave kGapAbove pixels at the top of the area for its title bar.
    const QRect room = available.adjusted(0, WindowPlacement::kGapAbove, 0, 0);
    QVERIFY2(room.contains(layout.second), "the second window with its title bar on the screen");
    QVERIFY(available.contains(layout.main));
    QCOMPARE(layout.main.size(), kMain);
    QCOMPARE(layout.main != main, mainMoves);
    // Right and left need the rectangles to be strictly apart; below and above also need kGapAbove
    // pixels between them for the second window's title bar; anything else counts as over.
    const QString shownWhere = layout.second.left() > layout.main.right()  ? QStringLiteral("right")
        : layout.second.right() < layout.main.left()                       ? QStringLiteral("left")
        : layout.second.top() > layout.main.bottom() + WindowPlacement::kGapAbove - 1 ? QStringLiteral("below")
        : layout.second.bottom() < layout.main.top() - WindowPlacement::kGapAbove + 1 ? QStringLiteral("above")
                                                                                    : QStringLiteral("over");
    QCOMPARE(shownWhere, where);
    if (fullSize) {
        QCOMPARE(layout.second.size(), kMirror);
    } else {
        // A shrunk window must be narrower and keep within 0.02 of the 1000/380 (about 2.63) ratio
        // of width to height.
        QVERIFY(layout.second.width() < kMirror.width());
        // Its shape kept.
        QVERIFY(qAbs(double(layout.second.width()) / layout.second.height() - 1000.0 / 380) < 0.02);
    }
}

VANTOR_TEST_CLASS(TestWindowPlacement)
#include "tst_windowplacement.moc"
