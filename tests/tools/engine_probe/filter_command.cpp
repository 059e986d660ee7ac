// engine_probe filter: IN (RGB_ALPHA, RGB, GRAYSCALE or CMYK with or without alpha, MAXVAL 255 or
// 65535) becomes one layer of that layout and depth (its alpha the opacity plane); the filter runs
// over it through the masks (sel=) inside area=, or from an adjustment layer above it (adjust=1),
// and OUT receives the layer (with adjust=1 the composite) as RGB_ALPHA at 65535. The
// pseudo-class feather softens a GRAYSCALE IN with the feathering blur. Exit 0 done, 1 usage or
// file, 2 the filter raised JQ::Err (its code on stderr), 3 an unknown class or key.
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/filter_buffered_command.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/filter_command_run.h"
#include "tests/tools/engine_probe/filter_input_layer.h"
#include "tests/tools/engine_probe/filter_plugin_command.h"
#include "tests/tools/engine_probe/filter_text_raster_command.h"
#include "tests/tools/engine_probe/filter_tone_command.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/env/heap_policy.h"
#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/adjust/feather_mask.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// Has the same value as exitRefused in engine_probe.h, so a caller sees 3 in both cases.
constexpr int exitUnknown = 3;

// The list is a local static, created at first use, so it exists whenever a registering function
// runs. Adding a row can move the others in memory, so pointers to rows may be handed out after
// the registering is finished, as filterProbeFind does.
std::vector<ProbeFilterClass>& filterProbeRows() {
    static std::vector<ProbeFilterClass> rows;
    return rows;
}

int filterUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe filter: %s\n"
                 "usage: engine_probe filter CLASS IN.pam OUT.pam [name=value ...]\n",
                 why);
    return exitUsage;
}

