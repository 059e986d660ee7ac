/*
 * Keeps a bitmap of marked tiles, one bit per 64 x 64 tile, and finds the next marked one.
 * Pixel-based calls convert to tile coordinates and pass on to the virtual tile-based calls, so
 * overriding a tile call also changes its pixel form. Every replacement of the map sets the
 * counts, stride and byte size along with it, because the bit addressing relies on them agreeing.
 * Marking clips to the map, while resizing either marks everything or carries old marks over.
 */
#include "engine/bitmap/planes/bitmap_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

namespace {

// Indexed by a column within a byte: kLeftMask covers that column to the end of the byte,
// kRightMask the start of the byte up to and including it. Both together give a range: columns 3
// to 5 are 0x1F & 0xFC = 0x1C.
constexpr uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

uint8_t* allocMap(int32_t bytes) {
    // An empty map still asks for one byte, so the allocator never gets a request for zero.
    return static_cast<uint8_t*>(allocMemory(static_cast<size_t>(bytes > 0 ? bytes : 1)));
}

void applyMask(uint8_t& byte, uint8_t mask, bool flag) {
    byte = flag ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

int32_t tileCount(int32_t pixels) {
    return pixels > 0 ? (pixels + 63) / 64 : 0;
}

IntPoint tileOf(IntPoint px) {
    return {floorDiv(px.x, 64), floorDiv(px.y, 64)};
}

// The tiles a pixel rectangle reaches, as a (valid) tile rectangle.
BoundRect tilesOf(const BoundRect& px) {
    BoundRect tiles;
    // Right and bottom edges are inclusive, so a right edge of 64 already reaches tile 1.
    tiles.set(floorDiv(px.left, 64), floorDiv(px.top, 64), floorDiv(px.right, 64),
              floorDiv(px.bottom, 64), false);
    return tiles;
}

// The cache takes fresh as its map of x by y tiles; the old map is freed.
void installMap(FBitmap::Cache& c, uint8_t* fresh, int32_t x, int32_t y) {
    // The old map dies here, so a caller that wants its marks must have copied them into fresh,
    // which needs strideFor(x) * y bytes.
    freeMemory(c.map);
    c.map = fresh;
    c.tilesX = x;
    c.tilesY = y;
    c.stride = FBitmap::Cache::strideFor(x);
    c.mapBytes = c.stride * y;
}

}  // namespace

FBitmap::Cache::Cache(int32_t x, int32_t y) {
    initDirtyMap(x, y);
}

FBitmap::Cache::Cache(const Cache& other) {
    copyFrom(other);
}

FBitmap::Cache::~Cache() {
    freeMemory(map);
}

void FBitmap::Cache::copyFrom(const Cache& other) {
    if (this == &other) return;
    uint8_t* copy = allocMap(other.mapBytes);
    if (other.mapBytes > 0) std::memcpy(copy, other.map, static_cast<size_t>(other.mapBytes));
    freeMemory(map);
    map = copy;
    tilesX = other.tilesX;
    tilesY = other.tilesY;
    stride = other.stride;
    mapBytes = other.mapBytes;
    active = other.active;
}

void FBitmap::Cache::initDirtyMap(int32_t x, int32_t y) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    installMap(*this, allocMap(strideFor(x) * y), x, y);
    markAll(true);
}

void FBitmap::Cache::resize(int32_t x, int32_t y) {
    initDirtyMap(x, y);
}

void FBitmap::Cache::resizeDirtyMap(int32_t x, int32_t y) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x == tilesX && y == tilesY) return;
    const int32_t newStride = strideFor(x);
    const int32_t newBytes = newStride * y;
    uint8_t* fresh = allocMap(newBytes);
    if (newBytes > 0) std::memset(fresh, 0xFF, static_cast<size_t>(newBytes));
    // The last common row and byte stay marked: tiles along the old edges are redone.
    const int32_t rows = std::min(tilesY, y) - 1;
    // For 30 tiles growing to 40 the strides are 4 and 8, so 3 bytes are kept per row and tiles 24
    // to 29 come out marked again.
    const int32_t bytes = std::min(stride, newStride) - 1;
    // Only bytes holding old tiles are copied, and the old padding bits in the last of them come
    // out marked: a tile that did not exist before is always new.
    const int32_t oldTileBytes = (tilesX + 7) / 8;
    const int32_t copied = std::min(bytes, oldTileBytes);
    // With 10 old tiles, two bytes are copied and the second holds tiles 8 and 9 only; OR with
    // kLeftMask[2] = 0x3F marks tiles 10 to 15.
    const bool partial = copied == oldTileBytes && tilesX % 8 != 0;
    for (int32_t r = 0; r < rows && copied > 0; ++r) {
        uint8_t* row = fresh + r * newStride;
        std::memcpy(row, map + r * stride, static_cast<size_t>(copied));
        if (partial) row[copied - 1] |= kLeftMask[tilesX % 8];
    }
    installMap(*this, fresh, x, y);
}

bool FBitmap::Cache::anyMarked(IntPoint tile, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (isMarked({tile.x + x, tile.y + y})) return true;
        }
    }
    return false;
}

bool FBitmap::Cache::isMarked(IntPoint t) {
    if (t.x < 0 || t.y < 0 || t.x >= tilesX || t.y >= tilesY) return false;
    return (map[t.y * stride + t.x / 8] & (0x80 >> (t.x % 8))) != 0;
}

void FBitmap::Cache::markRect(const BoundRect& px, bool flag) {
    markTileRect(tilesOf(px), flag);
}

void FBitmap::Cache::markPoint(IntPoint px, bool flag) {
    markTile(tileOf(px), flag);
}

