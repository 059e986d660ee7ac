/*
 * Computes pen coverage from the prepared tip tables. For each dab, tipPlaneAt picks a rotated,
 * pressure-scaled or sub-pixel tip, dabPlane multiplies it by the noise and textures of
 * modulationPlane, and dab copies the result out and scales it by density and pressure. dabBitmap
 * wraps one dab in a positioned bitmap, and coverageBetween lays full-pressure dabs along a line
 * into one coverage plane. The working planes and the density jitter are static and shared by all
 * pens, so a returned plane reference holds good only until the next dab.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pinsel_random.h"
#include "engine/tree/ops/transfer.h"

namespace JQ::Pinsel {

namespace {

// Shared by every pen form and overwritten by the next dab; the caller copies what it keeps.
ValueGrid& penDabPlane() {
    static ValueGrid plane(64, 64);
    return plane;
}
ValueGrid& penSecondDabPlane() {
    static ValueGrid plane(64, 64);
    return plane;
}
// Low-density dabs get the offsets 0, +200, 0, -200, ... so that faint strokes do not band.
int32_t penJitterCount = 0;
int32_t penJitterOffset = 0;

// (a x b) >> 16, rounded up when the dropped half is at least one half.
int32_t penScale16(int64_t a, int64_t b) {
    // 64 bits are needed, as 65535 x 65535 overflows int32_t. Rounding keeps a diameter of 32
    // whole at full pressure (31 remainder 65504 becomes 32), while 65535 x 65535 has remainder 1
    // and gives 65534.
    const int64_t p = a * b;
    return static_cast<int32_t>((p >> 16) + ((p & 0xFFFF) >= 0x8000 ? 1 : 0));
}

int32_t penTrunc(float v) {
    return static_cast<int32_t>(v);
}
// Differs from penTrunc below zero: -0.5 gives -1 here and 0 there. Pixel positions left of or
// above the layer's origin need this one.
int32_t penFloor(float v) {
    return static_cast<int32_t>(std::floor(v));
}

}  // namespace

void FormPen::resetDabState() {
    penJitterCount = 0;
    penJitterOffset = 0;
    penDabPlane() = ValueGrid(64, 64);
    penSecondDabPlane() = ValueGrid(64, 64);
}

TipPlacement FormPen::tipPlacement(const TmpPoint& p, float a, float b, float c, float d) {
    // a and b are the tip centre inside its plane; c and d describe the unscaled tip. With all
    // four at 16, p.x = 100.25 gives gx = 84.25, so origin.x is 84 - 100 = -16 and fx is 0.25. A
    // tip scaled to a = 8 moves inward: gx = 92.25 and origin.x = -8.
    const float gx = (d - a) + (p.x - static_cast<float>(penTrunc(c)));
    const float gy = (d - b) + (p.y - static_cast<float>(penTrunc(c)));
    const float ix = std::floor(gx);
    const float iy = std::floor(gy);
    TipPlacement out;
    out.origin = {penTrunc(ix) - penFloor(p.x), penTrunc(iy) - penFloor(p.y)};
    out.fx = gx - ix;
    out.fy = gy - iy;
    return out;
}

void FormPen::shiftPlane(const ValueGrid& source, float fx, float fy, ValueGrid& out) {
    const int32_t w = source.width;
    const int32_t h = source.height;
    // out is replaced before source is read, so the two must not be the same grid.
    out = ValueGrid(w + 1, h + 1);
    uint16_t* o = out.ensure();
    // Bilinear weights in 14-bit fixed point: fx = 0.25 and fy = 0 give 12288 for the sample's own
    // cell and 4096 for its right neighbour. Truncation can only lose a little, never add.
    const auto w00 = static_cast<int64_t>((1 - fy) * (1 - fx) * 16384);
    const auto w10 = static_cast<int64_t>(fx * (1 - fy) * 16384);
    const auto w01 = static_cast<int64_t>(fy * (1 - fx) * 16384);
    const auto w11 = static_cast<int64_t>(fx * fy * 16384);
    const int32_t stride = w + 1;
    const auto add = [&](int32_t x, int32_t y, int64_t v) {
        uint16_t& cell = o[y * stride + x];
        // Up to four source samples add into one cell, so the sum is limited instead of wrapping
        // round to a dark value.
        cell = static_cast<uint16_t>(std::min<int64_t>(cell + v, 65535));
    };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int64_t s = source.at(x, y);
            if (s == 0) continue;
            add(x, y, w00 * s / 16384);
            add(x + 1, y, w10 * s / 16384);
            add(x, y + 1, w01 * s / 16384);
            add(x + 1, y + 1, w11 * s / 16384);
        }
    }
}

const ValueGrid& FormPen::scaledTip(const TipPlacement&, const TmpPoint& p, int32_t q,
                                    IntPoint& origin) {
    ValueGrid& dabPlane = penDabPlane();
    const float size = block.size;
    const float d = 2.0f * size;
    // The whole-pixel diameter only picks the branch; the scaling itself uses the exact sd. Size
    // 16 at q = 32768 gives 16, below 20.
    const int32_t dPrime = std::max(penScale16(penTrunc(d), q), 1);
    const float t = static_cast<float>(q) / 65535.0f;
    const float sd = d * t;
    const ValueGrid* source = &tipSamples;
    float reference = d;
    TipPlacement at;
    if (dPrime < 20) {
        // Zero pressure leaves here with a single-sample plane, before a scale factor of 0 can
        // reach resample.
        if (t <= 0.0f) {
            dabPlane = ValueGrid(1, 1);
            origin = {0, 0};
            return dabPlane;
        }
        // Tips of diameter 20 or less have no variants, hence the test for an empty list; they are
        // then scaled from the full tip. Otherwise the 20-pixel variant serves: a diameter of 16
        // gives the factor 0.8.
        if (!sizeVariants.empty() && sizeVariantMade[0]) {
            source = &sizeVariants[0];
            reference = 20.0f;
        }
        at = tipPlacement(p, size * t, size * t, size, size);
    } else {
        for (size_t k = 0; k < sizeVariants.size(); ++k) {
            const auto diameter = static_cast<float>(20 * (k + 1));
            // Takes the smallest variant that was made and is not smaller than the target, so the
            // tip is reduced and not enlarged. At size 50 a target just over 50 uses the 60-pixel
            // variant; one just over 70 finds 80 skipped and falls back to the full tip of 100.
            if (sizeVariantMade[k] && diameter >= sd) {
                source = &sizeVariants[k];
                reference = diameter;
                break;
            }
        }
        at = tipPlacement(p, sd * 0.5f, sd * 0.5f, size, size);
    }
    // The factor is relative to the chosen source, so reference has to change together with
    // source.
    const float factor = sd / reference;
    source->resample(dabPlane, factor, factor, at.fx, at.fy);
    origin = at.origin;
    return dabPlane;
}

const ValueGrid& FormPen::rotatedSparseTip(const TmpPoint& p, int32_t q, float angle, int32_t kind,
                                           IntPoint& origin) {
    const auto w = static_cast<float>(tipSamples.width);
    const auto h = static_cast<float>(tipSamples.height);
    const float ca = std::cos(angle);
    const float sa = std::sin(angle);
    const float scale = (pressureToSize && q < 65535) ? static_cast<float>(q) / 65535.0f : 1.0f;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The rotated corners give the bounding box for the plane size. They use w - 1 and h - 1
    // because they are sample positions, not edges.
    const float corners[4][2] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
    for (int32_t i = 0; i < 4; ++i) {
        const float x = (corners[i][0] * ca - corners[i][1] * sa) * scale;
        const float y = (corners[i][0] * sa + corners[i][1] * ca) * scale;
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    const float bw = std::fabs(maxX - minX);
    const float bh = std::fabs(maxY - minY);
    // The centre sits half the box plus one sample in; together with the four extra samples per
    // side length below, this leaves a margin for the fractional shift and the spill into
    // neighbouring cells.
    const int32_t ox = 1 + penTrunc((bw + 1) / 2);
    const int32_t oy = 1 + penTrunc((bh + 1) / 2);
    const TipPlacement at =
        tipPlacement(p, static_cast<float>(ox), static_cast<float>(oy), block.size, block.size);
    ValueGrid& dabPlane = penDabPlane();
    dabPlane = ValueGrid(penTrunc(bw + 1) + 4, penTrunc(bh + 1) + 4);
    uint16_t* out = dabPlane.ensure();
    const auto add = [&](int32_t x, int32_t y, float v) {
        // A contribution beyond the margin is dropped rather than written outside the plane.
        if (x < 0 || y < 0 || x >= dabPlane.width || y >= dabPlane.height) return;
        uint16_t& cell = out[y * dabPlane.width + x];
        cell = static_cast<uint16_t>(std::min<int64_t>(cell + static_cast<int64_t>(v), 65535));
    };
    const int32_t cx = tipSamples.width / 2;
    const int32_t cy = tipSamples.height / 2;
    for (const SparseSample& s : sparseSamples) {
        const auto dx = static_cast<float>(s.x - cx);
        const auto dy = static_cast<float>(s.y - cy);
        // Works on one half of the tip, with the centre row kept for both kinds. The subtraction
        // below mirrors samples through the centre, so at angle 0 kind 1 fills the upper side, as
        // it does in rotatedDenseTip, which blanks the lower rows instead.
        if ((kind == 1 && dy < 0) || (kind == 2 && dy > 0)) continue;
        // At half scale about four samples land where one did before, so each contributes a
        // quarter; without the square the reduced tip would come out too dense.
        const float v = static_cast<float>(s.value) * scale * scale;
        const float x = at.fx + static_cast<float>(ox) - scale * (dx * ca - dy * sa);
        const float y = at.fy + static_cast<float>(oy) - scale * (dx * sa + dy * ca);
        const int32_t i = penTrunc(x);
        const int32_t j = penTrunc(y);
        const float u = x - static_cast<float>(i);
        const float t = y - static_cast<float>(j);
        // Each sample is spread over the four cells around its exact position: x = 5.25 puts three
        // quarters into column 5 and one quarter into column 6.
        add(i, j, v * (1 - u) * (1 - t));
        add(i + 1, j, v * u * (1 - t));
        add(i, j + 1, v * t * (1 - u));
        add(i + 1, j + 1, v * u * t);
    }
    origin = at.origin;
    return dabPlane;
}

const ValueGrid& FormPen::rotatedDenseTip(const TmpPoint& p, int32_t q, float angle, int32_t kind,
                                          IntPoint& origin) {
    // One rotated whole tip is cached, for an exactly equal angle. The half tips are rotated anew
    // for each dab.
    if (kind != 0 || !cacheValid_ || cachedAngle_ != angle) {
        ValueGrid half;
        const ValueGrid* source = &tipSamples;
        if (kind != 0) {
            half = tipSamples;
            uint16_t* v = half.ensure();
            // With a height of 33, mid is 16: kind 1 clears rows 16 to 32, any other non-zero kind
            // rows 0 to 15. This happens in a copy, since tipSamples has to stay whole for later
            // dabs.
            const int32_t mid = half.height / 2;
            const int32_t from = kind == 1 ? mid : 0;
            const int32_t to = kind == 1 ? half.height : mid;
            for (int32_t y = from; y < to; ++y)
                std::fill_n(v + static_cast<ptrdiff_t>(y) * half.width, half.width, uint16_t{0});
            source = &half;
        }
        rotatedCentre_ = source->rotated(rotatedTip_, -static_cast<double>(angle));
        // After a half tip rotatedTip_ no longer holds the whole one, so the cache must count as
        // invalid even for the same angle.
        cacheValid_ = kind == 0;
        if (kind == 0) cachedAngle_ = angle;
    }
    const float c = static_cast<float>(tipSamples.width) * 0.5f;
    const float d = static_cast<float>(tipSamples.height) * 0.5f;
    ValueGrid& dabPlane = penDabPlane();
    if (pressureToSize && q < 65535) {
        const float t = static_cast<float>(q) / 65535.0f;
        // The rotated centre shrinks with the plane; unscaled, the dab would drift away from p as
        // the pressure falls.
        const TipPlacement at = tipPlacement(p, t * rotatedCentre_.x, t * rotatedCentre_.y, c, d);
        rotatedTip_.resample(dabPlane, t, t, at.fx, at.fy);
        origin = at.origin;
    } else {
        const TipPlacement at = tipPlacement(p, rotatedCentre_.x, rotatedCentre_.y, c, d);
        // The rotated tip exists at one phase only, so the sub-pixel shift is done here for each
        // dab instead of coming from the prepared copies.
        shiftPlane(rotatedTip_, at.fx, at.fy, dabPlane);
        origin = at.origin;
    }
    return dabPlane;
}

const ValueGrid& FormPen::tipPlaneAt(const TmpPoint& p, int32_t q, float angle, int32_t kind,
                                     IntPoint& origin) {
    // Rotation comes first: both rotated paths handle pressure scaling themselves, and they do not
    // use the sub-pixel copies.
    if (rotating) {
        return sparse ? rotatedSparseTip(p, q, angle, kind, origin)
                      : rotatedDenseTip(p, q, angle, kind, origin);
    }
    const float size = block.size;
    const TipPlacement at = tipPlacement(p, size, size, size, size);
    if (pressureToSize && q < 65535) return scaledTip(at, p, q, origin);
    ValueGrid& dabPlane = penDabPlane();
    const int32_t v = subPixelSteps;
    // Without prepared phases the tip lands on whole pixels, and the fractions in at are dropped.
    if (v < 2) {
        dabPlane = tipSamples;
    } else {
        // With v = 4, fy = 0.5 and fx = 0.25 the index is 2 * 4 + 1 = 9, the plane
        // buildSubPixelTips made for py = 0.5 and px = 0.25.
        const int32_t index =
            penTrunc(at.fy * static_cast<float>(v)) * v + penTrunc(at.fx * static_cast<float>(v));
        dabPlane = subPixelTips[static_cast<size_t>(index)];
    }
    origin = at.origin;
    return dabPlane;
}

void FormPen::loadImagePlane(FBitmap* image, ValueGrid& plane) {
    if (!image) {
        plane.setUniform(0);
        return;
    }
    FBitmap* source = image;
    if (image->kind() == kindTexture && image->plane(0)) source = image->plane(0);
    FBitmap16Bit samples(source->width, source->height, 1);
    // Goes through a one-channel 16-bit bitmap, so the plane holds 16-bit samples whatever format
    // the image has.
    transferFrom(samples, kBlendNormal, *source, {}, false, false, 0, nullptr);
    plane = ValueGrid(source->width, source->height);
    plane.ensure();
    samples.readRectRaw({0, 0}, {0, 0}, source->width, source->height, plane);
}

void FormPen::setTextureImage(FBitmap* image) {
    // The samples are copied now. Later changes to the image show only after another call, but the
    // pointer is kept and its being non-null switches the texture on.
    textureImage = image;
    loadImagePlane(image, texturePlane);
}

void FormPen::setTouchImage(FBitmap* image) {
    touchImage = image;
    loadImagePlane(image, touchPlane);
}

const ValueGrid* FormPen::modulationPlane(const TmpPoint& p, int32_t q, IntPoint origin) {
    // Tells whether modulation_ already holds something for this dab. The first source sets its
    // size and contents, and later ones multiply into it.
    bool made = false;
    if (noise && !noisePlanes.empty()) {
        const auto side = static_cast<int32_t>(2.0f * block.size + 1.0f);
        modulation_ = ValueGrid(side, side);
        modulation_.ensure();
        // The engine's generator gives 0..32767 (the C library's may give up to 2^31 - 1, which
        // put the window outside the noise and painted nothing).
        const IntPoint from{static_cast<int32_t>(nextRandom() * block.size / 32768.0f),
                            static_cast<int32_t>(nextRandom() * block.size / 32768.0f)};
        // Both offsets stay below block.size, so at size 16 the window ends by column 15 + 33 =
        // 48, inside the 54 that buildNoise provides.
        modulation_.copyRect({0, 0}, from, side, side, noisePlanes[0]);
        made = true;
    }
    // A texture window: the pattern tiled from origin, into a new plane or multiplied in.
    const auto window = [&](const ValueGrid& pattern, IntPoint from) {
        // Without noise the window is a little larger, 34 instead of 33 at size 16. dabPlane reads
        // the actual size, so the two need not agree.
        if (!made) {
            const auto side = static_cast<int32_t>((block.size + 1.0f) * 2.0f);
            modulation_ = ValueGrid(side, side);
            modulation_.tile(from, pattern);
            made = true;
            return;
        }
        // A texture that joins in takes the size of the existing plane, so the two grids match
        // sample for sample.
        ValueGrid w(modulation_.width, modulation_.height);
        w.tile(from, pattern);
        modulation_.multiply(w);
    };
    if (textureImage) {
        // Fixed to the layer: layer pixel X meets texture column X mod width.
        const float qx = static_cast<float>(origin.x) + p.x;
        // origin plus p is the plane's corner on the layer. A corner at 84 gives the tile offset
        // -84, and one pixel further right gives -85, so the pattern stays put while the pen
        // moves.
        const float qy = static_cast<float>(origin.y) + p.y;
        window(texturePlane,
               {-static_cast<int32_t>(std::floor(qx)), -static_cast<int32_t>(std::floor(qy))});
    }
    if (touchImage && touchPlane.width > 0 && touchPlane.height > 0) {
        // A random place of the touch image for every dab.
        window(touchPlane, {static_cast<int32_t>(static_cast<float>(touchPlane.width) *
                                                 nextRandom() / 32767.0f),
                            static_cast<int32_t>(static_cast<float>(touchPlane.height) *
                                                 nextRandom() / 32767.0f)});
    }
    // Null lets dabPlane return the tip directly. The hook therefore runs only for dabs that have
    // noise or a texture.
    if (!made) return nullptr;
    return &adjustModulation(modulation_, p, q, origin);
}

const ValueGrid& FormPen::dabPlane(const TmpPoint& p, int32_t q, IntPoint& origin, float angle,
                                   int32_t kind) {
    // Has to run before modulationPlane, because it sets the origin by which the paper texture is
    // aligned.
    const ValueGrid& tip = tipPlaneAt(p, q, angle, kind, origin);
    const ValueGrid* modulation = modulationPlane(p, q, origin);
    if (!modulation) return tip;
    ValueGrid& out = penSecondDabPlane();
    out = tip;
    out.ensure();
    // Centred on each other; the division truncates toward zero.
    const IntPoint at{(tip.width - modulation->width) / 2, (tip.height - modulation->height) / 2};
    // The offset is negative when the modulation is the larger one: a tip plane of 32 under a
    // modulation of 34 gives -1, and a small pressure-scaled tip meets the middle of the window.
    out.multiplyRect(at, {0, 0}, modulation->width, modulation->height, *modulation);
    return out;
}

FRectF FormPen::dab(DocImageState*, Engine&, const TmpPoint& p, ValueGrid& out, IntPoint& origin,
                    uint16_t& pressureUsed, int32_t pressure, int32_t, float angle, int32_t kind) {
    // Copies out of the shared plane, so the density scaling below changes only the caller's grid.
    out = dabPlane(p, pressure, origin, angle, kind);
    const int32_t density = block.density;
    int32_t g = density;
    pressureUsed = 65535;
    if (pressureToOpacity) {
        // Opacity is the product of pressure and density. pressureUsed reports the pressure only
        // in this mode; otherwise the caller gets 65535.
        g = penScale16(pressure, density);
        pressureUsed = static_cast<uint16_t>(pressure);
    }
    // Only dabs below a quarter of full density are jittered, and only they advance the counter.
    // Zero is left out, as the clamp below would otherwise raise an empty dab to 256.
    if (g > 0 && g < 16384) {
        g += penJitterOffset;
        const int32_t phase = penJitterCount % 4;
        // The new offset is for the next dab: a steady g of 1000 becomes 1000, 1200, 1000, 800 and
        // then repeats.
        penJitterOffset += (phase == 0 || phase == 3) ? 200 : -200;
        if (++penJitterCount == 16) {
            penJitterCount = 0;
            penJitterOffset = 0;
        }
        g = std::clamp(g, 256, 16384);
    }
    out.scale(static_cast<uint16_t>(std::clamp(g, 0, 65535)));
    const auto ox = static_cast<float>(origin.x);
    const auto oy = static_cast<float>(origin.y);
    FRectF r;
    // Mirrors the origin around p and adds one pixel on each side: an origin of -16 covers p - 17
    // to p + 17.
    r.set({p.x + ox - 1, p.y + oy - 1}, {p.x - ox + 1, p.y - oy + 1}, false);
    return r;
}

FRectF FormPen::dabBitmap(DocImageState* doc, Engine& engine, const TmpPoint& p, FBitmap*& out,
                          uint16_t& pressureUsed, int32_t pressure, int32_t counter, float angle,
                          int32_t kind) {
    ValueGrid plane(64, 64);
    IntPoint origin;
    const FRectF r =
        dab(doc, engine, p, plane, origin, pressureUsed, pressure, counter, angle, kind);
    // The bitmap is reused while the size stays the same. The pen owns it, so the pointer given
    // out shows the next dab after another call.
    if (!dabBitmap_ || dabBitmap_->width != plane.width || dabBitmap_->height != plane.height)
        dabBitmap_ = std::make_unique<FBitmap16Bit>(plane.width, plane.height, 1);
    dabBitmap_->writeRectRaw({0, 0}, {0, 0}, plane.width, plane.height, plane, true);
    // origin counts from the floor of p, so the same floor must be used here: p.x = 100.25 with
    // origin -16 places the bitmap at 84.
    dabBitmap_->setOffset({penFloor(p.x) + origin.x, penFloor(p.y) + origin.y}, true);
    out = dabBitmap_.get();
    return r;
}

FRectF FormPen::coverageBetween(DocImageState* doc, Engine& engine, const TmpPoint& p0,
                                const TmpPoint& p1, std::unique_ptr<FBitmap>& out) {
    // The plane is the span of the line plus r on both sides and 8 spare pixels. Local coordinates
    // start at x0 and y0, and the planes are placed r further in.
    const int32_t r = penTrunc(block.size);
    ValueGrid cover(penTrunc(std::fabs(p1.x - p0.x) + static_cast<float>(2 * r + 8)),
                    penTrunc(std::fabs(p1.y - p0.y) + static_cast<float>(2 * r + 8)));
    uint16_t* c = cover.ensure();
    const float step = spacing(65535);
    const int32_t ix = penTrunc(p1.x - p0.x);
    const int32_t iy = penTrunc(p1.y - p0.y);
    const int32_t a = std::abs(ix);
    const int32_t b = std::abs(iy);
    // Built from the truncated differences, so it is 0 for points less than a pixel apart; that
    // case has to be caught before walk divides by it.
    const float len = std::sqrt(static_cast<float>(ix * ix + iy * iy));
    const int32_t sx = (ix > 0) - (ix < 0);
    const int32_t sy = (iy > 0) - (iy < 0);
    const int32_t x0 = penTrunc(std::min(p0.x, p1.x));
    const int32_t y0 = penTrunc(std::min(p0.y, p1.y));
    const float shift = subPixelSteps > 0 ? 0.5f : 0.0f;

    // One full-pressure dab at a local point, painted into the coverage as a union.
    const auto lay = [&](float lx, float ly) {
        ValueGrid plane(64, 64);
        IntPoint origin;
        uint16_t used = 0;
        dab(doc, engine, {lx, ly}, plane, origin, used, 65535, 0, 0.0f, 0);
        // The added r matches the x0 - r in the bitmap's offset: a dab at local 0 with origin -16
        // and r = 16 starts in column 0.
        const int32_t left = penFloor(lx) + origin.x + r;
        const int32_t top = penFloor(ly) + origin.y + r;
        for (int32_t y = 0; y < plane.height; ++y) {
            const int32_t cy = top + y;
            if (cy < 0 || cy >= cover.height) continue;
            for (int32_t x = 0; x < plane.width; ++x) {
                const int32_t cx = left + x;
                if (cx < 0 || cx >= cover.width) continue;
                const uint32_t m = plane.at(x, y);
                uint16_t& v = c[cy * cover.width + cx];
                // Adds m times what is still uncovered, so overlapping dabs approach 65535 without
                // passing it: 32768 over 32768 gives 49151. m >> 15 turns 65535 into 65536, which
                // lets a full dab reach exactly 65535, and the product still fits 32 bits.
                v = static_cast<uint16_t>(v + (((m + (m >> 15)) * (65535u - v)) >> 16));
            }
        }
    };
    // Steps along the major axis; the minor one follows the rounded slope.
    const auto walk = [&](int32_t major, int32_t minor, float majorSpan, float majorStart,
                          float minorStart, int32_t majorSign, int32_t minorSign,
                          int32_t majorOrigin, int32_t minorOrigin, bool xMajor) {
        // Converts the spacing along the line into steps on the major axis: 8 pixels on a line of
        // (30,40) become 8 * 40 / 50 = 6.4, cut to 6. At least 1, or the loop would not advance.
        const int32_t e = std::max(penTrunc(step * majorSpan / len), 1);
        // k stays below major, so no dab is laid at the far end itself.
        for (int32_t k = 0; k < major; k += e) {
            const auto u = static_cast<float>(penTrunc(majorStart) + k * majorSign - majorOrigin);
            // Adding half of major rounds the minor coordinate once it is truncated. With
            // sub-pixel tips shift takes that half away again and the fraction survives: k = 6 on
            // slope 30/40 gives 5 without them and 4.5 with them.
            const float m = ((static_cast<float>(k) * static_cast<float>(minor) +
                              static_cast<float>(major) * 0.5f) /
                                 static_cast<float>(major) -
                             shift) *
                            static_cast<float>(minorSign);
            const float w =
                shift == 0.0f ? static_cast<float>(penTrunc(minorStart) - minorOrigin + penTrunc(m))
                              : static_cast<float>(penTrunc(minorStart)) + m -
                                    static_cast<float>(minorOrigin);
            if (xMajor)
                lay(u, w);
            else
                lay(w, u);
        }
    };
    // A line shorter than a pixel on both axes gets a single dab, since walk would divide by a
    // zero length.
    if (a == 0 && b == 0)
        lay(static_cast<float>(penTrunc(p0.x) - x0), static_cast<float>(penTrunc(p0.y) - y0));
    else if (a >= b)
        walk(a, b, std::fabs(p1.x - p0.x), p0.x, p0.y, sx, sy, x0, y0, true);
    else
        walk(b, a, std::fabs(p1.y - p0.y), p0.y, p0.x, sy, sx, y0, x0, false);

    auto bitmap = std::make_unique<FBitmap16Bit>(cover.width, cover.height, 1);
    bitmap->writeRectRaw({0, 0}, {0, 0}, cover.width, cover.height, cover, true);
    bitmap->setOffset({x0 - r, y0 - r}, true);
    out = std::move(bitmap);
    FRectF result;
    result.set(p0, p1, true);
    // Grows the box of the two points by the whole-pixel radius; the spare pixels of the plane are
    // not part of the returned area.
    result.inflate(static_cast<float>(r), static_cast<float>(r), false);
    return result;
}

}  // namespace JQ::Pinsel
