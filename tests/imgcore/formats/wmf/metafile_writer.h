// Tiny writers of Windows and enhanced metafiles for the tests, record by record, with the
// layouts of the public metafile format documents. Nothing here comes from the reader.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/imgcore/formats/handler_driver.h"

// A Windows metafile: records of 16-bit parameters after the 18-byte header.
struct WmfWriter {
    Bytes records;
    int objects = 8;

    // A record: its size in words, its function, then `words` as they are stored.
    WmfWriter& rec(unsigned function, std::initializer_list<int> words) {
        le32(records, static_cast<uint32_t>(3 + words.size()));
        le16(records, function);
        for (int w : words) le16(records, static_cast<unsigned>(w) & 0xFFFF);
        return *this;
    }
    // A record whose parameters end with raw bytes (a DIB, a string).
    WmfWriter& recBytes(unsigned function, std::initializer_list<int> words, const Bytes& tail) {
        const size_t tailWords = (tail.size() + 1) / 2;
        le32(records, static_cast<uint32_t>(3 + words.size() + tailWords));
        le16(records, function);
        for (int w : words) le16(records, static_cast<unsigned>(w) & 0xFFFF);
        records.insert(records.end(), tail.begin(), tail.end());
        if (tail.size() % 2) records.push_back(0);
        return *this;
    }
    // The metafile: header, records, end record.
    Bytes wmf() const {
        Bytes b;
        const uint32_t words = static_cast<uint32_t>(9 + records.size() / 2 + 3);
        le16(b, 1);
        le16(b, 9);
        le16(b, 0x0300);
        le32(b, words);
        le16(b, static_cast<unsigned>(objects));
        le32(b, 0);
        le16(b, 0);
        b.insert(b.end(), records.begin(), records.end());
        le32(b, 3);
        le16(b, 0);
        return b;
    }
    // With a placeable header: the box in metafile units and the units per inch.
    Bytes placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        Bytes b;
        le32(b, 0x9AC6CDD7);
        le16(b, 0);
        for (int v : {left, top, right, bottom}) le16(b, static_cast<unsigned>(v) & 0xFFFF);
        le16(b, static_cast<unsigned>(unitsPerInch));
        le32(b, 0);
        le16(b, 0);
        const Bytes m = wmf();
        b.insert(b.end(), m.begin(), m.end());
        return b;
    }
};

// Windows metafile functions the tests write.
enum : unsigned {
    W_SAVEDC = 0x001E,
    W_SETBKMODE = 0x0102,
    W_SETMAPMODE = 0x0103,
    W_SETROP2 = 0x0104,
    W_SETPOLYFILLMODE = 0x0106,
    W_RESTOREDC = 0x0127,
    W_SELECTOBJECT = 0x012D,
    W_DELETEOBJECT = 0x01F0,
    W_SETBKCOLOR = 0x0201,
    W_SETWINDOWORG = 0x020B,
    W_SETWINDOWEXT = 0x020C,
    W_LINETO = 0x0213,
    W_MOVETO = 0x0214,
    W_INTERSECTCLIPRECT = 0x0416,
    W_ELLIPSE = 0x0418,
    W_RECTANGLE = 0x041B,
    W_POLYGON = 0x0324,
    W_POLYPOLYGON = 0x0538,
    W_PIE = 0x081A,
    W_EXTTEXTOUT = 0x0A32,
    W_STRETCHDIB = 0x0F43,
    W_CREATEPENINDIRECT = 0x02FA,
    W_CREATEBRUSHINDIRECT = 0x02FC,
};

