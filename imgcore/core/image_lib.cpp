/*
 * Runs the loads, saves and colour reductions a program asks for, as a thin layer over ImgXfer. A
 * load or save settles its options, lets them refuse the name, builds a FormatTable that lives for
 * that one call and hands both to ImgXfer; the bitmap forms wrap the bitmap as a pixel sink or
 * source and go the same way. The quantize forms differ in how they fill a QuantizeInfo_t before
 * one shared transfer. FileBuf turns a double-NUL list of chosen files into full paths.
 */
#include "imgcore/core/image_lib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/dibmp.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/img_xfer.h"
#include "imgcore/core/lib_errors.h"
#include "imgcore/core/load_notes.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/string_list.h"

// IXERR_TOLD is thrown once the user has seen a message (see checkSize in img_xfer.cpp), so its
// text is dropped and no range of default texts is offered.
ImageLIB::Err::Err(int code, const char* text)
    : iXERR(code, code == IXERR_TOLD ? nullptr : text,
            code == IXERR_TOLD ? 0u : (RANGE_1000 | RANGE_2000 | RANGE_4000)) {}
ImageLIB::Err::~Err() = default;

namespace {

// The caller's options, or the library's current defaults of the kind.
ImageLIB::DLGOPT* optionsOf(ImageLIB::DLGOPT* opt, int kind) {
    return opt ? opt : currentFileDLGOPT(kind).blob();
}

// Loads into a bitmap made to the delivered size: 32-bit RGB, rows top-down.
class DibSink : public iPIXIO {
  public:
    explicit DibSink(DIBmp& bmp) : m_bmp(bmp) {}
    using iPIXIO::putPix;
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) override {
        // Assigning m_bmp.info replaces the whole of dst, resolution included, so the resolution
        // is read out first and then put into both records.
        const int xres = dst.xResolution, yres = dst.yResolution;
        if (!m_bmp.create(dst.width, dst.height, 32, 1)) throw ImageLIB::Err(IXERR_MEMORY);
        dst = m_bmp.info;
        m_bmp.info.xResolution = dst.xResolution = xres;
        m_bmp.info.yResolution = dst.yResolution = yres;
        return 1;
    }
    int putPix(int x, int y, int count, const RGB32_t* px, int) override {
        return m_bmp.putPix(x, y, count, px);
    }
    int discard(int) override { return m_bmp.purge(); }

  private:
    DIBmp& m_bmp;
};

}  // namespace

ImageLIB::DLGOPT* ImageLIB::load(const char* path, ImgFileInfo_t& info, FileIO& io, bool builtins,
                                 DLGOPT* opt, bool onlySelected) {
    opt = optionsOf(opt, 0);
    if (!opt || !opt->verifyName(path, onlySelected)) return nullptr;
    // Here a failure answers null like a refused name, while the forms that move pixels throw it
    // as ImageLIB::Err.
    try {
        FormatTable table(opt, io, builtins, 0);
        return ImgXfer(table, opt).loadInfo(path, info);
    } catch (...) {
        return nullptr;
    }
}

ImageLIB::DLGOPT* ImageLIB::load(const char* path, iPIXIO& sink, FileIO& io, bool builtins,
                                 DLGOPT* opt, bool onlySelected) {
    opt = optionsOf(opt, 0);
    if (!opt || !opt->verifyName(path, onlySelected)) return nullptr;
    DLGOPT* result = nullptr;
    ImgLoadNotes::clear();
    try {
        FormatTable table(opt, io, builtins, 0);
        result = ImgXfer(table, opt).load(path, sink);
    } catch (...) {
        rethrowAsLibErr();
    }
    return pumpMessagesKeepingResult(0, result);
}

ImageLIB::DLGOPT* ImageLIB::load(const char* path, DIBmp& bmp, FileIO& io, bool builtins,
                                 DLGOPT* opt, bool onlySelected) {
    // DibSink touches the bitmap from setInfo on, so a load that fails earlier leaves bmp as it
    // was.
    DibSink sink(bmp);
    return load(path, sink, io, builtins, opt, onlySelected);
}

ImageLIB::DLGOPT* ImageLIB::save(const char* path, iPIXIO& source, FileIO& io, bool builtins,
                                 DLGOPT* opt, bool onlySelected) {
    opt = optionsOf(opt, 1);
    if (!opt || !opt->verifyName(path, onlySelected)) return nullptr;
    try {
        FormatTable table(opt, io, builtins, 1);
        return ImgXfer(table, opt).save(path, source);
    } catch (...) {
        rethrowAsLibErr();
    }
}

ImageLIB::DLGOPT* ImageLIB::save(const char* path, DIBmp& bmp, FileIO& io, bool builtins,
                                 DLGOPT* opt, bool onlySelected) {
    if (!bmp.block()) return nullptr;
    JQDibIO source(bmp);
    return save(path, source, io, builtins, opt, onlySelected);
}

int ImageLIB::load(const char* p, ImgFileInfo_t& i, FileIO& io, int m) {
    return load(p, i, io, m == 1, nullptr, false) ? 1 : 0;
}
// For the pixel forms 0 stands for a refused name or absent options; a failed transfer is thrown,
// so callers need a catch as well as the test.
int ImageLIB::load(const char* p, iPIXIO& s, FileIO& io, int m) {
    return load(p, s, io, m == 1, nullptr, false) ? 1 : 0;
}
int ImageLIB::load(const char* p, DIBmp& b, FileIO& io, int m) {
    return load(p, b, io, m == 1, nullptr, false) ? 1 : 0;
}
int ImageLIB::save(const char* p, iPIXIO& s, FileIO& io, int m) {
    return save(p, s, io, m == 1, nullptr, false) ? 1 : 0;
}
int ImageLIB::save(const char* p, DIBmp& b, FileIO& io, int m) {
    return save(p, b, io, m == 1, nullptr, false) ? 1 : 0;
}

