#pragma once
// What the two 3D wizards share: their pages (controls named by id, shown and moved as groups),
// the picture read from an image file, its thumbnail and the two light dials.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QPainter;
class QWidget;

// Shows or hides every direct child whose id lies in first..last; the placeholders stay hidden.
void showDialogPage(QWidget& dialog, int first, int last, bool show,
                    std::span<const int> placeholders);
// Moves every direct child whose id lies in first..last by the offset from the anchor control
// to the target control, keeping sizes and stacking.
void moveDialogPage(QWidget& dialog, int first, int last, int anchor, int target);

// An image file read as an RGB layer into r, g, b, a bytes (upper bytes; the layer's uniform
// opacity unless it has an opacity plane). False when it cannot be read or is empty.
bool readPictureFile(const std::string& path, std::vector<uint8_t>& pixels, int32_t& width,
                     int32_t& height);
// The message naming a picture file that cannot be read, "ﾏｯﾋﾟﾝｸﾞ ｴﾗｰ".
void reportUnreadablePicture(QWidget* parent, const std::string& path);

// The picture fitted into size keeping its proportions, centred on black, nearest pixel, each
// channel times alpha / 255. Black when there is no picture.
QImage pictureThumbnail(const uint8_t* pixels, int32_t width, int32_t height, QSize size);

// The light position dial's square around the centre of its area, a side of 4/5 of the area's
// smaller side; the depth dial is the upper half of a square of the same side.
QRect positionDialRect(QRect area);
// Both dials with their markers: position in degrees (0 up, clockwise), depth 0 left, 90 up.
void paintLightDials(QPainter& painter, QRect position, QRect depth, double lightPosition,
                     double lightDepth);

// The dotted black outline of a document's proportions over a preview frame (its inside starts
// 2 pixels in and is 5 pixels smaller); nothing without a document.
QRect documentOutlineRect(QRect frame, int32_t documentWidth, int32_t documentHeight);
void paintDocumentOutline(QPainter& painter, QRect frame, int32_t documentWidth,
                          int32_t documentHeight);
