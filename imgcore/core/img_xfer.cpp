/*
 * Moves pictures between a format handler, found by the path's extension, and the caller's pixel
 * source or sink. When the handler is itself an iPIXIO, load and save run readImages or
 * writeImages; otherwise the handler does the whole job with loadFile or saveFile. For each layer
 * both sides agree on capabilities and areas, then rows are pulled through a chain of filters
 * (resize, dither where needed, copy) that share one Progress_t. The result options are composed
 * before finish puts the handler's record back and are stored after it, so a failed transfer
 * stores none.
 */
#include "imgcore/core/img_xfer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/flt_copy.h"
#include "imgcore/core/flt_scan.h"
#include "imgcore/core/lib_errors.h"
#include "imgcore/core/path_limits.h"
#include "imgcore/core/platform_seams.h"

namespace {

using DLGOPT = ImageLIB::DLGOPT;

// Facts of a file as the directory search gives them; false when it is not there.
bool statFile(const char* path, FileInfo_t& out) {
    out = FileInfo_t();
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) return false;
    // The size is capped at 32 bits, so a 5 GB file reports 4294967295 instead of wrapping. A
    // plain file its owner may not write gets attrib 0x21.
    out.size = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(st.st_size), UINT32_MAX));
    out.attrib = S_ISDIR(st.st_mode) ? 0x10 : 0x20;
    if (!(st.st_mode & S_IWUSR)) out.attrib |= 0x01;
    out.timeCreate = static_cast<int32_t>(st.st_ctime);
    out.timeAccess = static_cast<int32_t>(st.st_atime);
    out.timeWrite = static_cast<int32_t>(st.st_mtime);
    // The path fits: a longer one was refused before (requireUsablePath).
    if (std::strlen(path) >= sizeof out.path) return false;
    std::strcpy(out.path, path);
    return true;
}

// For clean-up while another failure is on its way: swallowing everything lets the remaining steps
// run and keeps the first error as the one the caller sees.
template <typename F>
void quietly(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// A new step starts where the last reported percentage stands, so progress does not jump back;
// before any report that is 0.
int startOf(const Progress_t& p) {
    return p.lastSent == Progress_t::NONE_SENT ? 0 : p.lastSent;
}

// Sets the band of percentages that the next pass fills. The pass functions replace total with
// their row count, and lastSent is left alone because startOf reads it for the following step.
void setStep(Progress_t& p, int low, int high, int total) {
    p.low = low;
    p.high = high;
    p.done = 0;
    p.total = total;
}

// The source's description at the destination's size: what a resizer delivers.
PixInfo_t resized(const PixInfo_t& src, const PixInfo_t& dst) {
    PixInfo_t r = src;
    r.width = dst.width;
    r.height = dst.height;
    r.area = {0, 0, dst.width, dst.height};
    return r;
}

void checkSize(const PixCaps_t& caps, const PixInfo_t& dst) {
    if (caps.maxWidth >= dst.width && caps.maxHeight >= dst.height) return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "イメージデータが大きすぎます。\n縦( %d pixel ) x 横( %d pixel )以内の\n"
                  "ファイルを選択してください。",
                  caps.maxHeight, caps.maxWidth);
    Notifier::current().show(NoticeKind::Warning, "開く", text);
    throw ImageLIB::Err(IXERR_TOLD);
}

// The resizer turns the source into mid, which has the source's properties at the delivered size,
// and the copy turns mid into dstInfo. The links hold plain pointers, so the resizer has to stay
// alive until run returns.
void copyRows(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo, iPIXIO& sink,
              const PixInfo_t& dstInfo, Progress_t& prog) {
    const PixInfo_t mid = resized(srcInfo, dstInfo);
    auto resizer = makeResizeFilter(caps, mid, PixLink_t{srcInfo, &source}, prog);
    JQiFltCopy copy(caps, dstInfo, PixLink_t{mid, resizer.get()}, prog);
    const int bits = orientationCopyBits(srcInfo.orientation);
    // The source's orientation decides the flip and the writing side performs it; writeImages goes
    // by the destination's orientation and flips while reading.
    copy.setMode(bits ? bits | COPY_FLIP_WRITE : 0, dstInfo.background);
    prog.total = mid.height;
    prog.done = 0;
    const PixLink_t sinkLink{dstInfo, &sink};
    copy.run(sinkLink, selectPath(sinkLink, PixLink_t{mid, resizer.get()}, caps));
}

