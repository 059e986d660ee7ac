#pragma once
// The pixel source of a save that flattens: the image library's writer pulls rows of the node's
// composite, and the one-layer tree of the record receives that composite one band of 64 rows at
// a time, when a row of the band is first read. The library's scan of the picture before it
// writes (whether any pixel is transparent) keeps every band it composites, for the writing to
// read again; while the writer writes, a band it has left goes back to the tiles it held before,
// so a writer that needs no scan (BMP) holds at most two bands (PNG's filters read the row
// before). A writer that comes back to a band given back gets the whole picture composited and
// kept from then on. Every row is what composing the whole node into the layer first would give.

#include <cstdint>
#include <vector>

#include "app/io/doc_io.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

class FlatteningDocIO : public DocIO {
  public:
    // record.tree is a fresh one-layer tree of the node's size (its first layer empty).
    FlatteningDocIO(FBitmapFileIO& record, JQ::FBitmap& node) : DocIO(record), node_(node) {}
    using DocIO::getPix;

    // The scan is over: the writing starts.
    int beginImage(int image) override;

    int getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) override;
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;

  private:
    // A band composited into the layer, with the tiles it replaced.
    struct HeldBand {
        int32_t band = 0;
        std::vector<JQ::TileList> colour;
        std::vector<JQ::PixBlk16> opacity;
    };
    // Composites the band of layer row y into the layer unless it holds it, first giving the
    // least recently read band its former tiles back when the writer holds two already.
    void ensureBandOf(int y);
    void composite(JQ::FBitmap& layer, int32_t band);
    void giveBack(JQ::FBitmap& layer, const HeldBand& held);

    JQ::FBitmap& node_;
    bool writing_ = false;        // past the library's scan
    bool keepAll_ = false;        // the writer came back: the whole composite stays
    std::vector<uint8_t> done_;   // per band: composited once
    std::vector<HeldBand> held_;  // least recently read first; at most two while writing
};
