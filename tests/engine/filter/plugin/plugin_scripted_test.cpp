// Plug-in behaviour no built module shows, scripted next to its check: sampling rates, requests
// reaching past the image, the about call, interface colours, the cancelled colour dialog and
// the undo of a filtered layer mask.

#include <gtest/gtest.h>

#include <cstring>

#include "plugin_test_support.h"

using namespace plugintest;

namespace {

// The 8-bit sample of channel c at (x, y) as the plug-in receives it (an opaque flat layer).
uint8_t byteAt(const PluginDoc& doc, int32_t x, int32_t y, int32_t c) {
    // Taken from the fill pattern, not from the layer, so the expected byte is still right after a
    // run has overwritten the pixels. The high byte of the 16-bit sample is what an 8-bit plug-in
    // gets.
    return static_cast<uint8_t>(doc.pattern(x, y).get(c) >> 8);
}

// What a script copies out during its call, to be checked once the run is over and the host's
// buffer may be gone.
struct Seen {
    std::vector<uint8_t> in;
    int32_t rowBytes = 0, columnBytes = 0, planeBytes = 0;
    int16_t advance = 0;
};

// A script that asks for one input rectangle at a rate, keeps what it got and ends.
ScriptedModule::Script requestInput(L8bfRect rect, int32_t lo, int32_t hi, int32_t rate, Seen& seen,
                                    size_t bytes) {
    // The request values are captured by copy because the script runs after this function has
    // returned. seen is captured by reference, so it must outlive the run.
    return [=, &seen](int16_t selector, FilterRecord& r, intptr_t&) -> int16_t {
        if (selector != L8BF_SELECTOR_START) return 0;
        r.inRect = rect;
        r.inLoPlane = lo;
        r.inHiPlane = hi;
        r.inputRate = rate;
        // The request fields have to be set before this call, which fills inData and the byte
        // counts from them.
        seen.advance = r.advanceState();
        // After a refused request nothing is copied and in stays empty; the caller sees the error
        // in advance. On success the buffer must hold at least the number of bytes asked for.
        if (seen.advance == 0 && r.inData) {
            const auto* p = static_cast<const uint8_t*>(r.inData);
            seen.in.assign(p, p + bytes);
            seen.rowBytes = r.inRowBytes;
            seen.columnBytes = r.inColumnBytes;
            seen.planeBytes = r.inPlaneBytes;
        }
        // An empty rectangle means no further request, so no continue call follows start.
        std::memset(&r.inRect, 0, sizeof r.inRect);
        return 0;
    };
}

}  // namespace

TEST(PluginScripted, InputSampledAtTheRateFromTheNearestPixel) {
    struct Case {
        const char* why;
        L8bfRect rect;
        int32_t rate;
        int32_t width, height;  // of the buffer
        int32_t step2;          // source step in halves of a pixel per sample
    };
    // Rectangles are top, left, bottom, right. At rate 0.5 the 8 x 6 area gives 4 rows of 3
    // samples, taken from columns 0, 2 and 4. At rate 2 the 3 x 2 area gives 6 rows of 4, from
    // columns 1, 1, 2 and 2.
    const Case cases[] = {
        {"rate 1", {2, 3, 6, 8}, 0x10000, 5, 4, 2},
        {"rate 0.5: every other pixel", {0, 0, 8, 6}, 0x8000, 3, 4, 4},
        {"rate 2: each pixel twice", {1, 1, 4, 3}, 0x20000, 4, 6, 1},
    };
    for (const Case& c : cases) {
        PluginDoc doc(20, 12);
        ScriptedPlugin sp;
        Seen seen;
        // Two planes of one byte for each sample.
        const size_t bytes = static_cast<size_t>(c.width * c.height * 2);
        // Planes 1 and 2 are asked for, not 0, so a host that ignores the low plane is caught:
        // byte p of a sample must come from channel p + 1.
        sp.module->script = requestInput(c.rect, 1, 2, c.rate, seen, bytes);
        PluginEngine engine(doc.layer);
        doc.run(*sp.plugin, engine);
        ASSERT_EQ(seen.advance, 0) << c.why;
        ASSERT_EQ(seen.in.size(), bytes) << c.why;
        EXPECT_EQ(seen.rowBytes, c.width * 2) << c.why;
        EXPECT_EQ(seen.columnBytes, 2) << c.why;
        EXPECT_EQ(seen.planeBytes, 1) << c.why;
        for (int32_t j = 0; j < c.height; ++j)
            for (int32_t i = 0; i < c.width; ++i) {
                // Multiplied before it is halved, so the division cuts down to the pixel the
                // sample lies in: with step2 = 1, samples 2 and 3 both read one pixel right of the
                // left edge.
                const int32_t x = c.rect.left + i * c.step2 / 2;
                const int32_t y = c.rect.top + j * c.step2 / 2;
                for (int32_t p = 0; p < 2; ++p)
                    ASSERT_EQ(seen.in[static_cast<size_t>(j * seen.rowBytes + i * 2 + p)],
                              byteAt(doc, x, y, p + 1))
                        << c.why << " sample " << i << "," << j << " plane " << p + 1;
            }
    }
}