// Counts opaque and transparent pixels at the destination's size. Callers run it before the sink's
// setInfo, which has to be told whether everything is opaque.
ScanResult_t scanSource(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo,
                        iPIXIO& sink, const PixInfo_t& dstInfo, Progress_t& prog) {
    const PixInfo_t mid = resized(srcInfo, dstInfo);
    auto resizer = makeResizeFilter(caps, mid, PixLink_t{srcInfo, &source}, prog);
    JQiFltScan scan(caps, mid, PixLink_t{mid, resizer.get()}, prog);
    ScanResult_t result;
    const int mode =
        (dstInfo.orientation == 0 || dstInfo.orientation == 1) ? COPY_FLIP | COPY_FLIP_READ : 0;
    scan.setup(&result, mode, srcInfo.background);
    prog.total = mid.height;
    prog.done = 0;
    const PixLink_t scanned{mid, resizer.get()};
    scan.run(PixLink_t{dstInfo, &sink},
             selectScanPath(PixLink_t{dstInfo, &sink}, scanned, caps, 9));
    return result;
}

int buildPalette(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo,
                 const PixInfo_t& dstInfo, QuantizeInfo_t& record, Progress_t& prog) {
    // The statistics come from a copy that statsSize may shrink. When it does not, the quantizer
    // reads the picture at its delivered size anyway, so the separate exact attempt is skipped.
    PixInfo_t stats = srcInfo;
    ImgXfer::statsSize(dstInfo.width, dstInfo.height, stats.width, stats.height);
    stats.area = {0, 0, stats.width, stats.height};
    if (stats.width != dstInfo.width || stats.height != dstInfo.height) {
        // A shrunk copy blends neighbouring colours: a picture whose own colours all fit the
        // palette is read whole, which costs little since the reading stops at the first colour
        // too many, and keeps every colour exactly.
        const PixInfo_t full = resized(srcInfo, dstInfo);
        auto whole = makeResizeFilter(caps, full, PixLink_t{srcInfo, &source}, prog);
        prog.total = full.height;
        prog.done = 0;
        if (buildExactPalette(caps, full, PixLink_t{full, whole.get()}, prog, record.method,
                              srcInfo.background, &record))
            return record.count;
    }
    auto resizer = makeResizeFilter(caps, stats, PixLink_t{srcInfo, &source}, prog);
    auto quant = makeQuantizeFilter(caps, stats, PixLink_t{stats, resizer.get()}, prog,
                                    record.method, srcInfo.background, &record);
    prog.total = stats.height;
    prog.done = 0;
    // With no sink behind it the run delivers no rows; its yield is the palette in record.
    quant->run(PixLink_t{dstInfo, nullptr}, PATH_RGB32);
    return record.count;
}

// Rows into the sink through a resizer (and a dither for palette sinks).
void convertRows(const PixCaps_t& caps, iPIXIO& source, const PixInfo_t& srcInfo, iPIXIO& sink,
                 const PixInfo_t& dstInfo, QuantizeInfo_t* record, bool dither, int modeBits,
                 Progress_t& prog) {
    const PixInfo_t mid = resized(srcInfo, dstInfo);
    auto resizer = makeResizeFilter(caps, mid, PixLink_t{srcInfo, &source}, prog);
    std::unique_ptr<iFLT> ditherer;
    PixLink_t up{mid, resizer.get()};
    // The path follows the sink; the copy still learns what the dither really hands over
    // (8-bit indices, or packed bits for the mono method) so it can adapt that to the sink.
    PixLink_t route = up;
    if (dither) {
        ditherer = makeDitherFilter(caps, dstInfo, up, prog, record ? record->dither : 0, record,
                                    srcInfo.background);
        up = PixLink_t{ditherer->outInfo(), ditherer.get()};
        route = PixLink_t{dstInfo, ditherer.get()};
    }
    JQiFltCopy copy(caps, dstInfo, up, prog);
    copy.setMode(modeBits, srcInfo.background);
    prog.total = mid.height;
    prog.done = 0;
    const PixLink_t sinkLink{dstInfo, &sink};
    copy.run(sinkLink, selectPath(sinkLink, route, caps));
}

