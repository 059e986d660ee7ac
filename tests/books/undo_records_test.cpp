#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/shell_seams.h"
#include "books/undo/undo_records.h"
#include "books_fakes.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/tree/multi/fbitmap_rgb.h"

using books_test::FakeDoc;
using books_test::FakeShell;

namespace {

// A path book of plain slots, for the path records.
class PathBookShell : public FakeShell {
  public:
    std::vector<JQ::FStroke::Basis*> paths;
    int layerRefreshes = 0;
    int maskThumbDrops = 0;
    int channelRefreshes = 0;

    ~PathBookShell() override {
        for (auto* path : paths) delete path;
    }
    JQ::FStroke::Basis* takePath(int32_t index) override {
        if (index < 0 || index >= int32_t(paths.size())) return nullptr;
        JQ::FStroke::Basis* path = paths[size_t(index)];
        paths.erase(paths.begin() + index);
        return path;
    }
    void insertPath(int32_t index, JQ::FStroke::Basis* path) override {
        paths.insert(paths.begin() + index, path);
    }
    void refreshLayerBook() override { ++layerRefreshes; }
    void dropMaskThumbnail(JQ::FBitmap&) override { ++maskThumbDrops; }
    void refreshChannelRows(JQ::FBitmap&) override { ++channelRefreshes; }
};

std::unique_ptr<JQ::FBitmapRGB> rgbLayer() {
    return std::make_unique<JQ::FBitmapRGB>(8, 8, 0, 8, true);
}

TEST(UndoRecords, DpiAndQuickMaskSwapWithTheDocument) {
    FakeDoc doc;
    doc.resolution = 300;
    UZudUndoDpi dpi(&doc, 72);
    EXPECT_EQ(dpi.size(), 36);
    dpi.undo();
    EXPECT_EQ(doc.resolution, 72);
    dpi.redo();
    EXPECT_EQ(doc.resolution, 300);

    auto maskBitmap = rgbLayer();
    maskBitmap->setVisible(false);
    doc.quickMaskBitmap = maskBitmap.get();
    UZudUndoQuickMask quick(&doc, 0);  // kept flag: the switch turned it on
    quick.undo();
    EXPECT_EQ(doc.quickMask, 1);
    EXPECT_EQ(maskBitmap->visible, 1);
    quick.redo();
    EXPECT_EQ(doc.quickMask, 0);
    EXPECT_EQ(maskBitmap->visible, 0);

    UZudUndoDpi orphanDpi(nullptr, 5);
    UZudUndoQuickMask orphanQuick(nullptr, 0);
    orphanDpi.undo();  // nothing without a document state
    orphanQuick.undo();
}

// Ownership of the mask moves between layer and record; the sanitizer build finds a leak or a
// double free.
TEST(UndoRecords, MaskRecordsHandTheMaskBackAndForth) {
    PathBookShell shell;
    auto layer = rgbLayer();
    layer->newMask(0xFFFF, 8);
    JQ::FBitmap* mask = layer->mask;
    {
        layer->setMask(nullptr, true);  // the delete command detaches the mask
        UZudUndoMaskDel del(layer.get(), mask);
        EXPECT_EQ(del.size(), 36 + mask->memoryFootprint(true));
        del.undo();
        EXPECT_EQ(layer->mask, mask);
        EXPECT_EQ(shell.channelRefreshes, 1);
        del.redo();
        EXPECT_EQ(layer->mask, nullptr);
        EXPECT_EQ(shell.maskThumbDrops, 1);
    }  // the record frees the detached mask

    layer->newMask(0, 8);
    mask = layer->mask;
    {
        UZudUndoMaskAdd add(layer.get());
        add.undo();
        EXPECT_EQ(layer->mask, nullptr);
        add.redo();
        EXPECT_EQ(layer->mask, mask);
    }  // the mask is the layer's again
    EXPECT_EQ(layer->mask, mask);
}

TEST(UndoRecords, OpacityPlaneRecordDetachesAndAttaches) {
    auto layer = rgbLayer();
    layer->newOpeque(0, 8);
    JQ::FBitmap* plane = layer->opequePlane;
    UZudUndoOpequeAdd add(layer.get());
    add.undo();
    EXPECT_EQ(layer->opequePlane, nullptr);
    add.redo();
    EXPECT_EQ(layer->opequePlane, plane);
    add.undo();  // left detached: the record frees it
}

// Layer properties swap with the kept ones; a path layer keeps its compose mode.
TEST(UndoRecords, LayerStatSwapsTheProperties) {
    ensureEngineServices();  // a path layer's changes reach the path services
    PathBookShell shell;
    for (bool pathLayer : {false, true}) {
        SCOPED_TRACE(pathLayer ? "path layer" : "pixel layer");
        auto layer = rgbLayer();
        layer->newOpeque(0, 8);
        UZudUndoLayerStat stat(layer.get());  // kept: mode 1, 0xFFFF, editable, visible
        EXPECT_EQ(stat.size(), 44);
        if (pathLayer) layer->path = new JQ::FStroke::Basis;
        layer->setComposeMode(5);
        layer->setOpacity(0x8000);
        layer->setEditable(false);
        layer->opequePlane->setEditable(false);
        layer->setVisible(false);

        stat.undo();
        EXPECT_EQ(layer->opacity, 0xFFFF);
        EXPECT_EQ(layer->composeMode, pathLayer ? 5 : 1);
        EXPECT_EQ(layer->opequePlane->editable, pathLayer ? 0 : 1);
        EXPECT_EQ(layer->editable, 1);
        EXPECT_EQ(layer->visible, 1);
        stat.redo();
        EXPECT_EQ(layer->opacity, 0x8000);
        EXPECT_EQ(layer->composeMode, 5);
        EXPECT_EQ(layer->editable, 0);
        EXPECT_EQ(layer->visible, 0);
    }
    EXPECT_EQ(shell.layerRefreshes, 4);
}

TEST(UndoRecords, PathRecordsMoveThePathInAndOutOfTheBook) {
    PathBookShell shell;
    auto* first = new JQ::FStroke::Basis;
    auto* added = new JQ::FStroke::Basis;
    shell.paths = {first, added};
    {
        UZudUndoPathAdd add(1);
        EXPECT_EQ(add.size(), 0);
        add.undo();
        EXPECT_EQ(shell.paths, std::vector<JQ::FStroke::Basis*>{first});
        add.redo();
        EXPECT_EQ(shell.paths, (std::vector<JQ::FStroke::Basis*>{first, added}));
    }
    {
        shell.paths = {added};
        UZudUndoPathDel del(0, first);  // the delete command took it out
        del.undo();
        EXPECT_EQ(shell.paths, (std::vector<JQ::FStroke::Basis*>{first, added}));
        del.redo();
        EXPECT_EQ(shell.paths, std::vector<JQ::FStroke::Basis*>{added});
    }  // the record frees the path it still holds
}

}  // namespace
