#pragma once
// The combo boxes' small pictures under their resource ids, drawn here: the colour-range swatches
// (16 x 14 on pure blue, the key the box replaces by the row's background), the font icon (12 x 12,
// magenta transparent) and the layer-book entry icons (16 x 16).

#include <QImage>

enum ComboBitmapId : int {
    kSwatchCyanId = 192,
    kSwatchDarkBlueId = 191,
    kSwatchDarkGreenId = 193,
    kSwatchWhiteId = 194,
    kSwatchMagentaId = 195,
    kSwatchGreyId = 196,
    kSwatchDarkRedId = 197,
    kSwatchBlackId = 198,
    kSwatchYellowId = 199,
    kSwatchEyedropperId = 200,
    kTrueTypeIconId = 348,
    kFolderIconId = 543,
    kRgbPageIconId = 544,
    kDrawingPageIconId = 546,
    kCmyPageIconId = 2494,
    kTextPageIconId = 2959,
};

// The picture of id, Format_RGB32; a null image for an id that is not one of the above.
QImage comboBitmap(int id);

// The colour behind a swatch's square and the colour the font icon leaves transparent.
inline constexpr QRgb kSwatchKeyColour = 0xFF0000FF;
inline constexpr QRgb kIconTransparentColour = 0xFFFF00FF;
