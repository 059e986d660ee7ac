/*
 * Writes colour values, colour lists and pixel vectors to an archive and reads them back. Both
 * list records hold the inline count and values, the overflow count, the growth step and the
 * overflow values, and a colour list ends with its flag word; readers must take the words in
 * exactly that order. Each list reader fills a local object, checks both counts on the way and
 * assigns to the target last. The read and write members forward to the free functions.
 */
#include "engine/bitmap/values/fcolor_archive.h"

#include <cstring>

namespace JQ {

namespace {

// Growth steps outside this range cannot come from a writer of ours; 16 stands in.
int32_t sanitizedGrowth(int32_t growth) {
    // 0 and 65536 pass unchanged; -1 or 65537 gives 16.
    return growth < 0 || growth > 65536 ? 16 : growth;
}

int32_t readInlineCount(ARCBase& arc) {
    int32_t n = 0;
    arc.readInt(n);
    // Four is the inline capacity of both list types, so the values that follow fit the inline
    // part when the reader appends them.
    if (n < 0 || n > 4) throwError(errMalformed);
    return n;
}

// Called before the growth word is read, hence the extra 4 bytes: two colour values need 4 + 2 *
// 48 = 100 bytes. A count too large for the archive is refused before any overflow entry is
// appended.
int32_t readOverflowCount(ARCBase& arc, int32_t elementBytes) {
    int32_t m = 0;
    arc.readInt(m);
    if (m < 0 || m > kMaxRecordOverflow) throwError(errMalformed);
    // The growth word and the elements must still be there.
    arc.require(4 + static_cast<int64_t>(m) * elementBytes);
    return m;
}

}  // namespace

void writeColorValue(ARCBase& arc, const FColorValue& v) {
    // The zero fill is needed: the stores below cover bytes 0 to 23 only, and the other 24 are
    // written as they stand.
    uint8_t b[kColorValueRecordBytes] = {};
    storeLE16(b + 0, v.rgb.red);
    storeLE16(b + 2, v.rgb.green);
    storeLE16(b + 4, v.rgb.blue);
    storeLE16(b + 6, v.rgb.alpha);
    storeLE32(b + 8, static_cast<uint32_t>(v.model));
    storeLE16(b + 12, v.grey);
    storeLE16(b + 14, v.cmyk.cyan);
    storeLE16(b + 16, v.cmyk.magenta);
    storeLE16(b + 18, v.cmyk.yellow);
    storeLE16(b + 20, v.cmyk.black);
    storeLE16(b + 22, v.cmyk.alpha);
    arc.write(b, kColorValueRecordBytes);
}

FColorValue readColorValue(ARCBase& arc) {
    uint8_t b[kColorValueRecordBytes];
    arc.read(b, kColorValueRecordBytes);
    FColorValue v;
    v.rgb = FColor16(loadLE16(b + 0), loadLE16(b + 2), loadLE16(b + 4), loadLE16(b + 6));
    v.model = static_cast<int32_t>(loadLE32(b + 8));
    v.grey = loadLE16(b + 12);
    v.cmyk = FCmyk16(loadLE16(b + 14), loadLE16(b + 16), loadLE16(b + 18), loadLE16(b + 20),
                     loadLE16(b + 22));
    return v;
}

void writeColorList(ARCBase& arc, const FColorList& list) {
    arc.writeInt(list.inlineCount);
    for (int i = 0; i < list.inlineCount; ++i) writeColorValue(arc, list.inlineEntries[i]);
    arc.writeInt(list.overflow.count);
    arc.writeInt(list.overflow.growBy);
    for (const FColorValue& v : list.overflow) writeColorValue(arc, v);
    arc.writeInt(list.flag);
}

void readColorList(ARCBase& arc, FColorList& list) {
    // A throw part way through loses only this local; the target is first touched by the
    // assignment below.
    FColorList read;
    const int32_t n = readInlineCount(arc);
    for (int i = 0; i < n; ++i) read.append(readColorValue(arc));
    const int32_t m = readOverflowCount(arc, kColorValueRecordBytes);
    int32_t growth = 0;
    arc.readInt(growth);
    read.overflow.growBy = sanitizedGrowth(growth);
    // Appends straight to the overflow, so a record with fewer than four inline values keeps its
    // split.
    for (int32_t i = 0; i < m; ++i) read.overflow.append(readColorValue(arc));
    arc.readInt(read.flag);
    list = read;
    // List assignment leaves the flag word alone, so it is carried over separately.
    list.flag = read.flag;
}

void writePixVec(ARCBase& arc, const PixVec& vec) {
    arc.writeInt(vec.inlineCount);
    for (int i = 0; i < vec.inlineCount; ++i) arc.writeShort(vec.inlineValues[i]);
    arc.writeInt(vec.overflow.count);
    arc.writeInt(vec.overflow.growBy);
    for (uint16_t v : vec.overflow) arc.writeShort(v);
}

void readPixVec(ARCBase& arc, PixVec& vec) {
    PixVec read;
    const int32_t n = readInlineCount(arc);
    for (int i = 0; i < n; ++i) {
        uint16_t v = 0;
        arc.readShort(v);
        read.add(v);
    }
    const int32_t m = readOverflowCount(arc, 2);
    int32_t growth = 0;
    arc.readInt(growth);
    read.overflow.growBy = sanitizedGrowth(growth);
    for (int32_t i = 0; i < m; ++i) {
        uint16_t v = 0;
        arc.readShort(v);
        read.overflow.add(v);
    }
    vec = read;
}

void PixVec::read(ARCBase& arc) {
    readPixVec(arc, *this);
}
void PixVec::write(ARCBase& arc) const {
    writePixVec(arc, *this);
}
void FColorList::read(ARCBase& arc) {
    readColorList(arc, *this);
}
void FColorList::write(ARCBase& arc) const {
    writeColorList(arc, *this);
}

}  // namespace JQ
