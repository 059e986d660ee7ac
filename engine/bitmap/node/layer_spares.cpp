#include "engine/bitmap/node/layer_spares.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/bitmap/node/fb_stat.h"

namespace JQ {

namespace {

// One listener for every node that carries values: it is told when such a node goes away and
// forgets its entry then. Trees are read on the preview thread as well, hence the lock.
class SpareKeeper final : public FBStat {
  public:
    LayerSpares find(const FBitmap* node) {
        std::lock_guard lock(mutex_);
        const auto at = kept_.find(node);
        return at == kept_.end() ? LayerSpares{} : at->second;
    }
    void keep(FBitmap& node, const LayerSpares& spares) {
        {
            std::lock_guard lock(mutex_);
            if (spares == LayerSpares{}) {
                if (kept_.erase(&node) == 0) return;
            } else {
                kept_[&node] = spares;
            }
        }
        if (spares == LayerSpares{})
            node.removeListener(this);
        else
            node.addListener(this);
    }
    // Events climb from a node through its ancestors: a destroyed descendant reaches this
    // listener on an ancestor too, and is forgotten as well.
    void event(int32_t code, FBitmap* source, void*, int32_t, int32_t, int32_t) override {
        if (code != evDestroyed) return;
        std::lock_guard lock(mutex_);
        kept_.erase(source);
    }

  private:
    std::mutex mutex_;
    std::unordered_map<const FBitmap*, LayerSpares> kept_;
};

SpareKeeper& keeper() {
    // Never destroyed: nodes that list it may outlive the end of main (trees held by statics).
    static SpareKeeper* const k = std::make_unique<SpareKeeper>().release();
    return *k;
}

}  // namespace

LayerSpares layerSpares(const FBitmap& node) {
    return keeper().find(&node);
}

void keepLayerSpares(FBitmap& node, const LayerSpares& spares) {
    keeper().keep(node, spares);
}

}  // namespace JQ
