/*
 * Runs an event loop pass unless a scope or an engine callback forbids it.
 */
#include "platform/browser/doevents.h"

#include "platform/browser/webbrowser.h"

#include <QCoreApplication>

namespace {
// A count, so nested scopes block until the outermost ends.
int g_noDoEventsDepth = 0;
} // namespace

NoDoEvents::NoDoEvents() { ++g_noDoEventsDepth; }
NoDoEvents::~NoDoEvents() { --g_noDoEventsDepth; }

bool DoEvents()
{
    if (g_noDoEventsDepth > 0 || WebBrowser::InsideEngineCallback())
        return false;
    QCoreApplication::processEvents();
    return true;
}