// The capabilities of a transfer; both sides learn both records.
PixCaps_t agreeCaps(iPIXIO& sink, iPIXIO& source) {
    PixCaps_t sinkCaps, srcCaps;
    source.getCaps(srcCaps);
    sink.getCaps(sinkCaps);
    source.setCaps(sinkCaps, srcCaps);
    sink.setCaps(sinkCaps, srcCaps);
    return sinkCaps & srcCaps;
}

// A mono record for 1-bit sinks that bring none of their own.
QuantizeInfo_t monoRecord() {
    QuantizeInfo_t q;
    q.method = QUANT_MONO;
    q.colours = 2;
    q.count = 2;
    q.greyscale = 1;
    q.entries[0] = {0, 0, 0, 255};
    q.entries[1] = {255, 255, 255, 255};
    return q;
}

// Opens the handler's file (mode 0 read, 1 write); a failed open still closes it.
int openFile(const FormatEntry& e, ImgFileInfo_t& file, PixCaps_t caps, int mode, iUI* ui) {
    // The callers open the file before their own try begins, so their clean-up does not cover a
    // failed open and the close has to happen here.
    try {
        return guarded([&] { return e.io->open(&file, &caps, e.info, mode, ui); });
    } catch (...) {
        quietly([&] { e.io->close(); });
        throw;
    }
}

// The sink narrows the destination, then the source its area, both starting from the whole
// source; each record takes its side's size. False when either area holds no pixels.
bool agreeAreas(iPIXIO& sink, iPIXIO& source, int image, ImgInfo_t& img, PixInfo_t& srcInfo,
                PixInfo_t& dstInfo) {
    // Example: a 640 by 480 source starts with both areas at 640 by 480. If the sink narrows dst
    // to 320 by 240 and src stays whole, srcInfo keeps 640 by 480, dstInfo gets 320 by 240, and
    // the resizer bridges the two.
    RECT dst{0, 0, srcInfo.width, srcInfo.height}, src = dst;
    sink.dstArea(image, img, dst, src);
    dstInfo.width = dst.width();
    dstInfo.height = dst.height();
    source.srcArea(image, img, dst, src);
    srcInfo.width = src.width();
    srcInfo.height = src.height();
    return srcInfo.width > 0 && srcInfo.height > 0 && dstInfo.width > 0 && dstInfo.height > 0;
}

// After a failure: both sides hear of it, the sink drops the image when asked, both end.
void unwind(iPIXIO& source, iPIXIO& sink, int image, const iXERR& err, bool begun, bool discard) {
    // Callers set begun after both begin calls, so a failed begin brings no abort or end, while
    // discard does not depend on it. Each step is wrapped by itself, so one that throws does not
    // keep the others from running.
    if (begun) {
        quietly([&] { source.abort(image, err); });
        quietly([&] { sink.abort(image, err); });
    }
    if (discard) quietly([&] { sink.discard(image); });
    if (begun) {
        quietly([&] { source.end(); });
        quietly([&] { sink.end(); });
    }
}

}  // namespace

// Shrinks a size to about PALETTE_STATS_PIXELS and keeps its proportions: the short side is
// sqrt(limit / ratio), the long side that times the ratio. Were the limit 10000, 800 by 200 (ratio
// 4) would give 50 and 200, so 200 by 50. The product is taken in 64 bits because 50000 by 50000
// does not fit an int, and sizes of 0 or less return unchanged before the division.
void ImgXfer::statsSize(int w, int h, int& outW, int& outH) {
    outW = w;
    outH = h;
    if (int64_t(w) * h <= PALETTE_STATS_PIXELS || w <= 0 || h <= 0) return;
    const double L = std::max(w, h), S = std::min(w, h);
    const double ratio = L / S;
    const int shortSide = std::max(1, int(std::lround(std::sqrt(PALETTE_STATS_PIXELS / ratio))));
    const int longSide = std::max(1, int(std::lround(shortSide * ratio)));
    if (w >= h)
        outW = longSide, outH = shortSide;
    else
        outW = shortSide, outH = longSide;
}

