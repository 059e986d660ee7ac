/*
 * Keeps a full texture for storing and a small thumbnail for painting, both replaced together by
 * setImage. Painting resamples the thumbnail to the rectangle and never touches the full texture.
 * Loading rebuilds the thumbnail from the stored image, while adopting moves both over from the
 * freshly read source.
 */
#include "ui/panel/colour/kinds/color_texture.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/resample/create_resized.h"
#include "ui/panel/colour/kinds/paint_node.h"

namespace {
constexpr int32_t kThumbnailSide = 32;
}

CColorTexture::CColorTexture(std::unique_ptr<JQ::FBitmap> image) : CColorBase(kindTexture) {
    setImage(std::move(image));
}

CColorTexture::~CColorTexture() = default;

void CColorTexture::setImage(std::unique_ptr<JQ::FBitmap> image) {
    texture_ = std::move(image);
    // Dropped first, so a null image or a failed resize can't leave the previous texture's
    // thumbnail showing.
    thumbnail_.reset();
    if (!texture_) return;
    try {
        thumbnail_.reset(JQ::createResized(*texture_, kThumbnailSide, kThumbnailSide, true,
                                           JQ::resizeNearest, nullptr));
    } catch (JQ::Err) {
        // The texture itself is kept: such a source paints nothing but is still saved in full.
        thumbnail_.reset();
    }
}

void CColorTexture::paint(QImage& target, const QRect& rect) const {
    if (!thumbnail_ || rect.width() <= 0 || rect.height() <= 0) return;
    std::unique_ptr<JQ::FBitmap> sized;
    try {
        sized.reset(JQ::createResized(*thumbnail_, rect.width(), rect.height(), true,
                                      JQ::resizeNearest, nullptr));
    } catch (JQ::Err) {
        return;
    }
    if (sized) paintNodeInto(target, rect, *sized);
}

void CColorTexture::saveFields(JQ::ARCBase& arc) const {
    // A flag byte tells a texture from none, so a source without one reads back without one.
    arc.writeByte(texture_ ? 1 : 0);
    if (texture_) JQ::saveLayer(*texture_, arc, nullptr);
}

void CColorTexture::loadFields(JQ::ARCBase& arc) {
    uint8_t present = 0;
    arc.readByte(present);
    std::unique_ptr<JQ::FBitmap> image;
    if (present) {
        try {
            image = JQ::createFromArc(arc, nullptr);
        } catch (JQ::Err) {
            // The error stops here, so load and readTagged still succeed, with an empty source.
            image.reset();  // a texture that fails to load leaves the source without one
        }
    }
    setImage(std::move(image));
}

void CColorTexture::adoptFrom(CColorBase& fresh) {
    auto& other = static_cast<CColorTexture&>(fresh);
    texture_ = std::move(other.texture_);
    // Moving the finished thumbnail avoids a second resize and leaves the fresh source empty.
    thumbnail_ = std::move(other.thumbnail_);
}
