// The plug-in filter run with its module in a runner process gives the layer the in-process run
// gives; a plug-in that crashes or hands the host bad values leaves the layer byte-identical and
// this process running.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/plugin_host_ui.h"
#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/selection_planes.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// A 16-bit RGB layer of 200 x 150 (two tiles of the plug-in across, two down) with a half-opaque
// transparency and a layer mask, under a root, with the rectangle (30, 20) .. (170, 140)
// selected: every kind of plane crosses to the runner.
struct RunnerFilterDoc {
    static constexpr int32_t kW = 200, kH = 150;
    std::unique_ptr<FBitmapRoot> root = std::make_unique<FBitmapRoot>(kW, kH);
    FBitmap* layer = new FBitmapRGB(kW, kH, 0, 16, true);

    RunnerFilterDoc() {
        root->appendChild(layer, false);
        layer->newOpeque(0x8000, 8);
        layer->newMask(0x4000, 8);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                PixVec v;
                for (int32_t c = 0; c < 3; ++c)
                    v.add(
                        static_cast<uint16_t>((x * 2311 + y * 977 + c * 15013 + 0x0123) & 0xFFFF));
                layer->setColor({x, y}, v, false);
            }
        fillSelectionPlane(*root, 0, 0);
        for (int32_t y = 20; y < 140; ++y)
            root->plane(0)->fillRow({30, y}, 140, PixVec(uint16_t{0xFFFF}), false);
    }

    std::vector<uint16_t> samples() const {
        std::vector<uint16_t> all;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                PixVec v;
                layer->getColor({x, y}, v);
                for (int32_t c = 0; c < v.size(); ++c) all.push_back(v.get(c));
                all.push_back(layer->opequePlane->getPixel({x, y}));
                all.push_back(layer->mask->getPixel({x, y}));
            }
        return all;
    }

    // Runs the entry of the test plug-in with the module form given; the parameters it left.
    std::vector<uint8_t> run(std::unique_ptr<PluginModule> module, const std::string& name,
                             int32_t entry) {
        FilterPSPlugin plugin(std::move(module),
                              std::string(LUMICRAFT_TEST_PLUGIN_DIR) + "/" + name + ".8bf", 0x51,
                              entry);
        EXPECT_TRUE(plugin.loaded) << name;
        Engine engine(layer);
        engine.displayRoot = root.get();
        engine.documentRoot = root.get();
        std::vector<FBitmap*> masks = rootPlaneMasks(root.get(), layer);
        plugin.run(engine, masks, nullptr);
        int32_t size = 0;
        uint8_t* params = plugin.getParams(&size);
        return params != nullptr && size > 0 ? std::vector<uint8_t>(params, params + size)
                                             : std::vector<uint8_t>();
    }
};

// Answers the colour dialog, the screen and the interface colours without a screen.
class RunnerFilterUi : public PluginHostUi {
  public:
    bool chooseColour(PluginRgb8& colour) override {
        colour = {10, 20, 30};
        return true;
    }
    PluginRgb8 sampleScreen(int32_t x, int32_t y) override {
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(x + y), static_cast<uint8_t>(y)};
    }
    PluginRgb8 interfaceColour(PluginUiColour role) override {
        return {static_cast<uint8_t>(static_cast<int32_t>(role) + 1), 0x11, 0x22};
    }
};

class RunnerFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setPluginRunnerPath(LUMICRAFT_TEST_RUNNER);
        installPluginHostUi(&ui_);
    }
    void TearDown() override {
        installPluginHostUi(nullptr);
        setPluginRunnerPath({});
    }
    RunnerFilterUi ui_;
};

TEST_F(RunnerFilterTest, RunnerGivesTheLayerAndParametersOfTheInProcessRun) {
    struct Case {
        const char* plugin;
        int32_t entry;
        bool changes;  // whether the run changes the layer at all
    };
    const Case cases[] = {
        {"invert", 0, true},     {"invert", 1, false},  {"callbacks", 0, false},
        {"maskfilter", 0, true}, {"hostile", 0, false}, {"hostile", 1, false},
        {"hostile", 2, false},   {"hostile", 3, false}, {"hostile", 4, false},
        {"hostile", 5, false},   {"older", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " " + std::to_string(c.entry));
        RunnerFilterDoc inProcess, throughRunner;
        const std::vector<uint16_t> before = inProcess.samples();
        std::vector<uint8_t> localParams =
            inProcess.run(makeInProcessPluginModule(), c.plugin, c.entry);
        std::vector<uint8_t> runnerParams =
            throughRunner.run(makeRunnerPluginModule(), c.plugin, c.entry);
        EXPECT_EQ(throughRunner.samples(), inProcess.samples());
        EXPECT_EQ(inProcess.samples() != before, c.changes);
        EXPECT_EQ(runnerParams, localParams);
    }
}

TEST_F(RunnerFilterTest, CrashingPluginLeavesTheLayerByteIdentical) {
    for (int run = 0; run < 2; ++run) {
        RunnerFilterDoc doc;
        const std::vector<uint16_t> before = doc.samples();
        doc.run(makeRunnerPluginModule(), "crash", 0);
        EXPECT_EQ(doc.samples(), before);
    }
    // The host still runs plug-ins afterwards.
    RunnerFilterDoc doc;
    const std::vector<uint16_t> before = doc.samples();
    doc.run(makeRunnerPluginModule(), "invert", 0);
    EXPECT_NE(doc.samples(), before);
}

}  // namespace
