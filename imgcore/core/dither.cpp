/*
 * Turns rows of colour pulled from the upstream stage into palette indexes, or into the colours
 * these stand for. JQiFltDither::setup() picks one JQiDITHER worker by mode and palette record,
 * and getPix() forwards to it. The worker's chooseRow() fetches a row into m_row, its choose()
 * writes an index and a transparency flag per pixel into m_choice, and getPix() converts these to
 * the output form. setup() must come first, as it builds the buffers and tables. Diffusing workers
 * carry error from row to row, so they need the rows once each, from the top down.
 */
#include "imgcore/core/dither.h"

#include <algorithm>
#include <cstring>

#include "imgcore/core/dither_tables.h"
#include "imgcore/core/palette_tables.h"

namespace {
inline int clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
}  // namespace

// ---- JQiDITHER -------------------------------------------------------------------------

JQiDITHER::JQiDITHER(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                     Progress_t& progress)
    : iFLT(caps, out, upstream, progress), m_width(std::max(0, upstream.info.width)) {
    std::fill(std::begin(m_palette), std::end(m_palette), RGB32_t{0xFF, 0xFF, 0xFF, 0xFF});
}

JQiDITHER::~JQiDITHER() = default;

int JQiDITHER::setup(const QuantizeInfo_t* record, RGB32_t background) {
    m_transparentIndex = record ? record->transparentIndex : -1;
    m_background = background;
    m_backgroundGrey = luminance(background);
    m_noAlpha = m_up.info.hasAlpha == 0;
    m_width = std::max(0, m_up.info.width);
    m_row.assign(static_cast<size_t>(m_width), RGB32_t{});
    m_choice.assign(static_cast<size_t>(m_width), 0);
    m_nearest.assign(32768, 0);
    // Without a record the nearest table stays all zero and the palette white, so colours looked
    // up there map to index 0.
    if (!record) return 1;
    std::copy(record->entries, record->entries + 256, m_palette);
    m_exactPalette.build(record->entries, record->count, record->transparentIndex);
    buildNearestTable(record->entries, record->count, record->transparentIndex, m_nearest.data());
    buildGreyIndexTable(std::min(record->count, 256), record->transparentIndex, m_grey);
    return 1;
}

// Gives the colour a pixel is matched by. A fully transparent pixel takes the background, so it
// still has a defined index and a defined error to diffuse.
RGB32_t JQiDITHER::workColour(RGB32_t p, bool opaque) const {
    if (opaque || p.a == 255) return p;
    if (p.a == 0) return m_background;
    return compositeRGB32(p, m_background);
}

int JQiDITHER::workGrey(RGB32_t p, bool opaque) const {
    if (opaque || p.a == 255) return luminance(p);
    if (p.a == 0) return m_backgroundGrey;
    return blendGrey(luminance(p), m_backgroundGrey, p.a);
}

// Call it after setup(), whose row buffer and palette lookup it uses. The check may read the whole
// image, so upstream must be able to deliver its rows again for the real output.
void JQiDITHER::keepExactColours() {
    m_exact = upstreamHoldsOnlyPaletteColours();
}

bool JQiDITHER::upstreamHoldsOnlyPaletteColours() {
    if (!m_up.io || m_width <= 0) return false;
    for (int y = 0; y < m_up.info.height; ++y) {
        int flags = 0;
        const int got = std::min(m_up.io->getPix(0, y, m_width, m_row.data(), &flags), m_width);
        // A row that cannot be read counts as a mismatch, which leaves the ordinary mapping in
        // use.
        if (got <= 0) return false;
        const bool opaque = m_noAlpha || (flags & ROW_OPAQUE) != 0;
        for (int x = 0; x < got; ++x) {
            // Delivered as the transparent entry whatever its colour.
            if (!opaque && m_row[x].a == 0 && m_transparentIndex >= 0) continue;
            const RGB32_t c = workColour(m_row[x], opaque);
            if (m_exactPalette.indexOf(c.r, c.g, c.b) < 0) return false;
        }
    }
    return true;
}

void JQiDITHER::chooseExact(const RGB32_t* row, int n, bool opaque, uint16_t* choice) const {
    for (int i = 0; i < n; ++i) {
        const bool clear = !opaque && row[i].a == 0;
        const RGB32_t c = workColour(row[i], opaque);
        // Only a fully transparent pixel's colour can be missing: its index is not used.
        const int index = m_exactPalette.indexOf(c.r, c.g, c.b);
        const int chosen = index >= 0 ? index : m_nearest[colourCell(c.r, c.g, c.b)];
        choice[i] = static_cast<uint16_t>(chosen | (clear ? kTransparent : 0));
    }
}

