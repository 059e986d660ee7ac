// A layered PSD written on a Japanese system names its layers in CP932: the program opens it with
// those names as the layer book shows every other name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/imgcore/formats/psd/psd_writer.h"
#include "tests/ui/app/program_test_support.h"

namespace {

using namespace psdtest;

// Builds a small three-layer PSD in memory, writes it into the test's private folder and passes
// its path to the program as a start argument. The test then walks the opened document's data
// group and compares the layer names, as UTF-8, in the order the file was given them.
class PsdLayerNamesProgram : public appuitest::ProgramTest {};

TEST_F(PsdLayerNamesProgram, Cp932LayerNamesOpenAsTheirCharacters) {
    File f{.width = 6, .height = 4};
    Layer background{.top = 0, .left = 0, .bottom = 4, .right = 6};
    for (int id = 0; id < 3; ++id) background.channels.push_back(flat(id, 6, 4, 200));
    background.name = "\x94\x77\x8C\x69";  // 背景
    Layer second = background;
    // The literal is split because a hex escape takes every hex digit after it: "\xD42" would be
    // one oversized escape, not the byte D4 and then "2".
    second.name =
        "\xDA\xB2\xD4"
        "2";  // ﾚｲﾔ2
    Layer plain = background;
    plain.name = "Top";
    f.layers = {background, second, plain};
    f.image = planes(6, 4, {200, 200, 200});
    const Bytes bytes = build(f);
    const std::filesystem::path path = files() / "names.psd";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    ASSERT_TRUE(startProgram({path.string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* data = dataGroupOf(*doc->state.root);
    ASSERT_NE(data, nullptr);
    std::vector<std::string> names;
    for (JQ::FBitmap* layer : data->children()) names.emplace_back(layer->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"背景", "ﾚｲﾔ2", "Top"}));
}

}  // namespace
