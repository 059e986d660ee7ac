#pragma once
// The plug-in host's user-interface requests in Qt: the colour dialog, a screen sample and the
// interface colours from the application palette. Plug-ins run on the filter worker; every
// request is carried out on the user-interface thread, the worker waiting for the answer.

#include <QPointer>
#include <QWidget>

#include "engine/filter/plugin/plugin_host_ui.h"

namespace JQ {

class QtPluginHostUi : public Pinsel::PluginHostUi {
  public:
    // The window the colour dialog sits above (may be null).
    void setParentWindow(QWidget* window) { parent_ = window; }

    bool chooseColour(Pinsel::PluginRgb8& colour) override;
    Pinsel::PluginRgb8 sampleScreen(int32_t x, int32_t y) override;
    Pinsel::PluginRgb8 interfaceColour(Pinsel::PluginUiColour role) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace JQ
