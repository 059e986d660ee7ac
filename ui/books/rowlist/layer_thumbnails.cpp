/*
 * Keeps one rendered picture per layer: update finds or makes the layer's entry and refreshes its
 * image from the icon, image looks it up, and drop undoes the registration. The destructor drops
 * what is left, so layers still listed must be alive then.
 */
#include "ui/books/rowlist/layer_thumbnails.h"

#include <algorithm>

#include "ui/books/rowlist/book_row_list.h"
#include "ui/books/rowlist/book_row_rules.h"

LayerThumbnails::~LayerThumbnails() {
    while (!entries_.empty()) drop(entries_.back().layer);
}

bool LayerThumbnails::update(JQ::FBitmap& layer, int32_t work) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&layer](const Entry& e) { return e.layer == &layer; });
    if (it == entries_.end()) {
        Entry made;
        made.layer = &layer;
        made.icon = std::make_unique<JQ::FBitmap::CacheIcon>(&layer, bookrows::kThumbSize,
                                                             bookrows::kThumbSize);
        layer.addView(made.icon.get(), false);
        entries_.push_back(std::move(made));
        it = entries_.end() - 1;
    }
    // A null image is filled even when the icon drew nothing, so a new entry gets its picture on
    // the first call.
    if (it->icon->update(work) == 0 && !it->image.isNull()) return false;
    int32_t w = 0;
    int32_t h = 0;
    const uint8_t* planes = it->icon->getIcon(w, h, 0);
    it->image = planarThumbnail(planes, w, h);
    return true;
}

const QImage* LayerThumbnails::image(const JQ::FBitmap* layer) const {
    // The pointer leads into entries_ and holds only until an update or drop changes that vector.
    for (const Entry& e : entries_)
        if (e.layer == layer) return &e.image;
    return nullptr;
}

void LayerThumbnails::drop(JQ::FBitmap* layer) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [layer](const Entry& e) { return e.layer == layer; });
    if (it == entries_.end()) return;
    // The icon is ours: the layer only forgets it.
    layer->removeView(it->icon.get(), false, false);
    entries_.erase(it);
}
