#include "imgcore/formats/jpeg/jpg_lib.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "imgcore/formats/jpeg/jpeg_api.h"

namespace {

constexpr long kMaxDecoderMemory = 512L << 20;

struct ErrMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    int fail;
    bool sawEnd;  // the source ran dry and libjpeg went on with an inserted end marker
};

// Premature ends (JERR_INPUT_EOF, and the source's JWRN_JPEG_EOF noted in sawEnd) are reads
// that failed: iFSIO 2003.
int failKind(int code) {
    switch (code) {
        case JERR_FILE_READ:
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF:
            return JPGF_READ;
        case JERR_FILE_WRITE:
            return JPGF_WRITE;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
            return JPGF_MEMORY;
        case JERR_TOO_LITTLE_DATA:
            return JPGF_LITTLE;
        default:
            return JPGF_OTHER;
    }
}

extern "C" void jpgErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrMgr*>(c->err);
    char msg[JMSG_LENGTH_MAX];
    c->err->format_message(c, msg);  // formatted as emit_message does, then dropped
    e->fail = failKind(c->err->msg_code);
    longjmp(e->jump, 1);
}

extern "C" void jpgEmitMessage(j_common_ptr c, int level) {
    char msg[200 > JMSG_LENGTH_MAX ? 200 : JMSG_LENGTH_MAX];
    c->err->format_message(c, msg);
    if (level >= 0) return;
    c->err->num_warnings++;
    if (c->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<ErrMgr*>(c->err)->sawEnd = true;
}

void setupErr(ErrMgr& e) {
    libjpeg().jpeg_std_error(&e.pub);
    e.pub.error_exit = jpgErrorExit;
    e.pub.emit_message = jpgEmitMessage;
    e.fail = JPGF_OK;
    e.sawEnd = false;
}

// Whether entropy-coded data follows the scan header just read: not when the file ended
// inside the headers (libjpeg warned and went on with an inserted end marker) nor when a
// marker comes straight after the header. Such a file would decode as a flat grey picture.
bool scanHasData(jpeg_decompress_struct& c, const ErrMgr& e) {
    jpeg_source_mgr& src = *c.src;
    if (src.bytes_in_buffer == 0 && !e.sawEnd) src.fill_input_buffer(&c);
    if (e.sawEnd) return false;
    if (src.bytes_in_buffer < 2 || src.next_input_byte[0] != 0xFF) return true;
    const int next = src.next_input_byte[1];
    return next == 0x00 || (next >= 0xD0 && next <= 0xD7);  // stuffed byte, restart marker
}

}  // namespace

struct JpgDecoder {
    jpeg_decompress_struct cinfo;
    ErrMgr err;
    bool created;
};

struct JpgEncoder {
    jpeg_compress_struct cinfo;
    ErrMgr err;
    bool created;
};

int jpgDecoderCreate(JpgDecoder** out, FILE* f) {
    *out = nullptr;
    libjpeg();  // a library that cannot be loaded raises here, before anything is made
    auto* d = static_cast<JpgDecoder*>(std::calloc(1, sizeof(JpgDecoder)));
    if (!d) return JPGF_MEMORY;
    *out = d;
    setupErr(d->err);
    d->cinfo.err = &d->err.pub;
    if (setjmp(d->err.jump)) return d->err.fail;
    libjpeg().jpeg_CreateDecompress(&d->cinfo, JPEG_LIB_VERSION, sizeof d->cinfo);
    d->created = true;
    // Whole-image buffers (progressive files) beyond this fail as out of memory instead of
    // being taken on a header's word.
    d->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    libjpeg().jpeg_stdio_src(&d->cinfo, f);
    libjpeg().jpeg_read_header(&d->cinfo, TRUE);
    return scanHasData(d->cinfo, d->err) ? JPGF_OK : JPGF_NO_SCAN;
}

int jpgDecoderColorSpace(const JpgDecoder* d) {
    switch (d->cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            return 1;
        case JCS_RGB:
            return 2;
        case JCS_YCbCr:
            return 3;
        case JCS_CMYK:
            return 4;
        case JCS_YCCK:
            return 5;
        default:
            return 0;
    }
}

int jpgDecoderStart(JpgDecoder* d, JpgRows layout, int fastDct) {
    if (setjmp(d->err.jump)) return d->err.fail;
    // libjpeg-turbo's B,G,R,A output sets A to 255 and converts exactly as its R,G,B one.
    const J_COLOR_SPACE want = layout == JPGR_GREY   ? JCS_GRAYSCALE
                               : layout == JPGR_CMYK ? JCS_CMYK
                                                     : JCS_EXT_BGRA;
    if (d->cinfo.out_color_space != want) {
        d->cinfo.out_color_space = want;
        d->cinfo.quantize_colors = FALSE;
    }
    if (fastDct) d->cinfo.dct_method = JDCT_IFAST;
    libjpeg().jpeg_calc_output_dimensions(&d->cinfo);
    libjpeg().jpeg_start_decompress(&d->cinfo);  // a progressive file's scans are all read here
    return d->err.sawEnd ? JPGF_READ : JPGF_OK;
}

