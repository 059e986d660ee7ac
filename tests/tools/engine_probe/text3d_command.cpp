#include "tests/tools/engine_probe/text3d_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/host/cp932_text.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/imgcore_probe/pam.h"
#include "tools/3d/mapping/mapping_preset.h"
#include "tools/3d/render/tool3d_mapping.h"
#include "tools/3d/text/text_preset.h"
#include "tools/3d/text/text_scene.h"

namespace engine_probe {

namespace {

bool text3dLong(const char* text, long long lo, long long hi, long long& out) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool text3dList(const char* text, size_t count, long long lo, long long hi,
                std::vector<long long>& out) {
    out.clear();
    const std::string s(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        const std::string part =
            s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long v = 0;
        if (out.size() == count || !text3dLong(part.c_str(), lo, hi, v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return out.size() == count;
        start = comma + 1;
    }
}

bool text3dDouble(const char* text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return false;
    out = v;
    return true;
}

// UTF-8 on the command line, CP932 in the record; text without a CP932 form is refused.
bool text3dCp932(const char* value, std::string& out) {
    if (*value == '\0') {
        out.clear();
        return true;
    }
    std::string bytes = JQ::cp932FromUtf8(value);
    if (bytes.empty()) return false;
    out = std::move(bytes);
    return true;
}

bool setTextField(Tool3DStringData& s, const std::string& name, const char* value) {
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    struct IntField {
        const char* name;
        int32_t Tool3DStringData::*field;
    };
    static const IntField ints[] = {
        {"italic", &Tool3DStringData::italic},
        {"forwardBack", &Tool3DStringData::forwardBack},
        {"horizontalAngle", &Tool3DStringData::horizontalAngle},
        {"verticalAngle", &Tool3DStringData::verticalAngle},
        {"thickness", &Tool3DStringData::thickness},
        {"mappingType", &Tool3DStringData::mappingType},
        {"lightStrength", &Tool3DStringData::lightStrength},
        {"tilePicture", &Tool3DStringData::tilePicture},
        {"showDocumentSize", &Tool3DStringData::showDocumentSize},
        {"textureSource", &Tool3DStringData::textureSource},
    };
    for (const IntField& f : ints) {
        if (name != f.name) continue;
        long long v = 0;
        if (!text3dLong(value, kMin, kMax, v)) return false;
        s.*f.field = static_cast<int32_t>(v);
        return true;
    }
    if (name == "lightPosition") return text3dDouble(value, s.lightPosition);
    if (name == "lightDepth") return text3dDouble(value, s.lightDepth);
    if (name == "text") return text3dCp932(value, s.text);
    if (name == "faceName") return text3dCp932(value, s.faceName);
    if (name == "texturePath") {
        s.texturePath = value;
        return true;
    }
    std::vector<long long> rgb;
    if (name == "lightColor") {
        if (!text3dList(value, 3, 0, 65535, rgb)) return false;
        s.lightColor.red = static_cast<uint16_t>(rgb[0]);
        s.lightColor.green = static_cast<uint16_t>(rgb[1]);
        s.lightColor.blue = static_cast<uint16_t>(rgb[2]);
        return true;
    }
    if (name == "textureColor") {
        if (!text3dList(value, 3, kMin, kMax, rgb)) return false;
        for (size_t i = 0; i < 3; ++i) s.textureColor[i] = static_cast<int32_t>(rgb[i]);
        return true;
    }
    return false;
}

bool applyTextField(Tool3DStringData& s, const char* arg) {
    const char* eq = std::strchr(arg, '=');
    if (eq == nullptr || !setTextField(s, std::string(arg, eq), eq + 1)) {
        std::fprintf(stderr, "engine_probe: bad field %s\n", arg);
        return false;
    }
    return true;
}

void printTextSettings(const Tool3DStringData& s) {
    std::printf("text %s\nfaceName %s\nitalic %d\n", JQ::utf8FromCp932(s.text).c_str(),
                JQ::utf8FromCp932(s.faceName).c_str(), s.italic);
    std::printf("forwardBack %d\nhorizontalAngle %d\nverticalAngle %d\nthickness %d\n",
                s.forwardBack, s.horizontalAngle, s.verticalAngle, s.thickness);
    std::printf("mappingType %d\nlightPosition %.15g\nlightDepth %.15g\nlightStrength %d\n",
                s.mappingType, s.lightPosition, s.lightDepth, s.lightStrength);
    std::printf("lightColor %d %d %d\ntilePicture %d\nshowDocumentSize %d\ntextureSource %d\n",
                s.lightColor.red, s.lightColor.green, s.lightColor.blue, s.tilePicture,
                s.showDocumentSize, s.textureSource);
    std::printf("texturePath %s\ntextureColor %d %d %d\ntextureWidth %d\ntextureHeight %d\n",
                s.texturePath.c_str(), s.textureColor[0], s.textureColor[1], s.textureColor[2],
                s.textureWidth, s.textureHeight);
}

int loadTextSettingsFile(const char* path, Tool3DStringData& s) {
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "engine_probe: cannot open %s\n", path);
        return exitUsage;
    }
    ParamFileData file;
    Tool3DStringData loaded;
    if (file.read(path) != 1 || !loadStringPreset(file, loaded)) {
        std::fprintf(stderr, "refused: %s\n", kMappingPresetRefused);
        return exitEngineError;
    }
    applyStringPreset(s, loaded);
    return exitOk;
}

bool readTextTexture(const char* path, Tool3DStringData& s) {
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
    auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(h.width) *
                                                         static_cast<size_t>(h.height) * 4);
    const int shift = h.maxval > 255 ? 8 : 0;
    for (int y = 0; y < h.height; ++y) {
        const auto row = in.row(y);
        if (row.empty()) {
            std::fprintf(stderr, "engine_probe: read error\n");
            return false;
        }
        for (size_t i = 0; i < row.size(); ++i)
            (*pixels)[static_cast<size_t>(y) * row.size() + i] =
                static_cast<uint8_t>(row[i] >> shift);
    }
    s.textureSource = 0;
    s.texturePixels = std::move(pixels);
    s.textureWidth = h.width;
    s.textureHeight = h.height;
    return true;
}

bool writeText3dPam(const char* path, const std::vector<uint8_t>& rgba, int w, int h) {
    PamHeader header;
    header.width = w;
    header.height = h;
    PamWriter out;
    if (!out.create(path, header)) return false;
    for (int y = 0; y < h; ++y)
        if (!out.put(0, y,
                     {rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                      static_cast<size_t>(w) * 4}))
            return false;
    return out.finish();
}

// The whole target, image rows top first, colour as RGB and coverage as alpha.
bool writeText3dTarget(const char* path, const Tool3DString& r) {
    const int w = r.targetWidth, h = r.rows;
    if (w <= 0 || h <= 0) return true;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* bgr = r.colorRow(h - 1 - y);
        const uint8_t* cover = r.coverageRow(h - 1 - y);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            // Colour bytes are only meaningful where something was drawn.
            const bool drawn = cover[x] != 0;
            out[x * 4] = drawn ? bgr[x * 3 + 2] : 0;
            out[x * 4 + 1] = drawn ? bgr[x * 3 + 1] : 0;
            out[x * 4 + 2] = drawn ? bgr[x * 3] : 0;
            out[x * 4 + 3] = cover[x];
        }
    }
    return writeText3dPam(path, rgba, w, h);
}

