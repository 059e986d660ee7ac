/*
 * Lets the reads drive the compositing: each getPix first sees that the band of its row is in the
 * layer, then the base class reads the pixels from there. A band's former tiles are copied before
 * it is composited, which is what lets it be undone later. The done marks and the held list
 * together tell a new band from one given back.
 */
#include "document/flattening_doc_io.h"

#include <algorithm>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/tree/ops/transfer.h"

namespace {

constexpr int32_t kBandRows = 64;

// Tiles across the layer, rounded up: a width of 100 gives 163 / 64 = 2. The tile's side equals
// the band's height, so one row of tiles is one band.
int32_t columnsOf(const JQ::FBitmap& layer) {
    return (layer.width + kBandRows - 1) / kBandRows;
}

}  // namespace

void FlatteningDocIO::composite(JQ::FBitmap& layer, int32_t band) {
    // Whole tiles of the band: composing with this limit writes exactly the tiles that composing
    // the whole node would write there, each onto the same start.
    BoundRect limit;
    // The edges are inclusive and the last band may be short: in a layer 100 rows high, band 1
    // runs from 64 to 99.
    limit.set(0, band * kBandRows, layer.width - 1,
              std::min(layer.height, (band + 1) * kBandRows) - 1, false);
    JQ::transferFrom(layer, JQ::kBlendNormal, node_, {}, true, true, 0, &limit);
    done_[static_cast<size_t>(band)] = 1;
}

void FlatteningDocIO::giveBack(JQ::FBitmap& layer, const HeldBand& held) {
    for (int32_t c = 0; c < columnsOf(layer); ++c) {
        const IntPoint origin{c * kBandRows, held.band * kBandRows};
        layer.putColorTileChecked(held.colour[static_cast<size_t>(c)], origin, false);
        if (layer.opequePlane)
            layer.opequePlane->putTileChecked(held.opacity[static_cast<size_t>(c)], origin, false);
    }
}

void FlatteningDocIO::ensureBandOf(int y) {
    JQ::FBitmap* layer = sourceLayer();
    if (!layer || keepAll_) return;
    // Bands are counted in the layer's rows, so its offset is added first; a row outside the layer
    // has no band.
    y += layer->offset.y;
    if (y < 0 || y >= layer->height) return;
    const int32_t bands = (layer->height + kBandRows - 1) / kBandRows;
    if (done_.empty()) done_.assign(static_cast<size_t>(bands), 0);
    const int32_t band = y / kBandRows;
    for (auto h = held_.begin(); h != held_.end(); ++h) {
        if (h->band != band) continue;
        // The band read last is given back last.
        std::rotate(h, h + 1, held_.end());
        return;
    }
    // A held band is marked done too, so the search above has to come first; only a band that is
    // done and no longer held gets here.
    if (done_[static_cast<size_t>(band)]) {
        // Back to a band given back: every band is composited now and kept from here on.
        keepAll_ = true;
        // The held bands go back to their former tiles first, or the loop below would compose them
        // a second time onto their own result.
        for (const HeldBand& h : held_) giveBack(*layer, h);
        held_.clear();
        for (int32_t b = 0; b < bands; ++b) composite(*layer, b);
        return;
    }
    // The front is the band read longest ago, because each read of a held band moves it to the
    // back.
    if (writing_ && held_.size() >= 2) {
        giveBack(*layer, held_.front());
        held_.erase(held_.begin());
    }
    // The tiles have to be copied before the compositing changes them. The opacity blocks start at
    // zero and stay so when the layer has no opacity plane.
    HeldBand h;
    h.band = band;
    const auto columns = static_cast<size_t>(columnsOf(*layer));
    h.colour.resize(columns);
    h.opacity.assign(columns, JQ::PixBlk16(0));
    for (size_t c = 0; c < columns; ++c) {
        const IntPoint origin{static_cast<int32_t>(c) * kBandRows, band * kBandRows};
        layer->getTilesChecked(h.colour[c], origin);
        if (layer->opequePlane) layer->opequePlane->getBlkChecked(h.opacity[c], origin);
    }
    held_.push_back(std::move(h));
    composite(*layer, band);
}

int FlatteningDocIO::beginImage(int image) {
    writing_ = true;
    return DocIO::beginImage(image);
}

int FlatteningDocIO::getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) {
    ensureBandOf(y);
    return DocIO::getPix(x, y, count, px, rowFlags);
}
int FlatteningDocIO::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    ensureBandOf(y);
    return DocIO::getPix(x, y, count, px, rowFlags);
}
int FlatteningDocIO::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    ensureBandOf(y);
    return DocIO::getPix(x, y, count, px, rowFlags);
}
int FlatteningDocIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    ensureBandOf(y);
    return DocIO::getPix(x, y, count, px, rowFlags);
}
