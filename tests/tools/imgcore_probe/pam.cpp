#include "tests/tools/imgcore_probe/pam.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

bool readPam(const char* path, PamImage& img, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open", false;
    std::string magic;
    std::getline(in, magic);
    if (magic != "P7") return error = "not a PAM file", false;
    std::string line;
    while (std::getline(in, line) && line != "ENDHDR") {
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "WIDTH")
            ls >> img.width;
        else if (key == "HEIGHT")
            ls >> img.height;
        else if (key == "DEPTH")
            ls >> img.depth;
        else if (key == "MAXVAL")
            ls >> img.maxval;
        else if (key == "TUPLTYPE")
            ls >> img.tupltype;
    }
    if (img.width <= 0 || img.height <= 0 || img.depth < 1 || img.depth > 4 ||
        (img.maxval != 255 && img.maxval != 65535))
        return error = "unsupported PAM header", false;
    const size_t n = static_cast<size_t>(img.width) * img.height * img.depth;
    const size_t bytes = n * (img.maxval > 255 ? 2 : 1);
    std::vector<uint8_t> raw(bytes);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(bytes));
    if (static_cast<size_t>(in.gcount()) != bytes) return error = "short PAM data", false;
    img.samples.resize(n);
    for (size_t i = 0; i < n; ++i)
        img.samples[i] =
            img.maxval > 255 ? static_cast<uint16_t>((raw[2 * i] << 8) | raw[2 * i + 1]) : raw[i];
    return true;
}

bool writePam(const char* path, const PamImage& img) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n",
                 img.width, img.height, img.depth, img.maxval, img.tupltype.c_str());
    std::vector<uint8_t> raw;
    raw.reserve(img.samples.size() * 2);
    for (uint16_t s : img.samples) {
        if (img.maxval > 255) raw.push_back(static_cast<uint8_t>(s >> 8));
        raw.push_back(static_cast<uint8_t>(s));
    }
    const bool ok = std::fwrite(raw.data(), 1, raw.size(), f) == raw.size();
    return std::fclose(f) == 0 && ok;
}