// Flags are gathered even when the caller passes null, because they decide whether alpha is looked
// at. An upstream result of 0 or less is passed on, and a longer request is cut to m_width. x
// reaches upstream alone: choose() counts from the start of the request, so diffusion needs the
// same x and count on each row.
int JQiDITHER::chooseRow(int x, int y, int count, int* rowFlags) {
    int localFlags = 0;
    if (!rowFlags) rowFlags = &localFlags;
    const int n = std::min(count, m_width);
    if (n <= 0 || !m_up.io) return n <= 0 ? n : 0;
    const int got = m_up.io->getPix(x, y, n, m_row.data(), rowFlags);
    if (got <= 0) return got;
    if (m_noAlpha) *rowFlags |= ROW_OPAQUE;
    const int m = std::min(got, n);
    choose(m_row.data(), m, y, (*rowFlags & ROW_OPAQUE) != 0, m_choice.data());
    return m;
}

int JQiDITHER::getPix(int x, int y, int, int count, unsigned char* px, int* rowFlags) {
    const int n = chooseRow(x, y, count, rowFlags);
    if (n <= 0) return n;
    const uint16_t* choice = m_choice.data();
    if (m_packed) {
        // The loop below can only set bits, so they are cleared first. Ten pixels take 2 bytes,
        // and a dark pixel 9 sets 0x40 in the second. Packed output has no code for transparency,
        // so that flag is ignored.
        std::memset(px, 0, static_cast<size_t>((n + 7) / 8));
        for (int i = 0; i < n; ++i)
            if (choice[i] & 0xFF) px[i >> 3] |= static_cast<unsigned char>(0x80 >> (i & 7));
        return n;
    }
    for (int i = 0; i < n; ++i) {
        // If the palette has no transparent entry, a clear pixel keeps the index matched to the
        // background.
        if ((choice[i] & kTransparent) && m_transparentIndex >= 0) {
            px[i] = static_cast<unsigned char>(m_transparentIndex);
        } else {
            // Mono workers store 1 for dark, not a palette index. Unpacked output turns this
            // round, so dark becomes index 0 and light index 1.
            const int v = choice[i] & 0xFF;
            px[i] = static_cast<unsigned char>(m_mono ? (v ? 0 : 1) : v);
        }
    }
    return n;
}

int JQiDITHER::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    const int n = chooseRow(x, y, count, rowFlags);
    if (n <= 0) return n;
    const uint16_t* choice = m_choice.data();
    for (int i = 0; i < n; ++i) {
        const int v = choice[i] & 0xFF;
        if (choice[i] & kTransparent)
            px[i] = kTransparentOut;
        else if (m_mono)
            px[i] = v ? RGB32_t{0, 0, 0, 255} : RGB32_t{255, 255, 255, 255};
        else
            px[i] = m_palette[v];
    }
    return n;
}

// ---- plain mapping ---------------------------------------------------------------------

void JQiDITHER_NONE_GRAY::choose(const RGB32_t* row, int n, int, bool opaque, uint16_t* choice) {
    for (int i = 0; i < n; ++i) {
        const bool clear = !opaque && row[i].a == 0;
        choice[i] =
            static_cast<uint16_t>(m_grey[workGrey(row[i], opaque)] | (clear ? kTransparent : 0));
    }
}

JQiDITHER_NONE_MONO::JQiDITHER_NONE_MONO(const PixCaps_t& caps, const PixInfo_t& out,
                                         const PixLink_t& upstream, Progress_t& progress,
                                         bool packed)
    : JQiDITHER_NONE(caps, out, upstream, progress) {
    m_mono = true;
    m_packed = packed;
}

void JQiDITHER_NONE_MONO::choose(const RGB32_t* row, int n, int, bool opaque, uint16_t* choice) {
    for (int i = 0; i < n; ++i) {
        const bool clear = !opaque && row[i].a == 0;
        // The threshold puts grey 127 on the dark side and 128 on the light side.
        const int dark = workGrey(row[i], opaque) < 128 ? 1 : 0;
        choice[i] = static_cast<uint16_t>(dark | (clear ? kTransparent : 0));
    }
}

