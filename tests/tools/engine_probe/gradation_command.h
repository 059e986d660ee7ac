#pragma once
// engine_probe gradation kind=K stops=R,G,B[@POS];... [param1=N] [param2=N] [size=N] OUT.pam

#include <cstdint>
#include <vector>

namespace engine_probe {

int gradationCommand(int argc, char** argv);

// A PAM of 16-bit samples, depth 1 (GRAYSCALE) or 3 (RGB), samples row by row.
bool writePam16(const char* path, int32_t width, int32_t height, int32_t depth,
                const std::vector<uint16_t>& samples);

}  // namespace engine_probe
