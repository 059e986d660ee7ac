// The brush tool's build: the engine objects it makes once and updates in place, the colour
// setup of its compositor, the pen and form settings its options write, and the texture and
// touch files found by path or by name beside the program.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/data_cmd_para_brush.h"
#include "tools/params/cmd/pen_patterns.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/seams/bitmap_tree_reader.h"

namespace {

using namespace JQ;
namespace fs = std::filesystem;

// A folder of its own per test, holding Material/ and Touch/ as the program folder would,
// and a tree reader that answers every readable file with a small image and counts its calls.
class BrushBuild : public ::testing::Test {
  protected:
    // Folder unique to one test run: the test's name plus the process id, so two processes running
    // the same test at once do not share files.
    fs::path base;
    // The paths handed to the reader, in call order. A path is recorded before the file is opened,
    // so an attempt on a file that does not exist shows up here too.
    std::vector<std::string> readPaths;

    // The folders exist before the pattern base is set and before a test writes into them.
    // makeFile creates no folders, so a file under Material/ or Touch/ depends on these two calls.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base = fs::temp_directory_path() / (std::string("records2_brush_build_") + info->name() +
                                            "_" + std::to_string(::getpid()));
        // A process id can come round again, so leftovers of an earlier run under the same name
        // are removed first; a stale pattern would otherwise be found by name.
        fs::remove_all(base);
        fs::create_directories(base / "Material");
        fs::create_directories(base / "Touch");
        setPatternFolderBase(base);
        // The lambda keeps this fixture's address, so the reader must be uninstalled before the
        // fixture is destroyed. A file that opens gives a 4 by 4 image whatever its content; one
        // that does not gives null.
        installBitmapTreeFileReader([this](const std::string& path) -> std::unique_ptr<FBitmap> {
            readPaths.push_back(path);
            std::ifstream in(path, std::ios::binary);
            if (!in) return nullptr;
            return std::make_unique<FBitmapRGB>(4, 4, 0, 8, true);
        });
    }

    // Both settings outlive the fixture, so they are put back to empty here. The reader goes first
    // because it points into this object, and the folder is deleted last, when neither setting
    // refers to it.
    void TearDown() override {
        installBitmapTreeFileReader({});
        setPatternFolderBase({});
        fs::remove_all(base);
    }

    // Writes a few bytes that no test decodes. The stream is a temporary, closed at the end of its
    // statement, so the content is on disk before the path is returned.
    fs::path makeFile(const fs::path& relative) {
        const fs::path p = base / relative;
        std::ofstream(p, std::ios::binary) << "pattern";
        return p;
    }
};

// One build has to wire all parts together: the returned command points at the tool's own
// compositor and pen and at the brush's form, and the compositor takes its sources from the colour
// and tone records. The checks compare addresses, so a copy in place of a shared object would
// fail.
TEST_F(BrushBuild, MadeOnceAndReturnedAgain) {
    DataCmdParaBrush tool;
    auto soft = DataBrushParaBase::create(brushKindSoft);
    DataColorParaBase colour;
    DataToneParaBase tone;
    Pinsel::Cmd* first = tool.buildTool(nullptr, soft.get(), &colour, &tone);
    ASSERT_TRUE(first);
    auto* std = dynamic_cast<Pinsel::CmdStd*>(first);
    ASSERT_TRUE(std);
    EXPECT_EQ(std->compose, tool.compose());
    EXPECT_EQ(std->gesture, tool.pen());
    EXPECT_EQ(std->shape, soft->form());
    EXPECT_EQ(tool.compose()->colorSource, colour.colorSource());
    EXPECT_EQ(tool.compose()->provider, nullptr);
    EXPECT_EQ(tool.compose()->toneSource, tone.toneSource());
    EXPECT_EQ(soft->form()->block.density, 65535);
    // The same address on a second build: the engine objects are kept and updated, so pointers
    // taken after the first build stay good after later ones.
    EXPECT_EQ(tool.buildTool(nullptr, soft.get(), &colour, &tone), first);
}

