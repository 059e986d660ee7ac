#pragma once
// Bitmap resources of the owner-drawn buttons: pictures of our own drawing kept under the
// resource ids the buttons are given. A button loads its picture with the standard 3D greys
// mapped to the current system colours, as it is about to paint it.

#include <QImage>
#include <cstdint>
#include <functional>

// Draws a picture on request; the image it answers is the resource.
using ButtonBitmapDrawer = std::function<QImage()>;

// Stores (or replaces) the drawer of resource id.
void registerButtonBitmap(int32_t id, ButtonBitmapDrawer drawer);
void unregisterButtonBitmap(int32_t id);

// The picture of resource id with black, dark grey, light grey and white taken as button text,
// shadow, face and highlight; a null image for an id without a picture.
QImage loadMappedButtonBitmap(int32_t id);
