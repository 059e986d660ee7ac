/*
 * Swaps the painting engine's default fill and erase compositors for the panel's. The constructor
 * only records the defaults it finds; each is replaced when its setter runs, and the destructor
 * puts both back.
 */
#include "ui/panel/engine/pinsel_panel_engine.h"

#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"

PinselPanelEngine::PinselPanelEngine(UZudPinsel& pinsel)
    : pinsel_(pinsel),
      fill_(std::make_unique<JQ::Pinsel::ComposeBitmap>()),
      previousCompose_(pinsel.defaultCompose),
      previousErase_(pinsel.defaultErase) {}

PinselPanelEngine::~PinselPanelEngine() {
    // The engine outlives the seam: it must not keep compositors the panel owned.
    pinsel_.defaultCompose = previousCompose_;
    pinsel_.defaultErase = previousErase_;
}

JQ::Pinsel::Engine* PinselPanelEngine::engine() {
    return &pinsel_;
}

void PinselPanelEngine::setFillSources(JQ::FBitmap* colourSource, JQ::FBitmap* toneSource) {
    fill_->provider = nullptr;
    fill_->colorSource = colourSource;
    fill_->toneSource = toneSource;
    pinsel_.defaultCompose = fill_.get();
}

void PinselPanelEngine::setEraseCompositor(JQ::Pinsel::ComposeErase* erase) {
    // The pointer is not owned here, so it must stay valid while it is the engine's default.
    pinsel_.defaultErase = erase;
}
