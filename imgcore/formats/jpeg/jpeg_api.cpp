/*
 * Looks up libjpeg's functions by name at run time and keeps their addresses in one table. The
 * table is built on the first call of libjpeg() and shared by later callers.
 */
#include "imgcore/formats/jpeg/jpeg_api.h"

#include "imgcore/formats/common/format_library.h"

namespace {

JpegApi bindJpeg() {
    const FormatLibrary lib(IMGCORE_JPEG_SONAME);
    JpegApi t{};
// Each member is bound to the function of its own name.
#define IMGCORE_BIND(name) lib.bind(t.name, #name)
    // The macro turns the member name into the lookup string. A member added to JpegApi needs a
    // line here too, or it stays null from the zeroed table.
    IMGCORE_BIND(jpeg_abort_decompress);
    IMGCORE_BIND(jpeg_calc_output_dimensions);
    IMGCORE_BIND(jpeg_CreateCompress);
    IMGCORE_BIND(jpeg_CreateDecompress);
    IMGCORE_BIND(jpeg_destroy_compress);
    IMGCORE_BIND(jpeg_destroy_decompress);
    IMGCORE_BIND(jpeg_finish_compress);
    IMGCORE_BIND(jpeg_finish_decompress);
    IMGCORE_BIND(jpeg_read_header);
    IMGCORE_BIND(jpeg_read_scanlines);
    IMGCORE_BIND(jpeg_set_defaults);
    IMGCORE_BIND(jpeg_set_quality);
    IMGCORE_BIND(jpeg_simple_progression);
    IMGCORE_BIND(jpeg_start_compress);
    IMGCORE_BIND(jpeg_start_decompress);
    IMGCORE_BIND(jpeg_std_error);
    IMGCORE_BIND(jpeg_stdio_dest);
    IMGCORE_BIND(jpeg_stdio_src);
    IMGCORE_BIND(jpeg_write_marker);
    IMGCORE_BIND(jpeg_write_scanlines);
#undef IMGCORE_BIND
    return t;
}

}  // namespace

const JpegApi& libjpeg() {
    static const JpegApi api = bindJpeg();  // a throw leaves it to be tried again
    return api;
}