void ImgXfer::readImages(const FormatEntry& e, ImgFileInfo_t& file, iPIXIO& sink, iPIXIO& source,
                         iUI* ui) {
    const PixCaps_t caps = agreeCaps(sink, source);
    const int n = openFile(e, file, caps, 0, ui);
    Progress_t prog;
    prog.ui = ui;
    int i = 0;
    // told is set once sink.setInfo has returned, so a failure before any image was announced does
    // not ask the sink to discard one. i lives outside the try because unwind reports it.
    bool begun = false, told = false;
    try {
        guarded([&] {
            source.begin();
            sink.begin();
            begun = true;
            int rowsDone = 0;
            for (i = 0; i < n; ++i) {
                ImgInfo_t img(file.pixInfo.width, file.pixInfo.height);
                source.getImgInfo(i, img);
                const int layers = std::min(img.layerCount, caps.maxLayers);
                for (int j = 0; j < layers; ++j) {
                    PixInfo_t srcInfo;
                    source.getInfo(i, j, srcInfo);
                    PixInfo_t dstInfo = srcInfo;
                    if (e.info) {
                        // A record resolution of 0 takes the file's: for 300 by 72 the larger,
                        // 300, is kept in the record, held to 16 bits, and dstInfo stays 300 by
                        // 72. Any other value replaces both axes.
                        if (e.info->resolution == 0)
                            e.info->keepFileResolution(static_cast<uint16_t>(std::clamp(
                                std::max(srcInfo.xResolution, srcInfo.yResolution), 0, 0xFFFF)));
                        else
                            dstInfo.xResolution = dstInfo.yResolution = e.info->resolution;
                    }
                    // A source that describes no pixels cannot be read.
                    if (!agreeAreas(sink, source, i, img, srcInfo, dstInfo))
                        throw ImageLIB::Err(IXERR_DAMAGED);
                    // Placed after the areas are agreed, so a large picture that the sink narrows
                    // can pass, and before setInfo, so the sink does not prepare for a refused
                    // size.
                    checkSize(caps, dstInfo);
                    sink.setInfo(i, img, dstInfo, srcInfo, file.pixInfo.hasAlpha == 0 ? 1 : 0);
                    told = true;
                    source.beginImage(i);
                    sink.beginImage(i);
                    // The max keeps the divisions below off zero. With 200 rows in all, 100 done
                    // and 50 in this layer, the band is 50 to 75; the 64-bit products keep large
                    // row counts from overflowing.
                    const int total = std::max(1, img.totalRows);
                    if (caps.flags & CAPS_WHOLE_PROGRESS)
                        setStep(prog, file.passes == 2 ? 51 : 0, 100, 0);
                    else if (file.passes == 2)
                        setStep(prog, 51, 100, 0);
                    else
                        setStep(prog, int(int64_t(rowsDone) * 100 / total),
                                int((int64_t(rowsDone) + srcInfo.height) * 100 / total), 0);
                    copyRows(caps, source, srcInfo, sink, dstInfo, prog);
                    source.endImage(i);
                    sink.endImage(i);
                    rowsDone += srcInfo.height;
                }
            }
            source.end();
            sink.end();
            return 0;
        });
    } catch (const iXERR& err) {
        unwind(source, sink, i, err, begun, told);
        quietly([&] { e.io->close(); });
        throw;
    }
    // Outside the try: a close that throws goes straight to the caller, without unwind and without
    // a second close.
    e.io->close();
}

