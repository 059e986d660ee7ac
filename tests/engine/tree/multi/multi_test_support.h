#pragma once
// Observers and small planes for the multi-plane tests: an event journal, a tile recorder and a
// plane that logs its writes with the parent link it saw.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/planes/bitmap_cache.h"

namespace multitest {

struct Heard {
    int32_t code;
    JQ::FBitmap* source;
    void* argument;
    int32_t index;
    bool operator==(const Heard&) const = default;
};

class Journal : public JQ::FBStat {
  public:
    std::vector<Heard> heard;
    void event(int32_t code, JQ::FBitmap* source, void* argument, int32_t index, int32_t,
               int32_t) override {
        heard.push_back({code, source, argument, index});
    }
};

// Listens to a node for the length of a scope.
class Listening {
  public:
    Listening(JQ::FBitmap& node, Journal& journal) : node_(node), journal_(journal) {
        node_.addListener(&journal_);
    }
    ~Listening() { node_.removeListener(&journal_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    JQ::FBitmap& node_;
    Journal& journal_;
};

class TileRecorder : public JQ::FBitmap::UndoBase {
  public:
    std::vector<std::pair<int32_t, int32_t>> tiles;
    void recordTile(int32_t tx, int32_t ty) override { tiles.emplace_back(tx, ty); }
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

// A view that notes the rectangles and points it is told to redraw.
class MarkLog : public JQ::FBitmap::Cache {
  public:
    std::vector<std::string> marks;
    MarkLog() : Cache(4, 4) {}
    void markRect(const BoundRect& r, bool) override {
        marks.push_back("rect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    void markPoint(IntPoint p, bool) override {
        marks.push_back("point " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
};

inline std::unique_ptr<JQ::FBitmap> makePlane(int32_t w, int32_t h, int32_t bits) {
    return std::unique_ptr<JQ::FBitmap>(JQ::FBitmap::createPlane(w, h, 0, bits, nullptr));
}

}  // namespace multitest

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/multi/fbitmap_mlt.h"

namespace multitest {

// A 16-bit plane that notes, for every write, whether it still saw its owner as parent; it can
// be told to throw from its writes.
class WatchedPlane : public JQ::FBitmap16Bit {
  public:
    std::vector<bool> sawParent;
    bool throwOnWrite = false;
    std::vector<std::pair<int32_t, int32_t>> tilesCopied;  // target tile of each copy asked

    WatchedPlane(int32_t w, int32_t h) : JQ::FBitmap16Bit(w, h, 0) {}

    void setPixel(IntPoint p, uint16_t v, bool flag) override {
        note();
        JQ::FBitmap16Bit::setPixel(p, v, flag);
    }
    void fillRow(IntPoint p, int32_t n, const JQ::PixVec& c, bool flag) override {
        note();
        JQ::FBitmap16Bit::fillRow(p, n, c, flag);
    }
    void putRow(IntPoint p, int32_t n, uint16_t* const* rows, bool flag) override {
        note();
        JQ::FBitmap16Bit::putRow(p, n, rows, flag);
    }
    void writeTile(const JQ::PixBlk16& t, IntPoint o, bool flag) override {
        note();
        JQ::FBitmap16Bit::writeTile(t, o, flag);
    }
    void writeRectRaw(IntPoint s, IntPoint d, int32_t w, int32_t h, const JQ::ValueGrid& g,
                      bool flag) override {
        note();
        JQ::FBitmap16Bit::writeRectRaw(s, d, w, h, g, flag);
    }

    void copyTileFromAt(int32_t tx, int32_t ty, int32_t sx, int32_t sy,
                        JQ::FBitmap& source) override {
        tilesCopied.emplace_back(tx, ty);
        JQ::FBitmap16Bit::copyTileFromAt(tx, ty, sx, sy, source);
    }

  private:
    void note() {
        sawParent.push_back(parent != nullptr);
        if (throwOnWrite) JQ::throwError(JQ::errNoTileBuffer);
    }
};

// A node of n slots, each a 16-bit plane of the size (WatchedPlane), tagged grey.
inline std::unique_ptr<JQ::FBitmapMLT> watchedNode(int32_t n, int32_t w, int32_t h) {
    auto node = std::make_unique<JQ::FBitmapMLT>(w, h, 0);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = node->appendPlane(false);
        node->setPlane(index, std::make_unique<WatchedPlane>(w, h).release(), false);
    }
    return node;
}

inline WatchedPlane& watched(JQ::FBitmapMLT& node, int32_t i) {
    return *static_cast<WatchedPlane*>(node.plane(i));
}

}  // namespace multitest