void FBitmap::Cache::markAll(bool flag) {
    // This also sets the padding bits beyond tilesX, so readers must limit their columns to the
    // map, as isMarked() and findNextMarked() do.
    if (mapBytes > 0) std::memset(map, flag ? 0xFF : 0x00, static_cast<size_t>(mapBytes));
}

void FBitmap::Cache::markTileRect(const BoundRect& tiles, bool flag) {
    if (!tiles.valid() || tilesX <= 0 || tilesY <= 0) return;
    BoundRect r;
    r.assign(tiles, true);
    BoundRect whole;
    whole.set(0, 0, tilesX - 1, tilesY - 1, false);
    // Clipping has to come before the byte arithmetic below, which needs non-negative columns and
    // rows inside the map.
    if (!r.intersectWith(whole)) return;
    const int32_t l = r.left;
    const int32_t rt = r.right;
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        uint8_t* row = map + y * stride;
        if (l / 8 == rt / 8) {
            applyMask(row[l / 8], static_cast<uint8_t>(kLeftMask[l % 8] & kRightMask[rt % 8]),
                      flag);
            continue;
        }
        // A range over several bytes has a partial first byte, whole bytes and a partial last
        // byte: tiles 6 to 17 use 0x03, 0xFF and 0xC0.
        applyMask(row[l / 8], kLeftMask[l % 8], flag);
        for (int32_t b = l / 8 + 1; b < rt / 8; ++b) row[b] = flag ? 0xFF : 0x00;
        applyMask(row[rt / 8], kRightMask[rt % 8], flag);
    }
}

void FBitmap::Cache::markTileRange(IntPoint tile, int32_t w, int32_t h, bool flag) {
    for (int32_t y = 0; y < h; ++y) {
        // Goes through markTile(), so positions off the map are ignored one by one.
        for (int32_t x = 0; x < w; ++x) markTile({tile.x + x, tile.y + y}, flag);
    }
}

void FBitmap::Cache::markTile(IntPoint t, bool flag) {
    if (t.x < 0 || t.y < 0 || t.x >= tilesX || t.y >= tilesY) return;
    applyMask(map[t.y * stride + t.x / 8], static_cast<uint8_t>(0x80 >> (t.x % 8)), flag);
}

bool FBitmap::Cache::isMarkedAt(IntPoint px) {
    return isMarked(tileOf(px));
}

void FBitmap::Cache::markPlaneRect(const BoundRect& px, bool flag) {
    markPlaneTileRect(tilesOf(px), flag);
}

void FBitmap::Cache::markPlanePoint(IntPoint px, bool flag) {
    markPlaneTile(tileOf(px), flag);
}

bool FBitmap::Cache::isPlaneMarkedAt(IntPoint px) {
    return isPlaneMarked(tileOf(px));
}

bool FBitmap::Cache::findNextMarked(IntPoint& pos, IntPoint end, const BoundRect& areaIn) {
    if (!areaIn.valid()) return false;
    BoundRect area;
    area.assign(areaIn, true);
    const int32_t L = area.left, R = area.right, T = area.top, B = area.bottom;
    // Lets a caller pass a position one step past a row. In an area of columns 0 to 9 and rows 0
    // to 4, (10, 3) becomes (0, 4), and (10, 4) wraps to (0, 0).
    auto bringIn = [&](IntPoint p) {
        if (p.x < L) {
            p.x = R;
            --p.y;
        } else if (p.x > R) {
            p.x = L;
            ++p.y;
        }
        if (p.y < T) {
            p.y = B;
        } else if (p.y > B) {
            p.y = T;
        }
        return p;
    };
    const IntPoint start = bringIn(pos);
    end = bringIn(end);

    // Scans row y from column x0 to x1 (both inclusive) within the map.
    auto scanRow = [&](int32_t y, int32_t x0, int32_t x1, IntPoint& hit) {
        if (y < 0 || y >= tilesY) return false;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, tilesX - 1);
        const uint8_t* row = map + y * stride;
        for (int32_t x = x0; x <= x1;) {
            // Eight tiles can be skipped at once only from a byte boundary; elsewhere the columns
            // are tested singly.
            if (x % 8 == 0 && row[x / 8] == 0) {
                x += 8;
                continue;
            }
            if (row[x / 8] & (0x80 >> (x % 8))) {
                hit = {x, y};
                return true;
            }
            ++x;
        }
        return false;
    };

    IntPoint hit;
    if (scanRow(start.y, start.x, R, hit)) {
        pos = hit;
        return true;
    }
    // An end at or left of the start on the same row means a full round: the loop visits the other
    // rows and returns to this one for the columns before end.x.
    if (start.y == end.y && start.x < end.x) return false;
    int32_t y = start.y;
    // bringIn() has put end.y between T and B, so the walk meets it within B - T + 1 steps; guard
    // is only an upper bound.
    for (int32_t guard = 0; guard <= B - T + 1; ++guard) {
        y = (y >= B) ? T : y + 1;
        const bool last = (y == end.y);
        // The last row excludes end itself, and the range is empty when end.x equals L.
        if (scanRow(y, L, last ? end.x - 1 : R, hit)) {
            pos = hit;
            return true;
        }
        if (last) break;
    }
    return false;
}

FBitmap::CacheFBitmap::CacheFBitmap(FBitmap* b)
    : Cache(tileCount(b->width), tileCount(b->height)), bitmap(b) {}

void FBitmap::CacheFBitmap::onResize() {
    // Reads the size from the bitmap, so its new width and height must be set before this is
    // called.
    resizeDirtyMap(tileCount(bitmap->width), tileCount(bitmap->height));
}

}  // namespace JQ