void JQiDITHER_NONE_RGB::choose(const RGB32_t* row, int n, int, bool opaque, uint16_t* choice) {
    if (m_exact) {
        chooseExact(row, n, opaque, choice);
        return;
    }
    const uint8_t* table = m_nearest.data();
    // A row known to be opaque needs neither blending nor the transparency flag.
    if (opaque) {
        for (int i = 0; i < n; ++i) choice[i] = table[colourCell(row[i].r, row[i].g, row[i].b)];
        return;
    }
    for (int i = 0; i < n; ++i) {
        const RGB32_t c = workColour(row[i], false);
        choice[i] = static_cast<uint16_t>(table[colourCell(c.r, c.g, c.b)] |
                                          (row[i].a == 0 ? kTransparent : 0));
    }
}

// ---- error diffusion -------------------------------------------------------------------

JQiDITHER_DIFFUSE::JQiDITHER_DIFFUSE(const PixCaps_t& caps, const PixInfo_t& out,
                                     const PixLink_t& upstream, Progress_t& progress)
    : JQiDITHER(caps, out, upstream, progress),
      m_cur(static_cast<size_t>(3 * m_width + 12), 0),
      m_next(static_cast<size_t>(3 * m_width + 12), 0) {}

void JQiDITHER_DIFFUSE::nextRow() {
    // The shares collected for the row below become current, and the used buffer is zeroed to
    // collect the next ones. Each call thus moves down one row, whatever y says; repeating or
    // skipping a row would apply its error in the wrong place.
    m_cur.swap(m_next);
    std::fill(m_next.begin(), m_next.end(), 0);
}

// Shares are arithmetic shifts: a negative share is the floor of the quotient.
void JQiDITHER_DIFFUSE_GRAY::choose(const RGB32_t* row, int n, int y, bool opaque,
                                    uint16_t* choice) {
    int* cur = m_cur.data();
    int* next = m_next.data();
    // Odd rows run right to left, which keeps the error from drifting to one side. Just the share
    // within the row turns round; those for the row below keep their places.
    const bool rtl = (y & 1) != 0;
    const int step = rtl ? -1 : 1;
    for (int k = 0; k < n; ++k) {
        const int x = rtl ? n - 1 - k : k;
        const bool clear = !opaque && row[x].a == 0;
        // Pixel x uses slot x + 1, so the first and last pixels can push error outwards without a
        // bounds test.
        const int v = workGrey(row[x], opaque) + cur[x + 1];
        const int index = m_grey[clamp255(v)];
        // The clamp serves the table lookup; the error comes from the unclamped v, so an excess is
        // passed on. One channel is enough because this worker is chosen for greyscale palettes.
        const int e = v - m_palette[index].b;
        // An error of 30 gives 15 to the next pixel and 7, 3 and 3 to the row below, so 2 are
        // lost. An error of -30 gives -15, -8, -4 and -4, one more than the whole.
        cur[x + 1 + step] += e >> 1;
        next[x] += e >> 2;
        next[x + 1] += e >> 3;
        next[x + 2] += e >> 3;
        choice[x] = static_cast<uint16_t>(index | (clear ? kTransparent : 0));
    }
    nextRow();
}

JQiDITHER_DIFFUSE_MONO::JQiDITHER_DIFFUSE_MONO(const PixCaps_t& caps, const PixInfo_t& out,
                                               const PixLink_t& upstream, Progress_t& progress,
                                               bool packed)
    : JQiDITHER_DIFFUSE(caps, out, upstream, progress) {
    m_mono = true;
    m_packed = packed;
}

void JQiDITHER_DIFFUSE_MONO::choose(const RGB32_t* row, int n, int, bool opaque, uint16_t* choice) {
    int* cur = m_cur.data();
    int* next = m_next.data();
    for (int x = 0; x < n; ++x) {
        const bool clear = !opaque && row[x].a == 0;
        const int v = workGrey(row[x], opaque) + cur[x + 1];
        const int dark = v < 128 ? 1 : 0;
        // Grey 100 with no carried error is dark and leaves 100, of which 50 goes right. A second
        // 100 then reaches 150, turns light and leaves -105, so the following pixel receives -53.
        const int e = v - (dark ? 0 : 255);
        cur[x + 2] += e >> 1;
        next[x] += e >> 2;
        next[x + 1] += e >> 3;
        next[x + 2] += e >> 3;
        choice[x] = static_cast<uint16_t>(dark | (clear ? kTransparent : 0));
    }
    nextRow();
}

