#pragma once
// The 32 x 32 thumbnails the scrap and open-file lists keep of layers (a scrap, a document's
// root): one icon per layer shown, registered as a view of that layer so its changes mark it,
// and unregistered when the layer leaves the list. The layer must outlive its entry: drop it
// before the layer is deleted.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tree/icon/cache_icon.h"

class LayerThumbnails {
  public:
    // Tiles a refresh may draw per thumbnail, as milliseconds of the icon's budget.
    static constexpr int32_t kLayerThumbWork = 1000;

    LayerThumbnails() = default;
    LayerThumbnails(const LayerThumbnails&) = delete;
    LayerThumbnails& operator=(const LayerThumbnails&) = delete;
    ~LayerThumbnails();

    // Makes the layer's icon on first use and renders what changed; true when the picture did.
    bool update(JQ::FBitmap& layer, int32_t work = kLayerThumbWork);
    // The layer's picture, or null before its first update.
    const QImage* image(const JQ::FBitmap* layer) const;
    // Unregisters the layer's icon from it and deletes it.
    void drop(JQ::FBitmap* layer);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        JQ::FBitmap* layer = nullptr;
        std::unique_ptr<JQ::FBitmap::CacheIcon> icon;
        QImage image;
    };
    std::vector<Entry> entries_;
};
