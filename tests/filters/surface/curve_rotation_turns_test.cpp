// The swirl's and zigzag's shared turns against turning every pixel by its own angle: sizes odd
// and even, wide and tall, with the lower rows' turns kept and without, and the pixels written
// in row order (a transparent sample leaves the previous pixel's colour, so the order shows).

#include <gtest/gtest.h>

#include <vector>

#include "filters/surface/curve_render.h"

namespace {

// Notes every write: its pixel and the position the sample before it was taken at.
struct RotationRecorder {
    struct Write {
        int32_t x, y;
        float sx, sy;
    };
    std::vector<Write> writes;
    float lastX = 0, lastY = 0;
    int32_t steps = 0;

    uint16_t sample(float x, float y, JQ::PixVec&) {
        lastX = x;
        lastY = y;
        return 0xFFFF;
    }
    void write(int32_t x, int32_t y, const JQ::PixVec&, uint16_t) {
        writes.push_back({x, y, lastX, lastY});
    }
    uint16_t sourceOpacity(int32_t, int32_t) { return 0xFFFF; }
    uint16_t sourceValue(int32_t, int32_t, int32_t) { return 0; }
    int32_t channels() const { return 3; }
    void progressBegin(int32_t) {}
    void progressStep() { ++steps; }
    void progressEnd() {}
};

// Every inside pixel in row order, turned by its own angle.
template <class Angle>
std::vector<RotationRecorder::Write> rotationEachPixel(const curve::WorkArea& work, Angle angleAt) {
    std::vector<RotationRecorder::Write> writes;
    const int32_t w = work.width(), h = work.height(), rx = w / 2, ry = h / 2;
    const float cx = static_cast<float>(work.left) + static_cast<float>(rx);
    const float cy = static_cast<float>(work.top) + static_cast<float>(ry);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!insideEllipse(x, y, rx, ry)) continue;
            const curve::RadialOffset o = curve::normalisedOffset(x, y, rx, ry);
            float u = o.u, v = o.v;
            if (o.rho != 0) curve::rotateOffset(o.u, o.v, curve::turnOf(angleAt(o.d, o.rho)), u, v);
            curve::undoStretch(u, v, rx, ry);
            writes.push_back({work.left + x, work.top + y, curve::boundedCoordinate(cx - u, cx),
                              curve::boundedCoordinate(cy - v, cy)});
        }
    return writes;
}

}  // namespace

TEST(CurveRotationTurns, SharedTurnsSampleWhereEachPixelsOwnTurnDoes) {
    const auto swirl = [](float d, float rho) { return curve::swirlAngle(150, d, rho); };
    const auto zigzag = [](float d, float rho) { return curve::zigzagAngle(70, 3, d, rho); };
    struct Size {
        int32_t w, h;
    };
    for (const Size size : {Size{1, 1}, Size{2, 3}, Size{7, 5}, Size{8, 6}, Size{9, 12},
                            Size{40, 31}, Size{33, 64}}) {
        const curve::WorkArea work{5, -3, 5 + size.w - 1, -3 + size.h - 1};
        for (const size_t kept : {size_t{0}, size_t{1} << 22}) {
            for (int32_t mode = 0; mode < 2; ++mode) {
                RotationRecorder r;
                const auto want =
                    mode == 0 ? rotationEachPixel(work, swirl) : rotationEachPixel(work, zigzag);
                if (mode == 0)
                    curve::renderRotation(r, work, swirl, kept);
                else
                    curve::renderRotation(r, work, zigzag, kept);
                ASSERT_EQ(r.writes.size(), want.size()) << size.w << "x" << size.h;
                for (size_t i = 0; i < want.size(); ++i) {
                    const auto& got = r.writes[i];
                    EXPECT_EQ(got.x, want[i].x) << size.w << "x" << size.h << " #" << i;
                    EXPECT_EQ(got.y, want[i].y) << size.w << "x" << size.h << " #" << i;
                    // Bit for bit: the turns are shared, never recomputed differently.
                    EXPECT_EQ(got.sx, want[i].sx) << got.x << "," << got.y << " kept " << kept;
                    EXPECT_EQ(got.sy, want[i].sy) << got.x << "," << got.y << " kept " << kept;
                }
                EXPECT_EQ(r.steps, size.h);
            }
        }
    }
}