bool writeTextLayer(const char* path, JQ::FBitmapRGB& layer) {
    const int w = layer.width, h = layer.height;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::vector<uint16_t> ch[4];
    for (auto& c : ch) c.resize(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint16_t* rows[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
        layer.getRow({0, y}, w, rows);
        uint16_t* a[1] = {ch[3].data()};
        layer.opequePlane->getRow({0, y}, w, a);
        for (int x = 0; x < w; ++x)
            for (size_t c = 0; c < 4; ++c)
                rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                         4 +
                     c] = static_cast<uint8_t>(ch[c][static_cast<size_t>(x)] >> 8);
    }
    return writeText3dPam(path, rgba, w, h);
}

void printTextScene(const Tool3DString& r) {
    std::printf("advance");
    for (const auto& c : r.characters) std::printf(" %d", c.advance);
    std::printf("\nmaxHeight %d\ntotalAdvance %d\nscale %.9g\ndepth %d\n", r.maxHeight,
                r.totalAdvance, r.scale, r.depth);
    std::printf("image %d %d %d %d\nminRow %d\nmaxRow %d\n", r.imageLeft, r.imageTop, r.imageWidth,
                r.imageHeight, r.minRow, r.maxRow);
}

int text3dUsage() {
    std::fprintf(stderr,
                 "usage: engine_probe text3d OUT.pam (size=M | final=DOCW,DOCH) "
                 "[settings=F.Y3S] [texture=IN.pam] [drawing=R,G,B,A] [fine=0|1] "
                 "[premultiply=1] [FIELD=VALUE ...]\n");
    return exitUsage;
}

}  // namespace

