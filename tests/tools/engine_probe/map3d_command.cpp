#include "tests/tools/engine_probe/map3d_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/text3d_command.h"
#include "tests/tools/imgcore_probe/pam.h"
#include "tools/3d/mapping/mapping_preset.h"
#include "tools/3d/mapping/mapping_scene.h"

namespace engine_probe {

namespace {

bool map3dLong(const char* text, long long lo, long long hi, long long& out) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Comma-separated integers, each within lo..hi.
bool map3dList(const char* text, size_t count, long long lo, long long hi,
               std::vector<long long>& out) {
    out.clear();
    const std::string s(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        const std::string part =
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long v = 0;
        if (out.size() == count || !map3dLong(part.c_str(), lo, hi, v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return out.size() == count;
        start = comma + 1;
    }
}

bool map3dDouble(const char* text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return false;
    out = v;
    return true;
}

// One FIELD=VALUE of the settings record; false when the name or the value is not one.
bool setMappingField(Tool3DMappingData& s, const std::string& name, const char* value) {
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    struct IntField {
        const char* name;
        int32_t Tool3DMappingData::*field;
    };
    static const IntField ints[] = {
        {"primitive", &Tool3DMappingData::primitive},
        {"forwardBack", &Tool3DMappingData::forwardBack},
        {"horizontalAngle", &Tool3DMappingData::horizontalAngle},
        {"verticalAngle", &Tool3DMappingData::verticalAngle},
        {"mappingType", &Tool3DMappingData::mappingType},
        {"lightStrength", &Tool3DMappingData::lightStrength},
        {"tilePicture", &Tool3DMappingData::tilePicture},
        {"showDocumentSize", &Tool3DMappingData::showDocumentSize},
        {"textureSource", &Tool3DMappingData::textureSource},
    };
    for (const IntField& f : ints) {
        if (name != f.name) continue;
        long long v = 0;
        if (!map3dLong(value, kMin, kMax, v)) return false;
        s.*f.field = static_cast<int32_t>(v);
        return true;
    }
    if (name == "lightPosition") return map3dDouble(value, s.lightPosition);
    if (name == "lightDepth") return map3dDouble(value, s.lightDepth);
    if (name == "texturePath") {
        s.texturePath = value;
        return true;
    }
    std::vector<long long> rgb;
    if (name == "lightColor") {
        if (!map3dList(value, 3, 0, 65535, rgb)) return false;
        s.lightColor.red = static_cast<uint16_t>(rgb[0]);
        s.lightColor.green = static_cast<uint16_t>(rgb[1]);
        s.lightColor.blue = static_cast<uint16_t>(rgb[2]);
        return true;
    }
    if (name == "textureColor") {
        if (!map3dList(value, 3, kMin, kMax, rgb)) return false;
        for (size_t i = 0; i < 3; ++i) s.textureColor[i] = static_cast<int32_t>(rgb[i]);
        return true;
    }
    return false;
}

bool applyField(Tool3DMappingData& s, const char* arg) {
    const char* eq = std::strchr(arg, '=');
    if (eq == nullptr || !setMappingField(s, std::string(arg, eq), eq + 1)) {
        std::fprintf(stderr, "engine_probe: bad field %s\n", arg);
        return false;
    }
    return true;
}

void printMappingSettings(const Tool3DMappingData& s) {
    std::printf("primitive %d\nforwardBack %d\nhorizontalAngle %d\nverticalAngle %d\n", s.primitive,
                s.forwardBack, s.horizontalAngle, s.verticalAngle);
    std::printf("mappingType %d\nlightPosition %.15g\nlightDepth %.15g\nlightStrength %d\n",
                s.mappingType, s.lightPosition, s.lightDepth, s.lightStrength);
    std::printf("lightColor %d %d %d\ntilePicture %d\nshowDocumentSize %d\ntextureSource %d\n",
                s.lightColor.red, s.lightColor.green, s.lightColor.blue, s.tilePicture,
                s.showDocumentSize, s.textureSource);
    std::printf("texturePath %s\ntextureColor %d %d %d\ntextureWidth %d\ntextureHeight %d\n",
                s.texturePath.c_str(), s.textureColor[0], s.textureColor[1], s.textureColor[2],
                s.textureWidth, s.textureHeight);
}

// Reads a preset into the settings as the file button leaves them: 1 I/O, 2 refused, 0 done.
int loadSettingsFile(const char* path, Tool3DMappingData& s) {
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "engine_probe: cannot open %s\n", path);
        return exitUsage;
    }
    ParamFileData file;
    Tool3DMappingData loaded;
    if (file.read(path) != 1 || !loadMappingPreset(file, loaded)) {
        std::fprintf(stderr, "refused: %s\n", kMappingPresetRefused);
        return exitEngineError;
    }
    applyMappingPreset(s, loaded);
    return exitOk;
}

// An RGB_ALPHA picture at 8 or 16 bits as the picture's 8-bit pixels (high bytes).
bool readTexture(const char* path, Tool3DMappingData& s) {
    PamReader in;
    std::string error;
    if (!in.open(path, error)) {
        std::fprintf(stderr, "engine_probe: %s\n", error.c_str());
        return false;
    }
    const PamHeader& h = in.header();
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA" || h.width < 1 || h.height < 1 ||
        h.width > 15000 || h.height > 15000) {
        std::fprintf(stderr, "engine_probe: want an RGB_ALPHA picture of 1 to 15000 a side\n");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4);
    const int shift = h.maxval > 255 ? 8 : 0;
    for (int y = 0; y < h.height; ++y) {
        const auto row = in.row(y);
        if (row.empty()) {
            std::fprintf(stderr, "engine_probe: read error\n");
            return false;
        }
        for (size_t i = 0; i < row.size(); ++i)
            pixels[static_cast<size_t>(y) * row.size() + i] = static_cast<uint8_t>(row[i] >> shift);
    }
    s.textureSource = 0;
    return setPicture(s, std::move(pixels), h.width, h.height);
}

bool writeRgba(const char* path, const uint8_t* pixels, int width, int height, size_t stride) {
    PamHeader h;
    h.width = width;
    h.height = height;
    PamWriter out;
    if (!out.create(path, h)) return false;
    for (int y = 0; y < height; ++y)
        if (!out.put(0, y,
                     {pixels + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4}))
            return false;
    return out.finish();
}

bool writeLayer(const char* path, JQ::FBitmapRGB& layer) {
    const int w = layer.width, h = layer.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::vector<uint16_t> ch[4];
    for (auto& c : ch) c.resize(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint16_t* rows[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
        layer.getRow({0, y}, w, rows);
        uint16_t* a[1] = {ch[3].data()};
        layer.opequePlane->getRow({0, y}, w, a);
        for (int x = 0; x < w; ++x)
            for (size_t c = 0; c < 4; ++c)
                pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                           4 +
                       c] = static_cast<uint8_t>(ch[c][static_cast<size_t>(x)] >> 8);
    }
    return writeRgba(path, pixels.data(), w, h, static_cast<size_t>(w) * 4);
}

void printScene(const Tool3DMapping& r) {
    std::printf("outWidth %d\noutHeight %d\nminRow %d\nmaxRow %d\n", r.outWidth, r.outHeight,
                r.minRow, r.maxRow);
    std::printf("repeatU %.9g\nrepeatV %.9g\noffsetU %.9g\noffsetV %.9g\n", r.repeatU, r.repeatV,
                r.offsetU, r.offsetV);
    std::printf("halfSizeX %.9g\nhalfSizeY %.9g\nsize %.9g\neyeDistance %.9g\n", r.halfSizeX,
                r.halfSizeY, r.size, r.eyeDistance);
    std::printf("light %.9g %.9g %.9g\n", r.light.direction.x, r.light.direction.y,
                r.light.direction.z);
}

int map3dUsage() {
    std::fprintf(stderr,
                 "usage: engine_probe map3d OUT.pam (size=W,H | final=DOCW,DOCH) "
                 "[settings=F.Y3M] [texture=IN.pam] [drawing=R,G,B,A] [FIELD=VALUE ...]\n");
    return exitUsage;
}

}  // namespace

