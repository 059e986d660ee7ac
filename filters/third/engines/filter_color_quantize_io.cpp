/*
 * Gives the library one fixed destination format, whatever image it asks about.
 */
#include "filters/third/engines/filter_color_quantize_io.h"

int ConvIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    dst.model = PIXMODEL_RGB;
    dst.bitsPerPixel = 32;
    dst.bitsPerSample = 8;
    dst.samplesPerPixel = 4;
    return 1;
}
