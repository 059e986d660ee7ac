// Writes the fuzz seeds of the tone-curve state reader when LUMICRAFT_TONE_CURVE_SEED_DIR names
// a folder:
//   LUMICRAFT_TONE_CURVE_SEED_DIR=tests/fuzz/seeds/tone_curve_state
//   build/tests/filters/test_filters
// Every seed also has to read back to the state that wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "filters/tone_curve/tone_curve_state.h"

namespace {

// Each pair is a file name and the state written under it. The four states differ in colour model,
// edit mode and kind of curve data, so the seeds start the reader on different field values.
std::vector<std::pair<std::string, ToneCurveState>> toneSeedStates() {
    ToneCurveState plain;

    ToneCurveState rgbLevels;
    rgbLevels.colorModel = 2;
    rgbLevels.curveIndex = 2;
    rgbLevels.previewOn = 1;
    rgbLevels.levels[0] = {180, 12, 240, 5, 250};
    rgbLevels.levels[2] = {100, 30, 30, 0, 255};
    // The ramps are computed from the levels as they stand at this call, so it has to follow the
    // two assignments above.
    rgbLevels.setLevelRamps();

    ToneCurveState cmykPoints;
    cmykPoints.colorModel = 3;
    cmykPoints.curveIndex = 8;
    cmykPoints.editMode = 0;
    // Curves 5 to 9 are the CMYK composite and its four channels. The counts run from 9 to 13,
    // below the twenty points a curve can hold.
    for (int c = 5; c < 10; ++c) {
        cmykPoints.pointCount[c] = 4 + c;
        for (int p = 0; p < cmykPoints.pointCount[c]; ++p)
            cmykPoints.points[c][p] = {p * 15.0f, 255.0f - p * 10.0f};
        for (int i = 0; i < 256; ++i) cmykPoints.tables[c][i] = 255 - i;
    }

    ToneCurveState greyFreehand;
    greyFreehand.colorModel = 1;
    greyFreehand.curveIndex = 4;
    greyFreehand.editMode = 1;
    greyFreehand.pointCount[4] = 0;
    // The square keeps both ends in place and bends the middle down: 128 gives 16384 / 255 = 64,
    // and 255 gives 255.
    for (int i = 0; i < 256; ++i) greyFreehand.tables[4][i] = (i * i) / 255;

    return {{"default.bin", plain},
            {"rgb_levels.bin", rgbLevels},
            {"cmyk_points.bin", cmykPoints},
            {"grey_freehand.bin", greyFreehand}};
}

}  // namespace

TEST(ToneCurveFuzzSeeds, SeedsReadBackAndAreWrittenOnRequest) {
    const char* folder = std::getenv("LUMICRAFT_TONE_CURVE_SEED_DIR");
    for (const auto& [name, state] : toneSeedStates()) {
        const std::vector<uint8_t> bytes = state.writeState();
        ToneCurveState back;
        // Restoring is needed here: without it the reader leaves curve index, preview and colour
        // model at their defaults, and the rewritten bytes would differ.
        ASSERT_EQ(back.readState(bytes, true), ToneCurveState::ReadResult::ok) << name;
        EXPECT_EQ(back.writeState(), bytes) << name;
        // The checks above run in every test run, and files are written just on request. An
        // ofstream creates no folders, so the named one must exist.
        if (folder == nullptr) continue;
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
}
