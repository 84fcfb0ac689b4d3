/*
 * Dispatches waiting events once, inside a step that puts off any unload asked for meanwhile.
 */
#include "runtime/doevents.h"

#include "runtime/form.h"

#include <QCoreApplication>

void DoEvents()
{
    const NestedMessageStep step(NestedMessageStep::PendingMessages);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
