/*
 * Moves PNG images between a stream and the caller's pixels in bands of rows, with libpng doing
 * the coding. Small wrapper functions set a jump target, call libpng and answer with a PngFail,
 * which PngIO::fail turns into an exception after freeing the codec. To read, open checks the
 * header, beginImage parses it again into a live codec, and getPix pulls rows in and converts
 * them. To write, setInfo settles the model and palette, beginImage puts out the header, putPix
 * fills the band and endImage finishes the stream. Rows go top to bottom both ways; m_bandTop and
 * m_bandEnd say which of them m_rows holds.
 */
#include "imgcore/formats/png/png_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "imgcore/formats/png/png_api.h"

namespace PNG_FILE {

// The save option's colour byte indexes this table, so setInfo caps it at 8, the last row.
const ColourRow (&pngColourTable)[9] = colourReductionRows;

}  // namespace PNG_FILE

// One libpng read or write structure with its info structure and the stream it serves.
struct PngCtx {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Borrowed from the JQstdio that opened it: destroy() frees the libpng structures and leaves
    // the stream open.
    FILE* file = nullptr;
    bool writing = false;
    // The stream hooks set this before they raise the error, so the reason outlives the jump back
    // to the wrapper.
    PNG_FILE::PngFail fail = PNG_FILE::PNGF_OK;
    int streamCode = 0;  // the stream's error code of a failed write
};

