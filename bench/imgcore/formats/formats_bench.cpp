// Speed of the JPEG and PNG handlers (decode and encode through the pixel protocol) and of
// the GIF LZW coder. IMGCORE_BENCH_DIR may name a folder holding bench.jpg, bench.png and
// bench.ppm (compare_formats.sh makes them, so that the tools and we work on the same files);
// otherwise a synthetic 1024 x 768 picture is used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "imgcore/formats/gif/gif_lzw.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "imgcore/formats/png/png_io.h"

namespace {

// Pixels lie row after row from the top without padding, so pixel (x, y) is px[y * w + x].
struct Picture {
    int w = 1024, h = 768;
    std::vector<RGB32_t> px;
};

// The bench.ppm of IMGCORE_BENCH_DIR, or a synthetic picture with smooth areas and edges.
const Picture& picture() {
    // Filled on the first call and kept, so a later change to the environment variable or the file
    // has no effect in this process.
    static Picture pic = [] {
        Picture p;
        if (const char* dir = std::getenv("IMGCORE_BENCH_DIR")) {
            FILE* f = std::fopen((std::string(dir) + "/bench.ppm").c_str(), "rb");
            int maxval = 0;
            // Takes a plain 8-bit binary PPM header. A comment line between the fields makes
            // fscanf return fewer than 3, and the synthetic picture is used instead.
            if (f && std::fscanf(f, "P6 %d %d %d", &p.w, &p.h, &maxval) == 3 && maxval == 255) {
                // Eats the single whitespace byte that ends the header; without this every sample
                // would be shifted by one.
                std::fgetc(f);
                std::vector<uint8_t> rgb(static_cast<size_t>(p.w) * p.h * 3);
                if (std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size()) {
                    p.px.resize(static_cast<size_t>(p.w) * p.h);
                    // The file holds R, G, B while RGB32_t is filled as B, G, R, A: bytes 10, 20,
                    // 30 become {30, 20, 10, 255}.
                    for (size_t i = 0; i < p.px.size(); ++i)
                        p.px[i] = RGB32_t{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 255};
                }
            }
            if (f) std::fclose(f);
        }
        // px is still empty if the variable, the file, a valid header or enough samples were
        // missing. A rejected header may have changed w and h, so both are set again.
        if (p.px.empty()) {
            p.w = 1024;
            p.h = 768;
            p.px.resize(static_cast<size_t>(p.w) * p.h);
            // Blue x / 4 and green y / 3 run from 0 to 255 across 1024 columns and 768 rows
            // without wrapping; red alternates between 40 and 200 in squares of 32 pixels, which
            // gives the hard edges.
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    p.px[static_cast<size_t>(y) * p.w + x] =
                        RGB32_t{static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 3),
                                static_cast<uint8_t>(((x / 32 + y / 32) & 1) ? 200 : 40), 255};
        }
        return p;
    }();
    return pic;
}

// A file in the named folder wins only if it exists already. Otherwise the path is in the
// temporary directory and may not exist yet, so callers must be ready to create it.
std::string benchFile(const char* name) {
    if (const char* dir = std::getenv("IMGCORE_BENCH_DIR")) {
        const std::string p = std::string(dir) + "/" + name;
        if (std::filesystem::exists(p)) return p;
    }
    return (std::filesystem::temp_directory_path() / (std::string("imgcore_bench_") + name))
        .string();
}

