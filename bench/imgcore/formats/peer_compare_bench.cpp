// JPEG and PNG through ImageLIB (the whole load and save path: handler, transfer engine,
// copy filter, an in-memory pixel sink or source) against libjpeg-turbo's and libpng's own
// row loops with the same settings, on the same 4000 x 3000 picture, in this process and on
// one core. Each iteration runs both sides back to back; the counters give the two processor
// times and their ratio (ours / peer), over all iterations and for the best run of each side.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/pixio.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// R, G, B rows of a photo-like picture: smooth shading, hard edges and a little noise.
const std::vector<uint8_t>& pictureRGB() {
    static const std::vector<uint8_t> px = [] {
        std::vector<uint8_t> v(size_t{kWidth} * kHeight * 3);
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 29) - 4;
                const bool disc = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 900000;
                uint8_t* p = &v[(size_t{static_cast<size_t>(y)} * kWidth + x) * 3];
                const int r = x * 255 / kWidth + noise, g = y * 255 / kHeight + noise;
                const int b = (disc ? 220 : 60) + ((x / 50 + y / 50) & 1) * 20 + noise;
                p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
                p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
                p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
            }
        return v;
    }();
    return px;
}

// The same picture as the pixel protocol's B, G, R, A words.
const std::vector<RGB32_t>& pictureBGRA() {
    static const std::vector<RGB32_t> px = [] {
        const std::vector<uint8_t>& rgb = pictureRGB();
        std::vector<RGB32_t> v(size_t{kWidth} * kHeight);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = RGB32_t{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 255};
        return v;
    }();
    return px;
}

std::string benchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("imgcore_peer_") + name))
        .string();
}

// Starts the library once with its factory save options.
ImageLIB::FileIO& library() {
    static ImageLIB::FileIO io = [] {
        ImageLIB::FileIO none;
        JQW32LIB::Init("bench", "bench", JQW32LIB::INTERFACE_VERSION);
        ImageLIB::initFileDLGOPT(none, true);
        return none;
    }();
    return io;
}

// A load's sink keeping the image as 32-bit B, G, R, A rows, in memory kept between loads
// (as the peer's buffer is) so that no load pays for fresh pages.
class MemorySink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        caps.maxBitsPerSample = 8;
        caps.maxColors = 0;
        caps.flags &= ~CAPS_MODEL_BITS;
        caps.flags |= capsModelBit(PIXMODEL_RGB);
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) override {
        dst.model = PIXMODEL_RGB;
        dst.bitsPerPixel = 32;
        dst.bitsPerSample = 8;
        dst.samplesPerPixel = 4;
        dst.paletteSize = 0;
        dst.palette = nullptr;
        dst.orientation = 0;
        width = dst.width;
        static std::vector<RGB32_t> kept;
        kept.resize(size_t{static_cast<size_t>(dst.width)} * dst.height);
        px = kept.data();
        return 1;
    }
    int putPix(int x, int y, int count, const RGB32_t* p, int) override {
        std::memcpy(&px[size_t{static_cast<size_t>(y)} * width + x], p, size_t(count) * 4);
        return count;
    }
    RGB32_t* px = nullptr;
    int width = 0;
};

// A save's source offering the picture as opaque 32-bit rows.
class MemorySource : public iPIXIO {
  public:
    using iPIXIO::getPix;
    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        return 1;
    }
    int getInfo(int, int, PixInfo_t& p) override {
        p = PixInfo_t();
        p.width = kWidth;
        p.height = kHeight;
        p.model = PIXMODEL_RGB;
        p.bitsPerPixel = 32;
        p.bitsPerSample = 8;
        p.samplesPerPixel = 4;
        p.planes = 1;
        p.xResolution = p.yResolution = 72;
        p.area = RECT{0, 0, kWidth, kHeight};
        return 1;
    }
    int getImgInfo(int, ImgInfo_t& img) override {
        img.imageCount = img.layerCount = 1;
        img.totalRows = kHeight;
        return 1;
    }
    int getPix(int x, int y, int count, RGB32_t* p, int* flags) override {
        std::memcpy(p, &pictureBGRA()[size_t{static_cast<size_t>(y)} * kWidth + x],
                    size_t(count) * 4);
        if (flags) *flags = ROW_OPAQUE;
        return count;
    }
};

void libraryLoad(const std::string& path) {
    MemorySink sink;
    ImageLIB().load(path.c_str(), sink, library(), 1);
    benchmark::DoNotOptimize(sink.px);
}