namespace {

using PNG_FILE::PngFail;
using enum PNG_FILE::PngFail;
using PNG_FILE::PngRecord;

// Where libpng's errors jump back to (png.h's png_jmpbuf, through the table).
jmp_buf& pngJump(png_structp png) {
    // The buffer lives inside the png structure and is refilled by each setjmp. A jump is valid
    // only while the function that called setjmp is still running, which is why each wrapper sets
    // its own before its first call that can fail.
    return *libpng().png_set_longjmp_fn(png, std::longjmp, sizeof(jmp_buf));
}

// What a failed libpng call answers: the hook's reason, else libpng's own error.
PngFail failOf(const PngCtx* c) {
    return c->fail != PNGF_OK ? c->fail : PNGF_LIBPNG;
}

const ImgType_t kLoadType[] = {{"PNG", "png\0", "PNG  ﾎﾟｰﾀﾌﾞﾙ ﾈｯﾄﾜｰｸ ｸﾞﾗﾌｨｯｸｽ\0*.png\0", 10},
                               {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {
    {"PNG", "png\0", "PNG  ﾎﾟｰﾀﾌﾞﾙ ﾈｯﾄﾜｰｸ ｸﾞﾗﾌｨｯｸｽ\0*.png\0", PNG_FILE::kSaveSize},
    {nullptr, nullptr, nullptr, 0}};

// Caps both sides: readStart gives it to libpng as the limit on width and height, and getCaps
// reports it to callers.
constexpr int kMaxSide = 30000;
// libpng allocates a text, palette-suggestion or profile chunk's declared length before reading
// it, so a tiny file could ask for 2 GB. No real ancillary chunk comes near these bounds.
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;
constexpr png_uint_32 kMaxCachedChunks = 256;
// The one ancillary chunk the reader uses besides tRNS (which libpng always handles).
constexpr png_byte kKeptChunks[] = {'p', 'H', 'Y', 's', '\0'};

// libpng requires that an error handler never return, so this ends in a jump. A reason already
// stored by a stream hook is kept; an error raised by libpng itself becomes PNGF_LIBPNG.
extern "C" void pngErrorFn(png_structp png, png_const_charp) {
    auto* c = static_cast<PngCtx*>(libpng().png_get_error_ptr(png));
    if (c && c->fail == PNGF_OK) c->fail = PNGF_LIBPNG;
    libpng().png_longjmp(png, 1);
}
// Warnings are dropped and decoding goes on.
extern "C" void pngWarnFn(png_structp, png_const_charp) {}

extern "C" void pngReadFn(png_structp png, png_bytep data, size_t n) {
    auto* c = static_cast<PngCtx*>(libpng().png_get_io_ptr(png));
    if (std::fread(data, 1, n, c->file) != n) {
        // Set first, because png_error does not come back: it runs pngErrorFn, which jumps to the
        // wrapper.
        c->fail = PNGF_SHORT_READ;
        libpng().png_error(png, "short read");
    }
}
extern "C" void pngWriteFn(png_structp png, png_bytep data, size_t n) {
    auto* c = static_cast<PngCtx*>(libpng().png_get_io_ptr(png));
    // Cleared so that a value left by some earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    if (std::fwrite(data, 1, n, c->file) != n) {
        c->fail = PNGF_WRITE;
        c->streamCode = errno == ENOSPC   ? IXERR_DISK_FULL
                        : errno == EACCES ? IXERR_OPEN_PROTECTED
                                          : IXERR_WRITE;
        libpng().png_error(png, "short write");
    }
}
extern "C" void pngFlushFn(png_structp png) {
    auto* c = static_cast<PngCtx*>(libpng().png_get_io_ptr(png));
    std::fflush(c->file);
}

// Accepts null and a context whose structures were only partly made, as after a failed readStart
// or writeStart. The writing flag must match how png was created, since libpng has a separate
// destroy call for each kind.
void destroy(PngCtx* c) {
    if (!c) return;
    if (c->png) {
        if (c->writing)
            libpng().png_destroy_write_struct(&c->png, &c->info);
        else
            libpng().png_destroy_read_struct(&c->png, &c->info, nullptr);
    }
    delete c;
}

// Facts of the IHDR and friends.
struct Header {
    png_uint_32 w, h;
    int depth, colourType, interlace;
    int paletteCount;
    png_color palette[256];
    // For a palette image, the number of alpha entries in trnsAlpha; for grey or RGB, nonzero just
    // means that trnsColour holds the one transparent colour.
    int trnsCount;
    png_byte trnsAlpha[256];
    png_color_16 trnsColour;
    int hasPhys;
    png_uint_32 physX, physY;
    int physUnit;
};

// Creates the read structures on c->file (signature already read) and reads the header.
PngFail readStart(PngCtx* c, Header* h) {
    // The context goes in as the error pointer, which is how pngErrorFn finds it. On failure
    // whatever was created stays in c, and the caller must destroy it.
    c->png = libpng().png_create_read_struct(PNG_LIBPNG_VER_STRING, c, pngErrorFn, pngWarnFn);
    if (!c->png) return PNGF_MEMORY;
    c->info = libpng().png_create_info_struct(c->png);
    if (!c->info) return PNGF_MEMORY;
    // Errors from the calls below land here a second time. Only c is used then, and it has not
    // changed since setjmp, so its value is still defined.
    if (setjmp(pngJump(c->png))) return failOf(c);
    libpng().png_set_user_limits(c->png, kMaxSide, kMaxSide);
    libpng().png_set_chunk_malloc_max(c->png, kMaxChunkBytes);
    libpng().png_set_chunk_cache_max(c->png, kMaxCachedChunks);
    // Chunks the reader never looks at are skipped unread rather than buffered whole.
    libpng().png_set_keep_unknown_chunks(c->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // Must follow the blanket rule above, as it takes pHYs back out of it. In the other order pHYs
    // would be skipped too and the resolution lost.
    libpng().png_set_keep_unknown_chunks(c->png, PNG_HANDLE_CHUNK_AS_DEFAULT, kKeptChunks, 1);
    libpng().png_set_read_fn(c->png, c, pngReadFn);
    // The caller has already consumed the 8 signature bytes, so libpng must expect the first chunk
    // next.
    libpng().png_set_sig_bytes(c->png, 8);
    libpng().png_read_info(c->png, c->info);
    libpng().png_get_IHDR(c->png, c->info, &h->w, &h->h, &h->depth, &h->colourType, &h->interlace,
                          nullptr, nullptr);
    h->paletteCount = 0;
    png_colorp pal = nullptr;
    int n = 0;
    // The entries are copied because pal points into the info structure, which goes away with the
    // codec.
    if (h->colourType == PNG_COLOR_TYPE_PALETTE &&
        libpng().png_get_PLTE(c->png, c->info, &pal, &n) && pal)
        for (int i = 0; i < n && i < 256; ++i) h->palette[h->paletteCount++] = pal[i];
    h->trnsCount = 0;
    // PNG allows no tRNS beside a full alpha channel, so grey+alpha and RGBA keep a count of 0.
    if (!(h->colourType & PNG_COLOR_MASK_ALPHA)) {
        png_bytep trans = nullptr;
        png_color_16p col = nullptr;
        int nt = 0;
        if (libpng().png_get_tRNS(c->png, c->info, &trans, &nt, &col)) {
            h->trnsCount = std::clamp(nt, 0, 256);
            if (h->colourType == PNG_COLOR_TYPE_PALETTE && trans)
                for (int i = 0; i < h->trnsCount; ++i) h->trnsAlpha[i] = trans[i];
            if (col) h->trnsColour = *col;
            // Makes the count usable as a plain flag for grey and RGB, which have one transparent
            // colour and no alpha list.
            if (h->colourType != PNG_COLOR_TYPE_PALETTE) h->trnsCount = std::max(h->trnsCount, 1);
        }
    }
    h->hasPhys = libpng().png_get_pHYs(c->png, c->info, &h->physX, &h->physY, &h->physUnit) ? 1 : 0;
    return PNGF_OK;
}

// Runs once, after readStart and before the first row. No pixel conversion is asked for, so rows
// arrive in the file's own depth and channel order, and the row size is taken after the update
// that settles it.
PngFail readPrepare(PngCtx* c, size_t* rowBytes) {
    if (setjmp(pngJump(c->png))) return failOf(c);
    libpng().png_set_interlace_handling(c->png);
    libpng().png_read_update_info(c->png, c->info);
    *rowBytes = libpng().png_get_rowbytes(c->png, c->info);
    return PNGF_OK;
}

// With whole set, rows must cover the full image and libpng runs all Adam7 passes over them.
// Otherwise each row is read once, which suits only images that are not interlaced.
PngFail readRows(PngCtx* c, png_bytep* rows, int n, int whole) {
    if (setjmp(pngJump(c->png))) return failOf(c);
    if (whole)
        libpng().png_read_image(c->png, rows);
    else
        for (int i = 0; i < n; ++i) libpng().png_read_row(c->png, rows[i], nullptr);
    return PNGF_OK;
}

PngFail readEnd(PngCtx* c) {
    if (setjmp(pngJump(c->png))) return failOf(c);
    libpng().png_read_end(c->png, nullptr);
    return PNGF_OK;
}

struct WriteSetup {
    png_uint_32 w, h;
    int depth, colourType, interlace, filterFlag;
    int paletteCount;
    png_color palette[256];
    png_byte trnsAlpha[256];
    int trnsCount;
    png_color_16 trnsGrey;
    // Set when a grey image has one transparent sample value, held in trnsGrey; palette images use
    // trnsAlpha instead.
    int trnsGreyOn;
    png_uint_32 ppmX, ppmY;
};

// Creates the write structures and puts out everything ahead of the pixels. The palette,
// transparency and resolution must be set before png_write_info, which writes them; the packing,
// filter and interlace settings shape the rows that follow.
PngFail writeStart(PngCtx* c, const WriteSetup* s, size_t* rowBytes) {
    c->png = libpng().png_create_write_struct(PNG_LIBPNG_VER_STRING, c, pngErrorFn, pngWarnFn);
    if (!c->png) return PNGF_MEMORY;
    c->info = libpng().png_create_info_struct(c->png);
    if (!c->info) return PNGF_MEMORY;
    if (setjmp(pngJump(c->png))) return failOf(c);
    libpng().png_set_write_fn(c->png, c, pngWriteFn, pngFlushFn);
    libpng().png_set_IHDR(c->png, c->info, s->w, s->h, s->depth, s->colourType,
                          s->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                          PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (s->colourType == PNG_COLOR_TYPE_PALETTE) {
        libpng().png_set_PLTE(c->png, c->info, s->palette, s->paletteCount);
        libpng().png_set_tRNS(c->png, c->info, s->trnsAlpha, s->trnsCount, nullptr);
    } else if (s->trnsGreyOn) {
        libpng().png_set_tRNS(c->png, c->info, nullptr, 0, &s->trnsGrey);
    }
    libpng().png_set_pHYs(c->png, c->info, s->ppmX, s->ppmY, PNG_RESOLUTION_METER);
    libpng().png_write_info(c->png, c->info);
    // Lets the band hold one byte per index at any depth. At 4 bits a row 5 pixels wide is 5 bytes
    // in the band, and libpng packs it into 3.
    libpng().png_set_packing(c->png);
    libpng().png_set_filter(c->png, 0, s->filterFlag);
    libpng().png_set_interlace_handling(c->png);
    *rowBytes = libpng().png_get_rowbytes(c->png, c->info);
    return PNGF_OK;
}

// Writing an interlaced image needs whole set, because every pass goes over all the rows again.
PngFail writeRows(PngCtx* c, png_bytep* rows, int n, int whole) {
    if (setjmp(pngJump(c->png))) return failOf(c);
    if (whole)
        libpng().png_write_image(c->png, rows);
    else
        for (int i = 0; i < n; ++i) libpng().png_write_row(c->png, rows[i]);
    return PNGF_OK;
}

PngFail writeEnd(PngCtx* c) {
    if (setjmp(pngJump(c->png))) return failOf(c);
    libpng().png_write_end(c->png, nullptr);
    return PNGF_OK;
}

}  // namespace

namespace PNG_FILE {

PngIO::PngIO() : FormatIO(10, kSaveSize, kLoadType, kSaveType) {}
PngIO::~PngIO() {
    destroyCodec();
}

PngIO& instance() {
    // Built on the first call and shared by all callers, so the codec, band and record in it serve
    // one transfer at a time.
    static PngIO io;
    return io;
}

iIMGIO::DLGINFO* PngIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    uint8_t* o = optBytes(info);
    // Colour row 0, dithering on, filter 1 (Sub) and no interlacing: the same values that setInfo
    // passes to optByte as its last argument.
    o[0] = 0;
    o[1] = 1;
    o[2] = 1;
    o[3] = 0;
    return info;
}

void PngIO::destroyCodec() {
    destroy(m_ctx);
    m_ctx = nullptr;
}

void PngIO::fail(PngFail kind) {
    // The stream code and the direction are read before destroyCodec frees the context that holds
    // the code.
    const int code = m_ctx ? m_ctx->streamCode : 0;
    const bool writing = m_mode == 1;
    destroyCodec();
    switch (kind) {
        case PNGF_MEMORY:
            throw ImageLIB::Err(IXERR_MEMORY);
        case PNGF_SHORT_READ:
            throw iFSIO::Err(IXERR_IO);
        case PNGF_WRITE:
            throw iFSIO::Err(code ? code : IXERR_WRITE);
        default:
            throw ImageLIB::Err(writing ? IXERR_WRITE : IXERR_READ);
    }
}

// Answers 0 for a stream that is not a PNG or whose header cannot be read, with info emptied. The
// caller's fileInfo is put back only on success. The codec made here is temporary and is gone on
// return.
int PngIO::readHeader(JQstdio& io, ImgFileInfo_t& info, PngRecord& rec, long start) {
    const FileInfo_t facts = info.fileInfo;
    info = ImgFileInfo_t();
    rec = PngRecord();
    const long len = io.seek(0, 2);
    io.seek(start, 0);
    uint8_t sig[8];
    if (!io.file() || std::fread(sig, 1, 8, io.file()) != 8 || libpng().png_sig_cmp(sig, 0, 8) != 0)
        return 0;
    auto* c = new PngCtx;
    c->file = io.file();
    auto* h = new Header{};
    const PngFail f = readStart(c, h);
    int ok = 0;
    if (f == PNGF_OK && h->w > 0 && h->h > 0) {
        PixInfo_t& p = info.pixInfo;
        const int d = h->depth, ct = h->colourType;
        // Bits per pixel are samples times depth, so bpp / d below gives the samples back: 16-bit
        // RGBA has 64 bits, and 64 / 16 is 4.
        int model = PIXMODEL_GREY, bpp = d;
        switch (ct) {
            case 0:
                model = d == 1 ? PIXMODEL_MONO : PIXMODEL_GREY;
                break;
            case 2:
                model = PIXMODEL_RGB, bpp = 3 * d;
                break;
            case 3:
                model = PIXMODEL_INDEXED;
                break;
            case 4:
                bpp = 2 * d;
                break;
            default:
                model = PIXMODEL_RGB, bpp = 4 * d;
                break;
        }
        describe(p, static_cast<int>(h->w), static_cast<int>(h->h), model, bpp, d, bpp / d,
                 ct == 3 ? h->paletteCount : 0);
        // A tRNS entry counts as alpha too, since getPix turns it into pixels with an alpha below
        // 255.
        p.hasAlpha = (ct & PNG_COLOR_MASK_ALPHA) || h->trnsCount > 0 ? 1 : 0;
        p.compressed = 1;
        // With no unit given, pHYs states only the pixel's aspect ratio, so it is not read as a
        // resolution.
        if (h->hasPhys && h->physUnit == PNG_RESOLUTION_METER) {
            p.xResolution = dpiFromPerMetre(static_cast<long>(h->physX));
            p.yResolution = dpiFromPerMetre(static_cast<long>(h->physY));
        }
        defaultResolution(p);
        rec.interlaced = h->interlace != 0;
        rec.interlaceType = h->interlace;
        rec.colourType = ct;
        rec.trnsCount = h->trnsCount;
        rec.depth = d;
        // Counted from the signature to the end of the stream; beginImage uses it to bound how
        // many rows the data could hold.
        rec.dataLength = len - start;
        describeFile(info, 1, start, dataSizeOf(p.width, p.height, bpp));
        ok = 1;
    }
    delete h;
    destroy(c);
    info.fileInfo = facts;
    if (!ok) info = ImgFileInfo_t();
    return ok;
}

int PngIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        PngRecord pr;
        return readHeader(io, rec, pr, 0);
    });
}

