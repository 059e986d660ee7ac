/*
 * Stores strings behind a length whose all-ones value announces a wider field, so writer and
 * reader must agree on the widths to stay in step.
 */
#include "app/native/archive_string.h"

void writeArchiveString(JQ::ARCBase& arc, std::string_view text) {
    const size_t length = text.size();
    // Length 255 already needs the wider form because 0xFF is the marker.
    if (length < 0xFF) {
        arc.writeByte(static_cast<uint8_t>(length));
    } else if (length < 0xFFFF) {
        arc.writeByte(0xFF);
        arc.writeShort(static_cast<uint16_t>(length));
    } else {
        arc.writeByte(0xFF);
        arc.writeShort(0xFFFF);
        arc.writeInt(static_cast<int32_t>(length));
    }
    if (length) arc.write(text.data(), static_cast<int32_t>(length));
}

std::string readArchiveString(JQ::ARCBase& arc) {
    uint8_t first = 0;
    arc.readByte(first);
    int64_t length = first;
    if (first == 0xFF) {
        uint16_t second = 0;
        arc.readShort(second);
        length = second;
        if (second == 0xFFFF) {
            int32_t third = 0;
            arc.readInt(third);
            // Going through unsigned keeps a length with the top bit set from turning negative.
            length = static_cast<uint32_t>(third);
        }
    }
    // Checked before the allocation, so a corrupt length cannot request gigabytes.
    arc.require(length);
    std::string text(static_cast<size_t>(length), '\0');
    if (length) arc.read(text.data(), static_cast<int32_t>(length));
    return text;
}
