// The image hose page: frames of a layer tree, the preview's fit, the title, the folder block,
// attaching a brush and leaving frames out, the folder remembered under the page's id.
#include "ui/panel/pen/cp_pen_image_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/env/dialog_data.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/display/display_settings.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "pen_page_support.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/panel/pen/cc_image_view.h"
#include "ui/panel/pen/image_hose_frames.h"

namespace {

// The width serves as the frame's label: the tests tell frames apart by it alone. The new layer
// belongs to nobody until the caller appends it.
JQ::FBitmap* rgbLayer(int w, bool visible = true) {
    auto* layer = new JQ::FBitmapRGB(w, 4, 0, 8, true);
    layer->setVisible(visible);
    return layer;
}

// Looks at direct children only, so a group that was not flattened would show up with its own
// width. A null root gives an empty list.
std::vector<int> frameWidths(JQ::FBitmap* root) {
    std::vector<int> widths;
    if (root)
        for (JQ::FBitmap* child : root->children()) widths.push_back(child->width);
    return widths;
}

TEST(PenImageHose, FramesAreTheVisibleImageLayersInTreeOrder) {
    // Widths 8 and 9 must not turn up: 9 is hidden itself, and 8 is visible but lies in a hidden
    // group. Layers 2 and 3 come out of their group and stand directly under the frame root.
    JQ::FBitmapRoot tree(20, 20);
    tree.appendChild(rgbLayer(1), false);
    auto* group = new JQ::FBitmapGroup(20, 20, 0);
    group->appendChild(rgbLayer(2), false);
    group->appendChild(rgbLayer(9, false), false);
    group->appendChild(rgbLayer(3), false);
    tree.appendChild(group, false);
    auto* hidden = new JQ::FBitmapGroup(20, 20, 0);
    hidden->setVisible(false);
    hidden->appendChild(rgbLayer(8), false);
    tree.appendChild(hidden, false);
    JQ::FBitmapRoot frames(20, 20);
    collectFrames(&frames, &tree);
    EXPECT_EQ(frameWidths(&frames), (std::vector<int>{1, 2, 3}));
    // The frame is a separate object, so the source tree keeps its own layer.
    EXPECT_NE(frames.child(0), tree.child(0));
    // Either side may be null; these two calls only have to return.
    collectFrames(nullptr, &tree);
    collectFrames(&frames, nullptr);
}

TEST(PenImageHose, NestingStopsSixtyFourLevelsDown) {
    // With 63 groups the layer lies 64 levels down and is still collected; with 64 groups it lies
    // at 65 and is left out. The 200 case shows that nothing further down slips in again.
    const struct {
        int levels;
        size_t frames;
    } cases[] = {{62, 1}, {63, 1}, {64, 0}, {200, 0}};  // the layer lies one level below
    for (const auto& c : cases) {
        JQ::FBitmapRoot tree(8, 8);
        JQ::FBitmap* at = &tree;
        for (int i = 0; i < c.levels; ++i) {
            auto* group = new JQ::FBitmapGroup(8, 8, 0);
            at->appendChild(group, false);
            // Moving down after each append builds a single chain, with every group inside the one
            // before it.
            at = group;
        }
        at->appendChild(rgbLayer(5), false);
        JQ::FBitmapRoot frames(8, 8);
        collectFrames(&frames, &tree);
        EXPECT_EQ(frameWidths(&frames).size(), c.frames) << c.levels;
    }
}

TEST(PenImageHose, PreviewFitTitleAndFolderBlock) {
    // Sizes shrink in proportion and are cut to whole pixels: 100 * 87 / 200 = 43.5 gives 43, and
    // 87 * 86 / 400 = 18.7 gives 18. A picture that fits is not enlarged, and 1000 x 1 keeps a
    // height of 1 where the division would give 0.
    const struct {
        int W, H, cw, ch;
        QSize want;
    } fits[] = {{200, 100, 87, 86, {87, 43}},
                {40, 30, 87, 86, {40, 30}},
                {100, 200, 87, 86, {43, 86}},
                {1000, 1, 87, 86, {87, 1}},
                {87, 400, 87, 86, {18, 86}}};
    for (const auto& f : fits)
        EXPECT_EQ(imageViewPictureSize(f.W, f.H, f.cw, f.ch), f.want) << f.W << "x" << f.H;
    // Separators of both kinds count, and a trailing one does not make the title empty.
    EXPECT_EQ(imageHoseTitle("/opt/lumicraft/Image/Leaves/"), "Leaves");
    EXPECT_EQ(imageHoseTitle("C:\\stamps\\Leaves\\"), "Leaves");
    EXPECT_EQ(imageHoseTitle("Leaves"), "Leaves");
    EXPECT_EQ(imageHoseTitle(""), "");

    std::vector<uint8_t> block(260, 'a');
    EXPECT_FALSE(imageHoseFolderFromBlock(block).has_value());  // no NUL
    // The path ends at the first NUL; the remaining bytes of the block are still 'a' and must be
    // ignored.
    block[5] = 0;
    EXPECT_EQ(imageHoseFolderFromBlock(block), "aaaaa");
    // The NUL at 5 is still there, so the size alone makes this block invalid.
    block.resize(259);
    EXPECT_FALSE(imageHoseFolderFromBlock(block).has_value());
    // The block has 260 bytes including the NUL, so 259 characters are the longest path that fits.
    EXPECT_FALSE(imageHoseFolderBlock(std::string(260, 'x')).has_value());
    const auto fits259 = imageHoseFolderBlock(std::string(259, 'x'));
    ASSERT_TRUE(fits259.has_value());
    EXPECT_EQ(imageHoseFolderFromBlock(*fits259), std::string(259, 'x'));
}

// The preview shows a frame as the document would: a CMYK frame by its inks (pure cyan ink is
// shown as green and blue at full, red at none), not its first three planes read as red, green
// and blue.
TEST(PenImageHose, PreviewShowsEveryPlaneThroughTheDisplay) {
    viewtest::app();
    JQ::installTreeServices();
    // The ink conversion reads the colour tables; the plain ones when none are in yet.
    if (!JQ::cmm::tablesInstalled()) {
        JQ::ColorMatchTables plain;
        JQ::fillDefaultColorMatchTables(plain);
        JQ::cmm::initColorMatchTables(plain);
    }
    JQ::setDisplayColorMode(JQ::displayModeNone);
    std::unique_ptr<JQ::FBitmap> cyan(JQ::FBitmapCMYK::withPlanes(20, 10, 0, 8));
    // Rows are handed over as 16-bit values, one array per plane, although the layer is created
    // with depth 8.
    std::vector<uint16_t> full(20, 0xFFFF), none(20, 0);
    for (int32_t y = 0; y < 10; ++y) {
        uint16_t* planes[4] = {full.data(), none.data(), none.data(), none.data()};
        cyan->putRow({0, y}, 20, planes, false);
    }
    CcImageView view(nullptr, 2455);
    view.resize(40, 40);
    view.setFrame(cyan.get());
    const QImage shown = view.renderClient();
    // 20 x 10 fits as itself, centred: (10, 15) .. (29, 24).
    // Within the colour tables' 8-bit grid rounding of the ink rule's (0, 255, 255).
    const QRgb inside = shown.pixel(20, 20);
    EXPECT_LE(qRed(inside), 2);
    EXPECT_GE(qGreen(inside), 253);
    EXPECT_GE(qBlue(inside), 253);
    EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 255, 255)) << "around the picture";
    // The frame still belongs to cyan, so the view lets go of it before the test ends.
    view.setFrame(nullptr);
}

