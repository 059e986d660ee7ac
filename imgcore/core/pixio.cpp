/*
 * Gives each operation of the interface a default, so a derived class overrides just those it
 * takes part in. The setup, image and area calls answer 1 and leave their arguments alone, while
 * getInfo and setInfo answer 0. The pixel calls answer -1 for each form.
 */
#include "imgcore/core/pixio.h"

iPIXIO::~iPIXIO() = default;

int iPIXIO::setCaps(const PixCaps_t&, const PixCaps_t&) {
    return 1;
}
// caps is not written, so what the caller put in it stands.
int iPIXIO::getCaps(PixCaps_t&) {
    return 1;
}
// A source that describes its layers has to override this, as info stays unfilled.
int iPIXIO::getInfo(int, int, PixInfo_t&) {
    return 0;
}
int iPIXIO::getImgInfo(int, ImgInfo_t&) {
    return 1;
}
int iPIXIO::setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) {
    return 0;
}
int iPIXIO::discard(int) {
    return 1;
}
int iPIXIO::beginImage(int) {
    return 1;
}
int iPIXIO::endImage(int) {
    return 1;
}
int iPIXIO::abort(int, const iXERR&) {
    return 1;
}

int iPIXIO::getPix(int, int, int, int, unsigned short*, int*) {
    return -1;
}
int iPIXIO::getPix(int, int, int, int, unsigned char*, int*) {
    return -1;
}
int iPIXIO::getPix(int, int, int, CMY80_t*, int*) {
    return -1;
}
int iPIXIO::getPix(int, int, int, CMY40_t*, int*) {
    return -1;
}
int iPIXIO::getPix(int, int, int, RGB64_t*, int*) {
    return -1;
}
int iPIXIO::getPix(int, int, int, RGB32_t*, int*) {
    return -1;
}

int iPIXIO::putPix(int, int, int, int, const unsigned short*, int) {
    return -1;
}
int iPIXIO::putPix(int, int, int, int, const unsigned char*, int) {
    return -1;
}
int iPIXIO::putPix(int, int, int, const CMY80_t*, int) {
    return -1;
}
int iPIXIO::putPix(int, int, int, const CMY40_t*, int) {
    return -1;
}
int iPIXIO::putPix(int, int, int, const RGB64_t*, int) {
    return -1;
}
int iPIXIO::putPix(int, int, int, const RGB32_t*, int) {
    return -1;
}

int iPIXIO::begin() {
    return 1;
}
int iPIXIO::end() {
    return 1;
}
// Neither rectangle is narrowed by default.
int iPIXIO::srcArea(int, const ImgInfo_t&, RECT&, RECT&) {
    return 1;
}
int iPIXIO::dstArea(int, ImgInfo_t&, RECT&, RECT&) {
    return 1;
}
