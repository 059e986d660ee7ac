/*
 * Builds a palette record from the pixels an upstream stage delivers. setup() must come first;
 * then run() or runExact() sends the rows through collect() into an octree, and a finish function
 * turns the tree into palette entries. run() accepts a palette with merged colours and also serves
 * the methods that read no pixels, while runExact() gives up at the first colour the tree cannot
 * hold. The caller owns the record, which must stay alive until the pass is over.
 */
#include "imgcore/core/quantize_filter.h"

#include <algorithm>
#include <vector>

#include "imgcore/core/octree.h"
#include "imgcore/core/quantize_methods.h"

JQiFltQuantize::JQiFltQuantize(const PixCaps_t& caps, const PixInfo_t& out,
                               const PixLink_t& upstream, Progress_t& progress)
    : iFLT(caps, out, upstream, progress) {}

int JQiFltQuantize::setup(int method, const COLOR_t& background, QuantizeInfo_t* record) {
    m_method = method;
    m_background = background;
    m_record = record;
    return 1;
}

// Adds every visible pixel of the upstream; partly transparent ones are composited onto the
// background unless that is itself transparent.
bool JQiFltQuantize::collect(Octree& tree, bool distinct) {
    // A negative size counts as zero, so the cast to size_t below cannot turn it into a huge row
    // buffer.
    const int width = std::max(0, m_up.info.width);
    const int height = std::max(0, m_up.info.height);
    std::vector<RGB32_t> row(static_cast<size_t>(width));
    const RGB32_t bg = m_background.rgb32();
    // A run of one colour needs a single visit when only the colours count.
    bool any = false;
    RGB32_t last{};
    const auto add = [&](RGB32_t p) {
        if (!distinct) {
            tree.add(p.r, p.g, p.b);
            return true;
        }
        // `any` keeps the first pixel from being compared with a `last` that holds no colour yet.
        // Both live outside the row loop, so a run that continues on the next row is skipped too.
        if (any && p.r == last.r && p.g == last.g && p.b == last.b) return true;
        any = true;
        last = p;
        return tree.addDistinct(p.r, p.g, p.b);
    };
    progress(0);
    for (int y = 0; y < height; ++y) {
        int flags = 0;
        // With no source, zero width or a result of zero or less, the loops below add nothing and
        // reading moves on to the next row.
        const int got = width > 0 && m_up.io ? m_up.io->getPix(0, y, width, row.data(), &flags) : 0;
        // Without an alpha channel upstream, the row takes the opaque branch, where p.a is never
        // consulted.
        if (m_up.info.hasAlpha == 0) flags |= ROW_OPAQUE;
        const int n = std::min(got, width);
        if (flags & ROW_OPAQUE) {
            for (int x = 0; x < n; ++x)
                if (!add(row[x])) return false;
        } else if (!(flags & ROW_TRANSPARENT)) {
            for (int x = 0; x < n; ++x) {
                RGB32_t p = row[x];
                if (p.a == 0) continue;
                // Example: over an opaque background, a pixel with alpha 128 enters the tree as
                // the blended colour. With bg.a 0 it enters with its own r, g and b.
                if (p.a != 255 && bg.a != 0) p = compositeRGB32(p, bg);
                if (!add(p)) return false;
            }
        }
        progress(y);
    }
    // Reached only after a full pass; a distinct pass that stops early leaves the progress at the
    // last row it reported.
    progress(height);
    return true;
}

bool JQiFltQuantize::runExact() {
    if (!m_record) return false;
    QuantizeInfo_t& rec = *m_record;
    const RGB32_t bg = m_background.rgb32();
    switch (m_method) {
        case QUANT_OCTREE: {
            Octree tree(octreeLeavesFor(rec, rec.colours));
            // The finish call is what writes the record, so leaving before it keeps the record as
            // it was for a later run().
            if (!collect(tree, true)) return false;
            finishOctree(rec, tree, bg);
            return true;
        }
        case QUANT_WINDOWS: {
            Octree tree(octreeLeavesFor(rec, kWindowsOctreeColours));
            if (!collect(tree, true)) return false;
            finishWindows(rec, tree, bg);
            return true;
        }
        default:
            return false;
    }
}

int JQiFltQuantize::run(const PixLink_t&, XferPath) {
    if (!m_record) return 1;
    QuantizeInfo_t& rec = *m_record;
    const RGB32_t bg = m_background.rgb32();
    switch (m_method) {
        case QUANT_OCTREE: {
            Octree tree(octreeLeavesFor(rec, rec.colours));
            // Without `distinct`, collect() has no early stop and returns true, so its result is
            // not needed.
            collect(tree, false);
            finishOctree(rec, tree, bg);
            break;
        }
        case QUANT_WINDOWS: {
            Octree tree(octreeLeavesFor(rec, kWindowsOctreeColours));
            collect(tree, false);
            finishWindows(rec, tree, bg);
            break;
        }
        case QUANT_WEB:
            quantizeWeb(rec, bg);
            break;
        case QUANT_GREY:
            quantizeGrey(rec, bg);
            break;
        case QUANT_MONO:
            quantizeMono(rec);
            break;
        case QUANT_KEEP:
            quantizeKeep(rec);
            break;
        default:
            break;
    }
    return 1;
}
std::unique_ptr<iFLT> makeQuantizeFilter(const PixCaps_t& caps, const PixInfo_t& out,
                                         const PixLink_t& upstream, Progress_t& progress,
                                         int method, const COLOR_t& background,
                                         QuantizeInfo_t* record) {
    auto stage = std::make_unique<JQiFltQuantize>(caps, out, upstream, progress);
    stage->setup(method, background, record);
    return stage;
}

bool buildExactPalette(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                       Progress_t& progress, int method, const COLOR_t& background,
                       QuantizeInfo_t* record) {
    // The stage lasts for this one pass. After a false result, a filter from makeQuantizeFilter()
    // has to read the upstream again from row 0.
    JQiFltQuantize stage(caps, out, upstream, progress);
    stage.setup(method, background, record);
    return stage.runExact();
}
