#pragma once
// Tells how a slider's notification is mirrored into its edit, the same way in every filter
// dialog: a grab or a track click starts a gesture whose moves are light (mirrored while
// dragging), and its end or a key step that moved the thumb without one is a whole change.

#include <cstdint>

#include "ui/controls/slider_custom_simple.h"

class FilterSliderGesture {
  public:
    // Kept as plain values: dialogs store them in their syncing state, 0 meaning idle.
    enum Mirror : int { kNone = 0, kMoving = 1, kWhole = 2 };

    // kNone for a notification that changes no value (a gesture starting, or any other code).
    Mirror mirrorOf(uint32_t code) {
        switch (code) {
            case FCustomSimpleSlider::kGrabbed:
            case FCustomSimpleSlider::kTrackRaised:
            case FCustomSimpleSlider::kTrackLowered:
                active_ = true;
                return kNone;
            case FCustomSimpleSlider::kValueChanged:
                return active_ ? kMoving : kWhole;
            case FCustomSimpleSlider::kEnd:
                active_ = false;
                return kWhole;
            default:
                return kNone;
        }
    }

  private:
    // A grab or a track click came before the slider's next value change: a key step did not.
    bool active_ = false;
};
