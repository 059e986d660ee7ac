// Where the buffered driver lays a filter's work under a selection: cut to the selection's
// rectangle by default, over the whole layer for a filter that asks for it, in band and in
// whole-image mode. The kernel writes each pixel's place relative to the work area's corner, so
// the layer shows where the corner was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/filter/buffered/filter_buff.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

constexpr int32_t kWidth = 150, kHeight = 100;
// The selected rectangle, edges included; it crosses the tile boundary at 64.
constexpr int32_t kLeft = 7, kTop = 9, kRight = 90, kBottom = 70;
constexpr uint16_t kBlue = 0x1234;
const FColor16 kFill(0x1000, 0x2000, 0x3000, 0xFFFF);

template <class Base>
class CornerMark : public Base {
  public:
    bool clip = true;
    int32_t calls = 0;

    bool clipToSelection() override { return clip; }
    void margins(FilterMargins& m) override {
        Base::margins(m);
        m.commitMode = 2;  // colour under the selection, opacity kept
    }
    bool processRows(Engine&, const BoundRect& work, const FilterRows& rows) override {
        ++calls;
        const int32_t lines = this->wholeImage ? work.bottom - work.top + 1 : 1;
        for (int32_t v = 0; v < lines; ++v)
            for (int32_t i = 0; i < rows.width; ++i) {
                const int64_t at = int64_t{v} * rows.stride + i;
                rows.result[0][at] = static_cast<uint16_t>(100 * (rows.x + i - work.left));
                rows.result[1][at] = static_cast<uint16_t>(100 * (rows.y + v - work.top));
                rows.result[2][at] = kBlue;
            }
        if (this->wholeImage)
            for (int32_t row = (work.top - rows.bufferY) / 64;
                 row <= (work.bottom - rows.bufferY) / 64; ++row)
                for (int32_t column = (work.left - rows.bufferX) / 64;
                     column <= (work.right - rows.bufferX) / 64; ++column)
                    this->markChangedTile(column, row);
        return true;
    }
};

// The layer after the filter ran under the selection (R, G, B, opacity per pixel).
std::vector<uint16_t> runUnder(Filter& f, uint16_t selected) {
    Doc doc(kWidth, kHeight, kFill);
    doc.layer->newOpeque(0xFFFF, 16);
    auto sel = coverage(kWidth, kHeight, 0);
    for (int32_t y = kTop; y <= kBottom; ++y)
        for (int32_t x = kLeft; x <= kRight; ++x) sel->setPixel({x, y}, selected, false);
    TestEngine e;
    doc.aim(e);
    FBitmap* masks[] = {sel.get()};
    f.begin(nullptr, e);
    f.run(e, masks, nullptr);
    return samples(*doc.layer);
}

// The layer as the rule says: inside the selection the place relative to the work area's corner
// (the selection's corner or the layer's), outside it the layer as it was.
std::vector<uint16_t> expected(bool clip) {
    std::vector<uint16_t> out;
    const int32_t left = clip ? kLeft : 0, top = clip ? kTop : 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
            if (inside) {
                out.push_back(static_cast<uint16_t>(100 * (x - left)));
                out.push_back(static_cast<uint16_t>(100 * (y - top)));
                out.push_back(kBlue);
            } else {
                out.push_back(kFill.red);
                out.push_back(kFill.green);
                out.push_back(kFill.blue);
            }
            out.push_back(0xFFFF);
        }
    return out;
}

// The pixels where two layers differ, as "(x,y)" of the first few.
std::string differences(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want) {
    std::string out;
    int32_t count = 0;
    for (size_t i = 0; i + 3 < got.size() && i + 3 < want.size(); i += 4) {
        bool same = true;
        for (size_t c = 0; c < 4; ++c) same = same && got[i + c] == want[i + c];
        if (same) continue;
        if (++count <= 4) {
            const auto p = static_cast<int32_t>(i / 4);
            out += "(" + std::to_string(p % kWidth) + "," + std::to_string(p / kWidth) + ") ";
        }
    }
    return std::to_string(count) + " pixels differ " + out;
}

template <class Base>
void checkRegion(const char* mode) {
    for (const bool clip : {true, false}) {
        CornerMark<Base> f;
        f.clip = clip;
        const std::vector<uint16_t> got = runUnder(f, 0xFFFF);
        const std::vector<uint16_t> want = expected(clip);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want) << mode << (clip ? ", cut to the selection: " : ", whole layer: ")
                                 << differences(got, want);
    }
}

TEST(BufferedSelectionRegion, BandModeCutsToTheSelectionUnlessTheFilterAsksForTheWholeLayer) {
    checkRegion<FilterBuff>("band mode");
}

TEST(BufferedSelectionRegion, WholeImageModeCutsToTheSelectionUnlessTheFilterAsksForTheWholeLayer) {
    checkRegion<FilterBuffAll>("whole-image mode");
}

TEST(BufferedSelectionRegion, ASelectionThatCoversNothingLeavesTheLayerWhateverTheFilterAsks) {
    for (const bool clip : {true, false}) {
        CornerMark<FilterBuffAll> f;
        f.clip = clip;
        const std::vector<uint16_t> got = runUnder(f, 0);
        Doc untouched(kWidth, kHeight, kFill);
        untouched.layer->newOpeque(0xFFFF, 16);
        EXPECT_TRUE(got == samples(*untouched.layer)) << (clip ? "cut" : "whole layer");
        EXPECT_EQ(f.calls, 0) << "nothing to write back: the kernel does not run";
    }
}

}  // namespace