// COLORREF words as the records store them (low word red and green, high word blue).
inline int crLow(uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00));
}
inline int crHigh(uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

// Records that make and select a solid brush (slot `slot`) or a pen; colours as 0xRRGGBB.
inline WmfWriter& solidBrush(WmfWriter& w, uint32_t rgb, int slot) {
    return w.rec(W_CREATEBRUSHINDIRECT, {0, crLow(rgb), crHigh(rgb), 0})
        .rec(W_SELECTOBJECT, {slot});
}
inline WmfWriter& pen(WmfWriter& w, int style, int width, uint32_t rgb, int slot) {
    return w.rec(W_CREATEPENINDIRECT, {style, width, 0, crLow(rgb), crHigh(rgb)})
        .rec(W_SELECTOBJECT, {slot});
}
inline WmfWriter& nullBrush(WmfWriter& w, int slot) {
    return w.rec(W_CREATEBRUSHINDIRECT, {1, 0, 0, 0}).rec(W_SELECTOBJECT, {slot});
}

// A packed bottom-up 24-bit DIB of w x h pixels given top row first as 0xRRGGBB.
inline Bytes dib24(int w, int h, const std::vector<uint32_t>& topFirst) {
    Bytes b;
    const int stride = (w * 3 + 3) / 4 * 4;
    le32(b, 40);
    le32(b, static_cast<uint32_t>(w));
    le32(b, static_cast<uint32_t>(h));
    le16(b, 1);
    le16(b, 24);
    for (int i = 0; i < 6; ++i) le32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = topFirst[static_cast<size_t>(y * w + x)];
            b.push_back(static_cast<uint8_t>(c));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (int p = w * 3; p < stride; ++p) b.push_back(0);
    }
    return b;
}

// An enhanced metafile: 32-bit fields after each record's type and size.
struct EmfWriter {
    Bytes records;
    int count = 0;

    EmfWriter& rec(uint32_t type, std::initializer_list<int64_t> fields, const Bytes& tail = {}) {
        le32(records, type);
        le32(records, static_cast<uint32_t>(8 + 4 * fields.size() + tail.size()));
        for (int64_t f : fields) le32(records, static_cast<uint32_t>(f));
        records.insert(records.end(), tail.begin(), tail.end());
        ++count;
        return *this;
    }
    // The file: header with the frame (0.01 mm) and a reference device of `dpi` dots per inch
    // (1000 mm wide), the records, the end record.
    Bytes emf(int frameLeft, int frameTop, int frameRight, int frameBottom, int dpi = 72,
              int handles = 8) const {
        Bytes b;
        const uint32_t total = static_cast<uint32_t>(88 + records.size() + 20);
        le32(b, 1);
        le32(b, 88);
        for (int i = 0; i < 4; ++i) le32(b, 0);  // bounds
        for (int v : {frameLeft, frameTop, frameRight, frameBottom})
            le32(b, static_cast<uint32_t>(v));
        le32(b, 0x464D4520);
        le32(b, 0x10000);
        le32(b, total);
        le32(b, static_cast<uint32_t>(count + 2));
        le16(b, static_cast<unsigned>(handles));
        le16(b, 0);
        for (int i = 0; i < 3; ++i) le32(b, 0);  // description, palette
        const uint32_t devicePx = static_cast<uint32_t>(dpi * 1000 * 10 / 254);
        le32(b, devicePx);
        le32(b, devicePx);
        le32(b, 1000);
        le32(b, 1000);
        b.insert(b.end(), records.begin(), records.end());
        for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) le32(b, v);
        return b;
    }
};

inline int64_t floatBits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Enhanced metafile record types the tests write.
enum : uint32_t {
    E_POLYBEZIER16 = 85,
    E_POLYGON16 = 86,
    E_POLYLINE16 = 87,
    E_POLYPOLYGON16 = 91,
    E_SETWINDOWEXTEX = 9,
    E_SETWINDOWORGEX = 10,
    E_SETVIEWPORTEXTEX = 11,
    E_SETMAPMODE = 17,
    E_SETPOLYFILLMODE = 19,
    E_MOVETOEX = 27,
    E_SAVEDC = 33,
    E_RESTOREDC = 34,
    E_EXCLUDECLIPRECT = 29,
    E_SETWORLDTRANSFORM = 35,
    E_SELECTOBJECT = 37,
    E_CREATEPEN = 38,
    E_CREATEBRUSHINDIRECT = 39,
    E_ELLIPSE = 42,
    E_RECTANGLE = 43,
    E_ARC = 45,
    E_CHORD = 46,
    E_LINETO = 54,
    E_BEGINPATH = 59,
    E_ENDPATH = 60,
    E_CLOSEFIGURE = 61,
    E_FILLPATH = 62,
    E_SELECTCLIPPATH = 67,
    E_EXTSELECTCLIPRGN = 75,
    E_BITBLT = 76,
    E_STRETCHDIBITS = 81,
};
inline constexpr int64_t kStock = 0x80000000;
