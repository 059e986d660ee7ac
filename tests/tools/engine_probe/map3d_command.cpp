/*
 * Renders a textured 3D mapping scene to a PAM image and reads or writes the presets that describe
 * such a scene. Both commands gather their input in one Tool3DMappingData: the preset goes in
 * first, then the FIELD=VALUE arguments, so an explicit field overrides the preset. The renderer
 * adds the picture last, and then either draws at a given size or asks for the finished layer of a
 * document. Scene values go to stdout and failures to stderr, with the exit code telling bad input
 * from a refused preset.
 */
#include "tests/tools/engine_probe/map3d_command.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/text3d_command.h"
#include "tests/tools/engine_probe/view3d_args.h"
#include "tools3d/mapping/mapping_preset.h"
#include "tools3d/mapping/mapping_scene.h"

namespace engine_probe {

namespace {

// The mapping tool's own field.
bool setMappingField(Tool3DMappingData& s, const std::string& name, const char* value) {
    // Takes part in applyView3dField as the handler for this tool's own field names. The value is
    // limited to the int32 range, so the cast below loses nothing, and false covers both an
    // unknown name and a bad number.
    long long v = 0;
    if (name != "primitive" || !view3dLong(value, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(), v))
        return false;
    s.primitive = static_cast<int32_t>(v);
    return true;
}

bool applyField(Tool3DMappingData& s, const char* arg) {
    return applyView3dField(s, arg, setMappingField);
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
    // Opened and closed again just to tell a missing file, exitUsage, from one whose content is
    // refused, exitEngineError.
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "engine_probe: cannot open %s\n", path);
        return exitUsage;
    }
    ParamFileData file;
    // The preset is loaded into a separate object, and applyMappingPreset carries it over only
    // after success, so a refused file leaves s as it was.
    Tool3DMappingData loaded;
    if (file.read(path) != 1 || !loadMappingPreset(file, loaded)) {
        std::fprintf(stderr, "refused: %s\n", kMappingPresetRefused);
        return exitEngineError;
    }
    applyMappingPreset(s, loaded);
    return exitOk;
}

bool readTexture(const char* path, Tool3DMappingData& s) {
    std::vector<uint8_t> pixels;
    int32_t w = 0, h = 0;
    if (!readView3dPicture(path, pixels, w, h)) return false;
    // map3dCommand copies textureSource into the renderer's colorMode, so it has to agree with the
    // picture set here.
    s.textureSource = 0;
    return setPicture(s, std::move(pixels), w, h);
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

// Arguments are collected first and applied later in a fixed order, so their order on the command
// line does not decide between a preset, a field and a texture.
int map3dCommand(int argc, char** argv) {
    if (argc < 2) return map3dUsage();
    const char* outPath = argv[0];
    Tool3DMappingData s;
    JQ::FColor16 drawing(0, 0, 0, 0xFFFF);
    std::vector<long long> size, doc;
    const char* settingsPath = nullptr;
    const char* texturePath = nullptr;
    std::vector<const char*> fields;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "size=", 5) == 0) {
            if (!view3dList(a + 5, 2, 0, 15000, size)) return map3dUsage();
        } else if (std::strncmp(a, "final=", 6) == 0) {
            if (!view3dList(a + 6, 2, 0, 15000, doc)) return map3dUsage();
        } else if (std::strncmp(a, "settings=", 9) == 0) {
            settingsPath = a + 9;
        } else if (std::strncmp(a, "texture=", 8) == 0) {
            texturePath = a + 8;
        } else if (std::strncmp(a, "drawing=", 8) == 0) {
            if (!view3dColor(a + 8, drawing)) return map3dUsage();
        } else {
            // Whatever has no known prefix is held back as a field. It is checked when applied,
            // after the settings file.
            fields.push_back(a);
        }
    }
    // Exactly one of size and final must be given: the two tests are equal when both are missing
    // and when both are present.
    if (size.empty() == doc.empty()) return map3dUsage();
    if (settingsPath != nullptr) {
        if (const int rc = loadSettingsFile(settingsPath, s); rc != exitOk) return rc;
    }
    for (const char* f : fields)
        if (!applyField(s, f)) return exitUsage;
    // The texture comes after preset and fields, so texture= replaces their textureSource with 0.
    // Without it, makeColorPicture works from the final settings.
    if (texturePath != nullptr) {
        if (!readTexture(texturePath, s)) return exitUsage;
    } else {
        makeColorPicture(s);
    }
    Tool3DMapping r;
    if (!size.empty()) {
        prepareScene(r, s, drawing, {static_cast<int32_t>(size[0]), static_cast<int32_t>(size[1])});
        r.colorMode = s.textureSource;
        // Starts as an empty range: minRow lies above the 15000 limit on size and maxRow lies
        // below zero, so a real row can lower the one and raise the other.
        r.minRow = 100000;
        r.maxRow = -100000;
        r.progressMode = Tool3DMapping::kFinal;
        // The buffer is cleared before render, and after prepareScene has been given the size.
        r.clearBuffer();
        r.render();
        printScene(r);
        // A zero side passes the argument check, so size=0,100 can get here. With no pixels the
        // scene values are still printed, no file is written and the exit code is exitOk. A row
        // takes width * 4 bytes.
        if (r.width > 0 && r.height > 0 &&
            !writeView3dPam(outPath, r.pixelBuffer.data(), r.width, r.height,
                            static_cast<size_t>(r.width) * 4)) {
            std::fprintf(stderr, "engine_probe: cannot write %s\n", outPath);
            return exitUsage;
        }
        return exitOk;
    }
    const auto layer = renderFinalPicture(r, s, drawing, static_cast<int32_t>(doc[0]),
                                          static_cast<int32_t>(doc[1]));
    printScene(r);
    // Having no layer is a valid outcome, reported as "layer none" with exitOk, and OUT is not
    // created.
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

// The "text" presets are handed over with argv unshifted, so the other command sees "text" as its
// first argument too.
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
    // Calls itself with no arguments to reach the usage message: argc 0 fails both argc tests
    // before argv is looked at. A load with extra arguments ends up here as well.
    if (std::strcmp(argv[1], "save") != 0) return settings3dCommand(0, nullptr);
    // A save starts from the default settings, not from the existing file, and writes nothing if a
    // field is refused.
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
