#pragma once
// Dispatches the window messages that are already waiting, then returns:
// a click queued meanwhile is handled inside the running handler. A window
// closed meanwhile stays until the handler is done (see runtime/form.h).
void DoEvents();
