#include "ui/view/filter/plugin_escape.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "engine/filter/plugin/runner/runner_module.h"
#include "platform/host/window_system_flush.h"

namespace {

PluginEscapeWatchMaker& escapeWatchMaker() {
    static PluginEscapeWatchMaker maker;
    return maker;
}

// The watch of the run in progress; touched on the GUI thread only.
EscapeKeyWatch*& currentEscapeWatch() {
    static EscapeKeyWatch* watch = nullptr;
    return watch;
}

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool pluginEscapePressed() {
    if (!onGuiThread()) return false;
    // The engine asks while it waits on the GUI thread: what was drawn for the run (the wait
    // cursor, the progress) goes out now, as no event loop sends it meanwhile.
    flushWindowSystem();
    EscapeKeyWatch* watch = currentEscapeWatch();
    return watch && watch->pressed();
}

}  // namespace

void installPluginEscape() {
    JQ::Pinsel::setPluginEscapeProbe(pluginEscapePressed);
}

void setPluginEscapeWatchMaker(PluginEscapeWatchMaker maker) {
    escapeWatchMaker() = std::move(maker);
}

PluginEscapeScope::PluginEscapeScope(const QWidget* window) : outer_(currentEscapeWatch()) {
    if (window) {
        const PluginEscapeWatchMaker& maker = escapeWatchMaker();
        watch_ = maker ? maker(*window) : watchEscapeKey(*window);
    }
    currentEscapeWatch() = watch_.get();
}

PluginEscapeScope::~PluginEscapeScope() {
    currentEscapeWatch() = outer_;
}
