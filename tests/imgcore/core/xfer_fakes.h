#pragma once
// In-test pixel sources, sinks and a fake format handler that drive the transfer
// engine end to end without any real file format.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

namespace xfer_test {

// A call log shared by every side of one transfer.
using Log = std::vector<std::string>;

// An RGB32 image in memory.
struct Image {
    int width = 0, height = 0;
    std::vector<RGB32_t> px;
    Image() = default;
    Image(int w, int h) : width(w), height(h), px(size_t(w) * h) {}
    RGB32_t& at(int x, int y) { return px[size_t(y) * width + x]; }
    // Row y into out (count pixels asked, at most the width filled); answers count.
    int getRow(int y, int count, RGB32_t* out) {
        for (int i = 0; i < count && i < width; ++i) out[i] = at(i, y);
        return count;
    }
    // Row y from in (at most the width taken).
    void putRow(int y, int count, const RGB32_t* in) {
        for (int i = 0; i < count && i < width; ++i) at(i, y) = in[i];
    }
};

inline Image gradient(int w, int h, uint8_t alpha = 255) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.at(x, y) = {uint8_t(x * 7 + y), uint8_t(x + y * 5), uint8_t(x * 3 + y * 11), alpha};
    return im;
}

// One side of a transfer that notes its lifecycle calls in the shared log, under a prefix.
class LoggedSide : public iPIXIO {
  public:
    Log* log = nullptr;

    void note(const std::string& s) {
        if (log) log->push_back(m_prefix + s);
    }
    int begin() override { return note("begin"), 1; }
    int end() override { return note("end"), 1; }
    int beginImage(int) override { return note("beginImage"), 1; }
    int endImage(int) override { return note("endImage"), 1; }
    int abort(int, const iXERR& e) override { return note("abort " + std::to_string(e.xerr())), 1; }

  protected:
    explicit LoggedSide(std::string prefix) : m_prefix(std::move(prefix)) {}

  private:
    std::string m_prefix;
};

// Progress as the program sees it: every percentage kept; cancelAt answers "stop".
class ProgressSeen : public iUI {
  public:
    int cancelAt = -1;
    std::vector<int> progressSeen;

    int progress(int pct) override {
        progressSeen.push_back(pct);
        return pct == cancelAt ? 0 : 1;
    }
};

// A program-side source: delivers an in-memory image as RGB32 rows.
class MemSource : public LoggedSide, public ProgressSeen {
  public:
    using iPIXIO::getPix;
    Image image;
    PixInfo_t info;

    explicit MemSource(Image im, int hasAlpha = 0) : LoggedSide("src."), image(std::move(im)) {
        info.width = image.width;
        info.height = image.height;
        info.model = PIXMODEL_RGB;
        info.bitsPerPixel = 32;
        info.bitsPerSample = 8;
        info.samplesPerPixel = 4;
        info.hasAlpha = hasAlpha;
        info.area = {0, 0, image.width, image.height};
    }
    int getInfo(int, int, PixInfo_t& out) override {
        out = info;
        return 1;
    }
    int getPix(int, int y, int count, RGB32_t* px, int*) override {
        return count <= 0 ? count : image.getRow(y, count, px);
    }
};

// A program-side sink: keeps every row it is given.
class MemSink : public LoggedSide, public ProgressSeen {
  public:
    using iPIXIO::putPix;
    PixCaps_t caps;
    PixInfo_t told;              // the destination description as setInfo saw it
    QuantizeInfo_t toldPalette;  // a copy of its palette record's settings, if any
    int toldAllOpaque = -1;
    int setInfoCalls = 0;
    RECT crop{};  // nonzero: narrow the destination rectangle to it
    Image rows;
    std::vector<int> rowFlags;

    MemSink() : LoggedSide("sink.") {}
    int getCaps(PixCaps_t& c) override {
        c = caps;
        return 1;
    }
    int dstArea(int, ImgInfo_t&, RECT& dst, RECT&) override {
        if (crop.right) dst = crop;
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int allOpaque) override {
        note("setInfo");
        ++setInfoCalls;
        told = dst;
        if (dst.palette) toldPalette = *dst.palette;
        toldAllOpaque = allOpaque;
        rows = Image(dst.width, dst.height);
        rowFlags.assign(size_t(std::max(0, dst.height)), -1);
        return 1;
    }
    int discard(int) override { return note("discard"), 1; }
    int putPix(int, int y, int count, const RGB32_t* px, int flags) override {
        if (count <= 0) return count;
        rows.putRow(y, count, px);
        rowFlags[size_t(y)] = flags;
        return count;
    }
};

// A format handler whose "file" is an image held in the object; the file on disk
// only has to exist.
class FakeFormat : public LoggedSide, public iIMGIO {
  public:
    using iPIXIO::getPix;
    using iPIXIO::putPix;

