#pragma once
// Esc during a plug-in run. A plug-in runs on the GUI thread, in a runner process the engine
// waits for, so no key event is read meanwhile: the engine asks the installed probe, which reads
// Esc from the window system for the window the run belongs to. The engine ends a runner still
// busy a grace time after the press, and the run answers a plug-in error.

#include <functional>
#include <memory>

#include "platform/host/escape_key_watch.h"

class QWidget;

// Start-up: the engine's plug-in runner asks here whether the user pressed Esc.
void installPluginEscape();

// How a run watches Esc for its window; empty restores the window system's watch (tests give
// one of their own, since an offscreen platform has no keyboard).
using PluginEscapeWatchMaker = std::function<std::unique_ptr<EscapeKeyWatch>(const QWidget&)>;
void setPluginEscapeWatchMaker(PluginEscapeWatchMaker maker);

// Esc is watched for the window while the scope lives (one plug-in run).
class PluginEscapeScope {
  public:
    explicit PluginEscapeScope(const QWidget* window);
    ~PluginEscapeScope();
    PluginEscapeScope(const PluginEscapeScope&) = delete;
    PluginEscapeScope& operator=(const PluginEscapeScope&) = delete;

  private:
    std::unique_ptr<EscapeKeyWatch> watch_;
    EscapeKeyWatch* outer_;
};
