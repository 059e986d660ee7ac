/*
 * Moves an object's parameter block to and from an archive through the virtual getData, so an
 * object that returns its block needs no transfer code of its own.
 */
#include "engine/pinsel/pinsel_obj.h"

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ::Pinsel {

uint8_t* Obj::getData(int32_t* size) {
    if (size) *size = 0;
    return nullptr;
}

void Obj::readData(ARCBase& archive) {
    int32_t size = 0;
    uint8_t* block = getData(&size);
    if (block && size > 0) {
        // A short archive throws before the block changes.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        archive.read(bytes.data(), size);
        std::memcpy(block, bytes.data(), bytes.size());
    }
    // Runs even when there is no block and nothing was read.
    dataChanged();
}

void Obj::writeData(ARCBase& archive) {
    int32_t size = 0;
    const uint8_t* block = getData(&size);
    if (block && size > 0) archive.write(block, size);
}

}  // namespace JQ::Pinsel
