// Runs of the test modules over real layers: what reaches the layer, through the selection, in
// each colour model and depth, with matting, with the layer mask, and after failures.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/filter/plugin/plugin_run_state.h"
#include "plugin_test_support.h"

using namespace plugintest;

namespace {

// Runs the loaded modules over small documents and compares the result with an untouched twin, a
// formula or a snapshot taken before. InfoCapture takes the place of the global environment for
// its lifetime and collects the messages a run shows. SelectorCounts reads counters inside the
// cancel module, which must be loaded first, and minus turns two readings into the calls of a
// single run. Runs that are refused, cancelled or fail must leave the snapshot equal.
class InfoCapture : public JQGlobal::Env {
  public:
    std::vector<std::string> shown;
    // Read by the member initialiser, which runs before the constructor body installs this object;
    // otherwise it would point to itself. Captures that overlap must end in reverse order for the
    // right environment to come back.
    JQGlobal::Env* previous = JQGlobal::environment();
    InfoCapture() { JQGlobal::setEnvironment(this); }
    ~InfoCapture() override { JQGlobal::setEnvironment(previous); }
    void showInfo(const char* text) override { shown.emplace_back(text); }
};

// The right and bottom edges are outside: with x1 = 250, column 249 is in and 250 is not.
bool inside(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// The selector counts of the cancel module (shared with the loaded module: one process image).
struct SelectorCounts {
    // RTLD_NOLOAD finds the module only if it is already in the process, so a plug-in from it has
    // to be loaded before this object is made; otherwise handle and calls stay null. A handle
    // found here holds a reference of its own, which the destructor gives back.
    void* handle = dlopen(testPlugin("cancel").c_str(), RTLD_NOW | RTLD_NOLOAD);
    // Depends on handle, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const int32_t* calls =
        handle ? static_cast<const int32_t*>(dlsym(handle, "lumicraft_test_selector_calls"))
               : nullptr;
    // A copy of the six counters at this moment, one for each selector from 0 to 5, or six times
    // -1 if the module was not found.
    std::vector<int32_t> now() const {
        return calls ? std::vector<int32_t>(calls, calls + 6) : std::vector<int32_t>(6, -1);
    }
    ~SelectorCounts() {
        if (handle) dlclose(handle);
    }
};

// b must be at least as long as a, as the loop runs to the size of a.
std::vector<int32_t> minus(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    for (size_t i = 0; i < a.size(); ++i) a[i] -= b[i];
    return a;
}

}  // namespace

TEST(PluginRun, InvertChangesOnlyTheSelectionInEveryModel) {
    struct Case {
        const char* why;
        LayerKind kind;
        int32_t bits;
    };
    const Case cases[] = {
        {"RGB, 16 bits: the low bytes are lost", LayerKind::rgb, 16},
        {"RGB, 8 bits", LayerKind::rgb, 8},
        {"grey, 16 bits", LayerKind::grey, 16},
        {"CMYK, 16 bits", LayerKind::cmyk, 16},
    };
    // 300 x 200 spans several 128 x 128 tiles; the selection cuts through them.
    const int32_t x0 = 50, y0 = 40, x1 = 250, y1 = 170;
    for (const Case& c : cases) {
        PluginDoc doc(300, 200, c.kind, c.bits);
        // A second document built with the same arguments holds the same pixels, and the run does
        // not touch it, so it supplies the values from before.
        const PluginDoc before(300, 200, c.kind, c.bits);
        doc.select(x0, y0, x1, y1);
        PluginEngine engine(doc.layer);
        auto plugin = loadPlugin("invert", 0);
        doc.run(plugin, engine);
        // The steps thin out the comparison but still fall on both sides of each edge: columns 49
        // and 56 around 50, 245 and 252 around 250, rows 39 and 42 around 40, 168 and 171 around
        // 170.
        for (int32_t y = 0; y < 200; y += 3)
            for (int32_t x = 0; x < 300; x += 7) {
                const auto was = before.at(x, y);
                const auto now = doc.at(x, y);
                ASSERT_EQ(now.size(), was.size());
                for (size_t ch = 0; ch < was.size(); ++ch) {
                    const uint16_t want =
                        inside(x, y, x0, y0, x1, y1) ? invertedHighByte(was[ch]) : was[ch];
                    ASSERT_EQ(now[ch], want)
                        << c.why << " at " << x << "," << y << " channel " << ch;
                }
            }
    }
}

TEST(PluginRun, RgbOnlyFilterRefusesOtherModelsWithTheMessage) {
    for (LayerKind kind : {LayerKind::grey, LayerKind::cmyk}) {
        // Made anew for each model, so the single message expected below belongs to this run.
        InfoCapture info;
        PluginDoc doc(20, 20, kind);
        const auto before = doc.snapshot();
        PluginEngine engine(doc.layer);
        auto plugin = loadPlugin("invert", 2);
        doc.run(plugin, engine);
        EXPECT_EQ(doc.snapshot(), before);
        ASSERT_EQ(info.shown.size(), 1u);
        // The text says that this colour model is not supported.
        EXPECT_EQ(info.shown[0], "この色モデルには対応していません。");
    }
    // The counterpart: on an RGB layer the same entry shows no message and does invert.
    InfoCapture info;
    PluginDoc doc(20, 20, LayerKind::rgb);
    PluginEngine engine(doc.layer);
    auto plugin = loadPlugin("invert", 2);
    const auto was = doc.at(3, 4);
    doc.run(plugin, engine);
    EXPECT_TRUE(info.shown.empty());
    EXPECT_EQ(doc.at(3, 4)[0], invertedHighByte(was[0]));
}

TEST(PluginRun, AnEmptyLoopComposesTheCopiedPixels) {
    for (const char* module : {"invert", "older", "nameless"}) {
        PluginDoc doc(130, 70);
        doc.select(5, 5, 120, 60);
        const auto before = doc.snapshot();
        PluginEngine engine(doc.layer);
        // Entry 1 of invert is the one named Pass; the other two modules have a single entry, 0.
        auto plugin = loadPlugin(module, module == std::string("invert") ? 1 : 0);
        doc.run(plugin, engine);
        EXPECT_EQ(doc.snapshot(), before) << module << ": the 16-bit copy keeps every bit";
    }
}

TEST(PluginRun, WhiteMatteOnALayerWithTransparency) {
    // Editable transparency with a selection: case 5, default handling 4 (white matte) both ways.
    PluginDoc doc(64, 16);
    // Made without transparency, as it is needed for the colours alone.
    const PluginDoc before(64, 16);
    doc.layer->newOpeque(0xFFFF, 16);
    const uint16_t alphas[] = {0, 0x0101, 0x4000, 0x8080, 0xC000, 0xFFFE, 0xFFFF};
    for (int32_t x = 0; x < 64; ++x)
        for (int32_t y = 0; y < 16; ++y)
            doc.layer->opequePlane->setPixel({x, y}, alphas[x % 7], false);
    doc.select(0, 0, 64, 16);
    PluginEngine engine(doc.layer);
    auto plugin = loadPlugin("invert", 0);
    doc.run(plugin, engine);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const int64_t a = alphas[x % 7];
            for (size_t ch = 0; ch < 3; ++ch) {
                const int64_t v = before.at(x, y)[ch];
                // What the plug-in receives is the colour laid over white. With v = 0 and a =
                // 0xC000 that is 16383, whose high byte is 63.
                const int64_t matted = (v * a + 65535 * (65535 - a) + 32767) / 65535;
                // The plug-in inverts the byte, and x 257 widens it again to 16 bits: 255 - 63 =
                // 192 becomes 49344.
                const int64_t out = (255 - (matted >> 8)) * 257;
                int64_t want = out;
                // White is taken out again on the way back: 49344 with a = 0xC000 gives 65535 -
                // 16191 x 65535 / 49152 = 43948. The clamp is needed because a low transparency
                // pushes the result far below zero. Where a is 0 there is nothing to divide by,
                // and the plug-in's output stays as it is.
                if (a != 0) want = std::clamp<int64_t>(65535 + (out - 65535) * 65535 / a, 0, 65535);
                ASSERT_EQ(doc.at(x, y)[ch], want) << x << "," << y << " alpha " << a;
            }
            // The transparency itself must come through unchanged, as it served for matting and
            // was not filtered.
            ASSERT_EQ(doc.layer->opequePlane->getPixel({x, y}), alphas[x % 7]);
        }
}

