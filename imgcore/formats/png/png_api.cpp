/*
 * Fills one table of libpng function pointers at run time and shares it with every caller. The
 * first libpng() call runs bindPng, which looks each function up by name; later calls return the
 * same table.
 */
#include "imgcore/formats/png/png_api.h"

#include "imgcore/formats/common/format_library.h"

namespace {

PngApi bindPng() {
    // This object ends with the function while the bound pointers live on in the table, so its
    // destruction must not unload the library.
    const FormatLibrary lib(IMGCORE_PNG_SONAME);
    PngApi t{};
// Each member is bound to the function of its own name.
#define IMGCORE_BIND(name) lib.bind(t.name, #name)
    // The macro turns the member name into the symbol name. A function added to PngApi needs a
    // line here too, or its pointer stays null from the initialisation above.
    IMGCORE_BIND(png_create_info_struct);
    IMGCORE_BIND(png_create_read_struct);
    IMGCORE_BIND(png_create_write_struct);
    IMGCORE_BIND(png_destroy_read_struct);
    IMGCORE_BIND(png_destroy_write_struct);
    IMGCORE_BIND(png_error);
    IMGCORE_BIND(png_get_IHDR);
    IMGCORE_BIND(png_get_PLTE);
    IMGCORE_BIND(png_get_error_ptr);
    IMGCORE_BIND(png_get_io_ptr);
    IMGCORE_BIND(png_get_pHYs);
    IMGCORE_BIND(png_get_rowbytes);
    IMGCORE_BIND(png_get_tRNS);
    IMGCORE_BIND(png_longjmp);
    IMGCORE_BIND(png_read_end);
    IMGCORE_BIND(png_read_image);
    IMGCORE_BIND(png_read_info);
    IMGCORE_BIND(png_read_row);
    IMGCORE_BIND(png_read_update_info);
    IMGCORE_BIND(png_set_IHDR);
    IMGCORE_BIND(png_set_PLTE);
    IMGCORE_BIND(png_set_chunk_cache_max);
    IMGCORE_BIND(png_set_chunk_malloc_max);
    IMGCORE_BIND(png_set_filter);
    IMGCORE_BIND(png_set_interlace_handling);
    IMGCORE_BIND(png_set_keep_unknown_chunks);
    IMGCORE_BIND(png_set_longjmp_fn);
    IMGCORE_BIND(png_set_pHYs);
    IMGCORE_BIND(png_set_packing);
    IMGCORE_BIND(png_set_read_fn);
    IMGCORE_BIND(png_set_sig_bytes);
    IMGCORE_BIND(png_set_tRNS);
    IMGCORE_BIND(png_set_user_limits);
    IMGCORE_BIND(png_set_write_fn);
    IMGCORE_BIND(png_sig_cmp);
    IMGCORE_BIND(png_write_end);
    IMGCORE_BIND(png_write_image);
    IMGCORE_BIND(png_write_info);
    IMGCORE_BIND(png_write_row);
#undef IMGCORE_BIND
    return t;
}

}  // namespace

const PngApi& libpng() {
    static const PngApi api = bindPng();  // a throw leaves it to be tried again
    return api;
}