int jpgDecoderWidth(const JpgDecoder* d) {
    return static_cast<int>(d->cinfo.output_width);
}
int jpgDecoderComponents(const JpgDecoder* d) {
    return d->cinfo.output_components;
}
int jpgDecoderWarnings(const JpgDecoder* d) {
    return static_cast<int>(d->err.pub.num_warnings);
}

int jpgDecoderRead(JpgDecoder* d, uint8_t* row) {
    if (setjmp(d->err.jump)) return d->err.fail;
    JSAMPROW rows[1] = {row};
    if (libjpeg().jpeg_read_scanlines(&d->cinfo, rows, 1) != 1) return JPGF_READ;
    // The file ended before the image did: libjpeg only warns and pads the rest with grey, but
    // such a file is truncated, a premature end of data.
    return d->err.sawEnd ? JPGF_READ : JPGF_OK;
}

int jpgDecoderFinish(JpgDecoder* d) {
    if (setjmp(d->err.jump)) return d->err.fail;
    if (d->cinfo.output_scanline < d->cinfo.output_height)
        libjpeg().jpeg_abort_decompress(&d->cinfo);  // rows left unread: no complaint, no finish
    else
        libjpeg().jpeg_finish_decompress(&d->cinfo);
    return d->err.sawEnd ? JPGF_READ : JPGF_OK;
}

void jpgDecoderDestroy(JpgDecoder* d) {
    if (!d) return;
    if (d->created && !setjmp(d->err.jump)) libjpeg().jpeg_destroy_decompress(&d->cinfo);
    std::free(d);
}

int jpgEncoderCreate(JpgEncoder** out, FILE* f, const JpgEncodeParams& p) {
    *out = nullptr;
    libjpeg();
    auto* e = static_cast<JpgEncoder*>(std::calloc(1, sizeof(JpgEncoder)));
    if (!e) return JPGF_MEMORY;
    *out = e;
    setupErr(e->err);
    e->cinfo.err = &e->err.pub;
    if (setjmp(e->err.jump)) return e->err.fail;
    libjpeg().jpeg_CreateCompress(&e->cinfo, JPEG_LIB_VERSION, sizeof e->cinfo);
    e->created = true;
    libjpeg().jpeg_stdio_dest(&e->cinfo, f);
    jpeg_compress_struct& c = e->cinfo;
    c.image_width = static_cast<JDIMENSION>(p.width);
    c.image_height = static_cast<JDIMENSION>(p.height);
    // B,G,R,X input converts exactly as R,G,B and is stored as YCbCr with a JFIF marker.
    const int components = p.layout == JPGR_GREY ? 1 : p.layout == JPGR_CMYK ? 4 : 3;
    c.input_components = p.layout == JPGR_GREY ? 1 : 4;
    c.in_color_space = p.layout == JPGR_GREY   ? JCS_GRAYSCALE
                       : p.layout == JPGR_CMYK ? JCS_CMYK
                                               : JCS_EXT_BGRX;
    libjpeg().jpeg_set_defaults(&c);
    c.density_unit = 1;
    c.X_density = static_cast<UINT16>(p.xDpi);
    c.Y_density = static_cast<UINT16>(p.yDpi);
    for (int i = 0; i < c.num_components && i < 10; ++i) {
        c.comp_info[i].h_samp_factor = i < components ? p.h[i] : 1;
        c.comp_info[i].v_samp_factor = i < components ? p.v[i] : 1;
    }
    libjpeg().jpeg_set_quality(&c, p.quality, TRUE);
    c.smoothing_factor = p.smoothing;
    c.optimize_coding = TRUE;
    c.dct_method = JDCT_IFAST;
    if (p.progressive) libjpeg().jpeg_simple_progression(&c);
    libjpeg().jpeg_start_compress(&c, TRUE);
    if (p.comment && p.comment[0])
        libjpeg().jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(p.comment),
                                    static_cast<unsigned>(std::strlen(p.comment)));
    return JPGF_OK;
}

int jpgEncoderWrite(JpgEncoder* e, const uint8_t* row) {
    if (setjmp(e->err.jump)) return e->err.fail;
    JSAMPROW rows[1] = {const_cast<uint8_t*>(row)};
    libjpeg().jpeg_write_scanlines(&e->cinfo, rows, 1);
    return JPGF_OK;
}

int jpgEncoderFinish(JpgEncoder* e) {
    if (setjmp(e->err.jump)) return e->err.fail;
    libjpeg().jpeg_finish_compress(&e->cinfo);
    return JPGF_OK;
}

void jpgEncoderDestroy(JpgEncoder* e) {
    if (!e) return;
    if (e->created && !setjmp(e->err.jump)) libjpeg().jpeg_destroy_compress(&e->cinfo);
    std::free(e);
}