// Any codec left from an earlier transfer is dropped first. For reading, the header goes into a
// copy, so m_info changes only once the file has proved readable. For writing, m_info's picture is
// filled in later by setInfo.
int PngIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0 && mode != 1) return 0;
    destroyCodec();
    openTransfer(info, caps, opt, mode, ui);
    if (mode == 0) {
        ImgFileInfo_t rec = *info;
        if (!readHeader(m_io, rec, m_rec, 0)) throw ImageLIB::Err(IXERR_NO_TYPE);
        m_info = rec;
        return 1;
    }
    return 1;
}

int PngIO::close() {
    closeTransfer();
    m_rows.clear();
    m_rows.shrink_to_fit();
    destroyCodec();
    return 1;
}

int PngIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kMaxSide;
    caps.maxBitsPerSample = 16;
    caps.maxColors = 256;
    caps.maxLayers = caps.maxImages = 1;
    return 1;
}

// ---- reading ----

int PngIO::beginImage(int) {
    const PixInfo_t& p = m_info.pixInfo;
    const long rb = Band::rowBytesOf(p.width, p.bitsPerPixel);
    // At least 64 KB of rows per band, or one row where a single row is larger than that.
    const long minRows = std::max(1L, 65536 / rb);
    const long budget = m_mode == 0 ? ((m_caps.flags & CAPS_PREVIEW) ? 128 : 2048) : 1024;
    long rows = p.height;
    // Small and interlaced images take all rows in one band. Others take a tenth of the height,
    // within the budget: with rb 3000 and 2000 rows, the budget of 2048 KB allows 699 rows and a
    // tenth is 200, so the band has 200, above the minimum of 21.
    if (!m_rec.interlaced && rb * p.height >= 102400)
        rows = std::min<long>(p.height,
                              std::max(minRows, std::min(budget * 1024 / rb,
                                                         static_cast<long>(p.height) * 10 / 100)));
    // An interlaced image must be held whole, so its pixel count is limited. The product is taken
    // in 64 bits so that it cannot overflow.
    if (m_rec.interlaced && int64_t{p.width} * p.height > kMaxWholeImagePixels)
        throw ImageLIB::Err(IXERR_UNREADABLE);
    // An empty band at row 0 makes the first fetchRow read one.
    m_bandTop = m_bandEnd = m_filled = 0;
    if (m_mode == 0) {
        // Past the signature, to match the 8 bytes that readStart tells libpng are already
        // consumed.
        m_io.seek(m_info.dataOffset + 8, 0);
        m_ctx = new PngCtx;
        m_ctx->file = m_io.file();
        auto h = std::make_unique<Header>();
        if (const PngFail f = readStart(m_ctx, h.get())) fail(f);
        // Filling all 256 entries means an index beyond the file's palette gives opaque black
        // instead of a stale colour.
        for (auto& e : m_palette) e = RGB32_t{0, 0, 0, 255};
        const int ct = h->colourType, d = h->depth;
        if (ct == 3) {
            for (int i = 0; i < h->paletteCount; ++i)
                m_palette[i] =
                    RGB32_t{h->palette[i].blue, h->palette[i].green, h->palette[i].red, 255};
        } else if (ct == 0 && d <= 8) {
            // Spreads the grey levels over 0 to 255, so that low-depth grey can be read through
            // the palette: depth 2 has 4 levels and a step of 85, giving 0, 85, 170 and 255.
            const int n = 1 << d, step = 255 / (n - 1);
            for (int i = 0; i < n; ++i) {
                const auto v = static_cast<uint8_t>(i * step);
                m_palette[i] = RGB32_t{v, v, v, 255};
            }
        }
        if (h->trnsCount > 0) {
            if (ct == 3) {
                for (int i = 0; i < h->trnsCount; ++i) m_palette[i].a = h->trnsAlpha[i];
            } else if (ct == 2) {
                m_rec.trnsColour[0] = h->trnsColour.red;
                m_rec.trnsColour[1] = h->trnsColour.green;
                m_rec.trnsColour[2] = h->trnsColour.blue;
            } else if (ct == 0) {
                m_rec.trnsGrey = h->trnsColour.gray;
                // Up to 8 bits, transparency moves into the palette and getPix needs no test per
                // pixel. 16-bit grey has no palette and is compared with trnsGrey there.
                if (d <= 8 && m_rec.trnsGrey < (1u << d)) m_palette[m_rec.trnsGrey].a = 0;
            }
        }
        // Fully transparent entries turn white, whatever colour the file gave them; partly
        // transparent ones keep theirs.
        for (auto& e : m_palette)
            if (e.a == 0) e = RGB32_t{255, 255, 255, 0};
        size_t rowBytes = 0;
        if (const PngFail f = readPrepare(m_ctx, &rowBytes)) fail(f);
        m_rowBytes = static_cast<long>(rowBytes);
        // Deflate expands at most about 1032 times: rows beyond what the file can hold are
        // refused before any buffer is sized by them.
        if ((int64_t{m_rowBytes} + 1) * p.height > int64_t{m_rec.dataLength} * 1032 + 65536) {
            // The bound counts one filter byte per row: a 1000-byte file is refused when its rows
            // come to more than 1,097,536 bytes. The codec is freed by hand as this path does not
            // go through fail.
            destroyCodec();
            throw ImageLIB::Err(IXERR_DAMAGED);
        }
        allocBand(rows);
        return 1;
    }
    // Writing: colour type and depth from the model and the built palette.
    WriteSetup ws{};
    ws.w = static_cast<png_uint_32>(p.width);
    ws.h = static_cast<png_uint_32>(p.height);
    ws.depth = 8;
    ws.interlace = m_rec.interlaced;
    static constexpr int kFilter[5] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                                       PNG_FILTER_AVG, PNG_FILTER_PAETH};
    // setInfo caps the filter at 4, the last index of kFilter.
    ws.filterFlag = kFilter[m_rec.filter];
    if (p.model == PIXMODEL_INDEXED) {
        const int count = std::clamp(m_quant.count, 1, 256);
        const int ti = m_quant.transparentIndex;
        ws.colourType = PNG_COLOR_TYPE_PALETTE;
        // The smallest depth that holds every index: 5 colours need 4 bits, 17 need 8.
        ws.depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
        ws.paletteCount = count;
        ws.trnsCount = count;
        for (int i = 0; i < count; ++i) {
            const RGB32_t& e = m_quant.entries[i];
            ws.palette[i] = png_color{e.r, e.g, e.b};
            // Transparency is all or nothing here: one index at most is clear and the rest are
            // opaque.
            ws.trnsAlpha[i] = i == ti ? 0 : 0xFF;
        }
        const RGB32_t black{0, 0, 0, 255}, white{255, 255, 255, 255};
        // The indices go out unchanged as grey samples and no palette is written, so entry i has
        // to be grey level i. A transparent index rules this out.
        if (m_quant.count == 256 && m_quant.greyscale && ti < 0) {
            ws.colourType = PNG_COLOR_TYPE_GRAY;
        } else if (ws.depth == 1 && m_quant.entries[0] == black &&
                   (count < 2 || m_quant.entries[1] == white)) {
            // Black and white as 1-bit grey; a transparent index stays transparent (tRNS grey).
            ws.colourType = PNG_COLOR_TYPE_GRAY;
            if (ti >= 0 && ti <= 1) {
                ws.trnsGreyOn = 1;
                // Index 0 is black and index 1 white, so the index is also the 1-bit grey value
                // that tRNS must name.
                ws.trnsGrey.gray = static_cast<png_uint_16>(ti);
            }
        }
        m_channels = 1;
    } else {
        m_channels = p.samplesPerPixel == 4 ? 4 : 3;
        ws.colourType = m_channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    }
    // Dots per inch to dots per metre, 10000 / 254, with half the divisor added to round: 72 gives
    // 720127 / 254, which is 2835. The 64-bit product avoids overflow.
    ws.ppmX = static_cast<png_uint_32>((int64_t{p.xResolution} * 10000 + 127) / 254);
    ws.ppmY = static_cast<png_uint_32>((int64_t{p.yResolution} * 10000 + 127) / 254);
    m_rowBytes = static_cast<long>(p.width) * m_channels;
    // The band size is worked out again from m_rowBytes, because the writing band holds whole
    // bytes per sample even when the file's depth is lower.
    if (!m_rec.interlaced && m_rowBytes * p.height >= 102400)
        rows = std::min<long>(p.height, std::max(std::max(1L, 65536 / m_rowBytes),
                                                 std::min(budget * 1024 / m_rowBytes,
                                                          static_cast<long>(p.height) * 10 / 100)));
    else
        rows = p.height;
    allocBand(rows);
    m_io.seek(0, 0);
    m_ctx = new PngCtx;
    m_ctx->file = m_io.file();
    m_ctx->writing = true;
    size_t packed = 0;
    if (const PngFail f = writeStart(m_ctx, &ws, &packed)) fail(f);
    // Uses m_bandRows, not rows, as allocBand may have settled for fewer.
    m_bandTop = 0;
    m_bandEnd = std::min(m_bandRows, p.height);
    return 1;
}