void JQiDITHER_DIFFUSE_RGB::choose(const RGB32_t* row, int n, int y, bool opaque,
                                   uint16_t* choice) {
    // Colours that are all in the palette leave no error to spread, so the error buffers stay
    // untouched.
    if (m_exact) {
        chooseExact(row, n, opaque, choice);
        return;
    }
    int* cur = m_cur.data();
    int* next = m_next.data();
    const uint8_t* table = m_nearest.data();
    const bool rtl = (y & 1) != 0;
    const int step = rtl ? -3 : 3;
    for (int k = 0; k < n; ++k) {
        const int x = rtl ? n - 1 - k : k;
        const bool clear = !opaque && row[x].a == 0;
        const RGB32_t c = workColour(row[x], opaque);
        // Each slot holds three values in the order blue, green, red, so a neighbouring pixel is 3
        // away.
        const int p = 3 * (x + 1);
        const int vb = c.b + cur[p], vg = c.g + cur[p + 1], vr = c.r + cur[p + 2];
        const int index = table[colourCell(clamp255(vr), clamp255(vg), clamp255(vb))];
        const RGB32_t& e = m_palette[index];
        // Blue 250 with 20 carried is looked up as 255, but against an entry of 255 the error is
        // still 15.
        const int err[3] = {vb - e.b, vg - e.g, vr - e.r};
        for (int ch = 0; ch < 3; ++ch) {
            cur[p + step + ch] += err[ch] >> 1;
            next[p - 3 + ch] += err[ch] >> 2;
            next[p + ch] += err[ch] >> 3;
            next[p + 3 + ch] += err[ch] >> 3;
        }
        choice[x] = static_cast<uint16_t>(index | (clear ? kTransparent : 0));
    }
    nextRow();
}

// ---- JQiFltDither ----------------------------------------------------------------------

JQiFltDither::JQiFltDither(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                           Progress_t& progress)
    : iFLT(caps, out, upstream, progress) {}

JQiFltDither::~JQiFltDither() = default;

int JQiFltDither::setup(int mode, const QuantizeInfo_t* record, const COLOR_t& background) {
    m_mode = mode;
    m_background = background;
    const bool monoMethod = record && record->method == QUANT_MONO;
    m_out.model = monoMethod ? PIXMODEL_MONO : PIXMODEL_INDEXED;
    m_out.bitsPerPixel = monoMethod ? 1 : 8;
    m_out.bitsPerSample = monoMethod ? 1 : 8;
    m_out.samplesPerPixel = 1;
    m_out.planes = 1;
    m_out.paletteSize = 0;

    const bool diffuse = mode == 2;
    const bool grey = record && record->greyscale != 0;
    // A two-colour grey palette also gets a mono worker, but with 8-bit indexes; packed bits are
    // used just for QUANT_MONO.
    const bool mono = grey && (record->colours == 2 || monoMethod);
    std::unique_ptr<JQiDITHER> d;
    if (mono) {
        if (diffuse)
            d = std::make_unique<JQiDITHER_DIFFUSE_MONO>(m_caps, m_out, m_up, *m_prog, monoMethod);
        else
            d = std::make_unique<JQiDITHER_NONE_MONO>(m_caps, m_out, m_up, *m_prog, monoMethod);
    } else if (grey) {
        if (diffuse)
            d = std::make_unique<JQiDITHER_DIFFUSE_GRAY>(m_caps, m_out, m_up, *m_prog);
        else
            d = std::make_unique<JQiDITHER_NONE_GRAY>(m_caps, m_out, m_up, *m_prog);
    } else {
        if (diffuse)
            d = std::make_unique<JQiDITHER_DIFFUSE_RGB>(m_caps, m_out, m_up, *m_prog);
        else
            d = std::make_unique<JQiDITHER_NONE_RGB>(m_caps, m_out, m_up, *m_prog);
    }
    d->setup(record, background.rgb32());
    // The exact check needs the tables that setup() has just built. Grey and mono workers skip it,
    // as their choose() does not look at m_exact.
    if (record && !grey) d->keepExactColours();
    m_dither = std::move(d);
    return 1;
}

int JQiFltDither::getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) {
    // Before setup() there is no worker: the count comes back as if the work were done, and px is
    // left as it was.
    if (count <= 0 || !m_dither) return count;
    return m_dither->getPix(x, y, bits, count, px, rowFlags);
}

int JQiFltDither::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count <= 0 || !m_dither) return count;
    return m_dither->getPix(x, y, count, px, rowFlags);
}
std::unique_ptr<iFLT> makeDitherFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                       const PixLink_t& upstream, Progress_t& progress, int mode,
                                       QuantizeInfo_t* record, const COLOR_t& background) {
    auto stage = std::make_unique<JQiFltDither>(caps, out, upstream, progress);
    // The stage is ready for getPix() when returned. With a colour palette this step already pulls
    // rows from upstream, so upstream must be working by now.
    stage->setup(mode, record, background);
    return stage;
}
