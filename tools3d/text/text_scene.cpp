/*
 * Turns the settings into renderer parameters, and the renderer's finished target into a layer
 * placed in the document. For a final picture the target is sized first, then rendered and
 * premultiplied, and only after that are its rows read. The drawn box is found from the coverage,
 * and the pixels inside it are widened from 8 to 16 bits and copied row by row, top row first.
 */
#include "tools3d/text/text_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/scene/tool3d_mapping_data.h"

namespace {

// Radians in a degree, the same value as kTextDegrees in the geometry code, so light and view
// angles are converted alike.
constexpr double kTextSceneDegree = 0.01745329277777778;

}  // namespace

Tool3DStringParams buildParams(const Tool3DStringData& s, JQ::FColor16 drawing,
                               int32_t requestedWidth, int32_t requestedHeight) {
    Tool3DStringParams p;
    p.text = s.text;
    p.faceName = s.faceName;
    p.italic = s.italic;
    p.width = requestedWidth;
    p.height = requestedHeight;
    p.textureWidth = s.textureWidth;
    p.textureHeight = s.textureHeight;
    p.texturePixels = s.texturePixels;
    p.tileMode = s.tilePicture;
    p.mappingType = s.mappingType;
    p.thickness = s.thickness;
    p.tiltAngle = static_cast<float>(s.verticalAngle);
    p.turnAngle = static_cast<float>(s.horizontalAngle);
    p.rollAngle = 0.0f;
    // The light sits 1000 units from the origin: lightDepth swings it away from the viewing axis
    // and lightPosition turns it around that axis. The defaults 45 and -45 give about (-500, -500,
    // -707), which is left, above and towards the viewer, as y runs down and z away.
    const double d = s.lightDepth * kTextSceneDegree, a = s.lightPosition * kTextSceneDegree;
    p.light.position = {static_cast<float>(1000.0 * std::sin(d) * std::sin(a)),
                        static_cast<float>(-1000.0 * std::sin(d) * std::cos(a)),
                        static_cast<float>(-1000.0 * std::cos(d))};
    p.light.direction = Vector3(-1, 1, 1);
    const float strength = static_cast<float>(s.lightStrength);
    // Strength 50 with a full channel gives 50 x 1 x 0.02 = 1.0, so 100 doubles the light.
    p.light.color = {strength * static_cast<float>(s.lightColor.red) / 65535.0f * 0.02f,
                     strength * static_cast<float>(s.lightColor.green) / 65535.0f * 0.02f,
                     strength * static_cast<float>(s.lightColor.blue) / 65535.0f * 0.02f};
    p.light.ambient = {0.3f, 0.3f, 0.3f};
    if (s.textureSource == 0) {
        p.baseColor[0] = drawing.red;
        p.baseColor[1] = drawing.green;
        p.baseColor[2] = drawing.blue;
    } else {
        for (int c = 0; c < 3; ++c) p.baseColor[c] = static_cast<uint16_t>(s.textureColor[c]);
    }
    // The alpha comes from the drawing colour in both cases, as textureColor has only three
    // channels.
    p.baseColor[3] = drawing.alpha;
    return p;
}

int32_t textRequestedSide(const Tool3DStringData& s, int32_t m) {
    // A fifth of m is kept even at forwardBack 0. For m = 1000, 0 gives 200, 50 gives 600 and 100
    // gives 1000.
    return truncToInt(m * 0.8 * s.forwardBack * 0.01 + m * 0.2);
}