void PngIO::allocBand(long rows) {
    // An interlaced image passes over every row several times: it needs the whole image at
    // once, so it is refused rather than cut into a smaller band.
    const long fewest = m_rec.interlaced ? rows : 1;
    // Each failed try asks for one row less. An interlaced image gets a single try at full height.
    for (; rows >= fewest && rows > 0; --rows) {
        try {
            m_rows.assign(static_cast<size_t>(rows) * static_cast<size_t>(m_rowBytes), 0);
            m_bandRows = static_cast<int>(rows);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    throw ImageLIB::Err(IXERR_MEMORY);
}

// Hands the filled rows to libpng and moves the band down. After the last band top and end both
// equal the height, so putPix refuses further rows.
void PngIO::writeBand() {
    const PixInfo_t& p = m_info.pixInfo;
    const int n = m_bandEnd - m_bandTop;
    std::vector<png_bytep> ptrs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ptrs[i] = m_rows.data() + static_cast<size_t>(i) * m_rowBytes;
    // When the band is the whole image it goes out in one call, which is what an interlaced one
    // requires.
    if (const PngFail f = writeRows(m_ctx, ptrs.data(), n, n == p.height)) fail(f);
    m_bandTop = m_bandEnd;
    m_bandEnd = std::min(m_bandEnd + m_bandRows, p.height);
}

// Takes palette indices, one byte per pixel, for a row inside the current band. A count of zero or
// less is handed back as it is, and 0 means refused. Runs past the right edge are cut: 20 pixels
// at x 90 of a 100-wide image store 10.
int PngIO::putPix(int x, int y, int, int count, const unsigned char* px, int) {
    if (count <= 0) return count;
    const PixInfo_t& p = m_info.pixInfo;
    if (m_mode != 1 || !m_ctx || m_channels != 1 || y < m_bandTop || y >= m_bandEnd || x < 0 ||
        x >= p.width)
        return 0;
    const int n = std::min(count, p.width - x);
    std::memcpy(m_rows.data() + static_cast<size_t>(y - m_bandTop) * m_rowBytes + x, px,
                static_cast<size_t>(n));
    return bandRowPut(y, n);
}

int PngIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (count <= 0) return count;
    const PixInfo_t& p = m_info.pixInfo;
    if (m_mode != 1 || !m_ctx || m_channels == 1 || y < m_bandTop || y >= m_bandEnd || x < 0 ||
        x >= p.width)
        return 0;
    const int n = std::min(count, p.width - x);
    uint8_t* o = m_rows.data() + static_cast<size_t>(y - m_bandTop) * m_rowBytes +
                 static_cast<size_t>(x) * m_channels;
    for (int i = 0; i < n; ++i, o += m_channels) {
        // A fully transparent pixel is stored with the background's colour but keeps its alpha of
        // 0. Three-channel images store the colour as given.
        const RGB32_t c = m_channels == 4 && px[i].a == 0 ? m_background : px[i];
        o[0] = c.r;
        o[1] = c.g;
        o[2] = c.b;
        if (m_channels == 4) o[3] = px[i].a;
    }
    return bandRowPut(y, n);
}

void PngIO::readBand(int top) {
    // libpng hands out rows only in order: the band left behind is read to its end first.
    fillBand(m_bandEnd - m_bandTop);
    const PixInfo_t& p = m_info.pixInfo;
    // The last band may be shorter than the others. top has to be the old m_bandEnd, or row
    // numbers would no longer match what libpng delivers next.
    const int n = std::min(m_bandRows, p.height - top);
    checkCancel();
    m_bandTop = top;
    m_bandEnd = top + n;
    m_filled = 0;
    if (n == p.height) {  // the whole image, all passes of an interlaced one
        std::vector<png_bytep> ptrs(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) ptrs[i] = m_rows.data() + static_cast<size_t>(i) * m_rowBytes;
        if (const PngFail f = readRows(m_ctx, ptrs.data(), n, 1)) fail(f);
        // Marks the band complete, so later fillBand calls do nothing.
        m_filled = n;
    }
}

void PngIO::fillBand(int rows) {
    // m_filled moves on only after a row has arrived, so it is also the band row that libpng will
    // deliver next.
    for (; m_filled < rows; ++m_filled) {
        png_bytep row = m_rows.data() + static_cast<size_t>(m_filled) * m_rowBytes;
        if (const PngFail f = readRows(m_ctx, &row, 1, 0)) fail(f);
    }
}

bool PngIO::fetchRow(int y) {
    if (m_mode != 0 || !m_ctx || y < 0 || y >= m_info.pixInfo.height) return false;
    // Rows above the band are gone, and rows below it are reached by decoding all between. With
    // bands of 200 and the first one loaded, row 450 reads the bands at 200 and 400, then fills 51
    // rows of the latter.
    if (y < m_bandTop || y >= m_bandEnd) {
        if (y < m_bandEnd) return false;  // rows are read top to bottom only
        while (y >= m_bandEnd) readBand(m_bandEnd);
    }
    fillBand(y - m_bandTop + 1);
    return true;
}

namespace {

// PNG rows into the pixel form, one loop per layout. Samples of 16 bits are big-endian;
// a tRNS colour or grey makes its pixels transparent white.
using Rgb16 = std::array<uint16_t, 3>;

inline unsigned be16(const uint8_t* s) {
    return static_cast<unsigned>((s[0] << 8) | s[1]);
}

// Looks up n pixels from column x, leftmost pixel in the highest bits. At depth 4, x 3 is the low
// half of byte 1; at depth 2, x 5 is byte 1 shifted by 4; at depth 1, x 10 is byte 1 shifted by 5.
// Palette and low-depth grey images both come through here.
void indexRow(const uint8_t* r, int x, int n, int depth, const RGB32_t* palette, RGB32_t* o) {
    switch (depth) {
        case 8:
            for (int i = 0; i < n; ++i) o[i] = palette[r[x + i]];
            break;
        case 4:
            for (int i = 0, xi = x; i < n; ++i, ++xi)
                o[i] = palette[(r[xi >> 1] >> ((xi & 1) ? 0 : 4)) & 15];
            break;
        case 2:
            for (int i = 0, xi = x; i < n; ++i, ++xi)
                o[i] = palette[(r[xi >> 2] >> (6 - 2 * (xi & 3))) & 3];
            break;
        default:
            for (int i = 0, xi = x; i < n; ++i, ++xi)
                o[i] = palette[(r[xi >> 3] >> (7 - (xi & 7))) & 1];
            break;
    }
}

// s already points at the first wanted pixel. The file's red, green, blue order is turned round,
// as RGB32_t starts with blue.
void rgb8Row(const uint8_t* s, int n, const Rgb16* trns, RGB32_t* o) {
    if (!trns) {
        for (int i = 0; i < n; ++i, s += 3) o[i] = RGB32_t{s[2], s[1], s[0], 255};
        return;
    }
    const Rgb16 t = *trns;
    for (int i = 0; i < n; ++i, s += 3)
        o[i] = s[0] == t[0] && s[1] == t[1] && s[2] == t[2] ? RGB32_t{255, 255, 255, 0}
                                                            : RGB32_t{s[2], s[1], s[0], 255};
}

void rgb16Row(const uint8_t* s, int n, const Rgb16* trns, RGB32_t* o) {
    for (int i = 0; i < n; ++i, s += 6) {
        // Compared at full 16 bits before the low bytes are dropped: 0x1200 and 0x1234 both show
        // as 0x12, yet only an exact match is transparent.
        const unsigned R = be16(s), G = be16(s + 2), B = be16(s + 4);
        o[i] = trns && R == (*trns)[0] && G == (*trns)[1] && B == (*trns)[2]
                   ? RGB32_t{255, 255, 255, 0}
                   : RGB32_t{s[4], s[2], s[0], 255};
    }
}

}  // namespace

int PngIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count <= 0) return count;
    const PixInfo_t& p = m_info.pixInfo;
    // The column is checked first, so a bad x does not move the band. A row that has already been
    // passed also gives 0.
    if (x < 0 || x >= p.width || !fetchRow(y)) return 0;
    if (rowFlags) *rowFlags = 0;
    const int n = std::min(count, p.width - x);
    const uint8_t* r = m_rows.data() + static_cast<size_t>(y - m_bandTop) * m_rowBytes;
    const int ct = m_rec.colourType, d = m_rec.depth;
    const bool trns = m_rec.trnsCount > 0;
    const Rgb16 colour{m_rec.trnsColour[0], m_rec.trnsColour[1], m_rec.trnsColour[2]};
    if (d <= 8 && (ct == 3 || ct == 0)) {
        indexRow(r, x, n, d, m_palette, px);
    } else if (ct == 2) {
        if (d == 8)
            rgb8Row(r + 3 * static_cast<size_t>(x), n, trns ? &colour : nullptr, px);
        else
            rgb16Row(r + 6 * static_cast<size_t>(x), n, trns ? &colour : nullptr, px);
    } else if (ct == 6) {
        const int step = d == 8 ? 4 : 8, lo = d == 8 ? 1 : 2;  // bytes per pixel, per sample
        const uint8_t* s = r + static_cast<size_t>(step) * x;
        // The offsets pick the high byte of each sample: s[4], s[2], s[0] and s[6] at 16 bits,
        // s[2], s[1], s[0] and s[3] at 8.
        for (int i = 0; i < n; ++i, s += step) px[i] = RGB32_t{s[2 * lo], s[lo], s[0], s[3 * lo]};
    } else if (ct == 0) {  // grey 16
        const uint8_t* s = r + 2 * static_cast<size_t>(x);
        for (int i = 0; i < n; ++i, s += 2) {
            const auto v = s[0];
            px[i] = trns && be16(s) == m_rec.trnsGrey ? RGB32_t{255, 255, 255, 0}
                                                      : RGB32_t{v, v, v, 255};
        }
    } else {  // grey + alpha
        const int step = d == 8 ? 2 : 4;
        const uint8_t* s = r + static_cast<size_t>(step) * x;
        // Half a pixel in lies the alpha sample, whose first byte is its high one: s[1] at 8 bits,
        // s[2] at 16.
        for (int i = 0; i < n; ++i, s += step) px[i] = RGB32_t{s[0], s[0], s[0], s[step / 2]};
    }
    return n;
}