TEST(PenImageHose, AttachingAndLeavingFramesOut) {
    CountingPenHost host;
    // The folder does not exist: the title still comes from the path, and the file list is simply
    // empty.
    CpPenImageBox page(nullptr, "/nonexistent-folder/Leaves/");
    page.setHost(&host);
    EXPECT_EQ(page.title()->text(), "Leaves");
    EXPECT_EQ(page.fileList()->count(), 0);
    auto brush = JQ::DataBrushParaBase::create(6);
    auto image = std::make_unique<JQ::FBitmapRoot>(10, 10);
    for (int w : {1, 2, 3, 4}) image->appendChild(rgbLayer(w), false);
    // The brush now owns the frames; the page works with its own set, reached through frames().
    brush->setImage(std::move(image));
    page.attachBrush(brush.get(), nullptr);
    // The bar runs over frame indices, so four frames give a maximum of 3.
    EXPECT_EQ(page.frameBar()->maximum(), 3);
    EXPECT_EQ(page.preview()->frame(), page.frames()->child(0));
    // The frames came with the brush and not from a listed file, so no row is selected.
    EXPECT_EQ(page.fileList()->currentRow(), -1);

    // Index 1 is the frame of width 2. A checked button means that the frame is left out, and the
    // brush's image then holds the other three in their old order.
    page.frameBar()->setValue(1);
    page.toggleButton()->click();
    EXPECT_TRUE(page.toggleButton()->isChecked());
    EXPECT_EQ(frameWidths(brush->image()), (std::vector<int>{1, 3, 4}));
    const int before = host.rebuilds;
    // The indices count the page's own frames, not those left in the brush, so 2 and 3 still mean
    // widths 3 and 4 after the frame at 1 was taken out.
    for (int i : {0, 2, 3}) {
        page.frameBar()->setValue(i);
        page.toggleButton()->click();
    }
    // With all frames left out the brush has no image at all, not an empty root. Each of the three
    // clicks caused one rebuild.
    EXPECT_EQ(brush->image(), nullptr);
    EXPECT_EQ(host.rebuilds, before + 3);
    // The preview keeps showing the page's own frames.
    EXPECT_EQ(page.frames()->childCount(), 4);
}

