/*
 * Moves bytes between a caller's buffer and variables through one cursor, position. Each transfer
 * calls need first, then copies, then advances, so a refused transfer leaves the cursor and the
 * destination unchanged. The constructors establish 0 <= position <= size, which need relies on.
 */
#include "engine/bitmap/runtime/mem_arc.h"

#include "engine/bitmap/runtime/bulk_copy.h"

namespace JQ {

MemArc::MemArc(void* buf, int32_t sz, int32_t pos)
    : buffer(static_cast<uint8_t*>(buf)), position(pos), size(sz), writable_(true) {
    if (sz < 0 || pos < 0 || pos > sz || (buf == nullptr && sz > 0)) throwError(errMalformed);
}

MemArc::MemArc(const void* buf, int32_t sz, int32_t pos) : MemArc(const_cast<void*>(buf), sz, pos) {
    writable_ = false;
}

void MemArc::need(int32_t n) const {
    // Compares against the space left instead of adding n to position, which could overflow for a
    // large n.
    if (n < 0 || n > size - position) throwError(errMalformed);
}

int32_t MemArc::read(void* destination, int32_t n) {
    need(n);
    copyBytes(destination, buffer + position, n);
    position += n;
    return position;
}

int32_t MemArc::write(const void* source, int32_t n) {
    if (!writable_) throwError(errMalformed);
    need(n);
    copyBytes(buffer + position, source, n);
    position += n;
    return position;
}

int32_t MemArc::readByte(uint8_t& value) {
    need(1);
    value = buffer[position];
    return ++position;
}

int32_t MemArc::readShort(uint16_t& value) {
    need(2);
    value = loadLE16(buffer + position);
    return position += 2;
}

int32_t MemArc::readInt(int32_t& value) {
    need(4);
    value = static_cast<int32_t>(loadLE32(buffer + position));
    return position += 4;
}

}  // namespace JQ
