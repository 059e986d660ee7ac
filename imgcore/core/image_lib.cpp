#include "imgcore/core/image_lib.h"

#include "imgcore/core/dlgopt.h"

ImageLIB::Err::Err(int code, const char* text)
    : iXERR(code, code == IXERR_TOLD ? nullptr : text,
            code == IXERR_TOLD ? 0u : (RANGE_1000 | RANGE_2000 | RANGE_4000)) {}
ImageLIB::Err::~Err() = default;

ImageLIB::DLGOPT* ImageLIB::load(const char*, ImgFileInfo_t&, FileIO&, bool, DLGOPT*, bool) {
    return nullptr;
}
ImageLIB::DLGOPT* ImageLIB::load(const char*, iPIXIO&, FileIO&, bool, DLGOPT*, bool) {
    return nullptr;
}
ImageLIB::DLGOPT* ImageLIB::load(const char*, DIBmp&, FileIO&, bool, DLGOPT*, bool) {
    return nullptr;
}
ImageLIB::DLGOPT* ImageLIB::save(const char*, iPIXIO&, FileIO&, bool, DLGOPT*, bool) {
    return nullptr;
}
ImageLIB::DLGOPT* ImageLIB::save(const char*, DIBmp&, FileIO&, bool, DLGOPT*, bool) {
    return nullptr;
}
int ImageLIB::load(const char* p, ImgFileInfo_t& i, FileIO& io, int m) {
    return load(p, i, io, m == 1, nullptr, false) ? 1 : 0;
}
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
int ImageLIB::quantize(iPIXIO&, iPIXIO&, int, int) {
    return 0;
}
int ImageLIB::quantize(iPIXIO&, iPIXIO&, bool, int, int) {
    return 0;
}
int ImageLIB::quantize(iPIXIO&, iPIXIO&, const LOGPALETTE&, int) {
    return 0;
}
