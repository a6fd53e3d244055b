#include "shell/busy_task.h"
#include "shell/one_press.h"
#include "shell/user_input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// A window whose left click and Enter start the action "save" of `owner`, as a button does.
class ActionWindow : public QWindow {
public:
    explicit ActionWindow(QObject* owner)
        : m_owner(owner) {
        resize(200, 100);
    }
    int started = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            act();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return)
            act();
    }

private:
    void act() {
        if (Press::begin(m_owner, "save"))
            ++started; // the work is quick: the press ends right here
    }
    QObject* m_owner;
};

// A window that counts what reaches it. Where `acts`, its left press and Enter start the action
// "save" of `owner` (as a button that acts on press does); elsewhere they only select something
// (as a list does), and its double click would open it.
class CountingWindow : public QWindow {
public:
    CountingWindow(QObject* owner, bool acts)
        : m_owner(owner)
        , m_acts(acts) {
        resize(200, 100);
    }
    int presses = 0;
    int doubleClicks = 0;
    int releases = 0;
    int keyRepeats = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        if (m_acts && event->button() == Qt::LeftButton)
            Press::begin(m_owner, "save");
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->isAutoRepeat())
            ++keyRepeats;
        else if (m_acts && event->key() == Qt::Key_Return)
            Press::begin(m_owner, "save");
    }

private:
    QObject* m_owner;
    bool m_acts;
};

int doubleClickInterval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Lets the gesture being handled end (control back in the event loop). The gestures' times are
// measured as they arrive: QTest's `delay` only moves the events' time stamps, so a pause between
// two gestures is a qWait.
void settle() {
    QTest::qWait(1);
}

// Return held down: its press, three automatic repeats, its release.
void holdReturn(QWindow& window) {
    QTest::sendKeyEvent(QTest::Press, &window, Qt::Key_Return, QString(), Qt::NoModifier);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(&window, &again);
    }
    QTest::sendKeyEvent(QTest::Release, &window, Qt::Key_Return, QString(), Qt::NoModifier);
}

} // namespace

class TstOnePress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UserInput::instance(); // watches the input from here on, as AppShell makes it do
    }

    void furtherPressWhileTheActionRunsDoesNothing() {
        QObject owner;
        QObject other;
        Press first = Press::begin(&owner, "save");
        QVERIFY(first);
        QVERIFY(!Press::begin(&owner, "save"));
        QVERIFY(Press::isPressed(&owner, "save"));
        // Other actions and other owners are free.
        QVERIFY(Press::begin(&owner, "refresh"));
        QVERIFY(Press::begin(&other, "save"));
        Press copy = first;
        first = Press();
        QVERIFY(!Press::begin(&owner, "save")); // a copy still holds it
        copy = Press();
        QVERIFY(!Press::isPressed(&owner, "save"));
        QVERIFY(Press::begin(&owner, "save"));
    }

    void pressThatClosesItsDialogLastsWhileTheOwnerLives() {
        auto dialog = std::make_unique<QObject>();
        QObject* const address = dialog.get();
        {
            const Press press = Press::begin(dialog.get(), "save");
            QVERIFY(press);
            press.lastsWhileOwnerLives();
        }
        QVERIFY(!Press::begin(dialog.get(), "save"));
        dialog.reset();
        QVERIFY(!Press::isPressed(address, "save"));
        QObject next; // a new dialog, maybe at the same address
        QVERIFY(Press::begin(&next, "save"));
    }

    void busyTaskHoldsThePressUntilItsResultIsShown() {
        QObject owner;
        bool shown = false;
        bool refusedWhileShowing = false;
        BusyTask::run(
            Press::begin(&owner, "save"),
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return 1;
            },
            [&](int) {
                refusedWhileShowing = !Press::begin(&owner, "save");
                shown = true;
            });
        QVERIFY(!Press::begin(&owner, "save")); // only BusyTask holds it now
        QTRY_VERIFY(shown);
        QVERIFY(refusedWhileShowing);
        QTRY_VERIFY(!Press::isPressed(&owner, "save"));
        QVERIFY(Press::begin(&owner, "save"));
    }

    // The user's gestures: what counts as one press even when the work ended in between.
    void gesturesOfOnePress() {
        QObject owner;
        ActionWindow window(&owner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint at(50, 50);
        settle();

        // A double click 30 ms apart.
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at, 30);
        settle();
        QCOMPARE(window.started, 1);

        // Enter, then a click right after it.
        QTest::qWait(doubleClickInterval() + 50);
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at, 30);
        settle();
        QCOMPARE(window.started, 2);

        // Enter held down: its repeats are the same press.
        QTest::qWait(doubleClickInterval() + 50);
        holdReturn(window);
        settle();
        QCOMPARE(window.started, 3);

        // Two clicks further apart than a double click: two presses.
        QTest::qWait(doubleClickInterval() + 50);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QTest::qWait(doubleClickInterval() + 50);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        settle();
        QCOMPARE(window.started, 5);

        // A quick click, a click elsewhere (here: the right button), a quick click again: the
        // user pressed twice on purpose.
        QTest::qWait(doubleClickInterval() + 50);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(150, 50), 30);
        QTest::mouseClick(&window, Qt::LeftButton, {}, at, 30);
        settle();
        QCOMPARE(window.started, 7);
    }

    // The second click of a double click whose first click started an action reaches nothing
    // (after a quick save the list lies under the pointer, and its double click would open the
    // person there); the repeats of a held key that started an action reach nothing either (once
    // the dialog is gone, the list has the focus). A double click or a held key that did nothing
    // else arrives whole.
    void whatIsLeftOfAnActingGestureReachesNothing_data() {
        QTest::addColumn<bool>("acts");
        QTest::addRow("acting") << true;
        QTest::addRow("selecting") << false;
    }

    void whatIsLeftOfAnActingGestureReachesNothing() {
        QFETCH(bool, acts);
        QObject owner;
        CountingWindow window(&owner, acts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();

        // QTest's double click is what the platform delivers: press, release, press, double
        // click, release.
        QTest::qWait(doubleClickInterval() + 50);
        QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
        settle();
        QCOMPARE(window.presses, acts ? 1 : 2);
        QCOMPARE(window.doubleClicks, acts ? 0 : 1);
        QCOMPARE(window.releases, acts ? 1 : 2);

        QTest::qWait(doubleClickInterval() + 50);
        holdReturn(window);
        settle();
        QCOMPARE(window.keyRepeats, acts ? 0 : 3);
    }

    // Two clicks at different places are two clicks, however quick.
    void quickClicksAtTwoPlacesAreNoDoubleClick() {
        QObject owner;
        CountingWindow window(&owner, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(doubleClickInterval() + 50);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 50));
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(180, 50), 30);
        settle();
        QCOMPARE(window.presses, 2);
    }

    // Code that runs an action twice (a test, a retry in a row) is not a double click.
    void callsFromCodeAreNotGestures() {
        QObject owner;
        settle();
        QVERIFY(!UserInput::instance()->currentGesture());
        QVERIFY(Press::begin(&owner, "save"));
        QVERIFY(Press::begin(&owner, "save"));
    }
};

QTEST_MAIN(TstOnePress)
#include "tst_one_press.moc"
