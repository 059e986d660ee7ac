/*
 * Counts the iterations of points of a plane and steps through that plane block by block. size,
 * width, height and blockSize must be set before beginRender, which derives the steps and counters
 * from them and the settings. iterateKind then works on the current x and y without changing them,
 * and advanceBlock moves on to the next block until rowsLeft is 0. A count is the step, from 1, at
 * which the sequence ended; 0 means it didn't end within maxIterations.
 */
#include "tools/params/fractal/fractal_params.h"

#include <cmath>

namespace JQ {

namespace {

// z = w^2 + c, then `squarings` more squarings of z; escape on |w|^2 > 4.
int32_t fractalPoweredMandelbrot(double cx, double cy, int32_t maxIterations, int squarings) {
    // Starting from zero makes the first w equal to c. For c = 2 without extra squarings, step 1
    // gives 4, which isn't above 4, and step 2 gives 36, so the count is 2. One extra squaring
    // reaches 16 in step 1 and returns 1.
    double a = 0, b = 0, aa = 0, bb = 0;
    for (int32_t n = 1; n <= maxIterations; ++n) {
        // b comes first because it needs the old a; the new a is built from the saved squares.
        b = 2 * a * b + cy;
        a = aa - bb + cx;
        aa = a * a;
        bb = b * b;
        for (int k = 0; k < squarings; ++k) {
            b = 2 * a * b;
            a = aa - bb;
            aa = a * a;
            bb = b * b;
        }
        if (aa + bb > 4) return n;
    }
    return 0;
}

}  // namespace

// Compares exactly the fields that beginRender and the colouring take from the settings; sameAs
// adds the tag and preview fields.
bool FractalSettings::sameFractal(const FractalSettings& o) const {
    return kind == o.kind && maxIterations == o.maxIterations && coloring == o.coloring &&
           colorStep == o.colorStep && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin &&
           yMax == o.yMax && kRe == o.kRe && kIm == o.kIm;
}

bool FractalSettings::sameAs(const FractalSettings& o) const {
    return sameFractal(o) && tag == o.tag && previewWidth == o.previewWidth &&
           previewHeight == o.previewHeight && showDocumentSize == o.showDocumentSize;
}

int32_t FractalParams::iterateMandelbrot() const {
    return fractalPoweredMandelbrot(x, y, maxIterations, 0);
}
int32_t FractalParams::iterateMandelbrot2() const {
    return fractalPoweredMandelbrot(x, y, maxIterations, 1);
}
int32_t FractalParams::iterateMandelbrot3() const {
    return fractalPoweredMandelbrot(x, y, maxIterations, 2);
}
int32_t FractalParams::iterateMandelbrot4() const {
    return fractalPoweredMandelbrot(x, y, maxIterations, 3);
}

int32_t FractalParams::iterateMandelbrot5() const {
    double a = 0, b = 0, aa = 0, bb = 0;
    for (int32_t n = 1; n <= maxIterations; ++n) {
        // Both new parts read the old a and b, so neither is stored until both are known.
        const double na = aa - bb - kRe * a + kIm * b + x;
        const double nb = 2 * a * b - kIm * a + kRe * b + y;
        a = na;
        b = nb;
        aa = a * a;
        bb = b * b;
        if (aa + bb > 4) return n;
    }
    return 0;
}

// Newton's iteration for z^3 = 1: z becomes 2/3 z + 1 / (3 z^2), with 0.67 for 2/3. It ends when
// the step length stops changing, not when z gets near a particular root.
int32_t FractalParams::iterateNewton() const {
    // The step divides by the fourth power of the distance from the origin, so points next to it
    // are left out.
    if (std::fabs(x) < 0.000005 && std::fabs(y) < 0.000005) return 0;
    double a = x, b = y;
    double previousDistance = 0;
    for (int32_t n = 1; n <= maxIterations; ++n) {
        const double aa = a * a, bb = b * b;
        const double r = aa + bb;
        // 1 / z^2 is the conjugate of z^2 over r * r, which explains the minus sign in nb.
        const double e = 1 / (3 * r * r);
        const double na = 0.67 * a + e * (aa - bb);
        const double nb = 0.67 * b - 2 * e * a * b;
        const double distance = std::hypot(na - a, nb - b);
        a = na;
        b = nb;
        if (n >= 2) {  // the first step's length is not measured
            if (std::fabs(distance - previousDistance) < 0.000005) return n;
            previousDistance = distance;
        }
    }
    return 0;
}

// The roles are swapped against iterateMandelbrot: the point is the starting value and kRe, kIm
// the constant added at each step.
int32_t FractalParams::iterateSelfSquared() const {
    double a = x, b = y, aa = a * a, bb = b * b;
    for (int32_t n = 1; n <= maxIterations; ++n) {
        b = 2 * a * b + kIm;
        a = aa - bb + kRe;
        aa = a * a;
        bb = b * b;
        if (aa + bb > 4) return n;
    }
    return 0;
}

int32_t FractalParams::iterateKind() const {
    switch (kind) {
        case kindMandelbrot:
            return iterateMandelbrot();
        case kindMandelbrot2:
            return iterateMandelbrot2();
        case kindMandelbrot3:
            return iterateMandelbrot3();
        case kindMandelbrot4:
            return iterateMandelbrot4();
        case kindMandelbrot5:
            return iterateMandelbrot5();
        case kindNewton:
            return iterateNewton();
        case kindSelfSquared:
            return iterateSelfSquared();
        // An unknown kind gives the same 0 as a point that never ended.
        default:
            return 0;
    }
}

void FractalParams::beginRender(const FractalSettings& s) {
    kind = s.kind;
    xMin = s.xMin, xMax = s.xMax, yMin = s.yMin, yMax = s.yMax;
    kRe = s.kRe, kIm = s.kIm;
    maxIterations = s.maxIterations;
    x = rowStartX = xMin;
    y = rowStartY = yMin;
    // A size of 0 gives steps of 0 instead of a division by zero.
    xStep = size != 0 ? (xMax - xMin) / size : 0;
    yStep = size != 0 ? (yMax - yMin) / size : 0;
    // The plane keeps its proportions: the longer side sets the step for both.
    if (width > height) yStep = xStep;
    if (height > width) xStep = yStep;
    const int32_t block = blockSize > 0 ? blockSize : 1;
    // The steps so far were for one pixel; from here they span a block.
    xStep *= block;
    yStep *= block;
    // Rounded up, so a partial block at the edge still counts: width 10 in blocks of 4 gives (10 +
    // 3) / 4 = 3 columns.
    columnsPerRow = columnsLeft = (width + block - 1) / block;
    rowCount = rowsLeft = (height + block - 1) / block;
    columnPosition = rowPosition = 0;
}

void FractalParams::advanceBlock() {
    x += xStep;
    columnPosition += blockSize;
    // Compares before decrementing, so it is true on the last block of a row. x is then reset from
    // rowStartX, which keeps rounding errors from carrying into the next row.
    if (columnsLeft-- == 1) {
        x = rowStartX;
        --rowsLeft;
        y += yStep;
        columnsLeft = columnsPerRow;
        columnPosition = 0;
        rowPosition += blockSize;
    }
}

}  // namespace JQ
