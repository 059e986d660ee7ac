// libpng's entry points, opened on the first PNG read or write (FormatLibrary). Every call
// into libpng goes through this table: png.h is included for its types and constants only.
#pragma once

#include <png.h>

struct PngApi {
    decltype(&::png_create_info_struct) png_create_info_struct;
    decltype(&::png_create_read_struct) png_create_read_struct;
    decltype(&::png_create_write_struct) png_create_write_struct;
    decltype(&::png_destroy_read_struct) png_destroy_read_struct;
    decltype(&::png_destroy_write_struct) png_destroy_write_struct;
    decltype(&::png_error) png_error;
    decltype(&::png_get_IHDR) png_get_IHDR;
    decltype(&::png_get_PLTE) png_get_PLTE;
    decltype(&::png_get_error_ptr) png_get_error_ptr;
    decltype(&::png_get_io_ptr) png_get_io_ptr;
    decltype(&::png_get_pHYs) png_get_pHYs;
    decltype(&::png_get_rowbytes) png_get_rowbytes;
    decltype(&::png_get_tRNS) png_get_tRNS;
    decltype(&::png_longjmp) png_longjmp;
    decltype(&::png_read_end) png_read_end;
    decltype(&::png_read_image) png_read_image;
    decltype(&::png_read_info) png_read_info;
    decltype(&::png_read_row) png_read_row;
    decltype(&::png_read_update_info) png_read_update_info;
    decltype(&::png_set_IHDR) png_set_IHDR;
    decltype(&::png_set_PLTE) png_set_PLTE;
    decltype(&::png_set_chunk_cache_max) png_set_chunk_cache_max;
    decltype(&::png_set_chunk_malloc_max) png_set_chunk_malloc_max;
    decltype(&::png_set_filter) png_set_filter;
    decltype(&::png_set_interlace_handling) png_set_interlace_handling;
    decltype(&::png_set_keep_unknown_chunks) png_set_keep_unknown_chunks;
    decltype(&::png_set_longjmp_fn) png_set_longjmp_fn;
    decltype(&::png_set_pHYs) png_set_pHYs;
    decltype(&::png_set_packing) png_set_packing;
    decltype(&::png_set_read_fn) png_set_read_fn;
    decltype(&::png_set_sig_bytes) png_set_sig_bytes;
    decltype(&::png_set_tRNS) png_set_tRNS;
    decltype(&::png_set_user_limits) png_set_user_limits;
    decltype(&::png_set_write_fn) png_set_write_fn;
    decltype(&::png_sig_cmp) png_sig_cmp;
    decltype(&::png_write_end) png_write_end;
    decltype(&::png_write_image) png_write_image;
    decltype(&::png_write_info) png_write_info;
    decltype(&::png_write_row) png_write_row;
};

// The table, libpng opened on the first call; raises ImageLIB::Err IXERR_PROGRAM naming the
// library when it cannot be opened (every call, until it can).
const PngApi& libpng();