// A 260-byte block holding the text, or the raw bytes given.
std::vector<uint8_t> hoseFolderBlock(const std::string& text, size_t size = 260) {
    // Zero filling ends a shorter text with a NUL. Text as long as the block or longer is cut to
    // fit and has none. Sizes other than 260 produce the malformed blocks.
    std::vector<uint8_t> block(size, 0);
    std::memcpy(block.data(), text.data(), std::min(text.size(), size));
    return block;
}

struct HoseFolders {
    HoseFolders() {
        for (const char* name : {"Leaves", "Stars"}) {
            std::filesystem::create_directories(root / name);
            // Only the names are listed: the files are not read.
            for (const char* file : {"oak.zjx", "fern.zjx", "notes.txt"})
                std::ofstream(root / name / file) << "x";
        }
        // Only Stars has a comet, so a listing shows which of the two folders was read.
        std::ofstream(root / "Stars" / "comet.zjx") << "x";
    }
    // The slash at the end matches the form in which the page reports its folder.
    std::string folder(const char* name) const { return (root / name).string() + "/"; }
    // Declared before root, whose initializer reads the path of dir. The temporary directory is
    // removed with its contents when the object goes.
    QTemporaryDir dir;
    std::filesystem::path root{dir.path().toStdString()};
};

std::vector<std::string> listed(const CpPenImageBox& page) {
    std::vector<std::string> names;
    for (int i = 0; i < page.fileList()->count(); ++i)
        names.push_back(page.fileList()->item(i)->text().toStdString());
    return names;
}

TEST(PenImageHose, FolderComesFromTheStoreAndFallsBackWhenTheBlockIsBad) {
    HoseFolders folders;
    const std::string fallback = folders.folder("Leaves");
    const std::string stars = folders.folder("Stars");
    std::vector<uint8_t> noNul(260, 'a');
    std::string starsBare = stars;
    starsBare.pop_back();
    const struct {
        std::vector<uint8_t> block;
        std::string want;
        const char* why;
    } cases[] = {{{}, fallback, "no block"},
                 {hoseFolderBlock(stars), stars, "a good block"},
                 {hoseFolderBlock(starsBare), stars, "no trailing separator: one is added"},
                 {hoseFolderBlock(stars, 259), fallback, "one byte short"},
                 {hoseFolderBlock(stars, 261), fallback, "one byte long"},
                 {noNul, fallback, "no NUL in the block"},
                 {hoseFolderBlock(""), fallback, "an empty path"}};
    // Store and page are new for every case, since a page writes its folder back when it is
    // destroyed and would otherwise affect the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DialogDataList store;
        // An empty vector means that nothing was ever stored, which differs from the last case, a
        // full-size block holding an empty path.
        if (!c.block.empty()) store.setDialogData(846, c.block);
        CpPenImageBox page(nullptr, fallback, &store);
        EXPECT_EQ(page.folder(), c.want);
    }
    // The folder is listed: native files only, names without extension, sorted.
    DialogDataList store;
    // 846 is the id under which the page looks up its block. The fallback is Leaves, so seeing
    // Stars proves the block was used.
    store.setDialogData(846, hoseFolderBlock(stars));
    CpPenImageBox page(nullptr, fallback, &store);
    EXPECT_EQ(listed(page), (std::vector<std::string>{"comet", "fern", "oak"}));
    EXPECT_EQ(page.title()->text(), "Stars");
}

