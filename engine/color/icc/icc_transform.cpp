// Device colours to and from CIE XYZ through a loaded profile.
#include <cmath>

#include "engine/color/icc/icc_profile.h"

namespace JQ {

namespace {

// Not a number becomes 0.
double clamp01(double v) {
    if (!(v > 0.0)) return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// Entries of either depth sit in 16-bit words, so bits decides which value counts as 1.0: 255 for
// 8, 65535 for anything else.
double entryScale(int32_t bits) {
    return bits == 8 ? 1.0 / 255.0 : 1.0 / 65535.0;
}

// Position of v on a grid of n points: the lower point and the fraction towards the next.
struct GridPosition {
    int32_t lower;
    // Equals lower on the last point, so reading both neighbours stays inside the table.
    int32_t upper;
    double t;
};

// step is the distance between points on a 0 to 1 axis. With n = 5 and step = 0.25, v = 0.6 gives
// lower 2, upper 3 and t = 0.4; v = 1.0 gives 4 for both points and t = 0.
GridPosition gridPosition(double v, int32_t n, double step) {
    int32_t i = static_cast<int32_t>(std::floor(v / step));
    i = i < 0 ? 0 : i > n - 1 ? n - 1 : i;
    const double t = (v - step * i) / step;
    return {i, i == n - 1 ? i : i + 1, t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t};
}

// Multilinear interpolation in the CLUT over `dims` inputs (first input varying slowest); the
// all-lower corner takes 1 minus the other weights.
void interpolateClut(const IccLut& lut, const double* in, int32_t dims,
                     std::span<double, IccLut::kMaxChannels> out) {
    // Room for four inputs, the largest dims the callers pass.
    GridPosition pos[4];
    for (int32_t d = 0; d < dims; ++d) pos[d] = gridPosition(in[d], lut.gridPoints, lut.gridStep);
    const double scale = entryScale(lut.bits);
    for (int32_t o = 0; o < lut.outputs; ++o) out[o] = 0.0;
    double otherWeights = 0.0;
    // Counting down to corner 0 means the other weights are already summed when it takes the
    // remainder.
    for (int32_t corner = (1 << dims) - 1; corner >= 0; --corner) {
        double weight = 1.0;
        size_t index = 0;
        for (int32_t d = 0; d < dims; ++d) {
            // The first input owns the highest corner bit, matching its place as the slowest
            // index.
            const bool up = (corner >> (dims - 1 - d)) & 1;
            weight *= up ? pos[d].t : 1.0 - pos[d].t;
            // Builds the point number like digits in base gridPoints: with 17 points, positions 1,
            // 2 and 3 give (1 * 17 + 2) * 17 + 3 = 326.
            index = index * lut.gridPoints + (up ? pos[d].upper : pos[d].lower);
        }
        if (corner == 0)
            weight = 1.0 - otherWeights;
        else
            otherWeights += weight;
        const uint16_t* e = lut.clut.data() + index * lut.outputs;
        for (int32_t o = 0; o < lut.outputs; ++o) out[o] += weight * e[o] * scale;
    }
    for (int32_t o = 0; o < lut.outputs; ++o) out[o] = clamp01(out[o]);
}

// The curves lie one after another in outputTables, n entries for each output. Values are replaced
// in place, and elements beyond lut.outputs stay as they were.
void applyOutputCurves(const IccLut& lut, std::span<double, IccLut::kMaxChannels> out) {
    const size_t n = static_cast<size_t>(lut.outputEntries());
    for (int32_t o = 0; o < lut.outputs; ++o)
        out[o] = interpolateCurve(out[o], std::span(lut.outputTables).subspan(o * n, n), lut.bits);
}

double inputCurve(const IccLut& lut, int32_t k, double v) {
    const size_t n = static_cast<size_t>(lut.inputEntries());
    return interpolateCurve(v, std::span(lut.inputTables).subspan(k * n, n), lut.bits);
}

std::span<const uint16_t> entriesOf(const IccCurve& c) {
    return c.entries;
}
std::span<const uint16_t> inverseOf(const IccCurve& c) {
    return c.inverse;
}

}  // namespace

// Blends the two evenly spaced entries around x. For 8-bit entries 0, 100, 255 and x = 0.25, the
// step is 0.5 and t is 0.5, so the result is 50 / 255, about 0.196. A table of fewer than two
// entries acts as the identity, which also keeps 1 / (n - 1) from dividing by zero.
double interpolateCurve(double x, std::span<const uint16_t> table, int32_t bits) {
    const int32_t n = static_cast<int32_t>(table.size());
    if (n < 2) return clamp01(x);
    const GridPosition p = gridPosition(clamp01(x), n, 1.0 / (n - 1));
    const double scale = entryScale(bits);
    return clamp01((1.0 - p.t) * table[p.lower] * scale + p.t * table[p.upper] * scale);
}

// Stages run in a fixed order: matrix, input curves, CLUT, output curves. On false, out is
// untouched; on success only the first `outputs` elements are written, so callers pass a zeroed
// array.
bool IccLut::evaluate3(const double in[3], std::span<double, kMaxChannels> out) const {
    if (inputs != 3 || bits == 0) return false;
    double y[3];
    for (int k = 0; k < 3; ++k) {
        // The input may lie outside 0 to 1, since encodeLab does not clamp; the limit is applied
        // here, after the matrix row.
        const double* row = &matrix[3 * k];
        y[k] = inputCurve(*this, k, clamp01(row[0] * in[0] + row[1] * in[1] + row[2] * in[2]));
    }
    interpolateClut(*this, y, 3, out);
    if (outputs > 1) applyOutputCurves(*this, out);
    return true;
}

bool IccLut::evaluate4(const double in[4], std::span<double, kMaxChannels> out) const {
    if (inputs != 4 || bits == 0) return false;
    double y[4];
    for (int k = 0; k < 4; ++k) y[k] = inputCurve(*this, k, clamp01(in[k]));
    interpolateClut(*this, y, 4, out);
    applyOutputCurves(*this, out);
    return true;
}

// Maps 0 to 1 onto L from 0 to 100, and onto a and b with an offset of 128. The 16-bit factor is
// close to 65535 / 256, so 32768 / 65535 decodes to about 0, as 128 / 255 does at 8 bits.
ColorVec3 decodeLab(double x, double y, double z, int32_t bits) {
    const double ab = bits == 8 ? 255.0 : 255.996;
    return {100.0 * x, ab * y - 128.0, ab * z - 128.0};
}

// Inverse of decodeLab for the same bits, so pass the depth of the LUT that will read the result.
// The 16-bit factor is 1 / 255.996.
ColorVec3 encodeLab(const ColorVec3& lab, int32_t bits) {
    const double ab = bits == 8 ? 1.0 / 255.0 : 0.003906311036109939;
    return {0.01 * lab.x, (lab.y + 128.0) * ab, (lab.z + 128.0) * ab};
}

// An aToB LUT takes precedence over curves and colorants; if evaluating it fails, the matrix route
// is not tried. The outputs are written only on success.
bool IccProfile::transform16(uint16_t r, uint16_t g, uint16_t b, double* x, double* y,
                             double* z) const {
    if (colorSpace != iccSpaceRgb) return false;
    const double v[3] = {r / 65535.0, g / 65535.0, b / 65535.0};
    ColorVec3 result;
    if (flags.aToB) {
        std::array<double, IccLut::kMaxChannels> out{};
        if (!aToB.evaluate3(v, out)) return false;
        if (connectionSpace == iccPcsLab) {
            result = ColorVec3::labToXyz(decodeLab(out[0], out[1], out[2], aToB.bits), illuminant);
        } else {
            // A full-scale LUT output stands for 1.99997 in XYZ; xyzToRgb multiplies by the
            // reciprocal, 0.5000075.
            result = {1.99997 * out[0], 1.99997 * out[1], 1.99997 * out[2]};
        }
    } else {
        // Without all three colorants there is no matrix to apply.
        if (!(flags.colorant[0] && flags.colorant[1] && flags.colorant[2])) return false;
        double linear[3];
        for (int c = 0; c < 3; ++c) {
            const IccCurve& curve = curves[c];
            // A channel without a curve is taken as linear, one with two or more entries is
            // sampled, and a shorter one is a plain power.
            if (!flags.curve[c])
                linear[c] = v[c];
            else if (curve.count() >= 2)
                linear[c] = interpolateCurve(v[c], entriesOf(curve), 16);
            else
                linear[c] = std::pow(v[c], curve.gamma);
        }
        // The colorants are the matrix columns, so linear (1, 1, 1) yields the sum of all three.
        const auto& [red, green, blue] = colorants;
        result = {linear[0] * red.x + linear[1] * green.x + linear[2] * blue.x,
                  linear[0] * red.y + linear[1] * green.y + linear[2] * blue.y,
                  linear[0] * red.z + linear[1] * green.z + linear[2] * blue.z};
        if (connectionSpace == iccPcsLab) {
            ColorVec3 xyz;
            xyz = ColorVec3::labToXyz(decodeLab(result.x, result.y, result.z, 8), illuminant);
            result = xyz;
        }
    }
    *x = result.x;
    *y = result.y;
    *z = result.z;
    return true;
}

bool IccProfile::xyzToRgb(double x, double y, double z, uint16_t* r, uint16_t* g,
                          uint16_t* b) const {
    if (colorSpace != iccSpaceRgb) return false;
    double device[3];
    if (flags.bToA) {
        ColorVec3 in{x, y, z};
        if (connectionSpace == iccPcsLab) {
            ColorVec3 lab;
            lab = ColorVec3::xyzToLab(in, illuminant);
            in = encodeLab(lab, bToA.bits);
        } else {
            in = {x * 0.5000075001125017, y * 0.5000075001125017, z * 0.5000075001125017};
        }
        std::array<double, IccLut::kMaxChannels> out{};
        const double v[3] = {in.x, in.y, in.z};
        if (!bToA.evaluate3(v, out)) return false;
        for (int c = 0; c < 3; ++c) device[c] = clamp01(out[c]);
    } else {
        // A singular colorant matrix has no inverse to take colours back with.
        if (!inverseColorantsValid) return false;
        // Stored for a row vector: m[0], m[1] and m[2] are what x contributes to red, green and
        // blue.
        const auto& m = inverseColorants;
        const double linear[3] = {x * m[0] + y * m[3] + z * m[6], x * m[1] + y * m[4] + z * m[7],
                                  x * m[2] + y * m[5] + z * m[8]};
        for (int c = 0; c < 3; ++c) {
            const IccCurve& curve = curves[c];
            double value = linear[c];
            if (flags.curve[c] && curve.count() >= 2)
                value = interpolateCurve(value, inverseOf(curve), 16);
            else if (flags.curve[c])
                value = powInverse(value, curve.gamma);
            // Colours outside the device range are limited here, because converting an
            // out-of-range double to uint16_t is undefined. The conversion below truncates: 0.5
            // becomes 32767, where xyzToCmyk would round to 32768.
            device[c] = clamp01(value);
        }
    }
    *r = static_cast<uint16_t>(device[0] * 65535.0);
    *g = static_cast<uint16_t>(device[1] * 65535.0);
    *b = static_cast<uint16_t>(device[2] * 65535.0);
    return true;
}

bool IccProfile::cmykToXyz(uint16_t c, uint16_t m, uint16_t y, uint16_t k, double* x, double* yy,
                           double* z) const {
    if (colorSpace != iccSpaceCmyk || !flags.aToB) return false;
    const double v[4] = {c / 65535.0, m / 65535.0, y / 65535.0, k / 65535.0};
    std::array<double, IccLut::kMaxChannels> out{};
    if (!aToB.evaluate4(v, out)) return false;
    ColorVec3 result{out[0], out[1], out[2]};
    if (connectionSpace == iccPcsLab)
        result = ColorVec3::labToXyz(decodeLab(out[0], out[1], out[2], aToB.bits), illuminant);
    // Absolute colorimetry needs the medium's white; without a wtpt tag nothing is scaled.
    if (renderingIntent == iccAbsoluteColorimetric && flags.mediaWhite && illuminant.x != 0.0 &&
        illuminant.y != 0.0 && illuminant.z != 0.0) {
        // Rescales from the illuminant to the medium's white: with white Y 0.9 and illuminant Y
        // 1.0, a result Y of 1.0 becomes 0.9.
        result = {mediaWhite.x * result.x / illuminant.x, mediaWhite.y * result.y / illuminant.y,
                  mediaWhite.z * result.z / illuminant.z};
    }
    *x = result.x;
    *yy = result.y;
    *z = result.z;
    return true;
}

bool IccProfile::xyzToCmyk(double x, double y, double z, uint16_t* c, uint16_t* m, uint16_t* yy,
                           uint16_t* k) const {
    if (colorSpace != iccSpaceCmyk || !flags.bToA) return false;
    ColorVec3 in{x, y, z};
    // Undoes the scaling of cmykToXyz, so it must come before the Lab conversion. The divisor is
    // now the media white, hence the zero tests on it.
    if (renderingIntent == iccAbsoluteColorimetric && flags.mediaWhite && mediaWhite.x != 0.0 &&
        mediaWhite.y != 0.0 && mediaWhite.z != 0.0) {
        in = {x * illuminant.x / mediaWhite.x, y * illuminant.y / mediaWhite.y,
              z * illuminant.z / mediaWhite.z};
    }
    if (connectionSpace == iccPcsLab) {
        ColorVec3 lab;
        lab = ColorVec3::xyzToLab(in, illuminant);
        in = encodeLab(lab, bToA.bits);
    }
    std::array<double, IccLut::kMaxChannels> out{};
    const double v[3] = {in.x, in.y, in.z};
    if (!bToA.evaluate3(v, out)) return false;
    uint16_t* dst[4] = {c, m, yy, k};
    // Rounds to nearest. The LUT stages clamp to 1.0, so the largest value is floor(65535.5) =
    // 65535 and cannot overflow.
    for (int i = 0; i < 4; ++i) *dst[i] = static_cast<uint16_t>(std::floor(out[i] * 65535.0 + 0.5));
    return true;
}

}  // namespace JQ
