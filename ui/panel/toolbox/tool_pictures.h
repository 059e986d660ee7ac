#pragma once
// Our own two-half button pictures of every tool and sub-tool, registered under the tool ids:
// a raised face on the left, the same picture sunk on the right. An id that already has a
// picture keeps it, so fuller artwork registered earlier wins.

#include <QImage>
#include <cstdint>

inline constexpr int kToolPictureSize = 22;

// Draws the picture of a tool id (44 x 22).
QImage drawToolPicture(int32_t toolId);
// Registers the pictures once per process.
void registerToolPictures();