// Runs one whole save through the handler's two interfaces: open, begin, setInfo, beginImage, the
// rows from the top, endImage, end, close. load() mirrors this sequence with getInfo in place of
// setInfo.
template <typename Handler>
void save(Handler& h, const std::string& path, iIMGIO::DLGINFO* rec) {
    const Picture& pic = picture();
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t file;
    std::strncpy(file.fileInfo.path, path.c_str(), sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    io.open(&file, &caps, rec, 1, nullptr);
    px.begin();
    PixInfo_t dst;
    dst.width = pic.w;
    dst.height = pic.h;
    dst.model = PIXMODEL_RGB;
    // This describes 24-bit pixels of three 8-bit samples, although the rows passed to putPix are
    // 32-bit RGB32_t.
    dst.bitsPerPixel = 24;
    dst.bitsPerSample = 8;
    dst.samplesPerPixel = 3;
    dst.xResolution = dst.yResolution = 72;
    dst.area = RECT{0, 0, pic.w, pic.h};
    const PixInfo_t src = dst;
    px.setInfo(0, ImgInfo_t(pic.w, pic.h), dst, src, 1);
    px.beginImage(0);
    for (int y = 0; y < pic.h; ++y)
        px.putPix(0, y, pic.w, pic.px.data() + static_cast<size_t>(y) * pic.w, 0);
    px.endImage(0);
    px.end();
    io.close();
}

// Decodes all rows into one reused row buffer, so the pixels are dropped. Returns width times
// height, or 0 when readInfo refuses the file, in which case nothing is opened.
template <typename Handler>
int64_t load(Handler& h, const std::string& path) {
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    int out = 0;
    if (!io.readInfo(path.c_str(), nullptr, &out, &info, 0)) return 0;
    PixCaps_t caps;
    io.open(&info, &caps, nullptr, 0, nullptr);
    px.begin();
    PixInfo_t p;
    px.getInfo(0, 0, p);
    px.beginImage(0);
    // Sized from what getInfo reports and not from picture(), because a file supplied in the
    // folder has its own dimensions.
    std::vector<RGB32_t> row(static_cast<size_t>(p.width));
    for (int y = 0; y < p.height; ++y) {
        int flags = 0;
        px.getPix(0, y, p.width, row.data(), &flags);
    }
    px.endImage(0);
    px.end();
    io.close();
    return int64_t{p.width} * p.height;
}

// Save options for both handlers, kept as raw bytes because single options are set by offset;
// alignas(4) is there for the casts to DLGINFO.
struct Records {
    alignas(4) uint8_t jpg[32] = {};
    alignas(4) uint8_t png[32] = {};
    Records() {
        auto* j = reinterpret_cast<iIMGIO::DLGINFO*>(jpg);
        JPG_FILE::instance().defSaveInfo(JPG_FILE::kSaveSize, j, 0);
        // These two bytes are set after defSaveInfo, which fills in the defaults and would
        // otherwise overwrite them.
        jpg[10] = 2;  // quality 75, no smoothing
        jpg[25] = 0;  // 1:1:1 sampling, as cjpeg -sample 1x1
        PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize,
                                         reinterpret_cast<iIMGIO::DLGINFO*>(png), 0);
    }
};
Records& records() {
    static Records r;
    return r;
}

// The picture saved once through `h` (kept when the file is already there).
template <typename Handler>
std::string savedOnce(Handler& h, const char* name, uint8_t* rec) {
    // A file left by an earlier run is reused as it is, even if the picture or the options have
    // changed since; delete it to have it written again.
    const std::string f = benchFile(name);
    if (!std::filesystem::exists(f)) save(h, f, reinterpret_cast<iIMGIO::DLGINFO*>(rec));
    return f;
}
const std::string& jpegFile() {
    static const std::string p = savedOnce(JPG_FILE::instance(), "bench.jpg", records().jpg);
    return p;
}
const std::string& pngFile() {
    static const std::string p = savedOnce(PNG_FILE::instance(), "bench.png", records().png);
    return p;
}

template <typename Handler>
void decode(benchmark::State& state, Handler& h, const std::string& file) {
    int64_t px = 0;
    // A file that load() refuses adds 0, so a rate of zero means that nothing was decoded.
    for (auto _ : state) px += load(h, file);
    state.SetItemsProcessed(px);
}
template <typename Handler>
void encode(benchmark::State& state, Handler& h, const char* name, uint8_t* rec) {
    // Unlike savedOnce, this writes on every iteration, replacing the previous output at the same
    // path.
    const std::string out = benchFile(name);
    for (auto _ : state) save(h, out, reinterpret_cast<iIMGIO::DLGINFO*>(rec));
    state.SetItemsProcessed(state.iterations() * picture().w * picture().h);
}

