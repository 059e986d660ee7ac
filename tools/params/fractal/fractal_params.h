#pragma once
// The parameter and progress state of the fractal picture: the seven escape-time rules and the
// block-by-block walk over the plane.

#include <cstdint>

namespace JQ {

// The fractal tool's record: what decides the counts, the colouring and the preview's size and
// document frame. Two copies live while the program runs, the current one and the last
// rendered one (tag 0 there forces a render); defaults are those of a fresh dialog.
struct FractalSettings {
    static constexpr int32_t kTag = 3353;
    int32_t tag = kTag;
    int32_t kind = 0;        // 0..6
    int32_t coloring = 0;    // 0..9, "ﾀｲﾌﾟ1" .. "ﾀｲﾌﾟ10"
    int32_t colorStep = 50;  // 1..99
    int32_t maxIterations = 100;
    double xMin = -2.2, xMax = 0.8;
    double yMin = -1.5, yMax = 1.5;
    double kRe = 0, kIm = 0;
    int32_t previewWidth = 100, previewHeight = 100;
    int32_t showDocumentSize = 0;  // 0/1: the document's frame over the preview

    // What decides the counts and their colours: kind, iterations, colouring, window, constant.
    bool sameFractal(const FractalSettings& o) const;
    // Every field.
    bool sameAs(const FractalSettings& o) const;
};

struct FractalParams {
    enum Kind : int32_t {
        kindMandelbrot = 0,
        kindMandelbrot2 = 1,
        kindMandelbrot3 = 2,
        kindMandelbrot4 = 3,
        kindMandelbrot5 = 4,
        kindNewton = 5,
        kindSelfSquared = 6,
    };

    int32_t kind = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double kRe = 0, kIm = 0;
    double columnPosition = 0, rowPosition = 0;
    int32_t width = 0, height = 0;
    double xStep = 0, yStep = 0;
    double x = 0, y = 0;
    double rowStartX = 0, rowStartY = 0;
    double size = 0;
    int32_t columnsLeft = 0, rowsLeft = 0;
    int32_t columnsPerRow = 0, rowCount = 0;
    int32_t maxIterations = 0;
    int32_t blockSize = 1;

    // Each returns the step at which the test first holds, or 0 within maxIterations steps.
    int32_t iterateMandelbrot() const;
    int32_t iterateMandelbrot2() const;
    int32_t iterateMandelbrot3() const;
    int32_t iterateMandelbrot4() const;
    int32_t iterateMandelbrot5() const;
    int32_t iterateNewton() const;
    int32_t iterateSelfSquared() const;
    // The rule of the kind at the current point; 0 for any other kind.
    int32_t iterateKind() const;

    // Fills window, K and counters from the settings for the width, height, size and
    // blockSize already set; positions 0, point at (xMin, yMin).
    void beginRender(const FractalSettings& settings);
    // Moves to the next block: along the row, and to the next row's start after its last one.
    void advanceBlock();
};

}  // namespace JQ
