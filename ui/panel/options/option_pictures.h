#pragma once
// Our own pictures for the option box's picture buttons, sub-tool buttons and captioned path
// buttons, each two halves side by side (up or unchecked left, down or checked right), kept under
// the ids the controls draw. A picture someone else already registered (the tool box draws the
// sub-tools too) is left as it is.

#include <QSize>
#include <cstdint>

namespace options {

void registerOptionPictures();
// The picture size of an id this file draws (one half); an empty size for other ids.
QSize optionPictureHalf(int32_t id);

}  // namespace options
