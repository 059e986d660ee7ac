/*
 * Renders 3D text from the command line and loads or saves its settings. Both commands work on one
 * Tool3DStringData record. text3dCommand first collects its options, then fills the record in a
 * fixed order: preset file, single fields, texture. It renders either at a size M through
 * Tool3DString step by step, or for a document size through renderStringPicture, prints the
 * measurements and writes the picture. settings3dTextCommand prints a loaded preset, or writes one
 * from the defaults and the given fields. The text and face name are CP932 in the record and UTF-8
 * outside.
 */
#include "tests/tools/engine_probe/text3d_command.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/host/cp932_text.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/view3d_args.h"
#include "tools3d/mapping/mapping_preset.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/text/text_preset.h"
#include "tools3d/text/text_scene.h"

namespace engine_probe {

namespace {

// UTF-8 on the command line, CP932 in the record; text without a CP932 form is refused.
bool text3dCp932(const char* value, std::string& out) {
    // An empty value is legal and must be handled first, since an empty conversion result below
    // means failure.
    if (*value == '\0') {
        out.clear();
        return true;
    }
    std::string bytes = JQ::cp932FromUtf8(value);
    if (bytes.empty()) return false;
    out = std::move(bytes);
    return true;
}

// The text tool's own fields.
bool setTextField(Tool3DStringData& s, const std::string& name, const char* value) {
    if (name == "text") return text3dCp932(value, s.text);
    if (name == "faceName") return text3dCp932(value, s.faceName);
    // A name other than these two leaves field null, and the value is then refused before it is
    // parsed. The int32_t limits passed to view3dLong keep the cast below exact.
    int32_t* field = name == "italic" ? &s.italic : name == "thickness" ? &s.thickness : nullptr;
    long long v = 0;
    if (field == nullptr || !view3dLong(value, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max(), v))
        return false;
    *field = static_cast<int32_t>(v);
    return true;
}

bool applyTextField(Tool3DStringData& s, const char* arg) {
    return applyView3dField(s, arg, setTextField);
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
    // Opened just to tell a file that cannot be opened, which gives exitUsage, from one whose
    // contents are refused, which gives exitEngineError.
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "engine_probe: cannot open %s\n", path);
        return exitUsage;
    }
    ParamFileData file;
    // Read into a record of its own, so a refused preset leaves s as it was.
    Tool3DStringData loaded;
    if (file.read(path) != 1 || !loadStringPreset(file, loaded)) {
        std::fprintf(stderr, "refused: %s\n", kMappingPresetRefused);
        return exitEngineError;
    }
    applyStringPreset(s, loaded);
    return exitOk;
}

bool readTextTexture(const char* path, Tool3DStringData& s) {
    std::vector<uint8_t> pixels;
    int32_t w = 0, h = 0;
    if (!readView3dPicture(path, pixels, w, h)) return false;
    // Replaces whatever source a preset chose. text3dCommand calls this after the preset and the
    // fields, so the picture from the command line wins.
    s.textureSource = 0;
    s.texturePixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    s.textureWidth = w;
    s.textureHeight = h;
    return true;
}

// The whole target, image rows top first, colour as RGB and coverage as alpha.
bool writeText3dTarget(const char* path, const Tool3DString& r) {
    const int w = r.targetWidth, h = r.rows;
    // An empty target counts as success, but no file is created.
    if (w <= 0 || h <= 0) return true;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The target's rows run bottom up: with h = 3, output row 0 comes from row 2 and output
        // row 2 from row 0.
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
    return writeView3dPam(path, rgba.data(), w, h, static_cast<size_t>(w) * 4);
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
    std::vector<long long> size, doc;
    long long fine = 1, premultiply = 0;
    const char* settingsPath = nullptr;
    const char* texturePath = nullptr;
    std::vector<const char*> fields;
    // Settings, texture and fields are just remembered in this loop, so settings= may follow a
    // FIELD=VALUE and still be applied before it; the field then overrides the preset.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "size=", 5) == 0) {
            if (!view3dList(a + 5, 1, 0, 15000, size)) return text3dUsage();
        } else if (std::strncmp(a, "final=", 6) == 0) {
            if (!view3dList(a + 6, 2, 0, 15000, doc)) return text3dUsage();
        } else if (std::strncmp(a, "settings=", 9) == 0) {
            settingsPath = a + 9;
        } else if (std::strncmp(a, "texture=", 8) == 0) {
            texturePath = a + 8;
        } else if (std::strncmp(a, "fine=", 5) == 0) {
            if (!view3dLong(a + 5, 0, 1, fine)) return text3dUsage();
        } else if (std::strncmp(a, "premultiply=", 12) == 0) {
            if (!view3dLong(a + 12, 0, 1, premultiply)) return text3dUsage();
        } else if (std::strncmp(a, "drawing=", 8) == 0) {
            if (!view3dColor(a + 8, drawing)) return text3dUsage();
        } else {
            fields.push_back(a);
        }
    }
    // Exactly one of size= and final= must be given: with both or neither the two sides are equal
    // and the usage is printed.
    if (size.empty() == doc.empty()) return text3dUsage();
    if (settingsPath != nullptr) {
        if (const int rc = loadTextSettingsFile(settingsPath, s); rc != exitOk) return rc;
    }
    for (const char* f : fields)
        if (!applyTextField(s, f)) return exitUsage;
    if (texturePath != nullptr) {
        if (!readTextTexture(texturePath, s)) return exitUsage;
    } else if (s.textureSource != 0 || !s.texturePixels) {
        // Reached without texture= when the record's source is not 0 or it has no pixels yet; a
        // record with source 0 and pixels keeps them.
        makeStringColorPicture(s);
    }
    Tool3DString r;
    if (!size.empty()) {
        const auto m = static_cast<int32_t>(size[0]);
        r.setParams(buildParams(s, drawing, m, m));
        // The argument is two and a half times M, cut to a whole number: M = 101 gives 252.5, so
        // 252.
        r.prepareTarget(truncToInt(m * 2.5));
        // abortState and fine are set before render runs, and premultiply works on the rendered
        // pixels. The options fine and premultiply take effect in this branch alone.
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
    // No layer is a valid outcome: the measurements are still printed, the run succeeds and
    // OUT.pam is not written.
    if (!layer) {
        std::printf("layer none\n");
        return exitOk;
    }
    std::printf("layer %d %d %d %d\n", layer->offset.x, layer->offset.y, layer->width,
                layer->height);
    if (!writeView3dLayer(outPath, *layer)) {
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
    // Calls itself with no arguments to print the usage; argc is tested first there, so the null
    // argv is not read. A load with extra arguments ends here too.
    if (std::strcmp(argv[1], "save") != 0) return settings3dTextCommand(0, nullptr);
    // The fields are applied before the file is written, so a bad one leaves FILE as it was. They
    // start from a default record, not from the file's contents.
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
