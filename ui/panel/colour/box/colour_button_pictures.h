#pragma once
// The pictures of the colour box's picture buttons, drawn here and kept under their bitmap ids:
// each a strip with the released picture on the left and the pressed one on the right.

#include <QImage>
#include <cstdint>

namespace colour_bitmaps {
// The box's default-colours and mode buttons.
constexpr int32_t kDefaultColours = 2008, kColourMode = 2009, kToneMode = 2010;
// Every page's add button.
constexpr int32_t kAddSample = 2957;
// The gradation picker's reload button.
constexpr int32_t kReload = 2432;
// The gradient pages' four direction buttons: A-B, B-A, A-B-A, B-A-B.
constexpr int32_t kFirstDirection = 2393;
// The sample boxes' tab buttons.
constexpr int32_t kSolidTab = 2448, kGradientTab = 2449, kTextureTab = 2451;
constexpr int32_t kToneGradientTab = 2470, kToneTextureTab = 2471;
}  // namespace colour_bitmaps

// Registers every picture above once; later calls do nothing.
void registerColourButtonPictures();
// The strip of one of the ids above; null for another id.
QImage drawColourButtonPicture(int32_t id);
