// PAM (P7) files of the probe: RGB_ALPHA rows, 8 or 16 bits per sample, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PamImage {
    int width = 0, height = 0, depth = 4, maxval = 255;
    std::string tupltype = "RGB_ALPHA";
    std::vector<uint16_t> samples;  // width * height * depth
};

bool readPam(const char* path, PamImage& img, std::string& error);
bool writePam(const char* path, const PamImage& img);
