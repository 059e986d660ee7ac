/*
 * Turns the settings into the renderer's scene, and the rendered frame into a layer placed in the
 * document. For the final picture the scene is set up first, then the colour mode, row limits and
 * progress mode are set and the buffer cleared, all before render. The drawn rows are then scanned
 * for visible alpha, and the box found is copied out row by row with its offset.
 */
#include "tools3d/mapping/mapping_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"

namespace {

// Radians per degree, as 3.1415927 / 180.
constexpr double kSceneDegree = 0.01745329277777778;

}  // namespace

Vector3 mappingLightPosition(double positionDegrees, double depthDegrees) {
    // The light stays 1000 units from the origin. Depth 0 puts it on the z axis whatever the
    // position; at depth 90, position 0 gives (0, 1000, 0) and position 90 gives (1000, 0, 0), up
    // to rounding.
    const double d = depthDegrees * kSceneDegree, p = positionDegrees * kSceneDegree;
    return {static_cast<float>(1000.0 * std::sin(d) * std::sin(p)),
            static_cast<float>(1000.0 * std::sin(d) * std::cos(p)),
            static_cast<float>(1000.0 * std::cos(d))};
}

void prepareScene(Tool3DMapping& renderer, const Tool3DMappingData& settings, JQ::FColor16 drawing,
                  IntPoint requested) {
    const int32_t primitive =
        settings.primitive >= 1 && settings.primitive <= 7 ? settings.primitive : 0;
    // The vertical angle goes first, in x, and the horizontal one second, in y; swapping them
    // would turn the object about the wrong axes.
    const Vector3 angles(static_cast<float>(settings.verticalAngle),
                         static_cast<float>(settings.horizontalAngle), 0.0f);
    JQ::FColor16 base = drawing;
    // Only source 1 replaces the drawing colour, and even then the alpha stays that of the drawing
    // colour.
    if (settings.textureSource == 1)
        base = JQ::FColor16(static_cast<uint16_t>(settings.textureColor[0]),
                            static_cast<uint16_t>(settings.textureColor[1]),
                            static_cast<uint16_t>(settings.textureColor[2]), drawing.alpha);
    Light3D light;
    light.position = mappingLightPosition(settings.lightPosition, settings.lightDepth);
    light.direction = Vector3(-1, 1, 1);
    const float strength = static_cast<float>(settings.lightStrength);
    // The factor 0.02 makes strength 50 the neutral point: a full channel of 65535 gives 50 * 1 *
    // 0.02 = 1.0, and strength 100 gives 2.0.
    light.color = {strength * (static_cast<float>(settings.lightColor.red) / 65535.0f) * 0.02f,
                   strength * (static_cast<float>(settings.lightColor.green) / 65535.0f) * 0.02f,
                   strength * (static_cast<float>(settings.lightColor.blue) / 65535.0f) * 0.02f};
    light.ambient = {0.3f, 0.3f, 0.3f};
    // Only the low byte of tilePicture counts, so 1 switches tiling on while 256 leaves it off.
    renderer.setUp(primitive, requested, angles, settings.mappingType,
                   (settings.tilePicture & 0xFF) != 0, base, light, settings.textureWidth,
                   settings.textureHeight, settings.texturePixels);
}

int32_t finalSide(const Tool3DMappingData& settings, int32_t documentWidth,
                  int32_t documentHeight) {
    // Being a double, d keeps the product clear of integer overflow. The formula matches the
    // preview's, so both frame the object alike: 1000 x 600 at forwardBack 50 gives 400 + 200 =
    // 600.
    const double d = std::max(documentWidth, documentHeight);
    return truncToInt(d * 0.8 * settings.forwardBack * 0.01 + d * 0.2);
}

std::unique_ptr<JQ::FBitmapRGB> renderFinalPicture(Tool3DMapping& renderer,
                                                   const Tool3DMappingData& settings,
                                                   JQ::FColor16 drawing, int32_t documentWidth,
                                                   int32_t documentHeight,
                                                   JQ::FBitmap::Progress* progress) {
    const int32_t side = finalSide(settings, documentWidth, documentHeight);
    prepareScene(renderer, settings, drawing, {side, side});
    renderer.colorMode = settings.textureSource;
    // The limits start crossed, so they are still crossed after render if no row was drawn, which
    // the test below relies on.
    renderer.minRow = 100000;
    renderer.maxRow = -100000;
    renderer.progressMode = Tool3DMapping::kFinal;
    renderer.clearBuffer();
    renderer.render();
    // Nothing drawn (a document too small for a pixel): no layer rather than negative rows.
    if (renderer.maxRow < renderer.minRow) return nullptr;
    const int32_t rows = renderer.maxRow - renderer.minRow + 1;
    // Buffer rows are w pixels apart, which need not equal outWidth, so indexing goes by w and
    // centring by outWidth.
    const int32_t w = renderer.width;
    // Across, the whole square is centred, but down only the band of drawn rows: 200 rows in a
    // document 600 high start at 200. A picture larger than the document gives negative offsets.
    const IntPoint bandOffset{(documentWidth - renderer.outWidth) / 2, (documentHeight - rows) / 2};
    auto alphaAt = [&](int32_t x, int32_t row) {
        return renderer
            .pixelBuffer[(static_cast<size_t>(renderer.minRow + row) * static_cast<size_t>(w) +
                          static_cast<size_t>(x)) *
                             4 +
                         3];
    };
    // The box starts inside out, so right stays below left when the rows hold no pixel with alpha,
    // and no layer is made.
    int32_t left = w, right = -1, top = rows, bottom = -1;
    if (progress) progress->begin(rows, "");
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t x = 0; x < w; ++x)
            if (alphaAt(x, row) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        if (progress) progress->step(1);
    }
    if (progress) progress->end();
    if (right < left) return nullptr;
    const int32_t cropW = right - left + 1, cropH = bottom - top + 1;
    auto layer = std::make_unique<JQ::FBitmapRGB>(cropW, cropH, 0, 8, true);
    // The opacity plane has to exist before the copy loop, which writes alpha through opequePlane.
    layer->newOpeque(0, 8);
    std::array<std::vector<uint16_t>, 4> samples;
    for (auto& s : samples) s.resize(static_cast<size_t>(cropW));
    for (int32_t y = 0; y < cropH; ++y) {
        // top counts from the band's first row, so minRow is added to get back to a buffer row.
        const size_t rowStart =
            (static_cast<size_t>(renderer.minRow + top + y) * static_cast<size_t>(w) +
             static_cast<size_t>(left)) *
            4;
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and 128
        // becomes 32896.
        for (int32_t x = 0; x < cropW; ++x)
            for (size_t c = 0; c < 4; ++c)
                samples[c][static_cast<size_t>(x)] = static_cast<uint16_t>(
                    renderer.pixelBuffer[rowStart + static_cast<size_t>(x) * 4 + c] * 257);
        uint16_t* colour[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
        layer->putRow({0, y}, cropW, colour, false);
        uint16_t* alpha[1] = {samples[3].data()};
        layer->opequePlane->putRow({0, y}, cropW, alpha, false);
    }
    // The crop's corner is added to the band's offset, so trimming does not move the object: a
    // band at x 200 with left 50 puts the layer at 250.
    layer->setOffset({bandOffset.x + left, bandOffset.y + top}, false);
    return layer;
}