TEST(PluginScripted, RequestsPastTheImageReadZeroAndWriteOnlyInside) {
    PluginDoc doc(10, 8);
    const PluginDoc before(10, 8);
    ScriptedPlugin sp;
    std::vector<uint8_t> in;
    sp.module->script = [&](int16_t selector, FilterRecord& r, intptr_t& data) -> int16_t {
        if (selector == L8BF_SELECTOR_START) {
            r.inRect = {-2, 7, 3, 13};  // 5 x 6, of which rows 0..2 and columns 7..9 are inside
            // One plane is read but three are written, so the input buffer has 5 x 6 = 30 bytes
            // and an output row at least 18.
            r.inLoPlane = r.inHiPlane = 0;
            r.outRect = r.inRect;
            r.outLoPlane = 0;
            r.outHiPlane = 2;
        } else if (selector == L8BF_SELECTOR_CONTINUE && data++ == 0) {
            const auto* p = static_cast<const uint8_t*>(r.inData);
            in.assign(p, p + 30);
            // Fills all five rows, the two above the image included; the host has to drop what
            // lies outside.
            std::memset(r.outData, 0x11, static_cast<size_t>(r.outRowBytes) * 5);
            // Both rectangles must be emptied to end the loop. The counter in data makes sure the
            // buffers are used in the first continue call alone.
            std::memset(&r.inRect, 0, sizeof r.inRect);
            std::memset(&r.outRect, 0, sizeof r.outRect);
        }
        return 0;
    };
    PluginEngine engine(doc.layer);
    doc.run(*sp.plugin, engine);
    ASSERT_EQ(in.size(), 30u);
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 6; ++i) {
            const int32_t x = 7 + i, y = -2 + j;
            const bool inside = x < 10 && y >= 0;
            EXPECT_EQ(in[static_cast<size_t>(j * 6 + i)], inside ? byteAt(doc, x, y, 0) : 0)
                << x << "," << y;
        }
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // The part of the request inside the image: columns 7 to 9 and rows 0 to 2. The byte
            // 0x11 is widened to 0x1111 in the 16-bit layer.
            const bool written = x >= 7 && y < 3;
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(doc.at(x, y)[c], written ? 0x1111 : before.at(x, y)[c]) << x << "," << y;
        }
}

TEST(PluginScripted, AboutCallsSelectorZeroWithTheWindow) {
    ScriptedPlugin sp;
    EXPECT_TRUE(sp.plugin->isReady(0));
    sp.plugin->showAbout();
    // No document and no run are involved, and none of the run selectors 1 to 5 may be sent along.
    EXPECT_EQ(sp.module->selectors, std::vector<int16_t>{0});
    // The about call gets a record type of its own in place of a FilterRecord, and its size field
    // must match that type.
    EXPECT_EQ(sp.module->aboutSeen.size, sizeof(L8bfAboutRecord));
    EXPECT_EQ(sp.module->aboutSeen.interfaceVersion, 1u);
    EXPECT_EQ(sp.module->aboutWindow, 0x77u);
}