// Saving reads the source more than once: a scan for opacity, a palette where an indexed sink
// needs one, then the rows, with all but the scan repeated on a second pass. The source must
// therefore be able to deliver its rows again.
void ImgXfer::writeImages(const FormatEntry& e, ImgFileInfo_t& file, iPIXIO& sink, iPIXIO& source,
                          iUI* ui) {
    const PixCaps_t caps = agreeCaps(sink, source);
    const int n = openFile(e, file, caps, 1, ui);
    int i = 0;
    bool begun = false;
    try {
        Progress_t prog;
        prog.ui = ui;
        guarded([&] {
            source.begin();
            sink.begin();
            begun = true;
            for (i = 0; i < n; ++i) {
                ImgInfo_t img(file.pixInfo.width, file.pixInfo.height);
                source.getImgInfo(i, img);
                const int layers = std::min(img.layerCount, caps.maxLayers);
                for (int j = 0; j < layers; ++j) {
                    PixInfo_t srcInfo;
                    source.getInfo(i, j, srcInfo);
                    if (e.info)
                        srcInfo.background = srcInfo.background.symbolCol(e.info->IDC_bkgSym());
                    PixInfo_t dstInfo = srcInfo;
                    // layers is already taken, so the field is free for an answer: if agreeAreas
                    // leaves 2 in it there are two passes, and higher values count as 2.
                    img.layerCount = 1;
                    if (!agreeAreas(sink, source, i, img, srcInfo, dstInfo))
                        throw ImageLIB::Err(IXERR_PROGRAM);
                    const int passes = std::clamp(img.layerCount, 1, 2);
                    setStep(prog, 0, 20, 0);
                    const ScanResult_t scan =
                        scanSource(caps, source, srcInfo, sink, dstInfo, prog);
                    // The scan overrides what the source declared: a picture with an alpha channel
                    // whose pixels are all opaque is saved as having no alpha.
                    const int allOpaque = scan.opaque == scan.total ? 1 : 0;
                    srcInfo.hasAlpha = dstInfo.hasAlpha = allOpaque ? 0 : 1;

                    // u is the percentage at which a pass ends. With one pass the scan ends at 20,
                    // the palette at 50 and the rows at 100. With two, the first pass ends its
                    // palette at 25 and its rows at 50, the second its palette at 50 and its rows
                    // at 100.
                    int u = passes == 1 ? 100 : 50;
                    for (int p = 0; p < passes; ++p, u += 50) {
                        // The sink may settle dstInfo's model and palette in here, so both are
                        // read after the call, and again on each pass.
                        sink.setInfo(i, img, dstInfo, srcInfo, allOpaque);
                        source.beginImage(i);
                        const int model = dstInfo.model;
                        QuantizeInfo_t mono;
                        QuantizeInfo_t* record = dstInfo.palette;
                        if (model == PIXMODEL_INDEXED) {
                            // An indexed sink has to bring its own record, while a mono one may
                            // leave it out and gets black and white. For an indexed source no
                            // palette is built and the record's entries are used as they stand.
                            if (!record) throw ImageLIB::Err(IXERR_PROGRAM);
                            record->transparentPixels = scan.transparent;
                            record->foreground = srcInfo.foreground;
                            record->background = srcInfo.background;
                            setStep(prog, startOf(prog), u / 2, 0);
                            if (srcInfo.model != PIXMODEL_INDEXED)
                                buildPalette(caps, source, srcInfo, dstInfo, *record, prog);
                        } else if (model == PIXMODEL_MONO && !record) {
                            mono = monoRecord();
                            record = &mono;
                        }
                        sink.beginImage(i);
                        setStep(prog, startOf(prog), u, 0);
                        const int bits = orientationCopyBits(dstInfo.orientation);
                        const int mode = bits ? bits | COPY_FLIP_READ : 0;
                        // Mono and indexed sinks take pixels reduced to the record, so their rows
                        // pass through the dither filter even when its value is 0. The next four
                        // models are copied without a record; any other gets no rows, just
                        // beginImage and endImage.
                        switch (model) {
                            case PIXMODEL_MONO:
                            case PIXMODEL_INDEXED:
                                convertRows(caps, source, srcInfo, sink, dstInfo, record, true,
                                            mode, prog);
                                break;
                            case PIXMODEL_GREY:
                            case PIXMODEL_RGB:
                            case PIXMODEL_KIND12:
                            case PIXMODEL_CMYK:
                                convertRows(caps, source, srcInfo, sink, dstInfo, nullptr, false,
                                            mode, prog);
                                break;
                            default:
                                break;
                        }
                        source.endImage(i);
                        sink.endImage(i);
                    }
                }
            }
            source.end();
            sink.end();
            return 0;
        });
    } catch (const iXERR& err) {
        unwind(source, sink, i, err, begun, true);
        quietly([&] { e.io->close(); });
        throw;
    }
    e.io->close();
}

