// Loading the built test modules: entries in resource order, their texts, refused lists, the
// older form, and modules that cannot be loaded.

#include <gtest/gtest.h>

#include "plugin_test_support.h"

using namespace plugintest;

// Loads modules by name and checks what they offer before a filter runs: the number of entries,
// their texts, the layout mask and the outcome of a load that fails. Entry lists come from the
// module's resources, and parsePiPL can append further ones to a loaded plug-in. The last test
// loads nothing; it changes one document step by step and asks for the filter case after each
// change.
TEST(PluginLoad, EntriesOfTheModulesInResourceOrder) {
    struct Case {
        const char* module;
        std::vector<std::string> names;
        std::vector<std::string> categories;
    };
    const Case cases[] = {
        {"invert",
         {"Invert", "Pass", "Invert RGB"},
         {"Lumicraft Tests", "Lumicraft Tests", "Lumicraft Tests"}},
        {"refused", {"Good"}, {"Lumicraft Tests"}},
        {"nameless", {"PSPlugin"}, {""}},
        {"older", {"Old Pass"}, {"Older"}},
    };
    for (const Case& c : cases) {
        auto plugin = loadPlugin(c.module, 0);
        // Stops the test on a mismatch, because the loop below runs to entryCount and would index
        // past names and categories if the module had more entries than expected.
        ASSERT_EQ(plugin.entryCount(), static_cast<int32_t>(c.names.size())) << c.module;
        EXPECT_EQ(plugin.loaded, 1) << c.module;
        for (int32_t i = 0; i < plugin.entryCount(); ++i) {
            EXPECT_EQ(plugin.entryString(i, 1), c.names[static_cast<size_t>(i)]) << c.module;
            // Texts 1 and 2 both give the entry's name, text 3 its category.
            EXPECT_EQ(plugin.entryString(i, 2), c.names[static_cast<size_t>(i)]) << c.module;
            EXPECT_EQ(plugin.entryString(i, 3), c.categories[static_cast<size_t>(i)]) << c.module;
        }
        // One past the last entry and one before the first: both must give an empty text.
        EXPECT_EQ(plugin.entryString(plugin.entryCount(), 1), "");
        EXPECT_EQ(plugin.entryString(-1, 3), "");
    }
}

TEST(PluginLoad, LayoutMaskFollowsTheModes) {
    PluginDoc doc(4, 4);
    PluginEngine engine(doc.layer);
    auto any = loadPlugin("invert", 0);
    auto rgbOnly = loadPlugin("invert", 2);
    // 0x0E has bits 1, 2 and 3 set, 0x04 bit 2 alone, so entry 2 accepts just one of the three
    // layouts that entry 0 takes.
    EXPECT_EQ(any.layoutMaskFor(engine), 0x0E);
    EXPECT_EQ(rgbOnly.layoutMaskFor(engine), 0x04);
}

TEST(PluginLoad, ModulesThatCannotBeLoadedOfferNothing) {
    const std::filesystem::path missing = testPlugin("no-such-module");
    // A C source file, so the two paths cover a file that is absent and one that exists but is no
    // module.
    const std::filesystem::path notAModule =
        std::filesystem::path(LUMICRAFT_TEST_PLUGIN_SOURCE_DIR) / "invert.c";
    for (const auto& path : {missing, notAModule}) {
        FilterPSPlugin plugin(makeInProcessPluginModule(), path, 0, 0);
        EXPECT_EQ(plugin.loaded, 0) << path;
        EXPECT_EQ(plugin.entryCount(), 0) << path;
        plugin.showAbout();  // nothing to call
    }
}

TEST(PluginLoad, ParsePiPLAppendsOnlyWithAnExport) {
    auto plugin = loadPlugin("nameless", 0);
    ASSERT_EQ(plugin.entryCount(), 1);
    const PluginResource& own = plugin.module()->resources()[0];
    // Parsing the list a second time adds its entry again; duplicates are not filtered out, and
    // the count goes from 1 to 2.
    EXPECT_TRUE(plugin.parsePiPL(own.data));
    EXPECT_EQ(plugin.entryCount(), 2);
    std::vector<uint8_t> renamed = own.data;
    // The same list naming an entry point the module does not export.
    const std::string from = "NamelessPass";
    // One letter is overwritten in place in a copy, giving XamelessPass. The length stays the
    // same, so the list still parses and the missing export is what refuses it.
    auto at = std::search(renamed.begin(), renamed.end(), from.begin(), from.end());
    ASSERT_NE(at, renamed.end());
    *at = 'X';
    EXPECT_FALSE(plugin.parsePiPL(renamed));
    EXPECT_EQ(plugin.entryCount(), 2);
}

TEST(PluginLoad, FilterCaseOfTheTarget) {
    PluginDoc doc(8, 8);
    PluginEngine engine(doc.layer);
    // The changes pile up on one document, so their order matters. A selection turns case 1 into
    // 2, editable transparency gives 5, and locking it gives 7. Passing false leaves the
    // transparency out of account, which brings 5 back to 2.
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, true), 1);
    doc.select(0, 0, 2, 2);
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, true), 2);
    doc.layer->newOpeque(0xFFFF, 8);
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, true), 5);
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, false), 2);
    doc.layer->opequePlane->editable = 0;
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, true), 7);
    fillSelectionPlane(*doc.root, 0, 0);
    EXPECT_EQ(FilterPSPlugin::currentFilterCase(engine, true), 6);
}