TEST(PenImageHose, FolderIsStoredWhenThePageGoesAndOnlyWhenItFits) {
    HoseFolders folders;
    const std::string stars = folders.folder("Stars");
    DialogDataList store;
    { CpPenImageBox page(nullptr, stars, &store); }
    // The page above is already destroyed, and its destructor has written the block.
    const std::span<const uint8_t> block = store.findDialogData(846);
    ASSERT_EQ(block.size(), 260u);
    // Reading up to the NUL is possible because the size was asserted first and the path is
    // shorter than the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), stars);
    EXPECT_EQ(block[259], 0);

    // Read back by the next page; a folder that does not fit leaves the stored one.
    {
        CpPenImageBox page(nullptr, "/elsewhere/", &store);
        EXPECT_EQ(page.folder(), stars);
        // 302 characters cannot fit into the block, so the destructor must leave the entry as it
        // was; the next page then still opens Stars.
        page.setFolder("/" + std::string(300, 'x') + "/");
    }
    {
        CpPenImageBox page(nullptr, "/elsewhere/", &store);
        EXPECT_EQ(page.folder(), stars);
    }
}

TEST(PenImageHose, FolderMenuChangesAndResetsTheListedFolder) {
    HoseFolders folders;
    DialogDataList store;
    CpPenImageBox page(nullptr, folders.folder("Leaves"), &store);
    EXPECT_EQ(listed(page), (std::vector<std::string>{"fern", "oak"}));
    page.fileList()->setCurrentRow(1);  // "oak": not a readable file, so nothing is loaded
    int asked = 0;
    // Captured by reference, so changing it alters what the next call of the picker returns. Empty
    // stands for a cancelled dialog.
    QString answer;
    page.folderPicker = [&](QWidget*, const QString& start) {
        ++asked;
        // Holds for both calls: the cancelled first one must leave the folder unchanged as the
        // start of the second.
        EXPECT_EQ(start.toStdString(), folders.folder("Leaves"));
        return answer;
    };
    page.runFolderCommand(CpPenImageBox::cmdChangeFolder);  // cancelled
    EXPECT_EQ(page.folder(), folders.folder("Leaves"));
    // The answer has one more part after Stars, a single wide space. The page must drop it and
    // keep the folder with its slash.
    answer = QString::fromStdString((folders.root / "Stars" / "　").string());
    page.runFolderCommand(CpPenImageBox::cmdChangeFolder);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(page.folder(), folders.folder("Stars"));
    EXPECT_EQ(page.title()->text(), "Stars");
    EXPECT_EQ(listed(page), (std::vector<std::string>{"comet", "fern", "oak"}));
    ASSERT_NE(page.fileList()->currentItem(), nullptr) << "the chosen name is selected again";
    // Selected by name and not by row: "oak" was row 1 in Leaves and is row 2 here, behind
    // "comet".
    EXPECT_EQ(page.fileList()->currentItem()->text(), "oak");
    // Reset goes back to the folder given to the constructor, not to the one stored or listed
    // last.
    page.runFolderCommand(CpPenImageBox::cmdResetFolder);
    EXPECT_EQ(page.folder(), folders.folder("Leaves"));
    EXPECT_EQ(listed(page), (std::vector<std::string>{"fern", "oak"}));
}

TEST(PenImageHose, NamesAreListedIgnoringCaseWhateverTheLocale) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    for (const char* file : {"Zoo.zjx", "ant.ZJX", "Ant.zjx", "b.zjx", "_x.zjx", "Éclair.zjx"})
        std::ofstream(root / file) << "x";
    // As the texture pages list theirs: letters folded, capitals first among equals, then code
    // order (underscore before letters, accented after the plain alphabet).
    const std::vector<std::string> want{"_x", "Ant", "ant", "b", "Zoo", "Éclair"};
    for (const char* locale : {"C", "en_US", "ja_JP", "sv_SE"}) {
        SCOPED_TRACE(locale);
        // A default-constructed QLocale takes the current default, so this remembers what to
        // restore.
        const QLocale before;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        DialogDataList store;
        // The constructor lists the folder, so the locale has to be switched before it. It is
        // restored right afterwards to keep other tests unaffected.
        CpPenImageBox page(nullptr, root.string() + "/", &store);
        QLocale::setDefault(before);
        EXPECT_EQ(listed(page), want);
    }
}

}  // namespace
