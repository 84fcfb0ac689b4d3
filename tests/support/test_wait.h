#pragma once
// Waits that end on an event, never after a fixed time, so that a test
// holds on a fast machine and on a slow one alike.

class QWidget;

namespace testwait {

// How long a test waits at most for something that must come; it ends as
// soon as it comes, so a busy machine may take all of it.
inline constexpr int Patience = 20000; // ms

// Runs the event loop until a timer of its own, due `ms` from now (and a
// tenth more, for coarse timers that fire up to 5 % late), has fired.
// Timers of one thread fire in the order they fall due, so by then every
// timer of this thread due within `ms` has fired as well, however slow the
// machine: the way to show that a timer already running did nothing.
// False when even that timer did not come within Patience.
bool runTimersDueWithin(int ms);

// Waits until `window` is exposed and stands still: the same frame
// geometry over two looks 100 ms apart, as a person waits for a window
// that a window manager frames, places or animates.
bool waitUntilStill(QWidget *window);

} // namespace testwait