// Takes the full int32_t range, so the key functions below set no narrower limits of their own.
bool filterProbeInt(const std::string& value, int32_t& out) {
    long v = 0;
    if (!parseInt(value, INT32_MIN, INT32_MAX, v)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

template <class T>
std::unique_ptr<Filter> filterProbeMake() {
    return std::make_unique<T>();
}

// For filters without settings. Any key that is not one of the general options then ends with exit
// code 3.
bool filterProbeNoKeys(Filter&, const std::string&, const std::string&) {
    return false;
}

// Key, list and length are all tested before the first write, so a refused tint leaves the filter
// unchanged. Exactly four values are wanted.
bool filterProbeMonoKey(Filter& f, const std::string& key, const std::string& value) {
    std::vector<long> v;
    if (key != "tint" || !filterProbeList(value, v, 0, 65535) || v.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        static_cast<FilterMono&>(f).tint[i] = static_cast<uint16_t>(v[i]);
    return true;
}

// The key is compared first and the value parsed after, so another key returns false without
// touching the field. The functions below follow the same pattern, and their casts rely on the
// maker registered beside them.
bool filterProbeBrightKey(Filter& f, const std::string& key, const std::string& value) {
    return key == "factor" && filterProbeInt(value, static_cast<FilterBright&>(f).factor);
}

bool filterProbeContrastKey(Filter& f, const std::string& key, const std::string& value) {
    return key == "contrast" && filterProbeInt(value, static_cast<FilterContrast&>(f).contrast);
}

bool filterProbeBrightContrastKey(Filter& f, const std::string& key, const std::string& value) {
    auto& bc = static_cast<FilterBrightContrast&>(f);
    if (key == "brightness") return filterProbeInt(value, bc.brightness);
    return key == "contrast" && filterProbeInt(value, bc.contrast);
}

bool filterProbeDigitKey(Filter& f, const std::string& key, const std::string& value) {
    return key == "levels" && filterProbeInt(value, static_cast<FilterDigit&>(f).levels);
}

bool filterProbeBalanceKey(Filter& f, const std::string& key, const std::string& value) {
    auto& b = static_cast<FilterColorBrance3&>(f);
    if (key == "mode") return filterProbeInt(value, b.mode);
    std::vector<long> v;
    // Takes one or more strengths. The number of them is not fixed here, and the list replaces the
    // filter's former strengths as a whole.
    if (key != "strengths" || !filterProbeList(value, v, INT32_MIN, INT32_MAX)) return false;
    b.strengths.assign(v.begin(), v.end());
    return true;
}

bool filterProbeOlderBalanceKey(Filter& f, const std::string& key, const std::string& value) {
    auto& b = static_cast<FilterColorBrance&>(f);
    if (key == "curve") return filterProbeInt(value, b.curve);
    if (key == "saturation") return filterProbeInt(value, b.saturation);
    return key == "brightness" && filterProbeInt(value, b.brightness);
}

bool filterProbeHlsKey(Filter& f, const std::string& key, const std::string& value) {
    auto& h = static_cast<FilterHLS&>(f);
    if (key == "hue") return filterProbeInt(value, h.hue);
    if (key == "lightness") return filterProbeInt(value, h.lightness);
    if (key == "saturation") return filterProbeInt(value, h.saturation);
    return key == "mode" && filterProbeInt(value, h.mode);
}

bool filterProbeMosaicKey(Filter& f, const std::string& key, const std::string& value) {
    return key == "cell" && filterProbeInt(value, static_cast<FilterMozaic2&>(f).cellSize);
}

// Registers the classes itself, so a caller needs no earlier setup. The name must match exactly,
// and null tells filterCommand to look among the commands next.
const ProbeFilterClass* filterProbeFind(const char* name) {
    registerProbeFilterClasses();
    for (const ProbeFilterClass& row : filterProbeRows())
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// A clock that moves 300 ms at each reading, so the periodic preview comes every other step.
struct FilterProbeClock : JQGlobal::Env {
    int32_t now = 0;
    // The addition comes before the return, so the first reading is 300 and the second 600. The
    // times depend on the number of readings and not on the machine, which keeps the printed
    // progress repeatable.
    int32_t clock() override { return now += 300; }
};

// Writes a plane as GRAYSCALE at 65535.
bool writeFilterPlane(FBitmap& plane, const char* path) {
    PamHeader header;
    header.width = plane.width;
    header.height = plane.height;
    header.depth = 1;
    header.maxval = 65535;
    header.tupltype = "GRAYSCALE";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < plane.height; ++y) {
        // The buffer is refilled for each row with two bytes a sample, high byte first as PAM
        // stores 16-bit samples: 0x1234 becomes 12 34.
        bytes.clear();
        for (int32_t x = 0; x < plane.width; ++x) {
            const uint16_t v = plane.getPixel({x, y});
            bytes.push_back(static_cast<uint8_t>(v >> 8));
            bytes.push_back(static_cast<uint8_t>(v));
        }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

// A GRAYSCALE picture as a 16-bit mask plane.
std::unique_ptr<FBitmap> readFilterSelection(const char* path, std::string& error) {
    PamReader in;
    if (!in.open(path, error)) return nullptr;
    const PamHeader& h = in.header();
    // Colour pictures and pictures with alpha are refused here, since a mask has one value a
    // pixel.
    if (h.depth != 1 || (h.maxval != 255 && h.maxval != 65535)) {
        error = "want a GRAYSCALE selection at MAXVAL 255 or 65535";
        return nullptr;
    }
    std::unique_ptr<FBitmap> plane(FBitmap::createPlane(h.width, h.height, 0, 16, nullptr));
    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128 becomes
    // 32896, or 0x8080. Full selection stays full at either depth.
    const uint32_t widen = h.maxval == 255 ? 257 : 1;
    std::vector<uint16_t> samples(static_cast<size_t>(h.width));
    for (int y = 0; y < h.height; ++y) {
        const std::span<const uint16_t> row = in.row(y);
        // An empty row is how the reader reports a failure. The half-filled plane is then freed
        // and the caller gets the message.
        if (row.empty()) {
            error = "read error";
            return nullptr;
        }
        for (int x = 0; x < h.width; ++x)
            samples[static_cast<size_t>(x)] =
                static_cast<uint16_t>(row[static_cast<size_t>(x)] * widen);
        uint16_t* rowsOut[1] = {samples.data()};
        plane->putRow({0, y}, h.width, rowsOut, false);
    }
    return plane;
}

// Tiled planes, whose row reads give what their point reads give.
bool readsRows(const FBitmap* plane) {
    // Either tiled depth will do. A null pointer gives false, as dynamic_cast passes null through.
    return dynamic_cast<const FBitmapNBit<PixBlk16, 16>*>(plane) ||
           dynamic_cast<const FBitmapNBit<PixBlk8, 8>*>(plane);
}

// Reads row y's colour (three planes, 0 where a plane does not reach) and opacity row by row
// where the layer's planes allow it; false: read it point by point.
bool readLayerRow(FBitmap& layer, int32_t y, std::array<std::vector<uint16_t>, 4>& rows) {
    auto* multi = dynamic_cast<FBitmapMLT*>(&layer);
    // A hidden plane shifts the colour's channels: point reads only.
    if (!multi || multi->planes.count != 3) return false;
    for (FBitmap* plane : multi->planes)
        if (!plane || !plane->visible || !readsRows(plane)) return false;
    FBitmap* opacity = layer.opequePlane;
    // The opacity row is read over the full layer width into a buffer that is not cleared first. A
    // plane smaller than the layer is therefore left to the point reads.
    if (opacity &&
        (!readsRows(opacity) || opacity->width < layer.width || opacity->height < layer.height))
        return false;
    // The buffers still hold the previous row. Without this, a plane that ends early would leave
    // old samples in the part it does not reach.
    for (size_t ch = 0; ch < 3; ++ch) std::fill(rows[ch].begin(), rows[ch].end(), 0);
    uint16_t* colour[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    layer.getRow({0, y}, layer.width, colour);
    if (opacity) {
        uint16_t* a[1] = {rows[3].data()};
        opacity->getRow({0, y}, layer.width, a);
    } else {
        // A layer without an opacity plane is opaque throughout.
        std::fill(rows[3].begin(), rows[3].end(), 0xFFFF);
    }
    return true;
}

// OUT as RGB_ALPHA at 65535, or (rgb8) as RGB at 255: the high byte of each sample, which is
// the sample itself on an 8-bit layer; the opacity is left out.
bool writeFilterLayer(FBitmap& layer, const char* path, bool rgb8) {
    PamHeader header;
    header.width = layer.width;
    header.height = layer.height;
    header.depth = rgb8 ? 3 : 4;
    header.maxval = rgb8 ? 255 : 65535;
    header.tupltype = rgb8 ? "RGB" : "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    // One row is three bytes a pixel for RGB at 255, or four samples of two bytes for RGB_ALPHA at
    // 65535. A layer 10 wide needs 30 or 80 bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(layer.width) * (rgb8 ? 3 : 8));
    std::array<std::vector<uint16_t>, 4> rows;
    for (auto& r : rows) r.resize(static_cast<size_t>(layer.width));
    for (int32_t y = 0; y < layer.height; ++y) {
        // The choice between row and point reads is made again for each row. Both fill the same
        // four buffers, so the writing below does not depend on the way taken.
        if (!readLayerRow(layer, y, rows)) {
            for (int32_t x = 0; x < layer.width; ++x) {
                PixVec c;
                layer.getColor({x, y}, c);
                const auto i = static_cast<size_t>(x);
                // A colour with fewer than three components has the rest written as 0.
                for (int32_t ch = 0; ch < 3; ++ch)
                    rows[static_cast<size_t>(ch)][i] = ch < c.size() ? c.get(ch) : 0;
                rows[3][i] = layer.opequePlane ? layer.opequePlane->getPixel({x, y}) : 0xFFFF;
            }
        }
        uint8_t* b = bytes.data();
        if (rgb8) {
            for (size_t x = 0; x < rows[0].size(); ++x)
                for (size_t ch = 0; ch < 3; ++ch) *b++ = static_cast<uint8_t>(rows[ch][x] >> 8);
            // The row is complete here, and the continue keeps it from being packed a second time
            // at 16 bits.
            if (!out.put(0, y, bytes)) return false;
            continue;
        }
        // Packs pixel by pixel in the order of the row buffers, three colours and then opacity,
        // with the high byte first.
        for (size_t x = 0; x < rows[0].size(); ++x)
            for (const auto& plane : rows) {
                *b++ = static_cast<uint8_t>(plane[x] >> 8);
                *b++ = static_cast<uint8_t>(plane[x]);
            }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

// Prints the progress the filter reports, and a periodic preview when the filter had one
// since the last step.
struct FilterProbeEngine : Engine {
    bool print = false;
    // Borrowed from the caller and allowed to be null. It must outlive the run, as begin and step
    // read its lastPreview.
    const Filter* filter = nullptr;
    int32_t seenPreview = 0;
    void begin(int32_t total, const char*) override {
        if (print) std::printf("begin %d\n", total);
        // Takes the filter's present preview mark as the starting point, so a preview from before
        // the run is not printed as new.
        if (filter) seenPreview = filter->lastPreview;
    }
    void step(int32_t count) override {
        // The line comes before the step line, so the output shows the preview as belonging to the
        // step that is being reported. The mark is then brought up to date even when printing is
        // off.
        if (print && filter && filter->lastPreview != seenPreview) std::printf("preview\n");
        if (filter) seenPreview = filter->lastPreview;
        if (print) std::printf("step %d\n", count);
    }
    // Returns 0 in all cases and leaves the preview mark alone.
    int32_t end() override {
        if (print) std::printf("end\n");
        return 0;
    }
};

}  // namespace

// Comma-separated whole numbers.
bool filterProbeList(const std::string& text, std::vector<long>& out, long lo, long hi) {
    // With the bounds 0 and 65535, "10,20,30" gives three values, while one part out of range
    // refuses the whole text. A comma at the very end adds no value, because getline finds nothing
    // after it. Empty text gives an empty list and so false. out is cleared at the start and may
    // hold the first parts after a failure, so callers must look at the result first.
    std::stringstream in(text);
    std::string part;
    out.clear();
    while (std::getline(in, part, ',')) {
        long v = 0;
        if (!parseInt(part, lo, hi, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// Open to the other registering files. The row is copied, but its name is compared through the
// stored value later, so a string literal is the natural thing to pass.
void registerProbeFilterClass(const ProbeFilterClass& row) {
    filterProbeRows().push_back(row);
}

// The flag makes a second call harmless; without it every row would be added again. It is a plain
// bool, so the first call belongs on the main thread, where filterCommand makes it before starting
// a worker.
void registerProbeFilterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerProbeFilterClass({"FilterNega", filterProbeMake<FilterNega>, filterProbeNoKeys});
    registerProbeFilterClass({"FilterMono", filterProbeMake<FilterMono>, filterProbeMonoKey});
    registerProbeFilterClass(
        {"FilterWhiteToTrns", filterProbeMake<FilterWhiteToTrns>, filterProbeNoKeys});
    registerProbeFilterClass({"FilterBright", filterProbeMake<FilterBright>, filterProbeBrightKey});
    registerProbeFilterClass(
        {"FilterContrast", filterProbeMake<FilterContrast>, filterProbeContrastKey});
    registerProbeFilterClass({"FilterBrightContrast", filterProbeMake<FilterBrightContrast>,
                              filterProbeBrightContrastKey});
    registerProbeFilterClass({"FilterDigit", filterProbeMake<FilterDigit>, filterProbeDigitKey});
    registerProbeFilterClass(
        {"FilterColorBrance3", filterProbeMake<FilterColorBrance3>, filterProbeBalanceKey});
    registerProbeFilterClass(
        {"FilterColorBrance", filterProbeMake<FilterColorBrance>, filterProbeOlderBalanceKey});
    registerProbeFilterClass({"FilterHLS", filterProbeMake<FilterHLS>, filterProbeHlsKey});
    registerProbeFilterClass(
        {"FilterMozaic2", filterProbeMake<FilterMozaic2>, filterProbeMosaicKey});
    // These add the rows of the other filter families to the same list, so one lookup serves them
    // all.
    registerProbeToneCurve();
    registerProbeBufferedFilters();
    registerProbePluginFilter();
}

namespace {

// engine_probe filter feather IN.pam OUT.pam radius=R: IN a GRAYSCALE selection, OUT the
// feathered selection as GRAYSCALE at 65535.
int featherCommand(int argc, char** argv) {
    // -1 stands for a radius that was not given, which 0 cannot do, since it is within the
    // accepted range. If radius= is repeated, the last one counts.
    long radius = -1;
    for (int i = 3; i < argc; ++i) {
        const std::string arg(argv[i]);
        // rfind with position 0 tests whether the text starts with radius=, and 7 is the length of
        // that prefix. For radius=12 the number is parsed from "12".
        if (arg.rfind("radius=", 0) != 0 || !parseInt(arg.substr(7), 0, 500, radius)) {
            std::fprintf(stderr, "engine_probe filter: unknown key or value %s\n", argv[i]);
            return exitUnknown;
        }
    }
    if (radius < 0) return filterUsage("feather needs radius=R");
    // The engine services are installed before the first plane is made, as filterCommand does for
    // its own path.
    installTreeServices();
    installStorageServices();
    std::string error;
    std::unique_ptr<FBitmap> plane = readFilterSelection(argv[1], error);
    if (!plane) return filterUsage(error.c_str());
    // The blur works in place, so the same plane is written out afterwards. A false result is
    // reported as an engine error and nothing is written.
    if (!featherMaskBlur(nullptr, *plane, static_cast<int32_t>(radius))) {
        std::fprintf(stderr, "engine_probe filter: feathering failed\n");
        return exitEngineError;
    }
    if (!writeFilterPlane(*plane, argv[2])) return filterUsage("cannot write OUT");
    return exitOk;
}

}  // namespace

// Runs in this order: find the class, read the options, build and perhaps archive the filter, load
// the picture into a tree, run, write. For a filter row the object exists before the options are
// read and takes its keys directly. For a command the keys are gathered and the object is built
// from them afterwards. An engine error thrown on the way is left to main.
int filterCommand(int argc, char** argv) {
    if (argc < 3) return filterUsage("missing arguments");
    // The two pseudo-classes have argument handling of their own and leave before the lookup, so
    // no registered class can use these names.
    if (std::strcmp(argv[0], "feather") == 0) return featherCommand(argc, argv);
    if (std::strcmp(argv[0], "TextRaster") == 0) return textRasterCommand(argc, argv);
    const ProbeFilterClass* row = filterProbeFind(argv[0]);
    // Commands are looked up when no filter row matched. Past the check below exactly one of row
    // and command is set, and the later branches on command rely on that.
    const ProbeCommandClass* command = row ? nullptr : findProbeCommandClass(argv[0]);
    if (!row && !command) {
        std::fprintf(stderr, "engine_probe filter: unknown class %s\n", argv[0]);
        return exitUnknown;
    }
    // The program's own keeping of tile memory: a layer's chunks come from the heap, not from a
    // mapping each that is unmapped again at the end.
    keepFreedTileMemory();
    installTreeServices();
    installStorageServices();
    // For a command this stays null until its build below, so nothing in the option loop may use
    // the filter unless row is set.
    std::unique_ptr<Filter> filter = row ? row->make() : nullptr;
    ProbeKeys commandKeys;
    ProbeRunSetup setup;
    // Left empty unless model= is given, so that the filter's own colour model is kept. Any number
    // in the range could be meant, so none can stand for absence.
    std::optional<int32_t> colourModel;
    std::unique_ptr<FBitmap> selection;
    std::string dumpPath;
    BoundRect area;
    bool hasArea = false;
    int32_t archiveLevel = -1;
    bool progress = false;
    bool adjust = false;
    bool outRgb8 = false;
    bool threaded = false;  // thread=1 or cancel-at=: a confirmed run through the worker
    int32_t cancelAt = 0;
    // The class, IN and OUT take the first three places, so options start at index 3.
    for (int i = 3; i < argc; ++i) {
        // The split is at the first equals sign, so a value may contain more of them: sel=a=b.pam
        // gives the key sel and the value a=b.pam.
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) return filterUsage("options are name=value");
        const std::string key(argv[i], static_cast<size_t>(eq - argv[i]));
        const std::string value(eq + 1);
        std::vector<long> v;
        std::string error;
        // The general options are tested before the class sees anything. A filter or command key
        // with one of these names, such as area or out, would never get through to it.
        if (key == "sel") {
            selection = readFilterSelection(value.c_str(), error);
            if (!selection) return filterUsage(error.c_str());
        } else if (key == "area") {
            if (!filterProbeList(value, v, INT32_MIN, INT32_MAX) || v.size() != 4)
                return filterUsage("area=L,T,R,B");
            area.set(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                     static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]), true);
            hasArea = true;
        } else if (key == "archive") {
            long level = 0;
            if (!parseInt(value, 0, 2, level)) return filterUsage("archive=0|1|2");
            archiveLevel = static_cast<int32_t>(level);
        } else if (key == "dump") {
            dumpPath = value;
        } else if (key == "progress") {
            progress = value == "1";
        } else if (key == "adjust") {
            adjust = value == "1";
        } else if (key == "out") {
            if (value != "rgb8") return filterUsage("out=rgb8");
            outRgb8 = true;
        } else if (key == "model") {
            long model = 0;
            if (!parseInt(value, -128, 127, model)) return filterUsage("model=N");
            // The parse limits are those of a signed byte. The value is held back until the filter
            // exists, which for a command is after this loop.
            colourModel = static_cast<int32_t>(model);
        } else if (command) {
            long n = 0;
            if (key == "thread") {
                if (value != "1") return filterUsage("thread=1");
                threaded = true;
            } else if (key == "cancel-at") {
                if (!parseInt(value, 1, INT32_MAX, n)) return filterUsage("cancel-at=K");
                cancelAt = static_cast<int32_t>(n);
                // A cancel point needs the run through the worker, so cancel-at= switches it on
                // without thread=1.
                threaded = true;
            } else if (key == "rand") {
                if (!parseInt(value, 0, UINT32_MAX, n)) return filterUsage("rand=N");
                setup.randomState = static_cast<uint32_t>(n);
            } else if (key == "time") {
                if (!parseInt(value, 0, LONG_MAX, n)) return filterUsage("time=S");
                setup.timeSeconds = n;
            } else {
                // Commands have their keys judged when they are built, so a wrong name is not
                // noticed in this loop. The pairs keep the order in which they were typed.
                commandKeys.emplace_back(key, value);
            }
        } else if (!row->setKey(*filter, key, value)) {
            std::fprintf(stderr, "engine_probe filter: unknown key or value %s\n", argv[i]);
            return exitUnknown;
        }
    }
    if (command) {
        std::string buildError;
        // The null result covers keys and values the command does not accept, with the reason in
        // buildError. It gives the same exit code as a refused filter key.
        filter = command->build(commandKeys, setup, buildError);
        if (!filter) {
            std::fprintf(stderr, "engine_probe filter: %s\n", buildError.c_str());
            return exitUnknown;
        }
    }
    // Set here for both kinds alike, after a command is built and before the filter is written to
    // the archive.
    if (colourModel) filter->colourModel = *colourModel;
    // Writes the filter to memory and goes on with the one rebuilt from those bytes, so the output
    // shows whether the settings survive storage. The dump is taken from the same bytes and
    // therefore needs archive= as well as dump=.
    if (archiveLevel >= 0) {
        BuffArc arc(256, 256);
        arc.formatLevel = archiveLevel;
        filter->write(arc);
        if (!dumpPath.empty()) {
            std::ofstream dump(dumpPath, std::ios::binary);
            dump.write(reinterpret_cast<const char*>(arc.bytes().data()), arc.size());
            if (!dump) return filterUsage("cannot write the dump");
        }
        // The filter from the option loop is destroyed here. Pointers to the filter must be taken
        // after this point, as engine.filter is below.
        filter = createFilterFromArchive(arc);
        if (!filter) return filterUsage("the archive did not rebuild the filter");
    }
    int32_t maxval = 0;
    std::string error;
    // The layout decides both the reader here and the writer at the end: grey and four-ink
    // pictures are written through the composite, RGB ones from their samples.
    const bool ownLayout = isGreyOrCmykPam(argv[1]);
    // Four-ink layers go through RGB (for the filters that take RGB only, and for OUT).
    if (ownLayout) installProbeTables(nullptr);
    std::unique_ptr<FBitmap> in = ownLayout ? readGreyOrCmykLayer(argv[1], error)
                                            : readPamLayer(argv[1], kAnyRgbPam, error, &maxval);
    if (!in) return filterUsage(error.c_str());
    auto root = std::make_unique<FBitmapRoot>(in->width, in->height);
    // Kept as a plain pointer because the next line hands the layer over to the tree. in is empty
    // after that, and root has to stay alive while layer is used.
    FBitmap* layer = in.get();
    root->appendChild(in.release(), false);
    // The filter is moved into the adjustment layer and works while the composite is made. This
    // path returns before the masks, the area, the clock and the worker are set up, so sel=,
    // area=, progress=, rand= and time= have no part in it.
    if (adjust) {
        // The filter works from an adjustment layer above: OUT is the composite.
        auto* layerAbove = new FBitmapFilterPixBlk(layer->width, layer->height, 0);
        layerAbove->setFilter(new AdjustmentFilter(std::move(filter)), true);
        root->appendChild(layerAbove, false);
        if (!writeComposite(*root, argv[2])) return filterUsage("cannot write OUT");
        return exitOk;
    }
    FilterProbeClock clock;
    // The environment is global and points to a local object. It is set back to null after the
    // run, before the clock goes out of scope.
    if (progress) JQGlobal::setEnvironment(&clock);
    FilterProbeEngine engine;
    engine.print = progress;
    // Taken after the building and the archive trip, so it is the filter that will really run.
    engine.filter = filter.get();
    engine.target = layer;
    engine.displayRoot = root.get();
    engine.documentRoot = root.get();
    filter->progressShown = progress ? 1 : 0;
    std::vector<FBitmap*> masks;
    // The list borrows the plane, while selection keeps owning it until the function returns.
    // Without sel= the list is empty.
    if (selection) masks.push_back(selection.get());
    // The three calls belong together in this order. Everything is captured by reference, so the
    // lambda can be called here or on a worker, provided this function waits for the worker to
    // finish.
    const auto runFilter = [&] {
        filter->begin(nullptr, engine);
        filter->run(engine, masks, hasArea ? &area : nullptr);
        filter->end(nullptr, engine);
    };
    if (command && threaded) {
        // The worker thread the run starts takes rand= as its first state; time= holds too.
        std::optional<FixedFilterSeedSource> fixedTime;
        // emplace returns a reference to the new source, and its address becomes the global one.
        // The object lives in this block, so the global pointer is cleared before the block ends.
        if (setup.timeSeconds) setFilterSeedSource(&fixedTime.emplace(*setup.timeSeconds));
        if (setup.randomState) setRuntimeRandomFirstState(*setup.randomState);
        // The filter is moved away, so neither filter nor runFilter may be used after this call in
        // this branch.
        runProbeCommandFinal(std::move(filter), *layer, *root, cancelAt);
        // Puts the first state for new threads back to 1, so a given rand= does not carry over to
        // threads started later.
        setRuntimeRandomFirstState(1);
        setFilterSeedSource(nullptr);
    } else if (command) {
        // A command runs on a thread of its own, as a filter run does: the engines' random
        // generator starts there at its first state unless rand= gives another.
        std::optional<FixedFilterSeedSource> fixedTime;
        if (setup.timeSeconds) setFilterSeedSource(&fixedTime.emplace(*setup.timeSeconds));
        // An exception that leaves a thread's function ends the program through std::terminate. It
        // is caught in the worker, carried over here and thrown again after the join, so that main
        // can turn a JQ::Err into exit code 2.
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                // Must be called inside the worker: the generator's state belongs to the thread,
                // and seeding on the main thread would not change the numbers the filter draws.
                if (setup.randomState) seedRuntimeRandom(*setup.randomState);
                runFilter();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        // Waits before failure and the layer are read, which also makes the worker's writes
        // visible here.
        worker.join();
        // Comes before the rethrow, so the global pointer is cleared on the failing path too and
        // does not outlive fixedTime.
        setFilterSeedSource(nullptr);
        if (failure) std::rethrow_exception(failure);
    } else {
        runFilter();
    }
    if (progress) JQGlobal::setEnvironment(nullptr);
    // The composite turns grey and four-ink layers into RGB for OUT. out=rgb8 is passed to the
    // direct writer alone, so it bears on RGB input.
    const bool written =
        ownLayout ? writeComposite(*layer, argv[2]) : writeFilterLayer(*layer, argv[2], outRgb8);
    if (!written) return filterUsage("cannot write OUT");
    return exitOk;
}

}  // namespace engine_probe
