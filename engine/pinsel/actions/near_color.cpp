/*
 * Makes a mask of the layer pixels whose colours lie near those under the current selection.
 * makeMask() first marks the colour class of each selected, non-transparent pixel in a table, then
 * widens the marks with dilateColorTable(), then looks up every layer pixel and scales the result
 * by its opacity. Both pixel passes compute the table index with the same shape, which is what
 * makes a marked colour findable again.
 */
#include "engine/pinsel/actions/near_color.h"

#include <algorithm>
#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

ColorTableShape colorTableShape(int32_t channels, int32_t tolerance, int32_t softness) {
    ColorTableShape s;
    // a group has no channels: no table (the division by zero of the original)
    if (channels <= 0 || channels > 4) return s;
    s.channels = channels;
    // Sharing 16 bits among the channels caps the table at 65536 entries: one channel gets 16
    // bits, three get 5 each (32768 entries), four get 4 each.
    s.bits = 16 / channels;
    const int32_t shift = 16 - s.bits;
    // Converts 16-bit sample distances to table steps. With three channels the shift is 11, so a
    // tolerance of 4096 is 2 steps and anything below 2048 is 0. Negative values count as 0.
    s.core = std::max(0, tolerance) >> shift;
    s.ramp = std::max(0, softness) >> shift;
    return s;
}

std::vector<uint8_t> dilationWeights(const ColorTableShape& s) {
    const int32_t half = s.core + s.ramp;
    // The window is centred on index half. Core 1 and ramp 2 give half = 3 and the weights 85,
    // 170, 255, 255, 255, 170, 85.
    std::vector<uint8_t> w(static_cast<size_t>(2 * half + 1), 255);
    for (int32_t i = 0; i < s.ramp; ++i) {
        const auto v = static_cast<uint8_t>(255 * (i + 1) / (s.ramp + 1));
        w[static_cast<size_t>(i)] = v;
        w[static_cast<size_t>(2 * half - i)] = v;
    }
    return w;
}

void dilateColorTable(std::vector<uint8_t>& table, const ColorTableShape& s) {
    const std::vector<uint8_t> w = dilationWeights(s);
    const int32_t half = s.core + s.ramp;
    const int32_t side = 1 << s.bits;
    std::vector<uint8_t> line(static_cast<size_t>(side)), out(static_cast<size_t>(side));
    for (int32_t axis = 0; axis < s.channels; ++axis) {
        // channel 0 is the most significant part of the index
        const int32_t stride = 1 << (s.bits * (s.channels - 1 - axis));
        const int32_t lines = static_cast<int32_t>(table.size()) / side;
        for (int32_t l = 0; l < lines; ++l) {
            const int32_t low = l % stride;
            const int32_t base = (l / stride) * stride * side + low;
            bool any = false;
            for (int32_t i = 0; i < side; ++i) {
                line[i] = table[static_cast<size_t>(base + i * stride)];
                any = any || line[i] != 0;
            }
            if (!any) continue;
            // Results go to a separate buffer, so a value widened in this pass cannot spread again
            // along the same axis.
            std::fill(out.begin(), out.end(), 0);
            for (int32_t i = 0; i < side; ++i) {
                if (!line[i]) continue;
                const int32_t from = std::max(0, i - half), to = std::min(side - 1, i + half);
                for (int32_t j = from; j <= to; ++j) {
                    // From the second axis on, line[i] already carries the earlier axes' weight,
                    // so the minimum gives the weakest channel: 170 on one axis and 85 on the next
                    // give 85. Where windows overlap the stronger value stays.
                    const uint8_t v = std::min(line[i], w[static_cast<size_t>(j - i + half)]);
                    out[j] = std::max(out[j], v);
                }
            }
            for (int32_t i = 0; i < side; ++i)
                table[static_cast<size_t>(base + i * stride)] = out[i];
        }
    }
}

void dilateColorTableDirect(std::vector<uint8_t>& table, const ColorTableShape& s) {
    const std::vector<uint8_t> w = dilationWeights(s);
    const int32_t half = s.core + s.ramp;
    const int32_t side = 1 << s.bits;
    const int32_t mask = side - 1;
    std::vector<uint8_t> out(table.size(), 0);
    const int32_t span = 2 * half + 1;
    int32_t combos = 1;
    for (int32_t c = 0; c < s.channels; ++c) combos *= span;
    for (size_t e = 0; e < table.size(); ++e) {
        // A set entry counts as 255 whatever its value, so this agrees with dilateColorTable() for
        // tables that hold only 0 and 255.
        if (!table[e]) continue;
        for (int32_t k = 0; k < combos; ++k) {
            int32_t rest = k, index = 0;
            uint8_t weight = 255;
            bool inside = true;
            for (int32_t c = 0; c < s.channels && inside; ++c) {
                // The digits of k in base span are the channel offsets. With span 3 and two
                // channels, k = 5 gives the offsets 1 and 0.
                const int32_t o = rest % span - half;
                rest /= span;
                const int32_t shift = s.bits * (s.channels - 1 - c);
                const int32_t v = ((static_cast<int32_t>(e) >> shift) & mask) + o;
                inside = v >= 0 && v < side;
                index |= v << shift;
                weight = std::min(weight, w[static_cast<size_t>(o + half)]);
            }
            if (inside)
                out[static_cast<size_t>(index)] = std::max(out[static_cast<size_t>(index)], weight);
        }
    }
    table.swap(out);
}