// Works on image 0 and opens no file. Progress is tied to dst when that is also an iUI. The inner
// catch unwinds both sides, and the outer one turns the failure into the library's own error.
int ImgXfer::quantize(iPIXIO& src, iPIXIO& dst, QuantizeInfo_t& record) {
    iUI* ui = dynamic_cast<iUI*>(&dst);
    try {
        const PixCaps_t caps = agreeCaps(dst, src);
        Progress_t prog;
        prog.ui = ui;
        setStep(prog, 0, 100, 100);
        bool begun = false;
        try {
            guarded([&] {
                src.begin();
                dst.begin();
                begun = true;
                ImgInfo_t img(0, 0);
                src.getImgInfo(0, img);
                const int layers = std::min(img.layerCount, caps.maxLayers);
                for (int j = 0; j < layers; ++j) {
                    PixInfo_t srcInfo;
                    src.getInfo(0, j, srcInfo);
                    PixInfo_t dstInfo = srcInfo;
                    img.layerCount = 1;
                    agreeAreas(dst, src, 0, img, srcInfo, dstInfo);
                    setStep(prog, 0, 20, 0);
                    const ScanResult_t scan = scanSource(caps, src, srcInfo, dst, dstInfo, prog);
                    record.transparentPixels = scan.transparent;
                    record.foreground = srcInfo.foreground;
                    record.background = srcInfo.background;
                    const int allOpaque = scan.opaque == scan.total ? 1 : 0;
                    srcInfo.hasAlpha = dstInfo.hasAlpha = allOpaque ? 0 : 1;
                    // dst sees the record by pointer. ImageLIB::quantize keeps that record on its
                    // stack, so dst must not use the pointer once the call is over.
                    dstInfo.palette = &record;
                    dst.setInfo(0, img, dstInfo, srcInfo, allOpaque);
                    src.beginImage(0);
                    // Unlike in writeImages, the image begins before the palette is built, so dst
                    // can count on a filled record from its first rows, not yet in beginImage.
                    dst.beginImage(0);
                    setStep(prog, startOf(prog), 50, 0);
                    buildPalette(caps, src, srcInfo, dstInfo, record, prog);
                    setStep(prog, startOf(prog), 100, 0);
                    convertRows(caps, src, srcInfo, dst, dstInfo, &record, true, 0, prog);
                    src.endImage(0);
                    dst.endImage(0);
                }
                src.end();
                dst.end();
                return 0;
            });
        } catch (const iXERR& err) {
            unwind(src, dst, 0, err, begun, true);
            throw;
        }
        return record.count;
    } catch (...) {
        rethrowAsLibErr();
    }
}

DLGOPT* ImgXfer::makeResult(int kind, const DLGOPT* used, const FormatEntry& e, const char* path) {
    storeResultBlob(kind, composeResult(kind, used, e, path));
    return resultFileDLGOPT(kind).blob();
}

std::vector<uint32_t> ImgXfer::composeResult(int kind, const DLGOPT* used, const FormatEntry& e,
                                             const char* path) {
    alignas(4) uint8_t head[DLGOPT::HEADER_SIZE] = {};
    std::memcpy(head, used, DLGOPT::HEADER_SIZE - 4);
    auto* h = reinterpret_cast<DLGOPT*>(head);
    if (path) {
        const std::string folder = pathFolder(path);
        std::memset(h->folder, 0, sizeof h->folder);
        // The options record keeps a folder of up to 259 bytes; a longer one is not remembered
        // rather than cut to the name of another folder.
        if (folder.size() < sizeof h->folder) std::memcpy(h->folder, folder.data(), folder.size());
    }
    std::memset(h->selExt, 0, sizeof h->selExt);
    // One byte less than the field is copied at most, so the zero set by memset still ends the
    // text. strnlen stops at the first NUL, so a list of extensions gives its first.
    if (e.type && e.type->ext)
        std::memcpy(h->selExt, e.type->ext, strnlen(e.type->ext, sizeof h->selExt - 1));
    // The result holds the record of the format used, then the last record of the current
    // defaults, which belongs to the default handler that ends each table. Before any defaults
    // exist, the options of this call supply it.
    const DLGOPT* defs = currentFileDLGOPT(kind).blob();
    if (!defs) defs = used;
    std::vector<const iIMGIO::DLGINFO*> recs;
    if (e.info) recs.push_back(e.info);
    if (defs->typeNum() > 0) recs.push_back(defs->dlgInfo(defs->typeNum() - 1));
    return composeSelectionBlob(h, kind, path != nullptr, recs);
}

