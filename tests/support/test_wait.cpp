/*
 * Both waits start a precise QTimer of their own and wait on a QSignalSpy for it, so each ends on
 * an event and gives up only after Patience.
 */
#include "support/test_wait.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testwait {

bool runTimersDueWithin(int ms)
{
    QTimer later;
    later.setSingleShot(true);
    later.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&later, &QTimer::timeout);
    // For ms = 40 this timer is due after 40 + 4 + 1 = 45 ms; the + 1 keeps it later than `ms`
    // even when ms / 10 rounds down to 0.
    later.start(ms + ms / 10 + 1);
    return fired.wait(Patience);
}

bool waitUntilStill(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window, Patience))
        return false;
    QRect before = window->frameGeometry();
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(100);
    QSignalSpy looked(&look, &QTimer::timeout);
    look.start();
    for (int waited = 0; waited < Patience; waited += 100) {
        if (!looked.wait(Patience))
            return false;
        const QRect now = window->frameGeometry();
        if (now == before)
            return true;
        before = now;
    }
    return false;
}

} // namespace testwait
