#include "engine/stroke/view/view_icon.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ::FStroke {

namespace {

constexpr uint8_t kIconGrey = 0x80;
constexpr uint8_t kIconPage = 0xFF;

}  // namespace

ViewIcon::ViewIcon(Basis* viewed, int32_t w, int32_t h, int32_t docW, int32_t docH)
    : View(viewed, 0) {
    shown = viewed ? viewed->shown : 1;
    setup(viewed, w, h, docW, docH);
}

void ViewIcon::setup(Basis*, int32_t w, int32_t h, int32_t docW, int32_t docH) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    docWidth = docW;
    docHeight = docH;
    const int64_t bytes = int64_t{width} * height * 3;
    if (bytes > INT32_MAX) throwError(errMemory);
    if (bytes != static_cast<int64_t>(picture.bytes()) || !picture.data())
        picture.allocate(static_cast<int32_t>(bytes));
    nextChain = 0;
    dirtyBounds = FRectF{0, 0, static_cast<float>(docW - 1), static_cast<float>(docH - 1), 1};
    // A document without area has no page: the quotients would be infinite or NaN.
    if (docW > 0 && docH > 0) {
        scale = std::min(static_cast<double>(width) / docW, static_cast<double>(height) / docH);
    } else {
        scale = 0;
    }
    pageWidth = static_cast<int32_t>(docW * scale);
    pageHeight = static_cast<int32_t>(docH * scale);
    if (scale == 0) pageWidth = pageHeight = 0;
    pageX = (width - pageWidth) / 2;
    pageY = (height - pageHeight) / 2;
    clearPicture();
}

void ViewIcon::clearPicture() {
    uint8_t* planes = picture.data();
    if (!planes) return;
    const size_t plane = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::memset(planes, kIconGrey, plane * 3);
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t y = pageY; y < pageY + pageHeight; ++y)
            std::memset(planes + c * plane + static_cast<size_t>(y) * width + pageX, kIconPage,
                        static_cast<size_t>(pageWidth));
}

int32_t ViewIcon::render(int32_t maxChains) {
    if (!path) return 0;
    if (dirtyBounds.valid()) {
        pending = dirtyBounds;
        dirtyBounds = FRectF{};
        nextChain = 0;
        clearPicture();
    }
    if (!pending.valid()) return 0;
    int32_t drawn = 1;
    uint8_t* planes = picture.data();
    const size_t plane = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One walk numbers every chain, as asking for each chain by its number would.
    TmpPolyPolygon chains;
    if (maxChains > 0) path->chainPolylines(chains, -1);
    TmpPolygon segmentDots;
    for (int32_t i = 0; i < maxChains; ++i) {
        if (nextChain >= chains.count) {
            pending = FRectF{};
            nextChain = 0;
            break;
        }
        TmpPolygon& chain = chains[nextChain++];
        ++drawn;
        chain.scale(static_cast<float>(scale));
        // The points flattenBezierChain gives, one segment at a time into one reused list: a
        // damaged path's chain can flatten to millions of points, and a list grown a few
        // points at a time would be copied over and over.
        for (int32_t s = 0; s + 3 < chain.count; s += 3) {
            segmentDots.clear();
            segmentDots.add(chain[s]);
            subdivideBezier(std::span<const TmpPoint, 4>(chain.data + s, 4), segmentDots, 1.0f, 16,
                            16);
            for (const TmpPoint& p : segmentDots) {
                // Negative and NaN coordinates fail these tests too.
                if (!(p.x >= 0 && p.x < pageWidth && p.y >= 0 && p.y < pageHeight)) continue;
                const size_t at = static_cast<size_t>(pageX + static_cast<int32_t>(p.x)) +
                                  static_cast<size_t>(static_cast<int32_t>(p.y) + pageY) * width;
                for (int32_t c = 0; c < 3; ++c) planes[c * plane + at] = 0;
            }
        }
    }
    return drawn;
}

void ViewIcon::unitChanged(Unit* unit) {
    dirtyBounds = pending;
    nextChain = 0;
    if (unit) {
        FRectF r = unit->bounds();
        r.setValid(true);
        dirtyBounds.unite(r);
    }
}

const uint8_t* ViewIcon::pixels(int32_t& outWidth, int32_t& outHeight, int32_t maxChains) {
    if (maxChains != 0) render(maxChains);
    outWidth = width;
    outHeight = height;
    return picture.data();
}

}  // namespace JQ::FStroke
