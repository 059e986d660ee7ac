// imgcore_probe: loads and saves images through ImageLIB as the program does.
//   imgcore_probe info FILE
//   imgcore_probe decode FILE OUT.pam
//   imgcore_probe encode IN.pam FORMAT OUT [name=value ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace {

int fail(const iXERR& e) {
    std::fprintf(stderr, "iXERR %d: %s\n", e.xerr(), e.xmsg() ? e.xmsg() : "");
    return 2;
}

// Collects what a load delivers as RGBA rows.
class PamSink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    explicit PamSink(PamImage& img) : m_img(img) {}

    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        caps.maxBitsPerSample = 16;
        caps.maxColors = 0;
        caps.flags &= ~CAPS_MODEL_BITS;
        caps.flags |= capsModelBit(PIXMODEL_RGB);
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) override {
        // The probe keeps the whole image: beyond 64M pixels it declines, as a sink may.
        if (int64_t{dst.width} * dst.height > (int64_t{1} << 26)) throw ImageLIB::Err(1000);
        const bool wide = src.bitsPerSample == 16;
        dst.model = PIXMODEL_RGB;
        dst.bitsPerSample = wide ? 16 : 8;
        dst.samplesPerPixel = 4;
        dst.bitsPerPixel = wide ? 64 : 32;
        dst.paletteSize = 0;
        dst.palette = nullptr;
        dst.orientation = 0;
        m_img.width = dst.width;
        m_img.height = dst.height;
        m_img.maxval = wide ? 65535 : 255;
        m_img.samples.assign(static_cast<size_t>(dst.width) * dst.height * 4, 0);
        return 1;
    }
    int putPix(int x, int y, int count, const RGB32_t* px, int) override {
        return store(x, y, count, px, 255, 0);
    }
    int putPix(int x, int y, int count, const RGB64_t* px, int) override {
        return store(x, y, count, px, 65535, -1);
    }

  private:
    // Pixels of the image's own depth (`maxval`) go in as R, G, B, A; others answer `refused`.
    template <typename Px>
    int store(int x, int y, int count, const Px* px, int maxval, int refused) {
        if (count <= 0) return 0;
        if (m_img.maxval != maxval || y < 0 || y >= m_img.height || x < 0) return refused;
        const int n = std::min(count, m_img.width - x);
        uint16_t* o = m_img.samples.data() + (static_cast<size_t>(y) * m_img.width + x) * 4;
        for (int i = 0; i < n; ++i, o += 4)
            o[0] = px[i].r, o[1] = px[i].g, o[2] = px[i].b, o[3] = px[i].a;
        return n;
    }

    PamImage& m_img;
};

// Offers a PAM image (RGB_ALPHA, RGB, GRAYSCALE or CMYK, 8 bits) as a save source.
class PamSource : public iPIXIO {
  public:
    using iPIXIO::getPix;
    explicit PamSource(const PamImage& img) : m_img(img) {}

    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        caps.flags |= capsModelBit(PIXMODEL_CMYK);
        return 1;
    }
    int getInfo(int, int, PixInfo_t& p) override {
        p = PixInfo_t();
        p.width = m_img.width;
        p.height = m_img.height;
        const std::string& t = m_img.tupltype;
        if (t == "GRAYSCALE")
            p.model = PIXMODEL_GREY, p.samplesPerPixel = 1;
        else if (t == "CMYK")
            p.model = PIXMODEL_CMYK, p.samplesPerPixel = 4;
        else
            p.model = PIXMODEL_RGB, p.samplesPerPixel = m_img.depth == 4 ? 4 : 3;
        p.bitsPerSample = 8;
        p.bitsPerPixel = 8 * p.samplesPerPixel;
        p.planes = 1;
        p.xResolution = p.yResolution = 72;
        p.area = RECT{0, 0, p.width, p.height};
        p.hasAlpha = 0;
        if (t == "RGB_ALPHA")
            for (size_t i = 3; i < m_img.samples.size(); i += 4)
                if (m_img.samples[i] < 255) p.hasAlpha = 1;
        return 1;
    }
    int getImgInfo(int, ImgInfo_t& img) override {
        img.imageCount = img.layerCount = 1;
        img.totalRows = m_img.height;
        return 1;
    }
    int getPix(int x, int y, int count, RGB32_t* px, int* flags) override {
        if (count <= 0) return 0;
        if (m_img.tupltype == "CMYK" || y < 0 || y >= m_img.height || x < 0) return -1;
        const int n = std::min(count, m_img.width - x), d = m_img.depth;
        const uint16_t* s = m_img.samples.data() + (static_cast<size_t>(y) * m_img.width + x) * d;
        for (int i = 0; i < n; ++i, s += d) {
            const auto v = [&](int k) { return static_cast<uint8_t>(s[std::min(k, d - 1)]); };
            px[i] = d >= 3 ? RGB32_t{v(2), v(1), v(0), d == 4 ? v(3) : uint8_t{255}}
                           : RGB32_t{v(0), v(0), v(0), 255};
        }
        if (flags && m_img.depth != 4) *flags = ROW_OPAQUE;
        return n;
    }
    int getPix(int x, int y, int count, CMY40_t* px, int*) override {
        if (count <= 0) return 0;
        if (m_img.tupltype != "CMYK" || y < 0 || y >= m_img.height || x < 0) return -1;
        const int n = std::min(count, m_img.width - x);
        const uint16_t* s = m_img.samples.data() + (static_cast<size_t>(y) * m_img.width + x) * 4;
        for (int i = 0; i < n; ++i, s += 4)
            px[i] = CMY40_t{static_cast<uint8_t>(s[3]), static_cast<uint8_t>(s[2]),
                            static_cast<uint8_t>(s[1]), static_cast<uint8_t>(s[0]), 255};
        return n;
    }

  private:
    const PamImage& m_img;
};