TEST(PluginScripted, SelectorOrderAndFailuresStillFinish) {
    struct Case {
        const char* why;
        int16_t failAt;  // selector answering an error (0: none)
        std::vector<int16_t> want;
    };
    // Whatever fails, 5 comes last. Selector 4 is in none of the lists because the script asks for
    // no rectangle, which leaves nothing to continue.
    const Case cases[] = {
        {"success", 0, {1, 2, 3, 5}},
        {"parameters fail", 1, {1, 5}},
        {"prepare fails", 2, {1, 2, 5}},
        {"start fails", 3, {1, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        PluginDoc doc(6, 6);
        ScriptedPlugin sp;
        sp.module->script = [&](int16_t selector, FilterRecord&, intptr_t&) -> int16_t {
            // A failAt of 0 can mean no error because a run does not send selector 0.
            return selector == c.failAt ? int16_t{-30} : int16_t{0};
        };
        PluginEngine engine(doc.layer);
        doc.run(*sp.plugin, engine);
        EXPECT_EQ(sp.module->selectors, c.want) << c.why;
        // The script answers 0 to finish, so this also shows that the later success does not
        // overwrite the first error.
        EXPECT_EQ(sp.plugin->lastResult, c.failAt ? -30 : 0) << c.why;
        EXPECT_EQ(engine.progressDepth, 0) << c.why << ": the progress is closed";
    }
}

TEST(PluginScripted, InterfaceColoursByIndex) {
    FakeUiScope fake;
    PluginDoc doc(4, 4);
    ScriptedPlugin sp;
    std::vector<std::array<uint8_t, 4>> got;
    sp.module->script = [&](int16_t selector, FilterRecord& r, intptr_t&) -> int16_t {
        if (selector != L8BF_SELECTOR_START) return 0;
        // 13 and 14 are left out, so the last two results belong to indices 15 and 16.
        for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16}) {
            L8bfHandle h = 0;
            intptr_t simple = 0;
            r.propertyProcs->getProperty(0, L8BF_CODE('i', 'c', 'l', 'r'), index, &simple, &h);
            // Starts as zeros, so an index without a handle that can be locked is recorded as four
            // zeros and does not shift the results after it.
            std::array<uint8_t, 4> c{};
            if (auto* p = static_cast<const uint8_t*>(r.handleProcs->lock(h, 0)))
                std::memcpy(c.data(), p, 4);
            got.push_back(c);
        }
        return 0;
    };
    PluginEngine engine(doc.layer);
    doc.run(*sp.plugin, engine);
    // The fake answers role + 1, 0x11, 0x22 (face 1, shadow 2, light 3, highlight 4, dark 5).
    const std::vector<std::array<uint8_t, 4>> want{
        {0, 255, 255, 255}, {0, 1, 0x11, 0x22}, {0, 2, 0x11, 0x22},    {0, 255, 255, 255},
        {0, 1, 0x11, 0x22}, {0, 1, 0x11, 0x22}, {0, 0x60, 0x60, 0x60}, {0, 0, 0, 0},
        {0, 3, 0x11, 0x22}, {0, 4, 0x11, 0x22}, {0, 255, 255, 255},    {0, 5, 0x11, 0x22},
        {0, 5, 0x11, 0x22}, {0, 255, 0, 0},     {0, 0, 0, 0}};
    EXPECT_EQ(got, want);
}

TEST(PluginScripted, CancelledColourDialogLeavesTheColour) {
    FakeUiScope fake;
    fake.ui.confirm = false;
    PluginDoc doc(4, 4);
    ScriptedPlugin sp;
    int16_t answer = 0;
    L8bfColorServicesInfo info{};
    sp.module->script = [&](int16_t selector, FilterRecord& r, intptr_t&) -> int16_t {
        if (selector != L8BF_SELECTOR_START) return 0;
        info.selector = L8BF_COLOR_CHOOSE;
        info.sourceSpace = info.resultSpace = L8BF_SPACE_RGB;
        // Differs from the 10 the fake writes when its dialog is confirmed, so a colour written by
        // mistake would be seen.
        info.colorComponents[0] = 9;
        answer = r.colorServices(&info);
        return 0;
    };
    PluginEngine engine(doc.layer);
    doc.run(*sp.plugin, engine);
    // A confirmed dialog answers -1 as well, so the answer does not tell the two apart; the
    // unchanged component below does.
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(fake.ui.dialogs, 1);
    EXPECT_EQ(info.colorComponents[0], 9);
}