int ImageLIB::quantize(iPIXIO& src, iPIXIO& dst, int methodIndex, int ditherIndex) {
    // Example: methodIndex 5 and ditherIndex 1 give method 2, 216 colours, flag 1, no greyscale
    // and dither value 2.
    const QuantizeDlg::Method& row = QuantizeDlg::methodRow(methodIndex);
    QuantizeInfo_t rec;
    rec.method = row.method;
    rec.colours = row.colours;
    rec.greyscale = row.greyscale;
    rec.keepFlag = row.flag;
    rec.dither = QuantizeDlg::ditherValue(ditherIndex);
    return ImgXfer::quantize(src, dst, rec);
}

int ImageLIB::quantize(iPIXIO& src, iPIXIO& dst, bool colour, int colours, int ditherIndex) {
    QuantizeInfo_t rec;
    rec.colours = std::clamp(colours, 2, 256);
    rec.method = colour ? QUANT_OCTREE : QUANT_GREY;
    rec.greyscale = colour ? 0 : 1;
    rec.keepFlag = colour ? 0 : 1;
    rec.dither = QuantizeDlg::ditherValue(ditherIndex);
    return ImgXfer::quantize(src, dst, rec);
}

int ImageLIB::quantize(iPIXIO& src, iPIXIO& dst, const LOGPALETTE& pal, int ditherIndex) {
    QuantizeInfo_t rec;
    const int n = std::min<int>(pal.palNumEntries, 256);
    rec.method = QUANT_KEEP;
    rec.colours = rec.count = n;
    rec.greyscale = 0;
    rec.keepFlag = 1;
    for (int i = 0; i < n; ++i) {
        const PALETTEENTRY& e = pal.palPalEntry[i];
        // PALETTEENTRY starts with red and the record with blue, so the fields are named one by
        // one; peFlags gives way to a fixed 255.
        rec.entries[i] = {e.peBlue, e.peGreen, e.peRed, 255};
    }
    rec.dither = QuantizeDlg::ditherValue(ditherIndex);
    return ImgXfer::quantize(src, dst, rec);
}

// ---- FileBuf ----

ImageLIB::FileBuf::FileBuf(int size) {
    resize(size);
}
ImageLIB::FileBuf::~FileBuf() = default;

void ImageLIB::FileBuf::resize(int size) {
    // Size 260 allocates 262 bytes: callers may fill 0 to 259, while 260 and 261 hold the closing
    // zeros. A size of 0 or less, or a failed allocation, leaves no buffer and size 0.
    m_buf.reset(size > 0 ? new (std::nothrow) char[size_t(size) + 2] : nullptr);
    m_size = m_buf ? size : 0;
    if (m_buf) {
        // An unfilled buffer reads as an empty list, and no list runs past the end.
        m_buf[0] = m_buf[1] = 0;
        m_buf[m_size] = m_buf[m_size + 1] = 0;
    }
    m_num = 0;
}

int ImageLIB::FileBuf::num() {
    if (m_num == 0 && m_buf) {
        // A single string is one full path and counts as 1; with more, the first is the folder, so
        // a folder and three names give 3. A nonzero count is kept until resize.
        const int n = int(_tcszznum(m_buf.get()));
        m_num = n > 1 ? n - 1 : n;
        m_path.clear();
    }
    return m_num;
}

const char* ImageLIB::FileBuf::operator[](int n) {
    m_path.clear();
    if (!m_buf) return m_path.c_str();
    const int entries = int(_tcszznum(m_buf.get()));
    if (entries > 1) {
        const char* folder = m_buf.get();
        // String 0 is the folder, so file n is string n + 1: with C:\pics, a.bmp and b.bmp, n = 1
        // gives C:\pics\b.bmp. A name that holds a separator is taken as a full path of its own.
        const char* name = _tcszzpos(m_buf.get(), n + 1);
        if (std::strpbrk(name, "\\/")) {
            m_path = name;
        } else {
            m_path = folder;
            if (m_path.empty() || (m_path.back() != '\\' && m_path.back() != '/')) m_path += '\\';
            m_path += name;
        }
    } else {
        m_path = m_buf.get();
    }
    return m_path.c_str();
}

// ---- QuantizeDlg ----

namespace {

// Flag stands ahead of greyscale in each row. methodNum() and the clamp in methodRow rely on there
// being eight rows, and callers select by position, so reordering changes what an index means.
const ImageLIB::QuantizeDlg::Method kMethods[8] = {
    {1, 16, 0, 0, "  16"},
    {1, 32, 0, 0, "  32"},
    {1, 64, 0, 0, "  64"},
    {1, 128, 0, 0, " 128"},
    {1, 256, 0, 0, " 256"},
    {2, 216, 1, 0, " 216 ( Webカラー )"},
    {3, 256, 0, 0, " 256 ( Windows用 )"},
    {4, 256, 1, 1, " 256 ( ｸﾞﾚｰｽｹｰﾙ )"},
};

struct Dither {
    int value;
    const char* text;
};
const Dither kDithers[2] = {{0, "なし"}, {2, "誤差拡散"}};

}  // namespace

const ImageLIB::QuantizeDlg::Method& ImageLIB::QuantizeDlg::methodRow(int i) {
    return kMethods[std::clamp(i, 0, 7)];
}
int ImageLIB::QuantizeDlg::ditherValue(int i) {
    return kDithers[std::clamp(i, 0, 1)].value;
}
const char* ImageLIB::QuantizeDlg::methodName(int i) const {
    return methodRow(i).text;
}
const char* ImageLIB::QuantizeDlg::ditherName(int i) const {
    return kDithers[std::clamp(i, 0, 1)].text;
}