namespace {

// The level product of the engine's conventions.
uint16_t nearColorProduct(uint32_t a, uint32_t b) {
    const uint32_t t = (a * b) >> 16;
    // The added top bit keeps full times full at full: 65535 times 65535 shifts down to 65534, and
    // the 1 brings it back to 65535.
    return static_cast<uint16_t>(t + (t >> 15));
}

// The rows of a layer's channels and opacity at (x, y), n samples.
struct NearColorRows {
    int32_t channels;
    std::vector<uint16_t> samples;  // channel-major
    std::vector<uint16_t*> rows;
    std::vector<uint16_t> opacity;
    NearColorRows(int32_t n, int32_t width)
        : channels(n),
          samples(static_cast<size_t>(n) * width),
          rows(static_cast<size_t>(n)),
          opacity(static_cast<size_t>(width)) {
        for (int32_t c = 0; c < n; ++c) rows[static_cast<size_t>(c)] = samples.data() + c * width;
    }
    void read(FBitmap& layer, IntPoint p, int32_t length) {
        // The buffer is reused for each row, so clearing it keeps colours of the previous row out
        // of places that are not written.
        std::fill(samples.begin(), samples.end(), 0);
        layer.getRowChecked(p, length, rows.data());
        layer.getOpequeRow(p, length, opacity.data());
        // If both ends are inside, the whole row is. Otherwise outside pixels get opacity 0, which
        // makes their product 0, so they neither mark a colour nor get selected.
        if (!layer.contains(p) || !layer.contains({p.x + length - 1, p.y})) {
            for (int32_t i = 0; i < length; ++i)
                if (!layer.contains({p.x + i, p.y})) opacity[static_cast<size_t>(i)] = 0;
        }
    }
    int32_t index(int32_t i, const ColorTableShape& s) const {
        int32_t idx = 0;
        for (int32_t c = 0; c < channels; ++c)
            idx = (idx << s.bits) | (rows[static_cast<size_t>(c)][i] >> (16 - s.bits));
        return idx;
    }
};

}  // namespace

FBitmap* AidSelectionNearColor::makeMask(Engine& engine, FBitmap& c) {
    FBitmap* layer = engine.target;
    if (!layer || !layer->hasPixels()) return nullptr;
    const ColorTableShape shape = colorTableShape(layer->planeCount(), tolerance, softness);
    // Must come before the table is sized and index() shifts by 16 - bits.
    if (shape.bits == 0) return nullptr;
    BoundRect selected;
    c.contentBounds(selected, 0);
    BoundRect layerBounds;
    layer->getBounds(layerBounds);
    std::unique_ptr<FBitmap> r(c.copyWithAttributes(c.width, c.height, c.tag, false));
    r->offset = c.offset;
    IntPoint at;
    layer->absoluteOffset(at, false);
    // One progress step per started block of 64 rows, for the selection pass and the layer pass.
    const int32_t tiles =
        (selected.valid() ? selected.height() / 64 + 1 : 0) + layer->height / 64 + 1;
    engine.begin(tiles, "");
    try {
        std::vector<uint8_t> table(size_t{1} << (shape.bits * shape.channels), 0);
        bool any = false;
        // Without selected content the table stays all zero, and the second pass then yields zero
        // for every pixel.
        if (selected.valid()) {
            selected.normalize();
            const int32_t width = selected.right - selected.left + 1;
            NearColorRows rows(shape.channels, width);
            std::vector<uint16_t> sel(static_cast<size_t>(width));
            uint16_t* selRow[1] = {sel.data()};
            for (int32_t y = selected.top; y <= selected.bottom; ++y) {
                if ((y - selected.top) % 64 == 0) engine.step(1);
                std::fill(sel.begin(), sel.end(), 0);
                // The bounds are in the space the offsets are measured in; subtracting each
                // bitmap's own origin makes both reads hit the same pixel.
                c.getRowChecked({selected.left - c.offset.x, y - c.offset.y}, width, selRow);
                rows.read(*layer, {selected.left - at.x, y - at.y}, width);
                for (int32_t i = 0; i < width; ++i) {
                    // Skips pixels that are unselected, transparent or so faint in both that the
                    // product is 0. Any other level marks its colour fully, so a soft selection
                    // edge counts as much as its middle.
                    if (!nearColorProduct(rows.opacity[static_cast<size_t>(i)], sel[i])) continue;
                    table[static_cast<size_t>(rows.index(i, shape))] = 255;
                    any = true;
                }
            }
        }
        if (any) dilateColorTable(table, shape);
        const int32_t width = layer->width;
        NearColorRows rows(shape.channels, width);
        std::vector<uint16_t> out(static_cast<size_t>(width));
        uint16_t* outRow[1] = {out.data()};
        for (int32_t y = 0; y < layer->height; ++y) {
            if (y % 64 == 0) engine.step(1);
            rows.read(*layer, {0, y}, width);
            for (int32_t i = 0; i < width; ++i) {
                // Multiplying by 257 stretches 8 bits to 16 exactly: 255 becomes 65535.
                const uint16_t v =
                    static_cast<uint16_t>(table[static_cast<size_t>(rows.index(i, shape))] * 257);
                out[static_cast<size_t>(i)] =
                    nearColorProduct(v, rows.opacity[static_cast<size_t>(i)]);
            }
            if (r->visible && r->editable)
                r->putRowChecked({at.x - r->offset.x, y + at.y - r->offset.y}, width, outRow,
                                 false);
        }
        engine.end();
        return r.release();
    } catch (Err) {
        // The unique_ptr frees the partial mask; end() has to be called here because the throw
        // skipped the one above.
        engine.end();
        return nullptr;
    }
}

}  // namespace JQ::Pinsel
