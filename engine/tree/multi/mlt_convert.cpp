// Conversion of a multi-plane node to another colour model or depth: planes of the same model
// are copied one by one, any other model goes tile by tile through the layer compositing.
#include <memory>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/multi/plane_colours.h"

namespace JQ {

namespace {

constexpr int32_t kConversionMode = 1;

int32_t depthOfPlane(const FBitmap* p) {
    if (!p) return 8;
    const int32_t k = p->kind();
    return k == kind1Bit ? 1 : k == kind16Bit ? 16 : 8;
}

void refreshChannelsOf(FBitmap& node) {
    if (!node.channelsStale) return;
    node.updateChannelList();
    node.channelsStale = 0;
}

// Every tile of the source, composited in mode 1 at full share from the source's channel
// format into the target's, so each source channel lands in the target's colour model.
void convertEveryTile(FBitmapMLT& source, FBitmap& target) {
    CmykMethodScope depth(source.sampleBits(0));
    refreshChannelsOf(source);
    refreshChannelsOf(target);
    const PixBlk16 full(0xFFFF);
    const int32_t cols = source.width > 0 ? (source.width + 63) / 64 : 0;
    const int32_t rows = source.height > 0 ? (source.height + 63) / 64 : 0;
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            const IntPoint o{tx * 64, ty * 64};
            TileList from;
            for (int32_t i = 0; i < source.planeCount(); ++i) from.append(PixBlk16::emptyTile());
            for (int32_t i = 0; i < source.planeCount(); ++i) {
                FBitmap* p = source.plane(i);
                if (!p) continue;
                p->syncStroke();
                p->readTile16(from.at(i), o);
            }
            TileList out;
            blendLayerTiles(out, target.channelColors, from, source.channelColors, full, nullptr,
                            kConversionMode, full, full);
            if (!target.visible || !target.editable || !target.tileIntersects(o)) continue;
            const BoundRect r = tileRect(o);
            target.touchRect(r);
            target.writeTileColor(out, o, true);
            target.invalidate(r, true);
        }
    }
}

}  // namespace

FBitmap* FBitmapMLT::convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                             bool withMask, bool withChildren, bool withEditList) {
    if (model == 0) {
        refreshChannelList();
        model = channelColors.colorKind();
    }
    if (bits == 0) bits = depthOfPlane(plane(0));
    refreshChannelList();
    const bool copying = model == channelColors.colorKind();

    std::unique_ptr<FBitmap> made;
    switch (model) {
        case FColorValue::modelGrey:
            made.reset(createPlane(width, height, tag, bits, nullptr));
            break;
        case FColorValue::modelRgb:
            made = std::make_unique<FBitmapRGB>(width, height, tag, bits, false);
            break;
        case FColorValue::modelCmyk:
            made = std::make_unique<FBitmapCMYK>(width, height, tag);
            break;
        default:
            return nullptr;
    }
    if (!made) return nullptr;
    auto* multi = dynamic_cast<FBitmapMLT*>(made.get());

    if (copying && multi) {
        for (int32_t i = 0; i < planes.count; ++i) {
            const int32_t index = multi->appendPlane(true);
            if (!planes[i]) continue;
            multi->setPlane(index,
                            duplicateAs(*planes[i], context, model, bits, withOpeque, withMask,
                                        withChildren, withEditList),
                            true);
        }
        return made.release();
    }
    // A grey copy has no slots to take the plane copies: it is the one plane converted to the
    // depth, which the tile loop gives as well.
    if (multi) {
        appendColourPlanes(*multi, model, bits);
        multi->channelColors.flag = model == FColorValue::modelCmyk ? 1 : 0;
    }
    convertEveryTile(*this, *made);
    return made.release();
}

}  // namespace JQ
