#pragma once
// The pictures of samples in their cells, shared by the sample grids and the pages' previews.

#include <QColor>
#include <QImage>
#include <QRect>

#include "tools/params/color_tone_block.h"

class QPainter;

// The high bytes of a colour's 16-bit red, green and blue.
QColor sampleColor(JQ::ColorSpec colour);
// Colour 1 to colour 2 (swapped when reversed) left to right, repeated and mirrored as the
// block's ramp says; each band interpolates red, green and blue.
void drawRampSample(QPainter& painter, const JQ::ColorToneBlock& block, const QRect& cell);
// An image's red, green and blue (a grey image's one channel thrice) at 8 bits; null for an
// empty image or one of more channels than a layer has.
QImage textureToImage(JQ::FBitmap& image);
// The block's texture image reduced to 32 x 32 and tiled over the cell; nothing without one.
void drawTextureSample(QPainter& painter, const JQ::ColorToneBlock& block, const QRect& cell);
