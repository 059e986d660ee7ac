#pragma once
// The image hose page's pure pieces: the frames of a layer tree, the picture size of a frame in
// the preview, the title of a folder and the folder kept in the dialog data.

#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace JQ {
class FBitmap;
}

// Appends full copies of the tree's visible image layers (RGB, CMYK, 8- and 16-bit planes) to
// target in tree order; hidden nodes and their children are left out. Nesting deeper than 64
// levels (a crafted file) is not followed.
void collectFrames(JQ::FBitmap* target, JQ::FBitmap* tree, int depth = 0);
// The size a W x H frame is drawn at in a cw x ch preview: shrunk to fit, never enlarged.
QSize imageViewPictureSize(int frameWidth, int frameHeight, int clientWidth, int clientHeight);
// The folder path without its trailing separator, cut after its last separator.
std::string imageHoseTitle(const std::string& folder);
// The 260-byte block under dialog key 846: the folder up to its first NUL; none without a NUL
// or for a block of another size.
std::optional<std::string> imageHoseFolderFromBlock(std::span<const uint8_t> block);
// The folder to list from the block: none for a malformed block or an empty path (the default
// folder then serves); a path without its trailing separator gets one.
std::optional<std::string> imageHoseRememberedFolder(std::span<const uint8_t> block);
// The block for a folder; none when the path does not fit 260 bytes with its NUL.
std::optional<std::array<uint8_t, 260>> imageHoseFolderBlock(const std::string& folder);