// A refused build must return before it writes anything. That is checked twice: on a new tool,
// where no compositor may appear, and on a built one, where the compositor must keep its earlier
// values.
TEST_F(BrushBuild, WrongOrMissingBrushBuildsNothingAndTouchesNothing) {
    DataCmdParaBrush tool;
    EXPECT_EQ(tool.buildTool(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(tool.compose(), nullptr);
    auto soft = DataBrushParaBase::create(brushKindSoft);
    // This build leaves the compositor at the defaults, opacity 65535 and mode 1, which the loop
    // below expects to find unchanged.
    ASSERT_TRUE(tool.buildTool(nullptr, soft.get(), nullptr, nullptr));
    tool.setOpacity(100);
    // Stored after the build, so the compositor has not seen them. If a refused build copied its
    // options first, opacity would become 100 and mode 7, the code for blend index 3.
    tool.setBlendMode(3);
    for (int32_t kind : {brushKindAir, brushKindHard, brushKindBitmap}) {
        auto other = DataBrushParaBase::create(kind);
        EXPECT_EQ(tool.buildTool(nullptr, other.get(), nullptr, nullptr), nullptr) << kind;
        EXPECT_EQ(tool.compose()->opacity, 65535) << kind;
        EXPECT_EQ(tool.compose()->mode, 1) << kind;
    }
}

// The mask plane exists just when the opacity that reaches the compositor is below 65535. The same
// tool is rebuilt throughout, so the plane has to appear, vanish and appear again on one
// compositor.
TEST_F(BrushBuild, OpacityPlaneFollowsTheOpacity) {
    DataCmdParaBrush tool;
    auto soft = DataBrushParaBase::create(brushKindSoft);
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    EXPECT_EQ(tool.compose()->opacityMask, nullptr);
    // One below full is the smallest drop, and it already needs a plane.
    tool.setOpacity(65534);
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    ASSERT_NE(tool.compose()->opacityMask, nullptr);
    // The plane answers the same value at any position asked here, a negative one included, so it
    // works as a constant and not as an image with edges.
    EXPECT_EQ(tool.compose()->opacityMask->getPixel({123, -7}), 65534);
    EXPECT_EQ(tool.compose()->opacity, 65534);
    // Back at full opacity the plane of the previous build must be taken away, or strokes would
    // keep being masked by 65534.
    tool.setOpacity(65535);
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    EXPECT_EQ(tool.compose()->opacityMask, nullptr);
    // Only the low 16 bits of a stored opacity reach the compositor: 70000 - 65536.
    tool.setOpacity(70000);
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    EXPECT_EQ(tool.compose()->opacity, 4464);
    // The mask is decided on the cut value: the stored 70000 lies above 65535, yet the 4464 that
    // remains is below it, so a plane is needed and holds 4464.
    ASSERT_NE(tool.compose()->opacityMask, nullptr);
    EXPECT_EQ(tool.compose()->opacityMask->getPixel({0, 0}), 4464);
}

// Follows each option from its setter to the object that uses it after a build. Every row takes a
// new tool and a new brush, so no value carries over from the row before.
TEST_F(BrushBuild, OptionsReachPenFormAndCompositor) {
    struct Case {
        int32_t operation;
        int32_t fade;
        int32_t constraint;
        uint8_t fadeOn;
        int32_t fadeLength;  // -1: as it was
    };
    // Operations 1 and 2 pass through as constraints, while 0, 3 and -1 give 0. A fade above zero
    // switches fading on and becomes the length; zero or less switches it off and leaves the
    // length alone. Fade 1 and 0 sit on the two sides of that limit.
    const Case cases[] = {{0, -500, 0, 0, -1},
                          {1, 0, 1, 0, -1},
                          {2, 1, 2, 1, 1},
                          {3, 250, 0, 1, 250},
                          {-1, -1, 0, 0, -1}};
    for (const Case& c : cases) {
        DataCmdParaBrush tool;
        auto soft = DataBrushParaBase::create(brushKindSoft);
        tool.setOperation(c.operation);
        tool.setFade(c.fade);
        tool.setBlendMode(8);
        tool.setDuplicate(1);
        tool.setNoise(1);
        tool.setTransparent(0);
        tool.setShrink(0);
        tool.setSnapOff(true);
        // The pen is read before the build, so the setters above must already have made it. Its
        // length at this point is what a row with fadeLength -1 expects to find afterwards.
        const int32_t lengthBefore = tool.pen()->block.fadeLength;
        ASSERT_TRUE(tool.buildTool(nullptr, soft.get(), nullptr, nullptr));
        Pinsel::UIPen& pen = *tool.pen();
        EXPECT_EQ(pen.block.constraint, c.constraint) << c.operation;
        EXPECT_EQ(pen.block.fade, c.fadeOn) << c.fade;
        EXPECT_EQ(pen.block.fadeLength, c.fadeLength < 0 ? lengthBefore : c.fadeLength) << c.fade;
        EXPECT_EQ(pen.block.overlap, 1);
        // The option holds a position in the blend list, and the compositor gets the code found
        // there: index 8 gives 1031.
        EXPECT_EQ(tool.compose()->mode, 1031);
        EXPECT_EQ(soft->form()->noise, 1);
        // Transparent and shrink are 1 in a new record, so these zeros show that the options set
        // above reached the form's two pressure settings.
        EXPECT_EQ(soft->form()->pressureToOpacity, 0);
        EXPECT_EQ(soft->form()->pressureToSize, 0);
        EXPECT_EQ(tool.penOptions.snapOff, 1);
    }
}

// A stored path is tried as it stands first. If it cannot be read, what follows its last separator
// is looked up in Material/ for a texture or Touch/ for a touch shape, so records saved on another
// machine still find their patterns.
TEST_F(BrushBuild, PatternsByPathThenByNameBesideTheProgram) {
    // Placed beside the two folders and not inside them, so it can be found by its full path but
    // not by a lookup by name.
    const fs::path direct = makeFile("direct.zjx");
    makeFile("Material/Paper.ZJX");
    makeFile("Touch/grain.zjx");
    struct Case {
        std::string texture;
        std::string touch;
        std::string wantTexture;  // the file read; empty: none
        std::string wantTouch;
        const char* why;
    };
    // Backslash counts as a separator on every platform: in the second row the text after the last
    // one, paper.zjx, matches Paper.ZJX in Material/. The path expected is the one on disk, with
    // the case of the real file and not that of the stored text.
    const Case cases[] = {
        {direct.string(), "", direct.string(), "", "a readable path is read as it is"},
        {"C:\\Program Files\\Corvane\\Material\\paper.zjx", "D:\\x\\Touch\\GRAIN.ZJX",
         (base / "Material/Paper.ZJX").string(), (base / "Touch/grain.zjx").string(),
         "another machine's paths: by name, ASCII case ignored"},
        {"/nowhere/Paper.ZJX", "", (base / "Material/Paper.ZJX").string(), "",
         "the exact name is found"},
        {"C:\\Material\\missing.zjx", "grain.zjx", "", (base / "Touch/grain.zjx").string(),
         "a name in neither place gives no texture"},
        {"C:\\Material\\", "..", "", "", "no name left after the last separator"},
        {"grain.zjx", "Paper.ZJX", "", "", "each kind looks only in its own folder"},
    };
    for (const Case& c : cases) {
        DataCmdParaBrush tool;
        auto soft = DataBrushParaBase::create(brushKindSoft);
        tool.setTexture(c.texture.c_str());
        tool.setTouch(c.touch.c_str());
        // Cleared after the setters, so that the list holds the reads made by the build alone.
        readPaths.clear();
        ASSERT_TRUE(tool.buildTool(nullptr, soft.get(), nullptr, nullptr)) << c.why;
        // The whole list is compared, so the texture must be read before the touch shape, each
        // once, and no failed attempt may reach the reader: a name that is not found ends in the
        // lookup.
        std::vector<std::string> wantRead;
        if (!c.wantTexture.empty()) wantRead.push_back(c.wantTexture);
        if (!c.wantTouch.empty()) wantRead.push_back(c.wantTouch);
        EXPECT_EQ(readPaths, wantRead) << c.why;
        EXPECT_EQ(tool.textureImage() != nullptr, !c.wantTexture.empty()) << c.why;
        // The form shares the image the tool holds, with no copy made; when nothing was found both
        // are null.
        EXPECT_EQ(soft->form()->textureImage, tool.textureImage()) << c.why;
        EXPECT_EQ(tool.touchImage() != nullptr, !c.wantTouch.empty()) << c.why;
        EXPECT_EQ(soft->form()->touchImage, tool.touchImage()) << c.why;
    }
}

// Rebuilding with an empty path must drop the texture of the build before, both in the tool and in
// the brush's form. A form that kept its pointer would go on drawing with a texture the options no
// longer name.
TEST_F(BrushBuild, EmptyPathClearsTheTextureOnEveryBuild) {
    makeFile("Material/paper.zjx");
    DataCmdParaBrush tool;
    auto soft = DataBrushParaBase::create(brushKindSoft);
    tool.setTexture("paper.zjx");
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    ASSERT_TRUE(soft->form()->textureImage);
    tool.setTexture("");
    tool.buildTool(nullptr, soft.get(), nullptr, nullptr);
    EXPECT_EQ(soft->form()->textureImage, nullptr);
    EXPECT_EQ(tool.textureImage(), nullptr);

    // Without an installed reader the file is not read: no texture, nothing reported.
    installBitmapTreeFileReader({});
    tool.setTexture("paper.zjx");
    // A pattern that cannot be loaded is no reason to refuse the build: the tool comes back and
    // just paints without a texture, although paper.zjx is still on disk.
    EXPECT_TRUE(tool.buildTool(nullptr, soft.get(), nullptr, nullptr));
    EXPECT_EQ(soft->form()->textureImage, nullptr);
}

// The interface may set cursor and snap options before any stroke, so the setter makes the pen
// itself. Each option is kept twice, in penOptions and in the pen's block, and the two must agree.
TEST_F(BrushBuild, PenOptionsMakeThePenWithoutABuild) {
    DataCmdParaBrush tool;
    EXPECT_EQ(tool.pen(), nullptr);
    // The arguments differ so that a swap would show: the first goes to sizeCursor and
    // showOutline, the second to cursorAlways and outlineWhileDrawing.
    tool.setPenOptions(true, false);
    ASSERT_NE(tool.pen(), nullptr);
    EXPECT_EQ(tool.penOptions.sizeCursor, 1);
    EXPECT_EQ(tool.penOptions.cursorAlways, 0);
    EXPECT_EQ(tool.pen()->block.showOutline, 1) << "the size cursor reaches the pen";
    EXPECT_EQ(tool.pen()->block.outlineWhileDrawing, 0);
    // Snap off and smoothing go together: 0 gives smooth 0 and 1 gives smooth 1. The pen follows
    // at once, with no build between.
    tool.setSnapOff(false);
    EXPECT_EQ(tool.penOptions.snapOff, 0);
    EXPECT_EQ(tool.pen()->block.smooth, 0) << "no smoothing while the grid snaps";
    tool.setSnapOff(true);
    EXPECT_EQ(tool.pen()->block.smooth, 1);
}

}  // namespace