    std::vector<ImgType_t> types;
    Image image;          // what a load delivers
    int fileDpi = 0;      // resolution the file names
    int orientation = 0;  // of the delivered rows
    int hasAlpha = 0;
    bool accept = true;  // readInfo's answer
    int passes = 1;      // a save asks for this many passes
    int wantModel = 0;   // a save sink rewrites the model to this (0: keep)
    int optBytes = 0;    // option byte pattern written by the defaults
    int opens = 0, closes = 0;
    // Save side.
    PixInfo_t told;
    int toldAllOpaque = -1;
    QuantizeInfo_t palette;
    Image written;
    std::vector<std::vector<unsigned char>> indexRows;
    const DLGINFO* openedWith = nullptr;

    FakeFormat(const char* name, const char* ext, const char* filter, int optSize)
        : LoggedSide("fmt.") {
        types.push_back({name, ext, filter, optSize});
        types.push_back({nullptr, nullptr, nullptr, 0});
    }

    const ImgType_t* loadType() override { return types.data(); }
    const ImgType_t* saveType() override { return types.data(); }
    DLGINFO* defLoadInfo(int size, DLGINFO* info, int) override {
        return make(size, info, DLGINFO::LOAD);
    }
    DLGINFO* defSaveInfo(int size, DLGINFO* info, int) override {
        return make(size, info, DLGINFO::SAVE);
    }
    DLGINFO* make(int size, DLGINFO* info, int flags) {
        if (!info) return nullptr;
        DLGINFO* rec = &info->initHeader(unsigned(size), flags);
        auto* bytes = reinterpret_cast<uint8_t*>(rec);
        for (int i = 10; i < size; ++i) bytes[i] = uint8_t(optBytes + i);
        return rec;
    }
    int readInfo(const char*, void*, int* out, ImgFileInfo_t* info, int) override {
        note("readInfo");
        if (out) *out = 0;
        if (!accept) return 0;
        info->pixInfo = describe();
        info->imgInfo = ImgInfo_t(image.width, image.height);
        return 1;
    }
    PixInfo_t describe() const {
        PixInfo_t p;
        p.width = image.width;
        p.height = image.height;
        p.model = PIXMODEL_RGB;
        p.bitsPerPixel = 24;
        p.bitsPerSample = 8;
        p.samplesPerPixel = 3;
        p.xResolution = p.yResolution = fileDpi;
        p.orientation = orientation;
        p.hasAlpha = hasAlpha;
        p.area = {0, 0, image.width, image.height};
        return p;
    }
    int open(ImgFileInfo_t*, PixCaps_t*, DLGINFO* opt, int mode, iUI*) override {
        ++opens;
        openedWith = opt;
        note(mode ? "open write" : "open read");
        return 1;
    }
    int close() override {
        ++closes;
        note("close");
        return 1;
    }
    // iPIXIO as a source.
    int getInfo(int, int, PixInfo_t& out) override {
        out = describe();
        return 1;
    }
    int discard(int) override { return note("discard"), 1; }
    int getPix(int, int y, int count, RGB32_t* px, int*) override {
        return count <= 0 ? count : image.getRow(y, count, px);
    }
    // iPIXIO as a sink.
    int dstArea(int, ImgInfo_t& img, RECT&, RECT&) override {
        img.layerCount = passes;
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int allOpaque) override {
        note("setInfo");
        if (wantModel == PIXMODEL_INDEXED) {
            dst.model = PIXMODEL_INDEXED;
            dst.bitsPerPixel = 8;
            dst.bitsPerSample = 8;
            dst.samplesPerPixel = 1;
            palette = QuantizeInfo_t();
            palette.colours = 16;
            dst.palette = &palette;
        }
        told = dst;
        toldAllOpaque = allOpaque;
        written = Image(dst.width, dst.height);
        indexRows.assign(size_t(dst.height), {});
        return 1;
    }
    int putPix(int, int y, int count, const RGB32_t* px, int) override {
        if (count <= 0) return count;
        written.putRow(y, count, px);
        return count;
    }
    int putPix(int, int y, int bits, int count, const unsigned char* px, int) override {
        if (bits != PIXBITS_INDEX || told.model != PIXMODEL_INDEXED) return -1;
        if (count <= 0) return count;
        indexRows[size_t(y)].assign(px, px + count);
        return count;
    }
};

// A temporary folder with empty files on request; removed at the end.
class TempDir {
  public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("imgcore_core_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name, const std::string& content = "x") const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

// The caller's JPEG and BMP fakes, with the library's defaults built from them.
struct TwoFormats {
    FakeFormat jpg{"JPEG", "jpg\0jpeg\0", "JPEG\0*.jpg\0", 28};
    FakeFormat bmp{"BMP", "bmp\0", "BMP\0*.bmp\0", 12};
    ImageLIB::FileIO io;
    ImageLIB lib;
    TempDir dir;

    TwoFormats() {
        io.count = 2;
        io.io[0] = &jpg;
        io.io[1] = &bmp;
        ImageLIB::initFileDLGOPT(io, false);
    }
};

}  // namespace xfer_test
