// Writes the seeds of the bitmap_record fuzz target from the layer writer when
// BITMAP_RECORD_SEEDS names a folder (skipped otherwise): byte 0 is the level, with bit 7 for
// the archive that hides its length, then one record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/archive/path_slot.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

using namespace JQ;
using namespace archivetest;

namespace {

// Builds a tree that puts many parts of the record format into one seed: a named group with a
// stored path, a 16-bit plane with a mask, an RGB node with opacity, a solid colour and a
// selection channel. Nodes go to their parents as raw pointers, and the caller holds the root
// alone.
std::unique_ptr<FBitmap> seedTree() {
    auto root = std::make_unique<FBitmapRoot>(70, 60);
    auto* group = new FBitmapGroup(70, 60, 0);
    group->name = "layers";
    group->path = new StoredPathContent({1, 2, 3, 4});
    root->appendChild(group, false);
    FBitmap* plane = FBitmap::createPlane(70, 60, 0, 16, nullptr);
    // Sixty steps stay inside the 60 rows, and the largest sample, 59 x 1000 = 59000, still fits
    // 16 bits.
    for (int32_t i = 0; i < 60; ++i)
        plane->setPixel({i, i}, static_cast<uint16_t>(i * 1000), false);
    plane->newMask(0x8000, 1);
    group->appendChild(plane, false);
    auto* rgb = new FBitmapRGB(70, 60, 0, 8, true);
    rgb->newOpeque(0xFFFF, 8);
    rgb->plane(1)->setPixel({3, 4}, 0x1200, false);
    root->appendChild(rgb, false);
    root->appendChild(new FBitmapSimpleColor(FColor16(1, 2, 3, 0xFFFF)), false);
    // The channel needs a slot first: appendPlane returns the index that replacePlane then fills.
    const int32_t slot = root->appendPlane();
    root->replacePlane(slot, FBitmap::createPlane(70, 60, 0, 8, nullptr));
    return root;
}

TEST(BitmapRecordSeeds, WrittenOnRequest) {
    const char* folder = std::getenv("BITMAP_RECORD_SEEDS");
    if (!folder) GTEST_SKIP() << "BITMAP_RECORD_SEEDS names no folder";
    installTreeServices();
    installArchiveServices();
    std::unique_ptr<FBitmap> tree = seedTree();
    // A root without children, so the seeds also hold a nearly empty record.
    FBitmapRoot fresh(5, 5);
    for (int32_t level : {0, 1, 2}) {
        for (bool hidden : {false, true}) {
            for (FBitmap* node : {tree.get(), static_cast<FBitmap*>(&fresh)}) {
                std::vector<uint8_t> bytes = savedRecord(*node, level);
                // The record is the same for both values of hidden and only this leading byte
                // differs: level 2 gives 0x02 or 0x82.
                bytes.insert(bytes.begin(), static_cast<uint8_t>(level | (hidden ? 0x80 : 0)));
                // The name carries node, level and flag, as in tree2_hidden, so the 3 x 2 x 2 = 12
                // seeds do not overwrite one another.
                const std::string name = std::string(node == &fresh ? "fresh" : "tree") +
                                         std::to_string(level) + (hidden ? "_hidden" : "");
                std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
            }
        }
    }
}

}  // namespace