// Option bytes by name for each saved format (offsets in the record).
int optionOffset(const std::string& format, const std::string& name, int preset) {
    static const std::map<std::string, std::map<std::string, int>> table = {
        {"bmp", {{"colours", 10}, {"dither", 11}}},
        {"gif", {{"colours", 10}, {"dither", 11}, {"interlace", 12}}},
        {"png", {{"colours", 10}, {"dither", 11}, {"filter", 12}, {"interlace", 13}}},
        {"jpg", {{"preset", 10}, {"progressive", 11}, {"cmyk2rgb", 12}}},
    };
    if (name == "background") return 7;
    if (format == "jpg") {
        if (name == "quality") return 13 + preset;
        if (name == "smoothing") return 18 + preset;
        if (name == "sampling") return 23 + preset;
    }
    auto f = table.find(format);
    if (f == table.end()) return -1;
    auto o = f->second.find(name);
    return o == f->second.end() ? -1 : o->second;
}

const char* handlerName(const char* path) {
    ImageLIB::FileIO none;
    FormatTable table(ImageLIB::defaultOpenFileDLGOPT, none, true, 0);
    const FormatEntry& e = table.byPath(path);
    return e.type && e.type->name && e.type->name[0] ? e.type->name : "-";
}

int usage() {
    std::fprintf(stderr,
                 "usage: imgcore_probe info FILE\n"
                 "       imgcore_probe decode FILE OUT.pam\n"
                 "       imgcore_probe encode IN.pam FORMAT OUT [name=value ...]\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    if (!JQW32LIB::Init("imgcore_probe", "imgcore_probe", JQW32LIB::INTERFACE_VERSION)) return 70;
    ImageLIB::FileIO io;
    ImageLIB::initFileDLGOPT(io, true);
    const std::string cmd = argv[1];
    try {
        if (cmd == "info") {
            ImgFileInfo_t info;
            if (!ImageLIB().load(argv[2], info, io, 1)) {
                std::fprintf(stderr, "iXERR 4000: not readable\n");
                return 2;
            }
            const PixInfo_t& p = info.pixInfo;
            std::printf("%d %d %d %d %s\n", p.width, p.height, p.bitsPerSample, p.samplesPerPixel,
                        handlerName(argv[2]));
            return 0;
        }
        if (cmd == "decode" && argc == 4) {
            PamImage img;
            PamSink sink(img);
            if (!ImageLIB().load(argv[2], sink, io, 1)) {
                std::fprintf(stderr, "iXERR 4001: no handler\n");
                return 2;
            }
            return writePam(argv[3], img) ? 0 : 1;
        }
        if (cmd == "encode" && argc >= 5) {
            PamImage img;
            std::string err;
            if (!readPam(argv[2], img, err)) {
                std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
                return 1;
            }
            std::string format = argv[3];
            if (format == "jpeg") format = "jpg";
            ImageLIB::DLGOPT* opt = ImageLIB::defaultSaveFileDLGOPT;
            iIMGIO::DLGINFO* rec = opt ? opt->dlgInfo(format.c_str()) : nullptr;
            if (!rec) {
                std::fprintf(stderr, "no save options for %s\n", format.c_str());
                return 1;
            }
            auto* bytes = reinterpret_cast<uint8_t*>(rec);
            for (int i = 5; i < argc; ++i) {
                const char* eq = std::strchr(argv[i], '=');
                if (!eq) return usage();
                const std::string name(argv[i], static_cast<size_t>(eq - argv[i]));
                const int off = optionOffset(format, name, format == "jpg" ? bytes[10] : 0);
                if (off < 0 || off >= rec->size) {
                    std::fprintf(stderr, "unknown option %s for %s\n", name.c_str(),
                                 format.c_str());
                    return 1;
                }
                bytes[off] = static_cast<uint8_t>(std::atoi(eq + 1));
            }
            PamSource src(img);
            if (!ImageLIB().save(argv[4], src, io, true, opt, false)) {
                std::fprintf(stderr, "iXERR 4001: no handler\n");
                return 2;
            }
            return 0;
        }
    } catch (const iXERR& e) {
        return fail(e);
    }
    return usage();
}
