#pragma once
// What the lighting dialog's square shows: the thumbnail on white, every lamp's icon and target
// marker, and the selected lamp's beam outline and dashed aim line; the hovered lamp on top.
// Icons are our own strips: 22-pixel frames (26 when hovered), eight aims for spot and parallel
// lights, one frame for point lights.

#include <QImage>
#include <QPoint>
#include <vector>

#include "ui/filter_dialogs/dialogs/lighting_lamps.h"

struct LightingSquareState {
    const LightingParams* record = nullptr;
    int selected = 0;  // lamp index, 0 none
    int hovered = 0;
};

// The icon frame of a lamp (kind, aim frame 0..7, hovered) in its colour, with transparency
// around its shape.
QImage lightingIcon(int32_t kind, int frame, bool hovered, const std::array<uint16_t, 3>& colour);
// A colour is dark when (76 R + 151 G + 29 B) / 256 is not above 0x8000 (16-bit components).
bool lightingColourDark(const std::array<uint16_t, 3>& colour);
// The 12 corners of a target marker at t: arms reaching e pixels, 2 x (e / 4) wide.
std::vector<QPoint> lightingMarkerCorners(QPoint t, int e);
// The pixels of the aim line from p to t, one per step along the longer axis (empty when equal).
std::vector<QPoint> lightingAimPixels(QPoint p, QPoint t);
// The beam outline's segments (pairs of end points) of a lamp, in square pixels.
std::vector<std::pair<QPointF, QPointF>> lightingBeamSegments(const LightingSource& lamp,
                                                              const LightingGeometry& g);

// The whole square (side x side).
QImage drawLightingSquare(const LightingGeometry& g, const QImage& thumbnail,
                          const LightingSquareState& state);