DLGOPT* ImgXfer::loadInfo(const char* path, ImgFileInfo_t& info) {
    try {
        // Zeroed before the path is looked at, so a path refused as unusable leaves no values of
        // an earlier file in info.
        std::memset(static_cast<void*>(&info), 0, sizeof info);
        if (unusablePathText(path) || !statFile(path, info.fileInfo)) return nullptr;
        const FormatEntry& e = m_table.byPath(path);
        if (m_table.isDefault(e)) return nullptr;
        int out = 0;
        if (!e.io->readInfo(path, e.target, &out, &info, e.typeIndex)) return nullptr;
        return makeResult(0, m_opt, e, path);
    } catch (...) {
        return nullptr;
    }
}

DLGOPT* ImgXfer::load(const char* path, iPIXIO& sink) {
    const FormatEntry& e = m_table.byPath(path);
    // The result carries the file's resolution; the options in use get theirs back.
    iIMGIO::DLGINFO before(0, 0);  // takes the record's user and resolution
    if (e.info) {
        // Copied before forgetFileResolution; the other way round, finish would give back a record
        // that had already lost its resolution.
        before = *e.info;
        e.info->forgetFileResolution();
    }
    std::vector<uint32_t> result;
    try {
        requireUsablePath(path);
        // The order decides which error is seen: a missing file with an unknown extension reports
        // IXERR_NO_TYPE, one with a known extension IXERR_OPEN.
        if (m_table.isDefault(e)) throw ImageLIB::Err(IXERR_NO_TYPE);
        ImgFileInfo_t info;
        if (!statFile(path, info.fileInfo)) throw ImageLIB::Err(IXERR_OPEN);
        int out = 0;
        if (!guarded([&] { return e.io->readInfo(path, e.target, &out, &info, e.typeIndex); }))
            throw ImageLIB::Err(IXERR_NOT_FORMAT);
        if (auto* src = dynamic_cast<iPIXIO*>(e.io))
            readImages(e, info, sink, *src, dynamic_cast<iUI*>(&sink));
        else
            guarded([&] { return e.io->loadFile(path, e.target, e.info, e.typeIndex); });
        // Composed while e.info still carries the file's resolution, which finish takes away.
        // Storing waits until after finish, because finish still uses m_opt and e.info, and these
        // may lie in the stored result when a caller passes an earlier result back as options.
        result = composeResult(0, m_opt, e, path);
    } catch (...) {
        finish(e, before);
        rethrowAsLibErr();
    }
    finish(e, before);
    storeResultBlob(0, result);
    return resultFileDLGOPT(0).blob();
}

DLGOPT* ImgXfer::save(const char* path, iPIXIO& source) {
    const FormatEntry& e = m_table.byPath(path);
    iIMGIO::DLGINFO before(0, 0);  // takes the record's user and resolution
    if (e.info) before = *e.info;
    std::vector<uint32_t> result;
    try {
        requireWritablePath(path);
        if (m_table.isDefault(e))
            throw ImageLIB::Err(IXERR_NO_TYPE, "このファイル形式では保存できません。");
        ImgFileInfo_t info;
        // The file need not exist yet, so unlike load there is no statFile, and the path is the
        // one fact filled in.
        std::memset(static_cast<void*>(&info), 0, sizeof info);
        std::strcpy(info.fileInfo.path, path);  // it fits: requireWritablePath
        if (auto* sink = dynamic_cast<iPIXIO*>(e.io))
            writeImages(e, info, *sink, source, dynamic_cast<iUI*>(&source));
        else
            guarded([&] { return e.io->saveFile(path, e.target, e.info, e.typeIndex); });
        result = composeResult(1, m_opt, e, path);
    } catch (...) {
        finish(e, before);
        rethrowAsLibErr();
    }
    finish(e, before);
    storeResultBlob(1, result);
    return resultFileDLGOPT(1).blob();
}

void ImgXfer::finish(const FormatEntry& e, const iIMGIO::DLGINFO& before) {
    // Options that are not a selection get all their records reset, not just the one used. This
    // also runs while a failure is being handled, so a reset that throws must not take that
    // error's place.
    if (m_opt && !m_opt->isSelection()) {
        quietly([&] { m_table.resetRecords(); });
    } else if (e.info) {
        *e.info = before;  // a selection blob is not reset: its resolution comes back
    }
}