int text3dCommand(int argc, char** argv) {
    if (argc < 2) return text3dUsage();
    const char* outPath = argv[0];
    Tool3DStringData s;
    JQ::FColor16 drawing(0, 0, 0, 0xFFFF);
    std::vector<long long> size, doc, colour;
    long long fine = 1, premultiply = 0;
    const char* settingsPath = nullptr;
    const char* texturePath = nullptr;
    std::vector<const char*> fields;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "size=", 5) == 0) {
            if (!text3dList(a + 5, 1, 0, 15000, size)) return text3dUsage();
        } else if (std::strncmp(a, "final=", 6) == 0) {
            if (!text3dList(a + 6, 2, 0, 15000, doc)) return text3dUsage();
        } else if (std::strncmp(a, "settings=", 9) == 0) {
            settingsPath = a + 9;
        } else if (std::strncmp(a, "texture=", 8) == 0) {
            texturePath = a + 8;
        } else if (std::strncmp(a, "fine=", 5) == 0) {
            if (!text3dLong(a + 5, 0, 1, fine)) return text3dUsage();
        } else if (std::strncmp(a, "premultiply=", 12) == 0) {
            if (!text3dLong(a + 12, 0, 1, premultiply)) return text3dUsage();
        } else if (std::strncmp(a, "drawing=", 8) == 0) {
            if (!text3dList(a + 8, 4, 0, 65535, colour)) return text3dUsage();
            drawing =
                JQ::FColor16(static_cast<uint16_t>(colour[0]), static_cast<uint16_t>(colour[1]),
                             static_cast<uint16_t>(colour[2]), static_cast<uint16_t>(colour[3]));
        } else {
            fields.push_back(a);
        }
    }
    if (size.empty() == doc.empty()) return text3dUsage();
    if (settingsPath != nullptr) {
        if (const int rc = loadTextSettingsFile(settingsPath, s); rc != exitOk) return rc;
    }
    for (const char* f : fields)
        if (!applyTextField(s, f)) return exitUsage;
    if (texturePath != nullptr) {
        if (!readTextTexture(texturePath, s)) return exitUsage;
    } else if (s.textureSource != 0 || !s.texturePixels) {
        makeStringColorPicture(s);
    }
    Tool3DString r;
    if (!size.empty()) {
        const auto m = static_cast<int32_t>(size[0]);
        r.setParams(buildParams(s, drawing, m, m));
        r.prepareTarget(truncToInt(m * 2.5));
        r.abortState = Tool3DString::kFinal;
        r.fine = static_cast<int32_t>(fine);
        r.render();
        if (premultiply == 1) r.premultiply();
        printTextScene(r);
        if (!writeText3dTarget(outPath, r)) {
            std::fprintf(stderr, "engine_probe: cannot write %s\n", outPath);
            return exitUsage;
        }
        return exitOk;
    }
    const auto layer = renderStringPicture(r, s, drawing, static_cast<int32_t>(doc[0]),
                                           static_cast<int32_t>(doc[1]));
    printTextScene(r);
    if (!layer) {
        std::printf("layer none\n");
        return exitOk;
    }
    std::printf("layer %d %d %d %d\n", layer->offset.x, layer->offset.y, layer->width,
                layer->height);
    if (!writeTextLayer(outPath, *layer)) {
        std::fprintf(stderr, "engine_probe: cannot write %s\n", outPath);
        return exitUsage;
    }
    return exitOk;
}

int settings3dTextCommand(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[0], "text") != 0) {
        std::fprintf(stderr,
                     "usage: engine_probe settings3d text load FILE | "
                     "settings3d text save FILE [FIELD=VALUE ...]\n");
        return exitUsage;
    }
    Tool3DStringData s;
    if (std::strcmp(argv[1], "load") == 0 && argc == 3) {
        if (const int rc = loadTextSettingsFile(argv[2], s); rc != exitOk) return rc;
        printTextSettings(s);
        return exitOk;
    }
    if (std::strcmp(argv[1], "save") != 0) return settings3dTextCommand(0, nullptr);
    for (int i = 3; i < argc; ++i)
        if (!applyTextField(s, argv[i])) return exitUsage;
    ParamFileData file;
    file.description = kStringPresetTitle;
    file.sets.addSet() = stringPresetSet(s);
    if (file.write(argv[2]) != 1) {
        std::fprintf(stderr, "engine_probe: cannot write %s\n", argv[2]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
