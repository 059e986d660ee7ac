// libjpeg's entry points, opened on the first JPEG read or write (FormatLibrary). Every call
// into libjpeg goes through this table: jpeglib.h is included for its types only.
#pragma once

#include <cstdio>

#include <jpeglib.h>

struct JpegApi {
    decltype(&::jpeg_abort_decompress) jpeg_abort_decompress;
    decltype(&::jpeg_calc_output_dimensions) jpeg_calc_output_dimensions;
    decltype(&::jpeg_CreateCompress) jpeg_CreateCompress;
    decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress;
    decltype(&::jpeg_destroy_compress) jpeg_destroy_compress;
    decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress;
    decltype(&::jpeg_finish_compress) jpeg_finish_compress;
    decltype(&::jpeg_finish_decompress) jpeg_finish_decompress;
    decltype(&::jpeg_read_header) jpeg_read_header;
    decltype(&::jpeg_read_scanlines) jpeg_read_scanlines;
    decltype(&::jpeg_set_defaults) jpeg_set_defaults;
    decltype(&::jpeg_set_quality) jpeg_set_quality;
    decltype(&::jpeg_simple_progression) jpeg_simple_progression;
    decltype(&::jpeg_start_compress) jpeg_start_compress;
    decltype(&::jpeg_start_decompress) jpeg_start_decompress;
    decltype(&::jpeg_std_error) jpeg_std_error;
    decltype(&::jpeg_stdio_dest) jpeg_stdio_dest;
    decltype(&::jpeg_stdio_src) jpeg_stdio_src;
    decltype(&::jpeg_write_marker) jpeg_write_marker;
    decltype(&::jpeg_write_scanlines) jpeg_write_scanlines;
};

// The table, libjpeg opened on the first call; raises ImageLIB::Err IXERR_PROGRAM naming the
// library when it cannot be opened (every call, until it can).
const JpegApi& libjpeg();
