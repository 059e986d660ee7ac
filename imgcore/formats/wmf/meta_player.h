// Plays a metafile's records onto an image with QPainter, as GDI plays them onto a device
// context: the picture's frame fills the whole image, no antialiasing, GDI's fill rules
// (interiors exclude the right and bottom edges, one-pixel pens run inside them).
#pragma once

#include <QImage>

#include "imgcore/formats/wmf/meta_record.h"

// Draws `pic` over what `image` (Format_RGB32) holds. Text needs a running QGuiApplication
// for its fonts; without one, text records draw only their opaque backgrounds.
void playMetaPicture(const MetaPicture& pic, QImage& image);
