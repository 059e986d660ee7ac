/*
 * Keeps two long-lived fractal records, fills a record with the defaults of its kind, and turns it
 * into a preset set and back. A preset is purely positional, four integers followed by six reals,
 * so the writer and the reader must keep the same order. Loading gathers and checks the values in
 * local arrays before it touches the record.
 */
#include "ui/filter_dialogs/fractal/fractal_record.h"

#include <cmath>
#include <memory>

void applyFractalKindDefaults(JQ::FractalSettings& r) {
    const auto window = [&](double lo, double hi, double ilo, double ihi) {
        r.xMin = lo;
        r.xMax = hi;
        r.yMin = ilo;
        r.yMax = ihi;
    };
    switch (r.kind) {
        case 0:
            // Centred on -0.7, unlike the other windows, which centre on 0; all of them are
            // square.
            window(-2.2, 0.8, -1.5, 1.5);
            break;
        case 4:
            window(-2, 2, -2, 2);
            r.kRe = 0.5;
            r.kIm = 0;
            break;
        case 5:
            window(-1.5, 1.5, -1.5, 1.5);
            // This limit outlasts a later change of kind, since the other cases leave
            // maxIterations alone.
            r.maxIterations = 30;
            break;
        case 6:
            window(-1.5, 1.5, -1.5, 1.5);
            r.kRe = 0.3;
            r.kIm = -0.49;
            break;
        default:
            window(-1.5, 1.5, -1.5, 1.5);
            break;
    }
}

void resetFractalRecord(JQ::FractalSettings& r) {
    JQ::FractalSettings fresh;
    fresh.kind = r.kind;
    fresh.previewWidth = r.previewWidth;
    fresh.previewHeight = r.previewHeight;
    // The kind must already be copied, because it selects the case.
    applyFractalKindDefaults(fresh);
    r = fresh;
}

JQ::FractalSettings& currentFractalRecord() {
    static JQ::FractalSettings record;
    // One object per process, returned by reference, so a change made through it is seen by later
    // callers.
    return record;
}

JQ::FractalSettings& lastRenderedFractalRecord() {
    static JQ::FractalSettings record;
    return record;
}

CParamSet fractalPresetSet(const JQ::FractalSettings& r) {
    CParamSet set;
    for (int32_t v : {r.kind, r.coloring, r.colorStep, r.maxIterations})
        set.add(std::make_unique<CLongParam>(v));
    for (double v : {r.xMin, r.xMax, r.yMin, r.yMax, r.kRe, r.kIm})
        set.add(std::make_unique<CDoubleParam>(v));
    return set;
}

bool loadFractalPresetSet(const CParamSet& set, JQ::FractalSettings& r) {
    // Values beyond the tenth are ignored.
    if (set.count() < 10) return false;
    int32_t ints[4];
    double reals[6];
    for (int32_t i = 0; i < 4; ++i) {
        const CLongParam* v = set.longAt(i);
        if (!v) return false;
        ints[i] = v->value;
    }
    for (int32_t i = 0; i < 6; ++i) {
        // The reals follow the four integers, at positions 4 to 9.
        const CDoubleParam* v = set.doubleAt(4 + i);
        if (!v || !std::isfinite(v->value)) return false;
        reals[i] = v->value;
    }
    if (ints[0] < 0 || ints[0] > 6 || ints[1] < 0 || ints[1] > 9 || ints[2] < 1 || ints[2] > 99 ||
        ints[3] < 1 || ints[3] > 9999)
        return false;
    r.kind = ints[0];
    r.coloring = ints[1];
    r.colorStep = ints[2];
    r.maxIterations = ints[3];
    r.xMin = reals[0];
    r.xMax = reals[1];
    r.yMin = reals[2];
    r.yMax = reals[3];
    r.kRe = reals[4];
    r.kIm = reals[5];
    return true;
}