int PngIO::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    if (count <= 0) return count;
    const PixInfo_t& p = m_info.pixInfo;
    if (m_rec.depth != 16) return count;  // 8-bit images leave the buffer as it is
    if (x < 0 || x >= p.width || !fetchRow(y)) return 0;
    if (rowFlags) *rowFlags = 0;
    const int n = std::min(count, p.width - x);
    const uint8_t* r = m_rows.data() + static_cast<size_t>(y - m_bandTop) * m_rowBytes;
    const int ct = m_rec.colourType;
    const bool trns = m_rec.trnsCount > 0;
    // Takes a sample number counted from the start of the row, not a pixel or byte number; callers
    // multiply the column by the samples per pixel.
    auto s16 = [&](int i) { return static_cast<uint16_t>((r[2 * i] << 8) | r[2 * i + 1]); };
    const RGB64_t clear{0xFFFF, 0xFFFF, 0xFFFF, 0};
    for (int i = 0; i < n; ++i) {
        const int xi = x + i;
        if (ct == 2) {
            const uint16_t R = s16(3 * xi), G = s16(3 * xi + 1), B = s16(3 * xi + 2);
            px[i] = trns && R == m_rec.trnsColour[0] && G == m_rec.trnsColour[1] &&
                            B == m_rec.trnsColour[2]
                        ? clear
                        : RGB64_t{B, G, R, 0xFFFF};
        } else if (ct == 6) {
            px[i] = RGB64_t{s16(4 * xi + 2), s16(4 * xi + 1), s16(4 * xi), s16(4 * xi + 3)};
        } else if (ct == 0) {
            const uint16_t g = s16(xi);
            px[i] = trns && g == m_rec.trnsGrey ? clear : RGB64_t{g, g, g, 0xFFFF};
        } else {
            const uint16_t g = s16(2 * xi);
            px[i] = RGB64_t{g, g, g, s16(2 * xi + 1)};
        }
    }
    return n;
}

