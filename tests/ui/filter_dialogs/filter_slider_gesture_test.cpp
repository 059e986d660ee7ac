// The slider gesture tracker: which notifications mirror a light move, which a whole change.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/filter_dialogs/base/filter_slider_gesture.h"

namespace {

using Slider = FCustomSimpleSlider;
using Gesture = FilterSliderGesture;

// Feeds rows of slider notification codes to a gesture tracker and checks its answer to each code.
// A value change is a whole change by itself, but only a light move once a grab or a track code
// has opened a gesture; the end code closes the gesture and counts as whole.
struct SliderGestureCase {
    const char* name;
    std::vector<uint32_t> codes;
    std::vector<Gesture::Mirror> expected;
};

TEST(FilterSliderGestureTest, MapsNotificationSequences) {
    const std::vector<SliderGestureCase> cases = {
        {"key step alone",
         {Slider::kValueChanged, Slider::kValueChanged},
         {Gesture::kWhole, Gesture::kWhole}},
        {"drag",
         {Slider::kGrabbed, Slider::kValueChanged, Slider::kValueChanged, Slider::kEnd},
         {Gesture::kNone, Gesture::kMoving, Gesture::kMoving, Gesture::kWhole}},
        {"track clicks",
         {Slider::kTrackRaised, Slider::kValueChanged, Slider::kEnd, Slider::kTrackLowered,
          Slider::kValueChanged},
         {Gesture::kNone, Gesture::kMoving, Gesture::kWhole, Gesture::kNone, Gesture::kMoving}},
        {"key step after a drag ended",
         {Slider::kGrabbed, Slider::kEnd, Slider::kValueChanged},
         {Gesture::kNone, Gesture::kWhole, Gesture::kWhole}},
        {"other codes leave the gesture alone",
         {Slider::kGrabbed, Slider::kPaintRamp, Slider::kDragStep, Slider::kValueChanged,
          Slider::kValueSet0, Slider::kEnd, Slider::kThumbMoved0, Slider::kValueChanged},
         {Gesture::kNone, Gesture::kNone, Gesture::kNone, Gesture::kMoving, Gesture::kNone,
          Gesture::kWhole, Gesture::kNone, Gesture::kWhole}},
    };
    for (const SliderGestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tracker remembers an open gesture between calls, and the "track clicks" row ends
        // with one still open, so rows must not share it.
        Gesture gesture;
        // The loop indexes expected by the length of codes, so a row with unequal lists has to
        // stop here.
        ASSERT_EQ(c.codes.size(), c.expected.size());
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(gesture.mirrorOf(c.codes[i]), c.expected[i]) << "at " << i;
    }
}

}  // namespace
