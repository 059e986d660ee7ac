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

inline std::unique_ptr<JQ::FBitmap> makePlane(int32_t w, int32_t h, int32_t bits) {
    return std::unique_ptr<JQ::FBitmap>(JQ::FBitmap::createPlane(w, h, 0, bits, nullptr));
}

}  // namespace multitest