std::unique_ptr<JQ::FBitmapRGB> renderStringPicture(Tool3DString& renderer,
                                                    const Tool3DStringData& settings,
                                                    JQ::FColor16 drawing, int32_t documentWidth,
                                                    int32_t documentHeight,
                                                    JQ::FBitmap::Progress* progress) {
    if (documentWidth <= 0 || documentHeight <= 0) return nullptr;
    const int32_t m = textRequestedSide(settings, std::max(documentWidth, documentHeight));
    renderer.setParams(buildParams(settings, drawing, m, m));
    const int32_t size = truncToInt(m * 2.5);
    renderer.prepareTarget(size);
    // Set for each final render: a kStop left from an earlier pass would make the renderer skip
    // the walls.
    renderer.abortState = Tool3DString::kFinal;
    renderer.fine = 1;
    renderer.render();
    renderer.premultiply();
    // The row bounds start crossed, at 100000 and -100000, and stay so while no row is drawn.
    if (renderer.maxRow < renderer.minRow) return nullptr;
    const int32_t rows = renderer.maxRow - renderer.minRow + 1;
    // Crop to the drawn pixels first, so the layer is never larger than the letters.
    int32_t left = size, right = -1, top = rows, bottom = -1;
    for (int32_t j = 0; j < rows; ++j) {
        // Rows are stored bottom up, so j = 0 reads maxRow, the top one. With rows 10 to 12 drawn,
        // j = 0, 1, 2 reads 12, 11, 10.
        const uint8_t* cover = renderer.coverageRow(renderer.maxRow - j);
        for (int32_t x = 0; x < size; ++x)
            if (cover[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    }
    // Rows can lie within the bounds and still hold no coverage; right is then still -1.
    if (right < left) return nullptr;
    const int32_t cropW = right - left + 1, cropH = bottom - top + 1;
    auto layer = std::make_unique<JQ::FBitmapRGB>(cropW, cropH, 0, 8, true);
    // Creates the opacity plane that the copy loop writes through opequePlane.
    layer->newOpeque(0, 8);
    std::array<std::vector<uint16_t>, 4> samples;
    for (auto& s : samples) s.resize(static_cast<size_t>(cropW));
    if (progress) progress->begin(cropH, "");
    for (int32_t y = 0; y < cropH; ++y) {
        const int32_t stored = renderer.maxRow - (top + y);
        const uint8_t* bgr = renderer.colorRow(stored);
        const uint8_t* cover = renderer.coverageRow(stored);
        for (int32_t x = 0; x < cropW; ++x) {
            // Three bytes a pixel in the order B, G, R, so red is read at + 2. The factor 257
            // spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes 32896.
            const int64_t at = int64_t{left + x} * 3;
            samples[0][static_cast<size_t>(x)] = static_cast<uint16_t>(bgr[at + 2] * 257);
            samples[1][static_cast<size_t>(x)] = static_cast<uint16_t>(bgr[at + 1] * 257);
            samples[2][static_cast<size_t>(x)] = static_cast<uint16_t>(bgr[at] * 257);
            samples[3][static_cast<size_t>(x)] = static_cast<uint16_t>(cover[left + x] * 257);
        }
        uint16_t* colour[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
        layer->putRow({0, y}, cropW, colour, false);
        uint16_t* alpha[1] = {samples[3].data()};
        layer->opequePlane->putRow({0, y}, cropW, alpha, false);
        if (progress) progress->step(1);
    }
    if (progress) progress->end();
    // Across, the whole target is centred; down, only the rows from minRow to maxRow are. In a
    // 1000 x 800 document with size 1500, left 400, rows 300 and top 0, the offset is (-250 + 400,
    // 250 + 0) = (150, 250).
    layer->setOffset({(documentWidth - size) / 2 + left, (documentHeight - rows) / 2 + top}, false);
    return layer;
}

void makeStringColorPicture(Tool3DStringData& settings) {
    // The same plain-colour block as the mapping tool's.
    Tool3DMappingData colour;
    for (int c = 0; c < 3; ++c) colour.textureColor[c] = settings.textureColor[c];
    // The picture maker takes the mapping tool's record, so a scratch one carries the colour in
    // and the picture with its size out.
    makeColorPicture(colour);
    settings.texturePixels = colour.texturePixels;
    settings.textureWidth = colour.textureWidth;
    settings.textureHeight = colour.textureHeight;
}