TEST(PluginRun, MaskBufferIsTheSelection) {
    PluginDoc doc(40, 30);
    const PluginDoc before(40, 30);
    doc.select(10, 5, 30, 25);
    PluginEngine engine(doc.layer);
    auto plugin = loadPlugin("maskfilter", 0);
    doc.run(plugin, engine);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const bool in = inside(x, y, 10, 5, 30, 25);
            // Selected pixels must come out full and the others keep their old colour, so a mask
            // buffer shifted by a row or a column shows at the edge.
            for (size_t ch = 0; ch < 3; ++ch)
                ASSERT_EQ(doc.at(x, y)[ch], in ? 0xFFFF : before.at(x, y)[ch]) << x << "," << y;
        }
}

TEST(PluginRun, LayerMaskEntersTheLayerOnlyOnSuccess) {
    const auto maskDoc = [] {
        auto doc = std::make_unique<PluginDoc>(70, 20);
        doc->layer->newMask(0, 16);
        // The values rise with x and y, so misplaced tiles or rows are noticed. The largest is 69
        // x 900 + 19 x 11 = 62309, which fits in 16 bits without wrapping.
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 70; ++x)
                doc->layer->mask->setPixel({x, y}, static_cast<uint16_t>(x * 900 + y * 11), false);
        return doc;
    };
    {
        auto doc = maskDoc();
        const auto colours = doc->at(7, 7);
        PluginEngine engine(doc->layer);
        auto plugin = loadPlugin("maskfilter", 1);
        doc->run(plugin, engine);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 70; ++x)
                ASSERT_EQ(doc->layer->mask->getPixel({x, y}),
                          invertedHighByte(static_cast<uint16_t>(x * 900 + y * 11)))
                    << x << "," << y;
        EXPECT_EQ(doc->at(7, 7), colours) << "the colours are copied back as they were";
    }
    {
        auto doc = maskDoc();
        const auto before = doc->snapshot();
        PluginEngine engine(doc->layer);
        auto plugin = loadPlugin("maskfilter", 2);
        doc->run(plugin, engine);
        EXPECT_EQ(doc->snapshot(), before) << "a failed run leaves the mask untouched";
    }
}

