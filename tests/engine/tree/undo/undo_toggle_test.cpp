// Random edit sequences on a layer tree: every record made for an edit takes it back with one
// apply and puts it back with a second, and the whole history in one list does the same.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/root_test_support.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/undo/undo_children.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_geometry.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_selection.h"
#include "engine/tree/undo/undo_test_support.h"
#include "engine/tree/undo/undo_tiles.h"

using namespace JQ;
using namespace undotest;

namespace undo_toggle_test {

// Holds a small layer tree and makes one random edit per call of edit(), which hands back the
// record meant to undo it. The numbers come from one seeded std::mt19937, whose sequence the
// standard fixes, so a failing seed replays the same edits.
class Scene {
  public:
    FBitmapRoot root{192, 160};
    FBitmapGroup* data = new FBitmapGroup(192, 160, 0);
    std::mt19937 rng;

    // The mask hook is read in the initialiser list, before the body replaces it, so savedMask_
    // has the value from before this scene. The fake goes in after installTreeServices(), so it
    // stands whatever that call installs.
    explicit Scene(uint32_t seed) : rng(seed), savedMask_(FBitmap::services().create1BitMask) {
        installTreeServices();
        FBitmap::services().create1BitMask = &roottest::fakeCreate1BitMask;
        root.appendChild(data, false);
        data->appendChild(patternedPlane(150, 100, 8, 1), false);
        auto* rgb = new FBitmapRGB(130, 150, 0, 8, true);
        for (int32_t i = 0; i < 3; ++i)
            rgb->plane(i)->fill(PixVec(static_cast<uint16_t>(9000 * i)), 0);
        rgb->newOpeque(0xFFFF, 8);
        data->appendChild(rgb, false);
        data->appendChild(patternedPlane(100, 70, 16, 2), false);
        // Two selection slots, of which only slot 0 gets a plane here, so the selection edits
        // start with one filled and one empty slot.
        root.appendPlane();
        root.appendPlane();
        root.setPlane(0, patternedPlane(192, 160, 8, 3));
    }
    ~Scene() { FBitmap::services().create1BitMask = savedMask_; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Gives 0 to n - 1. n must be positive, since 0 would mean a remainder by zero; edit()
    // therefore refuses to delete the last child, which keeps anyLayer() working.
    int32_t below(int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); }
    FBitmap* anyLayer() { return data->child(below(data->childCount())); }
    FBitmap* planeLayer() {
        std::vector<FBitmap*> planes;
        for (FBitmap* c : data->children()) {
            if (c->isPlane()) planes.push_back(c);
        }
        return planes.empty()
                   ? nullptr
                   : planes[static_cast<size_t>(below(static_cast<int32_t>(planes.size())))];
    }
    int32_t channelSlot(bool filled) {
        for (int32_t i = 0; i < root.planeCount(); ++i) {
            if ((root.plane(i) != nullptr) == filled) return i;
        }
        return -1;
    }

    // One random edit made directly on the tree; the record that takes it back (or null when
    // the edit could not be made in this state).
    FBitmap::UndoBase* edit(std::string& what) {
        // Tiles take two of the twelve draws, and 11 falls to the canvas edit. The branches that
        // return null do so before they touch the tree, so a skipped step leaves it unchanged.
        switch (below(12)) {
            case 0:
            case 1:
                what = "tiles";
                return editTiles(*anyLayer());
            case 2: {
                what = "append child";
                data->appendChild(patternedPlane(70, 90, 8, static_cast<uint16_t>(rng())), true);
                return new FBitmap::UndoChildAdd(data);
            }
            case 3: {
                what = "insert child";
                // The + 1 lets the position equal the child count, which inserts behind the last
                // child: three children give 0 to 3.
                const int32_t at = below(data->childCount() + 1);
                data->insertChild(at, patternedPlane(90, 40, 16, static_cast<uint16_t>(rng())),
                                  true);
                return new FBitmap::UndoChildIns(data, at);
            }
            case 4: {
                what = "delete child";
                if (data->childCount() < 2) return nullptr;
                const int32_t at = below(data->childCount());
                // Fetched before the removal, since afterwards the index means another child or
                // none.
                FBitmap* child = data->child(at);
                data->removeChild(at, true);
                return new FBitmap::UndoChildDel(data, at, child);
            }
            case 5: {
                what = "selection";
                const int32_t empty = channelSlot(false), full = channelSlot(true);
                // The coin is tossed only when both kinds of slot exist. Past this branch full is
                // valid: either no slot is empty, or full was already found not negative.
                if (empty >= 0 && (full < 0 || below(2) == 0)) {
                    root.setPlane(empty, patternedPlane(192, 160, 8, static_cast<uint16_t>(rng())));
                    return new FBitmap::UndoNewSelection(&root, empty);
                }
                // No removal is written out here: this record is built while the slot still has
                // its plane, whereas the other two records of this case follow their edit.
                if (below(2) == 0) return new FBitmap::UndoDelSelection(&root, full);
                root.plane(full)->invert(1);
                return new FBitmap::UndoRevSelection(&root, full);
            }
            case 6: {
                what = "move";
                FBitmap* layer = anyLayer();
                // The old position is copied first, because the layer no longer has it once it has
                // moved.
                const IntPoint before = layer->offset;
                layer->setOffset({below(60) - 30, below(60) - 30}, true);
                return new FBitmap::UndoOffset(layer, before);
            }
            case 7: {
                what = "move selection";
                const int32_t full = channelSlot(true);
                if (full < 0) return nullptr;
                FBitmap* channel = root.plane(full);
                const IntPoint before = channel->offset;
                channel->setOffset({below(20) - 10, below(20) - 10}, true);
                return new FBitmap::UndoOffsetSelection(channel, before);
            }
            case 8: {
                what = "edit list and move";
                std::vector<FBitmap*> members{anyLayer()};
                // The move is appended to the list that setEditList() returns, so one apply covers
                // the choice of layers and the shift. The cast is unchecked and relies on the
                // result being an UndoAry.
                auto* list = static_cast<FBitmap::UndoAry*>(root.setEditList(members));
                const int32_t dx = below(30) - 15, dy = below(30) - 15;
                root.moveEditedLayers({dx, dy}, true);
                list->append(new FBitmap::UndoActiveChildMove(&root, dx, dy));
                return list;
            }
            case 9: {
                what = "turn";
                FBitmap* layer = planeLayer();
                if (!layer) return nullptr;
                const int32_t turns = below(4);
                // The turned plane takes over the layer's position before the swap. Afterwards it
                // holds the exchanged content and deletes it at the end of the case, so the record
                // is given only the layer and the number of turns, 0 to 3.
                std::unique_ptr<FBitmap> turned(turnPlane(*layer, turns, true));
                turned->setOffset(layer->offset, true);
                layer->swapContentAndPath(*turned, true);
                return new FBitmap::UndoRot90(layer, turns);
            }
            case 10: {
                what = "mirror";
                FBitmap* layer = planeLayer();
                if (!layer) return nullptr;
                const bool topBottom = below(2) == 0, leftRight = below(2) == 0;
                mirrorPlane(*layer, topBottom, leftRight, true);
                return new FBitmap::UndoRev(layer, topBottom, leftRight);
            }
            default:
                what = "canvas";
                return cropCanvas();
        }
    }

