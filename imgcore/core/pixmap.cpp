#include "imgcore/core/pixmap.h"

int pixmap_t::getPix(int, int, int count, RGB32_t*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::getPix(int, int, int count, RGB64_t*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::getPix(int, int, int count, CMY40_t*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::getPix(int, int, int count, CMY80_t*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::getPix(int, int, int, int count, unsigned char*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::getPix(int, int, int, int count, unsigned short*) const {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int count, const RGB32_t*) {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int count, const RGB64_t*) {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int count, const CMY40_t*) {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int count, const CMY80_t*) {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int, int count, const unsigned char*) {
    return count <= 0 ? count : 0;
}
int pixmap_t::putPix(int, int, int, int count, const unsigned short*) {
    return count <= 0 ? count : 0;
}
void* reverseRGBRow(int, void* dst, const void*, int) {
    return dst;
}
void* reverseCMYKRow(int, void* dst, const void*, int) {
    return dst;
}