TEST(PluginScripted, FilteredLayerMaskIsOneUndoStep) {
    PluginDoc doc(20, 10);
    doc.layer->newMask(0x3000, 16);
    const auto before = doc.snapshot();
    ScriptedPlugin sp;
    // Case info: filter the layer mask (flags 1 bit 2) with no matting, for every case.
    for (auto& c : sp.plugin->entries.front().caseInfo) c = {1, 1, 0x04, 0};
    sp.module->script = [&](int16_t selector, FilterRecord& r, intptr_t& data) -> int16_t {
        if (selector == L8BF_SELECTOR_START) {
            r.outRect = r.filterRect;
            // The layer mask is handed over as the last plane. It is written without being read,
            // so inRect is left alone.
            r.outLoPlane = r.outHiPlane = r.planes - 1;
        } else if (selector == L8BF_SELECTOR_CONTINUE && data++ == 0) {
            // With no selection the filter rectangle is the whole image, hence ten rows.
            std::memset(r.outData, 0xEE, static_cast<size_t>(r.outRowBytes) * 10);
            std::memset(&r.outRect, 0, sizeof r.outRect);
        }
        return 0;
    };
    PluginEngine engine(doc.layer);
    // The undo step is opened and closed around the run by the caller; the run adds its changes to
    // it, which is why a single step is expected.
    engine.beginUndo(nullptr);
    doc.run(*sp.plugin, engine);
    engine.endUndo(true);
    ASSERT_EQ(engine.committed.size(), 1u);
    EXPECT_EQ(doc.layer->mask->getPixel({5, 5}), 0xEEEE);
    // Taking back that one step must restore the mask and the rest of the layer together.
    engine.committed[0]->apply(true);
    EXPECT_EQ(doc.snapshot(), before);
}

TEST(PluginScripted, TransparencyPlaneHandedOverWithoutMatting) {
    // Editable transparency, handling 1 both ways: the plug-in gets the transparency as plane 3
    // and its output replaces the layer's transparency.
    PluginDoc doc(12, 9);
    const PluginDoc before(12, 9);
    doc.layer->newOpeque(0xFFFF, 16);
    // The values depend on x alone and reach 11 x 5000 + 7 = 55007, so they fit in 16 bits and the
    // first row is enough to check what the plug-in received.
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 12; ++x)
            doc.layer->opequePlane->setPixel({x, y}, static_cast<uint16_t>(x * 5000 + 7), false);
    ScriptedPlugin sp;
    for (auto& c : sp.plugin->entries.front().caseInfo) c = {1, 1, 0, 0};
    FilterRecord seen{};
    std::vector<uint8_t> transparency;
    sp.module->script = [&](int16_t selector, FilterRecord& r, intptr_t& data) -> int16_t {
        if (selector == L8BF_SELECTOR_START) {
            // A copy of the record as it stood at start; its plain numbers are checked after the
            // run, its pointers are not used.
            seen = r;
            r.inRect = r.outRect = r.filterRect;
            // Plane 3 alone, for input and output, so both buffers are taken as 12 x 9 bytes with
            // one byte for each pixel.
            r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 3;
        } else if (selector == L8BF_SELECTOR_CONTINUE && data++ == 0) {
            const auto* in = static_cast<const uint8_t*>(r.inData);
            transparency.assign(in, in + 12 * 9);
            std::memset(r.outData, 0x80, 12 * 9);
            std::memset(&r.inRect, 0, sizeof r.inRect);
            std::memset(&r.outRect, 0, sizeof r.outRect);
        }
        return 0;
    };
    PluginEngine engine(doc.layer);
    doc.run(*sp.plugin, engine);
    // Four planes here, against three with a white matte: the transparency counts as a plane once
    // it is handed over. Without a selection the case is 4, where the same kind of layer with one
    // gives 5.
    EXPECT_EQ(seen.planes, 4);
    EXPECT_EQ(seen.inLayerPlanes, 3);
    EXPECT_EQ(seen.inTransparencyMask, 1);
    EXPECT_EQ(seen.inNonLayerPlanes, 0);
    EXPECT_EQ(seen.filterCase, 4);
    ASSERT_EQ(transparency.size(), 108u);
    for (int32_t x = 0; x < 12; ++x)
        EXPECT_EQ(transparency[static_cast<size_t>(x)], static_cast<uint8_t>((x * 5000 + 7) >> 8));
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            ASSERT_EQ(doc.layer->opequePlane->getPixel({x, y}), 0x8080) << x << "," << y;
            ASSERT_EQ(doc.at(x, y), before.at(x, y)) << "colours copied back unchanged";
        }
}