void librarySave(const std::string& path) {
    MemorySource source;
    ImageLIB().save(path.c_str(), source, library(), true, ImageLIB::defaultSaveFileDLGOPT, false);
}

// ---- libjpeg-turbo with the handler's settings ----

void peerJpegDecode(const std::string& path) {
    static std::vector<uint8_t> image(size_t{kWidth} * kHeight * 3);
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    FILE* f = std::fopen(path.c_str(), "rb");
    jpeg_stdio_src(&c, f);
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    c.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&c);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = &image[size_t{c.output_scanline} * c.output_width * 3];
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    std::fclose(f);
    benchmark::DoNotOptimize(image.data());
}

// Quality 75, no smoothing, Y 2x2 and Cb, Cr 2x1, optimized tables, fast DCT, 72 dpi and
// the application title as comment: what the library writes with its factory options.
void peerJpegEncode(const std::string& path) {
    const std::vector<uint8_t>& image = pictureRGB();
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&c, f);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    c.density_unit = 1;
    c.X_density = c.Y_density = 72;
    const int h[3] = {2, 2, 2}, v[3] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        c.comp_info[i].h_samp_factor = h[i];
        c.comp_info[i].v_samp_factor = v[i];
    }
    jpeg_set_quality(&c, 75, TRUE);
    c.smoothing_factor = 0;
    c.optimize_coding = TRUE;
    c.dct_method = JDCT_IFAST;
    jpeg_start_compress(&c, TRUE);
    jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>("bench"), 5);
    while (c.next_scanline < c.image_height) {
        auto row = const_cast<JSAMPROW>(&image[size_t{c.next_scanline} * kWidth * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// ---- libpng with the handler's settings ----

void peerPngDecode(const std::string& path) {
    static std::vector<uint8_t> image(size_t{kWidth} * kHeight * 3);
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, &image[y * rowBytes], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(image.data());
}

// 8-bit RGB, the Sub filter, zlib's default level, pixels per metre for 72 dpi.
void peerPngEncode(const std::string& path) {
    const std::vector<uint8_t>& image = pictureRGB();
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, &image[size_t{static_cast<size_t>(y)} * kWidth * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The picture saved once by the library: the file both decoders read.
const std::string& savedFile(const char* name) {
    static std::vector<std::string> made;
    const std::string p = benchPath(name);
    for (const std::string& m : made)
        if (m == p) return m;
    librarySave(p);
    made.push_back(p);
    return made.back();
}

using Run = void (*)(const std::string&);

// Seconds of processor time this thread has used: what one core spent, whatever else the
// machine runs at the same time.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs ours and the peer back to back each iteration, timing each by the thread's
// processor time; the reported time is ours.
void sideBySide(benchmark::State& state, Run ours, Run peer, const std::string& oursPath,
                const std::string& peerPath) {
    double sumOurs = 0, sumPeer = 0, bestOurs = 1e30, bestPeer = 1e30;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        ours(oursPath);
        const double t1 = threadSeconds();
        peer(peerPath);
        const double t2 = threadSeconds();
        const double a = t1 - t0, b = t2 - t1;
        sumOurs += a, sumPeer += b;
        bestOurs = std::min(bestOurs, a), bestPeer = std::min(bestPeer, b);
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1e3 * sumOurs / n;
    state.counters["peer_ms"] = 1e3 * sumPeer / n;
    state.counters["ratio"] = sumOurs / sumPeer;
    state.counters["best_ratio"] = bestOurs / bestPeer;
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void BM_JpegDecodeVsLibjpeg(benchmark::State& state) {
    const std::string& file = savedFile("in.jpg");
    sideBySide(state, libraryLoad, peerJpegDecode, file, file);
}
BENCHMARK(BM_JpegDecodeVsLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JpegEncodeVsLibjpeg(benchmark::State& state) {
    sideBySide(state, librarySave, peerJpegEncode, benchPath("ours.jpg"), benchPath("peer.jpg"));
}
BENCHMARK(BM_JpegEncodeVsLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PngDecodeVsLibpng(benchmark::State& state) {
    const std::string& file = savedFile("in.png");
    sideBySide(state, libraryLoad, peerPngDecode, file, file);
}
BENCHMARK(BM_PngDecodeVsLibpng)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PngEncodeVsLibpng(benchmark::State& state) {
    sideBySide(state, librarySave, peerPngEncode, benchPath("ours.png"), benchPath("peer.png"));
}
BENCHMARK(BM_PngEncodeVsLibpng)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
