/*
 * Finds Qt's own X connection and pushes its queued requests out, either without waiting or with a
 * round trip to the server. Without a connection both calls return at once.
 */
#include "platform/host/window_system_flush.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>

xcb_connection_t* qtWindowSystemConnection() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void flushWindowSystem() {
    if (xcb_connection_t* c = qtWindowSystemConnection()) xcb_flush(c);
}

// The reply matters only for its arrival; xcb allocates it with malloc, so it is freed here.
void syncWindowSystem() {
    xcb_connection_t* c = qtWindowSystemConnection();
    if (!c) return;
    // Any request with a reply: the server answers it after everything sent before.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
