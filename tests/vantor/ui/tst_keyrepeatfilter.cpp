#include "testsupport/testmain.h"
#include "ui/keyrepeatfilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using Vl::Tavix3::UI::KeyRepeatFilter;

namespace {

// A window that writes down the key events it is given: "press F1", "release F1 repeat", ...
class KeyLog : public QWindow
{
public:
    QStringList events;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            events << (event->type() == QEvent::KeyPress ? QStringLiteral("press ") : QStringLiteral("release "))
                    + QKeySequence(key->key()).toString() + (key->isAutoRepeat() ? QStringLiteral(" repeat") : QString());
            return true;
        }
        return QWindow::event(event);
    }
};

// One key event as a keyboard gives it ("p" press, "r" release, "P" and "R" marked as repeats),
// with its time stamp; a time stamp of 0 is an event the program makes (no scan code either).
struct KeyStep
{
    char kind;
    int key;
    ulong time;
};

} // namespace

Q_DECLARE_METATYPE(QVector<KeyStep>)

// The key events a window receives through the filter, from the keyboard's stream of presses and
// releases: a held key's repeats marked whether or not the platform marked them, everything else
// as it came and in its order.
class TestKeyRepeatFilter : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheWindow_data();
    void keysReachTheWindow();
};

void TestKeyRepeatFilter::keysReachTheWindow_data()
{
    QTest::addColumn<QVector<KeyStep>>("steps");
    QTest::addColumn<QStringList>("received");
    const int f1 = Qt::Key_F1;
    const int f2 = Qt::Key_F2;
    QTest::newRow("a held key's unmarked repeats")
        << QVector<KeyStep> { { 'p', f1, 100 }, { 'r', f1, 600 }, { 'p', f1, 600 }, { 'r', f1, 633 },
               { 'p', f1, 633 }, { 'r', f1, 650 } }
        << QStringList { "press F1", "release F1 repeat", "press F1 repeat", "release F1 repeat", "press F1 repeat",
               "release F1" };
    QTest::newRow("repeats the platform marked")
        << QVector<KeyStep> { { 'p', f1, 100 }, { 'R', f1, 600 }, { 'P', f1, 600 }, { 'r', f1, 650 } }
        << QStringList { "press F1", "release F1 repeat", "press F1 repeat", "release F1" };
    QTest::newRow("the same key let go and pressed again")
        << QVector<KeyStep> { { 'p', f1, 100 }, { 'r', f1, 180 }, { 'p', f1, 260 }, { 'r', f1, 330 } }
        << QStringList { "press F1", "release F1", "press F1", "release F1" };
    QTest::newRow("another key pressed as the first is let go")
        << QVector<KeyStep> { { 'p', f1, 100 }, { 'r', f1, 180 }, { 'p', f2, 180 }, { 'r', f2, 250 } }
        << QStringList { "press F1", "release F1", "press F2", "release F2" };
    QTest::newRow("keys the program makes")
        << QVector<KeyStep> { { 'p', f1, 0 }, { 'r', f1, 0 }, { 'p', f1, 0 }, { 'r', f1, 0 } }
        << QStringList { "press F1", "release F1", "press F1", "release F1" };
}

void TestKeyRepeatFilter::keysReachTheWindow()
{
    QFETCH(QVector<KeyStep>, steps);
    QFETCH(QStringList, received);
    KeyRepeatFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    KeyLog window;
    for (const KeyStep& step : steps) {
        const bool press = step.kind == 'p' || step.kind == 'P';
        const bool repeat = step.kind == 'P' || step.kind == 'R';
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, step.key, Qt::NoModifier,
            step.time != 0 ? 67 : 0, 0, 0, QString(), repeat);
        event.setTimestamp(step.time);
        QCoreApplication::sendEvent(&window, &event);
    }
    // The last release comes when no press follows it.
    QTRY_COMPARE(window.events, received);
    QTest::qWait(2 * KeyRepeatFilter::kPairingMs);
    QCOMPARE(window.events, received);
}

VANTOR_TEST_CLASS(TestKeyRepeatFilter)
#include "tst_keyrepeatfilter.moc"