TEST(PluginRun, HostileValuesLeaveTheLayerByteIdentical) {
    // Loaded just to count the entries; each one then runs from a fresh load on a fresh document,
    // so no state carries over from the run before.
    auto probe = loadPlugin("hostile", 0);
    ASSERT_EQ(probe.entryCount(), 6);
    for (int32_t entry = 0; entry < probe.entryCount(); ++entry) {
        PluginDoc doc(150, 140);
        doc.layer->newOpeque(0x8000, 8);
        doc.layer->newMask(0x4000, 8);
        doc.select(3, 3, 147, 137);
        const auto before = doc.snapshot();
        PluginEngine engine(doc.layer);
        auto plugin = loadPlugin("hostile", entry);
        doc.run(plugin, engine);
        EXPECT_EQ(doc.snapshot(), before) << plugin.entryString(entry, 1);
        // The claim on the running plug-in has to be given up after a failure too, or each later
        // run would be refused.
        EXPECT_EQ(activePluginRun(), nullptr);
        if (plugin.entryString(entry, 1) == "HostileProgress") {
            EXPECT_EQ(engine.stepped, 1000) << "no step for totals <= 0; done x 1000 in 64 bits";
        }
    }
}

TEST(PluginRun, CancelInTheDialogStillFinishes) {
    auto plugin = loadPlugin("cancel", 0);
    SelectorCounts counts;
    ASSERT_NE(counts.calls, nullptr);
    PluginDoc doc(20, 20);
    const auto before = doc.snapshot();
    PluginEngine engine(doc.layer);
    // The counters keep growing with every run in this process, so the test compares differences,
    // not the values themselves.
    const auto start = counts.now();
    doc.run(plugin, engine);
    // The place in the list is the selector number: one parameters call (1) and one finish call
    // (5), with prepare, start and continue left out.
    EXPECT_EQ(minus(counts.now(), start), (std::vector<int32_t>{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(doc.snapshot(), before);
}

TEST(PluginRun, AbortFlagEndsTheLoopAsACancel) {
    auto plugin = loadPlugin("cancel", 1);
    SelectorCounts counts;
    ASSERT_NE(counts.calls, nullptr);
    PluginDoc doc(200, 150);
    const auto before = doc.snapshot();
    PluginEngine engine(doc.layer);
    engine.cancelOnUpdate = true;
    const auto start = counts.now();
    doc.run(plugin, engine);
    EXPECT_EQ(minus(counts.now(), start), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}))
        << "one continue call, then no more once the abort flag is set; finish is sent";
    // A continue call did take place, yet nothing from it may reach the layer.
    EXPECT_EQ(doc.snapshot(), before);
}

TEST(PluginRun, ASecondRunWhileOneRunsIsRefused) {
    PluginDoc doc(16, 16);
    PluginEngine engine(doc.layer);
    auto plugin = loadPlugin("invert", 0);
    const auto was = doc.at(1, 1);
    {
        // Holds the claim until the inner block ends, which is why the same call is refused inside
        // it and works after it.
        PluginRunClaim other;
        ASSERT_TRUE(other.owns());
        doc.run(plugin, engine);
        EXPECT_EQ(doc.at(1, 1), was);
    }
    doc.run(plugin, engine);
    EXPECT_EQ(doc.at(1, 1)[0], invertedHighByte(was[0]));
}

TEST(PluginRun, NothingRunsForAnEntryOutsideTheListOrAnEmptySelection) {
    PluginDoc doc(16, 16);
    const auto before = doc.snapshot();
    PluginEngine engine(doc.layer);
    // The module has entries 0 to 2, so 3 is the first index past the list.
    auto outside = loadPlugin("invert", 3);
    doc.run(outside, engine);
    EXPECT_EQ(doc.snapshot(), before);
    auto negative = loadPlugin("invert", -1);
    doc.run(negative, engine);
    EXPECT_EQ(doc.snapshot(), before);
    fillSelectionPlane(*doc.root, 0, 0);  // a selection plane that selects nothing
    doc.root->plane(0)->setPixel({0, 0}, 0, false);
    auto plugin = loadPlugin("invert", 0);
    // Left equals right and top equals bottom, so the rectangle holds no pixel, not even the one
    // at (0, 0).
    doc.select(0, 0, 0, 0);
    doc.run(plugin, engine);
    EXPECT_EQ(doc.snapshot(), before);
}
