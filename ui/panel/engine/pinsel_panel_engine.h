#pragma once
// The command panel's engine context in the program: the application's painting engine, whose
// default fill and erase compositors the panel's colour records drive.

#include <memory>

#include "tools/params/panel/command_panel.h"

class UZudPinsel;
namespace JQ::Pinsel {
class Compose;
class ComposeBitmap;
}  // namespace JQ::Pinsel

class PinselPanelEngine : public JQ::CommandPanelEngine {
  public:
    // The engine is not owned and must outlive this seam.
    explicit PinselPanelEngine(UZudPinsel& pinsel);
    ~PinselPanelEngine() override;

    JQ::Pinsel::Engine* engine() override;
    void setFillSources(JQ::FBitmap* colourSource, JQ::FBitmap* toneSource) override;
    void setEraseCompositor(JQ::Pinsel::ComposeErase* erase) override;

  private:
    UZudPinsel& pinsel_;
    // The fill compositor the panel's colours feed; the engine's default while this seam lives.
    std::unique_ptr<JQ::Pinsel::ComposeBitmap> fill_;
    // The engine's own compositors, given back when the seam goes (the erase compositor in use
    // belongs to the panel's colour record).
    JQ::Pinsel::Compose* previousCompose_;
    JQ::Pinsel::Compose* previousErase_;
};
