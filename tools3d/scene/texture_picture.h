#pragma once
// A 3D tool's picture: 4 bytes per pixel r, g, b, a, rows top down. Held once and shared: the
// current settings own it, the last-rendered copy and a running render keep it alive, so a
// picture replaced during a preview pass is freed only when the pass lets go of it.

#include <cstdint>
#include <memory>
#include <vector>

using TexturePicture = std::shared_ptr<const std::vector<uint8_t>>;
