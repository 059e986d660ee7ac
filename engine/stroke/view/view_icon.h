#pragma once
// The path panel's thumbnail of a path: a small planar RGB picture (three planes of width x
// height bytes) showing the document's page in white on grey with the path's chains as black
// dots, drawn a few chains at a time. Idle, restart requested (dirty valid) or drawing
// (pending valid, nextChain the next chain to draw).

#include <cstdint>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/aligned_buffer.h"

namespace JQ::FStroke {

class ViewIcon : public View {
  public:
    ViewIcon(Basis* path, int32_t width, int32_t height, int32_t docWidth, int32_t docHeight);

    // Sizes the picture, fits the document's page into it centred and clears it. A document
    // without area gives scale 0 and an empty page.
    void setup(Basis* path, int32_t width, int32_t height, int32_t docWidth, int32_t docHeight);
    // Grey everywhere, the page white.
    void clearPicture();
    // Draws up to maxChains chains; 0 when nothing was pending, else 1 + the chains drawn.
    int32_t render(int32_t maxChains);
    // Any change restarts the picture: dirty takes the redraw in progress and the segment.
    void unitChanged(Unit* unit) override;
    // render(maxChains) unless 0, then the picture's planes and size.
    const uint8_t* pixels(int32_t& outWidth, int32_t& outHeight, int32_t maxChains);

    FRectF pending;
    int32_t nextChain = 0;
    AlignedBlock<uint8_t> picture;
    int32_t width = 0, height = 0;
    int32_t docWidth = 0, docHeight = 0;
    int32_t pageWidth = 0, pageHeight = 0, pageX = 0, pageY = 0;
};

}  // namespace JQ::FStroke
