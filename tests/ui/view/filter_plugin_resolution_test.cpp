// The view's plug-in item tells the plug-in the document's resolution (16.16 dots per inch in
// the filter record), and about 72 dpi for a document without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/filter/plugin/plugin_module.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/filter/plugin_filter_command.h"

namespace {

using JQ::Pinsel::PluginModule;

// The test folder's invert.8bf in this process, noting the resolution each run was told.
class ResolutionNotingModule : public PluginModule {
  public:
    // The vector is held by reference, so it has to outlive every module the factory makes; the
    // test declares it ahead of the factory for that reason. The real module is made here, and the
    // other overrides only forward to it.
    explicit ResolutionNotingModule(std::vector<std::pair<int32_t, int32_t>>& told)
        : told_(told), inner_(JQ::Pinsel::makeInProcessPluginModule()) {}
    bool open(const std::filesystem::path& path) override { return inner_->open(path); }
    std::span<const JQ::Pinsel::PluginResource> resources() const override {
        return inner_->resources();
    }
    bool hasEntry(const std::string& name) const override { return inner_->hasEntry(name); }
    int16_t callFilter(const std::string& name, int16_t selector, FilterRecord& record,
                       intptr_t& data) override {
        // Noted before forwarding, so the pair is what the host wrote and not something the
        // plug-in changed. Only the parameters selector is noted, which gives one entry per run
        // and lets the test ask for exactly one.
        if (selector == L8BF_SELECTOR_PARAMETERS)
            told_.emplace_back(record.imageHRes, record.imageVRes);
        return inner_->callFilter(name, selector, record, data);
    }
    int16_t callAbout(const std::string& name, L8bfAboutRecord& about) override {
        return inner_->callAbout(name, about);
    }
    void close() override { inner_->close(); }

  private:
    std::vector<std::pair<int32_t, int32_t>>& told_;
    std::unique_ptr<PluginModule> inner_;
};

}  // namespace

TEST(FilterPluginItem, ThePluginIsToldTheDocumentsResolution) {
    std::vector<std::pair<int32_t, int32_t>> told;
    // The lambda captures told by reference and builds a fresh module on each call, so the results
    // must be gathered in the vector and not in a module.
    JQ::Pinsel::installPluginModuleFactory(
        [&] { return std::make_unique<ResolutionNotingModule>(told); });
    installPluginEntryLookup([](int32_t index) -> std::optional<PluginEntry> {
        if (index != 0) return std::nullopt;
        return PluginEntry{std::filesystem::path(LUMICRAFT_TEST_PLUGIN_DIR) / "invert.8bf", 0,
                           "invert", "", 0x04};
    });
    auto doc = viewtest::uniformDocument(20, 10, 1000, 30000, 65000);
    viewtest::ShownView shown(doc, 60, 40);
    struct Case {
        int32_t dpi;
        int32_t fixed;  // 16.16
    };
    // 16.16 puts the whole dots per inch in the high 16 bits: 300 x 65536 = 19660800. 0x47FFB4 is
    // 71 + 65460 / 65536, about 71.9988, so a plain 72 x 65536 would fail the last case.
    const Case cases[] = {
        {300, 300 * 65536}, {96, 96 * 65536}, {0, 0x47FFB4},  // none: the host's "about 72"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Emptied for each case, or the size check would count earlier runs and told[0] would stay
        // the first case's pair.
        told.clear();
        shown.state.resolution = c.dpi;
        ASSERT_TRUE(shown.view->OnCmdMsg(35201, nullptr));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, c.fixed);
        EXPECT_EQ(told[0].second, c.fixed);
    }
    // Both hooks outlast the test body, and the factory refers to the local vector, so they are
    // emptied before it goes out of scope.
    installPluginEntryLookup({});
    JQ::Pinsel::installPluginModuleFactory({});
}