  private:
    FBitmap* (*savedMask_)(FBitmap&, bool, int32_t);

    FBitmap::UndoBase* editTiles(FBitmap& layer) {
        auto* record = new FBitmap::Undo(&layer, true);
        layer.recorder = record;
        const int32_t writes = 1 + below(4);
        for (int32_t i = 0; i < writes; ++i) {
            // Each coordinate is -64, 0, 64 or 128, so some tiles fall outside the layer and one
            // tile can be hit twice.
            const IntPoint origin{64 * below(4) - 64, 64 * below(4) - 64};
            const auto seed = static_cast<uint16_t>(rng());
            if (layer.isMultiPlane()) {
                TileList colour;
                colour.resize(layer.planeCount());
                for (int32_t c = 0; c < colour.size(); ++c)
                    colour[c] = patternTile(static_cast<uint16_t>(seed + c));
                layer.putColorTileChecked(colour, origin, true);
            } else {
                layer.putTileChecked(patternTile(seed), origin, true);
            }
            // This write goes straight to the opacity plane, so it has to follow the guarded
            // colour write at the same origin, which lets the layer's record see the tile first.
            if (layer.opequePlane && layer.tileIntersects(origin)) {
                layer.opequePlane->writeTile(PixBlk16(seed), origin, true);
            }
        }
        // Detached before returning: the record lives on in the history, and later edits of this
        // layer belong to their own records.
        layer.recorder = nullptr;
        return record;
    }

    // A smaller canvas: root and folder change size, one plane layer is cropped to it.
    FBitmap::UndoBase* cropCanvas() {
        auto* list = new FBitmap::UndoAry;
        const int32_t w = root.width - below(20), h = root.height - below(20);
        // Both size records come before setSize(), as they are handed the old sizes and offsets.
        list->append(
            new FBitmap::UndoWidthHeight(&root, root.width, root.height, root.offset, false));
        list->append(
            new FBitmap::UndoWidthHeight(data, data->width, data->height, data->offset, true));
        root.setSize(w, h);
        data->setSize(w, h);
        data->setOffset({1, 0}, true);
        if (FBitmap* layer = planeLayer()) {
            // The smaller of both sizes keeps the copy loop inside the layer: 150 x 100 on a 180 x
            // 90 canvas becomes 150 x 90.
            const int32_t cw = std::min(layer->width, w), ch = std::min(layer->height, h);
            FBitmap* cropped = layer->createEmpty(cw, ch, layer->tag);
            for (int32_t y = 0; y < ch; ++y) {
                for (int32_t x = 0; x < cw; ++x)
                    cropped->setPixel({x, y}, layer->getPixel({x, y}), false);
            }
            cropped->setOffset(layer->offset, false);
            // After the swap cropped carries the layer's former content, which is why it goes to
            // the record instead of being deleted here.
            layer->swapContentAndPath(*cropped, true);
            list->append(new FBitmap::UndoSwapContent(layer, cropped, false));
        }
        return list;
    }
};

class UndoToggle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(UndoToggle, EveryRecordTogglesAndTheHistoryUndoesAsItsParts) {
    // Built before the scene and so destroyed after it; history is declared after the scene, so
    // its records go before the tree they point into.
    PlaneTransforms transforms;
    Scene s(GetParam());
    FBitmap::UndoAry history;
    const auto initial = describe(s.root);
    for (int step = 0; step < 40; ++step) {
        const auto before = describe(s.root);
        std::string what;
        FBitmap::UndoBase* record = s.edit(what);
        if (!record) continue;
        history.append(record);
        const auto after = describe(s.root);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // The second apply leaves the tree edited, which is where the next step starts. A mismatch
        // ends the test, since later steps would build on a wrong tree.
        record->apply(true);
        ASSERT_EQ(describe(s.root), before);
        record->apply(true);
        ASSERT_EQ(describe(s.root), after);
    }
    const auto final = describe(s.root);
    history.apply(true);
    EXPECT_EQ(describe(s.root), initial);
    history.apply(true);
    EXPECT_EQ(describe(s.root), final);
}

// Range leaves out its end, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, UndoToggle, ::testing::Range(1u, 9u));

}  // namespace undo_toggle_test