int PngIO::endImage(int) {
    if (m_mode == 0) {
        if (m_ctx) {
            // A damaged row in the rest of this band is still reported here, even if no caller
            // asked for it.
            fillBand(m_bandEnd - m_bandTop);  // as a band read whole would have left it
            readEnd(m_ctx);  // trailing chunks do not matter once the pixels are in
        }
    } else if (m_ctx) {
        // Must come before the flush and destroyCodec: it writes the closing chunk, without which
        // the PNG is incomplete.
        if (const PngFail f = writeEnd(m_ctx)) fail(f);
        m_io.flush();
    }
    destroyCodec();
    m_rows.clear();
    return 1;
}

// Drops the codec without png_write_end, so an abandoned write gets no closing chunk.
int PngIO::abort(int, const iXERR&) {
    destroyCodec();
    m_rows.clear();
    return 1;
}

// ---- writing ----

int PngIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    const int alpha = src.hasAlpha;
    // Row method 0 keeps true colour. Any other asks for a palette, left in m_quant for beginImage
    // to write out.
    const ColourRow& row = pngColourTable[std::min<int>(optByte(m_saveRec, 10, 0), 8)];
    if (row.method != 0)
        askPalette(dst, m_quant, row, optByte(m_saveRec, 11, 1) ? 2 : 0);
    else
        describeTarget(dst, PIXMODEL_RGB, alpha ? 32 : 24, 8, alpha ? 4 : 3, 0);
    dst.hasAlpha = alpha;
    dst.compressed = 1;
    const COLOR_t bg = dst.background;
    // Keeps the high byte of each 16-bit component. The alpha of 0 is not used when writing, since
    // putPix takes alpha from the pixel itself.
    m_background = RGB32_t{static_cast<uint8_t>(bg.col.b >> 8), static_cast<uint8_t>(bg.col.g >> 8),
                           static_cast<uint8_t>(bg.col.r >> 8), 0};
    m_info.pixInfo = dst;
    // Clears what an earlier read left behind, then sets the interlace and filter choices that
    // beginImage reads.
    m_rec = PngRecord();
    m_rec.interlaced = optByte(m_saveRec, 13, 0) ? 1 : 0;
    m_rec.filter = std::min<int>(optByte(m_saveRec, 12, 1), 4);
    m_info.dataOffset = 0;
    m_info.dataSize = dataSizeOf(dst.width, dst.height, dst.bitsPerPixel);
    m_rec.dataLength = m_info.dataSize;
    return 1;
}

}  // namespace PNG_FILE
