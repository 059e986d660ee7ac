// The Filter menu's one-shot commands on a shown view: each changes the picture as a per-pixel
// reference written here says, leaves one undo step that restores the bytes, is recorded by its
// code without a block, repeats with Ctrl+G, and runs nothing on a busy document.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "engine/bitmap/values/pix_vec.h"
#include "filters/run/filter_runner.h"
#include "tests/ui/view/view_test_support.h"

namespace {

using OneShotPixel = std::array<uint16_t, 3>;

// Colours that change from pixel to pixel, with grey pixels (R = G = B) along the diagonal and
// pure white at the origin.
JQ::testing::ViewDocument oneShotDocument() {
    return JQ::testing::ViewDocument(67, 9, [](int32_t x, int32_t y) {
        if (x == 0 && y == 0) return JQ::testing::ViewRgba{65535, 65535, 65535, 0xFFFF};
        if (x == y) {
            const auto g = static_cast<uint16_t>(x * 7001);
            return JQ::testing::ViewRgba{g, g, g, 0xFFFF};
        }
        return JQ::testing::ViewRgba{static_cast<uint16_t>(x * 977 + y * 31),
                                     static_cast<uint16_t>(65535 - x * 501 - y * 4000),
                                     static_cast<uint16_t>((x * y * 1237) & 0xFFFF), 0xFFFF};
    });
}

std::vector<OneShotPixel> oneShotPixels(JQ::FBitmap& layer) {
    std::vector<OneShotPixel> out;
    for (int32_t y = 0; y < layer.height; ++y)
        for (int32_t x = 0; x < layer.width; ++x) {
            JQ::PixVec c;
            layer.getColor({x, y}, c);
            out.push_back({c.get(0), c.get(1), c.get(2)});
        }
    return out;
}

// Grey with a white tint: unchanged when already grey, else (76 R + 151 G + 29 B) >> 8 scaled by
// 65535 as u + (u >> 15), u = (65535 Y) >> 16.
OneShotPixel greyReference(OneShotPixel p) {
    if (p[0] == p[1] && p[1] == p[2]) return p;
    const uint32_t y = (76u * p[0] + 151u * p[1] + 29u * p[2]) >> 8;
    const uint32_t u = (65535u * y) >> 16;
    const auto g = static_cast<uint16_t>(u + (u >> 15));
    return {g, g, g};
}

struct OneShotRecorder {
    static inline std::vector<std::pair<int32_t, int32_t>> steps;  // command id, block size
};

bool commandEnabled(CZudView& view, uint32_t id) {
    CCmdUI ui(id);
    return view.OnCmdMsg(id, &ui) && ui.enabled();
}

}  // namespace

TEST(FilterOneShot, InvertAndGreyEqualPerPixelReferencesWithOneUndoStepEach) {
    struct Case {
        uint32_t id;
        OneShotPixel (*reference)(OneShotPixel);
    };
    const Case cases[] = {
        {33402,
         [](OneShotPixel p) {
             return OneShotPixel{uint16_t(65535 - p[0]), uint16_t(65535 - p[1]),
                                 uint16_t(65535 - p[2])};
         }},
        {33412, greyReference},
    };
    for (const Case& c : cases) {
        filterCommandIds() = {};
        auto doc = oneShotDocument();
        viewtest::ShownView shown(doc, 120, 80);
        const std::vector<OneShotPixel> before = oneShotPixels(*doc.layer);
        ASSERT_TRUE(commandEnabled(*shown.view, c.id)) << c.id;
        ASSERT_TRUE(shown.view->OnCmdMsg(c.id, nullptr));
        std::vector<OneShotPixel> want;
        for (const OneShotPixel& p : before) want.push_back(c.reference(p));
        EXPECT_EQ(oneShotPixels(*doc.layer), want) << c.id;
        EXPECT_EQ(shown.state.undo.undoCount(), 1) << c.id;
        EXPECT_EQ(filterCommandIds().last, static_cast<int32_t>(c.id));
        shown.state.undo.undo();
        EXPECT_EQ(oneShotPixels(*doc.layer), before) << c.id;
    }
}

TEST(FilterOneShot, EveryOneShotChangesTheViewOnceAndIsRecordedWithoutBlock) {
    docHost().isRecording = [] { return true; };
    docHost().appendRecorderStep = [](int32_t id, const uint8_t*, int32_t size) {
        OneShotRecorder::steps.emplace_back(id, size);
    };
    // White to transparent needs a layer with transparency, which this document lacks. The
    // recorder turns the command id into its code.
    for (uint32_t id : {33402u, 33405u, 33412u, 33417u, 33447u}) {
        OneShotRecorder::steps.clear();
        auto doc = oneShotDocument();
        viewtest::ShownView shown(doc, 120, 80);
        const std::vector<OneShotPixel> before = oneShotPixels(*doc.layer);
        ASSERT_TRUE(shown.view->OnCmdMsg(id, nullptr));
        EXPECT_NE(oneShotPixels(*doc.layer), before) << id;
        EXPECT_EQ(shown.state.undo.undoCount(), 1) << id;
        ASSERT_EQ(OneShotRecorder::steps.size(), 1u) << id;
        EXPECT_EQ(OneShotRecorder::steps[0], (std::pair<int32_t, int32_t>{int32_t(id), 0})) << id;
    }
    docHost().isRecording = nullptr;
    docHost().appendRecorderStep = nullptr;
}

TEST(FilterOneShot, CtrlGRepeatsTheLastOneShot) {
    filterCommandIds() = {};
    auto doc = oneShotDocument();
    viewtest::ShownView shown(doc, 120, 80);
    const std::vector<OneShotPixel> before = oneShotPixels(*doc.layer);
    ASSERT_TRUE(shown.view->OnCmdMsg(33402, nullptr));
    ASSERT_TRUE(commandEnabled(*shown.view, 33401));
    ASSERT_TRUE(shown.view->OnCmdMsg(33401, nullptr));
    // Inverting twice restores the picture; undoing the repeat gives the first inversion back.
    EXPECT_EQ(oneShotPixels(*doc.layer), before);
    shown.state.undo.undo();
    EXPECT_NE(oneShotPixels(*doc.layer), before);
    EXPECT_EQ(filterCommandIds().last, 33402);
}

TEST(FilterOneShot, BusyDocumentRunsNothingAndGreysTheCommands) {
    auto doc = oneShotDocument();
    viewtest::ShownView shown(doc, 120, 80);
    const std::vector<OneShotPixel> before = oneShotPixels(*doc.layer);
    shown.busy = 1;
    for (uint32_t id : {33402u, 33405u, 33412u, 33417u, 33447u, 35164u}) {
        EXPECT_FALSE(commandEnabled(*shown.view, id)) << id;
        shown.view->OnCmdMsg(id, nullptr);
    }
    shown.busy = 0;
    EXPECT_EQ(oneShotPixels(*doc.layer), before);
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}