int map3dCommand(int argc, char** argv) {
    if (argc < 2) return map3dUsage();
    const char* outPath = argv[0];
    Tool3DMappingData s;
    JQ::FColor16 drawing(0, 0, 0, 0xFFFF);
    std::vector<long long> size, doc, colour;
    const char* settingsPath = nullptr;
    const char* texturePath = nullptr;
    std::vector<const char*> fields;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "size=", 5) == 0) {
            if (!map3dList(a + 5, 2, 0, 15000, size)) return map3dUsage();
        } else if (std::strncmp(a, "final=", 6) == 0) {
            if (!map3dList(a + 6, 2, 0, 15000, doc)) return map3dUsage();
        } else if (std::strncmp(a, "settings=", 9) == 0) {
            settingsPath = a + 9;
        } else if (std::strncmp(a, "texture=", 8) == 0) {
            texturePath = a + 8;
        } else if (std::strncmp(a, "drawing=", 8) == 0) {
            if (!map3dList(a + 8, 4, 0, 65535, colour)) return map3dUsage();
            drawing =
                JQ::FColor16(static_cast<uint16_t>(colour[0]), static_cast<uint16_t>(colour[1]),
                             static_cast<uint16_t>(colour[2]), static_cast<uint16_t>(colour[3]));
        } else {
            fields.push_back(a);
        }
    }
    if (size.empty() == doc.empty()) return map3dUsage();
    if (settingsPath != nullptr) {
        if (const int rc = loadSettingsFile(settingsPath, s); rc != exitOk) return rc;
    }
    for (const char* f : fields)
        if (!applyField(s, f)) return exitUsage;
    if (texturePath != nullptr) {
        if (!readTexture(texturePath, s)) return exitUsage;
    } else {
        makeColorPicture(s);
    }
    Tool3DMapping r;
    if (!size.empty()) {
        prepareScene(r, s, drawing, {static_cast<int32_t>(size[0]), static_cast<int32_t>(size[1])});
        r.colorMode = s.textureSource;
        r.minRow = 100000;
        r.maxRow = -100000;
        r.progressMode = Tool3DMapping::kFinal;
        r.clearBuffer();
        r.render();
        printScene(r);
        if (r.width > 0 && r.height > 0 &&
            !writeRgba(outPath, r.pixelBuffer.data(), r.width, r.height,
                       static_cast<size_t>(r.width) * 4)) {
            std::fprintf(stderr, "engine_probe: cannot write %s\n", outPath);
            return exitUsage;
        }
        return exitOk;
    }
    const auto layer = renderFinalPicture(r, s, drawing, static_cast<int32_t>(doc[0]),
                                          static_cast<int32_t>(doc[1]));
    printScene(r);
    if (!layer) {
        std::printf("layer none\n");
        return exitOk;
    }
    std::printf("layer %d %d %d %d\n", layer->offset.x, layer->offset.y, layer->width,
                layer->height);
    if (!writeLayer(outPath, *layer)) {
        std::fprintf(stderr, "engine_probe: cannot write %s\n", outPath);
        return exitUsage;
    }
    return exitOk;
}

int settings3dCommand(int argc, char** argv) {
    if (argc >= 1 && std::strcmp(argv[0], "text") == 0) return settings3dTextCommand(argc, argv);
    if (argc < 3 || std::strcmp(argv[0], "mapping") != 0) {
        std::fprintf(stderr,
                     "usage: engine_probe settings3d mapping load FILE | "
                     "settings3d mapping save FILE [FIELD=VALUE ...]\n");
        return exitUsage;
    }
    Tool3DMappingData s;
    if (std::strcmp(argv[1], "load") == 0 && argc == 3) {
        if (const int rc = loadSettingsFile(argv[2], s); rc != exitOk) return rc;
        printMappingSettings(s);
        return exitOk;
    }
    if (std::strcmp(argv[1], "save") != 0) return settings3dCommand(0, nullptr);
    for (int i = 3; i < argc; ++i)
        if (!applyField(s, argv[i])) return exitUsage;
    ParamFileData file;
    file.description = kMappingPresetTitle;
    file.sets.addSet() = mappingPresetSet(s);
    if (file.write(argv[2]) != 1) {
        std::fprintf(stderr, "engine_probe: cannot write %s\n", argv[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
