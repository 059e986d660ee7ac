// A save that flattens composites the image band by band as the library's writer reads rows:
// every row must equal the row of the same image flattened whole first (the plain way), for
// every blend mode, layer opacity, hidden layers, masks, in the orders writers read (the scan
// bottom up then the writing top down reading the row above, a writer without a scan bottom up,
// a writer that jumps back), at 8 and 16 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/io/doc_io.h"
#include "app/tree/tree_builders.h"
#include "document/flattening_doc_io.h"
#include "document/zud_doc.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/engine/bitmap/support/tile_test_util.h"

namespace {

// Not multiples of 64: the last band and the last column of tiles are partial.
constexpr int32_t kW = 200;
constexpr int32_t kH = 300;

void fillNoise(JQ::FBitmap& layer, uint32_t seed) {
    for (int32_t y = 0; y < kH; y += 64)
        for (int32_t x = 0; x < kW; x += 64) {
            const uint32_t s = seed * 1000 + static_cast<uint32_t>(y / 64 * 16 + x / 64) * 4;
            JQ::TileList tiles;
            for (uint32_t c = 0; c < 3; ++c) tiles.append(JQ::testutil::noiseTile16(s + c));
            layer.writeTileColor(tiles, {x, y}, false);
            if (layer.opequePlane)
                layer.opequePlane->writeTile(JQ::testutil::noiseTile16(s + 3), {x, y}, false);
            if (layer.mask) layer.mask->writeTile(JQ::testutil::noiseTile16(s + 5), {x, y}, false);
        }
}

struct LayerCase {
    int32_t mode;
    uint16_t opacity;
    bool visible;
    bool mask;
};

// A folder of noise layers, bottom first, each with an opacity plane of noise.
std::unique_ptr<JQ::FBitmap> folderOf(const std::vector<LayerCase>& layers, int32_t bits) {
    std::unique_ptr<JQ::FBitmap> folder = createGroup(kW, kH);
    uint32_t seed = 1;
    for (const LayerCase& c : layers) {
        std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(kW, kH, true, c.mask, bits);
        fillNoise(*layer, seed++);
        layer->composeMode = c.mode;
        layer->opacity = c.opacity;
        layer->visible = c.visible ? 1 : 0;
        folder->appendChild(layer.release(), false);
    }
    return folder;
}

using Row = std::vector<RGB64_t>;

Row rowOf(DocIO& io, int y) {
    Row row(kW);
    io.getPix(0, y, kW, row.data(), nullptr);
    return row;
}

// The rows of the plain way: the whole node composed into the flat layer, then read.
std::vector<Row> plainRows(JQ::FBitmap& node, int32_t bits) {
    std::unique_ptr<JQ::FBitmapRoot> flat = createStandardTree(kW, kH, true, bits, false);
    JQ::composeFrom(*dataGroupOf(*flat)->child(0), 1, node, true);
    FBitmapFileIO record;
    record.tree = flat.get();
    DocIO io(record);
    std::vector<Row> rows;
    for (int y = 0; y < kH; ++y) rows.push_back(rowOf(io, y));
    return rows;
}

struct Reading {
    const char* name;
    std::vector<int> scan;   // rows read before the writing starts
    std::vector<int> write;  // rows read while writing
};

std::vector<Reading> readings() {
    Reading png{"scan bottom up, then top down with the row above", {}, {}};
    for (int y = kH - 1; y >= 0; --y) png.scan.push_back(y);
    for (int y = 0; y < kH; ++y) {
        png.write.push_back(y);
        if (y > 0) png.write.push_back(y - 1);
    }
    Reading bmp{"no scan, bottom up", {}, {}};
    for (int y = kH - 1; y >= 0; --y) bmp.write.push_back(y);
    Reading back{"top down, back to the first band, top down again", {}, {}};
    for (int y = 0; y < 200; ++y) back.write.push_back(y);
    for (int y = 0; y < kH; ++y) back.write.push_back(y);
    return {png, bmp, back};
}

void expectSameRows(JQ::FBitmap& node, int32_t bits, const std::string& what) {
    const std::vector<Row> want = plainRows(node, bits);
    for (const Reading& r : readings()) {
        std::unique_ptr<JQ::FBitmapRoot> flat = createStandardTree(kW, kH, true, bits, false);
        FBitmapFileIO record;
        record.tree = flat.get();
        FlatteningDocIO io(record, node);
        for (const int y : r.scan)
            ASSERT_EQ(rowOf(io, y), want[size_t(y)]) << what << ", " << r.name << ", row " << y;
        io.beginImage(0);
        for (const int y : r.write)
            ASSERT_EQ(rowOf(io, y), want[size_t(y)]) << what << ", " << r.name << ", row " << y;
    }
}

TEST(FlatteningDocIO, RowsEqualTheWholeFlatteningInEveryReadingOrder) {
    ensureDocumentServices();
    const struct {
        const char* what;
        std::vector<LayerCase> layers;
    } cases[] = {
        {"normal layers",
         {{1, 0xFFFF, true, false}, {1, 0xFFFF, true, false}, {1, 0xFFFF, true, false}}},
        {"layer opacity and a hidden layer",
         {{1, 0xFFFF, true, false},
          {1, 0x8000, true, false},
          {1, 0xFFFF, false, false},
          {1, 0x3000, true, false}}},
        {"modes below 1024",
         {{1, 0xFFFF, true, false},
          {2, 0xFFFF, true, false},
          {3, 0xC000, true, false},
          {4, 0xFFFF, true, false},
          {9, 0x9000, true, false}}},
        {"modes from 1024",
         {{1, 0xFFFF, true, false},
          {1024, 0xFFFF, true, false},
          {1025, 0xA000, true, false},
          {1028, 0xFFFF, true, false},
          {1031, 0xFFFF, true, false},
          {1032, 0x7000, true, false}}},
        {"masks", {{1, 0xFFFF, true, true}, {1, 0xFFFF, true, true}, {2, 0xC000, true, true}}},
    };
    for (const int32_t bits : {8, 16})
        for (const auto& c : cases) {
            std::unique_ptr<JQ::FBitmap> folder = folderOf(c.layers, bits);
            expectSameRows(*folder, bits, std::string(c.what) + " at " + std::to_string(bits));
        }
}

}  // namespace