void BM_JpegDecode(benchmark::State& state) {
    // jpegFile() is evaluated before decode() starts its loop, so a first-time save is not counted
    // in the decode time.
    decode(state, JPG_FILE::instance(), jpegFile());
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

void BM_JpegEncode(benchmark::State& state) {
    encode(state, JPG_FILE::instance(), "out.jpg", records().jpg);
}
BENCHMARK(BM_JpegEncode)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
    decode(state, PNG_FILE::instance(), pngFile());
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& state) {
    encode(state, PNG_FILE::instance(), "out.png", records().png);
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

// GIF LZW over the picture reduced to 256 indices (3-3-2 bits).
struct VecSink : GIF_FILE::LzwByteSink {
    std::vector<uint8_t> bytes;
    // Appends to what is there, so one sink holds one stream; BM_GifLzwEncode makes a new one per
    // iteration.
    void write(const uint8_t* p, size_t n) override { bytes.insert(bytes.end(), p, p + n); }
};
struct VecSource : GIF_FILE::LzwByteSource {
    // Not owned: it must be set before the first read and outlive the source.
    const std::vector<uint8_t>* bytes = nullptr;
    size_t pos = 0;
    size_t read(uint8_t* dst, size_t n) override {
        // A request past the end gets what is left: with 10 bytes and pos at 8, asking for 4
        // copies 2, and the next read returns 0.
        const size_t k = std::min(n, bytes->size() - pos);
        std::memcpy(dst, bytes->data() + pos, k);
        pos += k;
        return k;
    }
};
const std::vector<uint8_t>& indices() {
    static const std::vector<uint8_t> idx = [] {
        const Picture& p = picture();
        std::vector<uint8_t> v(p.px.size());
        // Keeps the top 3 bits of red and green and the top 2 of blue: r 200, g 100, b 50 give 192
        // | 12 | 0 = 204.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<uint8_t>((p.px[i].r & 0xE0) | ((p.px[i].g & 0xE0) >> 3) |
                                        (p.px[i].b >> 6));
        return v;
    }();
    return idx;
}

// The picture's indices LZW-coded at 8 bits into `sink`.
void encodeIndices(VecSink& sink) {
    const Picture& p = picture();
    GIF_FILE::GifLzwEncoder enc(sink);
    enc.begin(8);
    for (int y = 0; y < p.h; ++y)
        enc.encodeRow(indices().data() + static_cast<size_t>(y) * p.w, p.w);
    // Must come before the sink's bytes are used, as an LZW coder holds back its last code until
    // it knows that no more pixels follow.
    enc.end();
}

void BM_GifLzwEncode(benchmark::State& state) {
    const Picture& p = picture();
    for (auto _ : state) {
        VecSink sink;
        encodeIndices(sink);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * p.w * p.h);
}
BENCHMARK(BM_GifLzwEncode)->Unit(benchmark::kMillisecond);

void BM_GifLzwDecode(benchmark::State& state) {
    const Picture& p = picture();
    VecSink sink;
    // Coded once outside the loop, so that decoding alone is timed.
    encodeIndices(sink);
    std::vector<uint8_t> out(indices().size());
    for (auto _ : state) {
        // A new source starts again at pos 0; a reused one would already be at its end.
        VecSource src;
        src.bytes = &sink.bytes;
        GIF_FILE::GifLzwDecoder dec;
        dec.decode(src, 8, false, out.data(), p.w, p.w, p.h);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * p.w * p.h);
}
BENCHMARK(BM_GifLzwDecode)->Unit(benchmark::kMillisecond);

}  // namespace
