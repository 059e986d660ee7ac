#include "imgcore/core/dibmp.h"

DIBmp::DIBmp(int width, int height, int bitCount) {
    create(width, height, bitCount, 1);
}
DIBmp::~DIBmp() {
    purge();
}
int DIBmp::create(int, int, int, int, int, int) {
    return 0;
}
int DIBmp::create(int, int, int, int) {
    return 0;
}
int DIBmp::create(const PixInfo_t&, int, int, int) {
    return 0;
}
int DIBmp::purge() {
    m_block.reset();
    m_blockSize = 0;
    palette = nullptr;
    return 1;
}
W32Bmp::W32Bmp(int width, int height, int bitCount) {
    create(width, height, bitCount);
}
W32Bmp::~W32Bmp() {
    purge();
}
int W32Bmp::create(int, int, int, void*, unsigned long, int) {
    return 0;
}
int W32Bmp::create(int w, int h, int b) {
    return create(w, h, b, nullptr, 0, 1);
}
int W32Bmp::purge() {
    m_bits.reset();
    return 1;
}
int W32Bmp::getPix(int, int, int count, RGB32_t*) const {
    return count;
}
int W32Bmp::putPix(int, int, int count, const RGB32_t*) {
    return count;
}
W32DIBmp::W32DIBmp(int width, int height, int bitCount) {
    create(width, height, bitCount);
}
W32DIBmp::W32DIBmp(BITMAPINFO* dib) {
    create(dib);
}
W32DIBmp::~W32DIBmp() {
    purge();
}
int W32DIBmp::create(int, int, int) {
    return 0;
}
int W32DIBmp::create(BITMAPINFO*) {
    return 0;
}
int W32DIBmp::create(const BITMAPINFO&) {
    return 0;
}
int W32DIBmp::purge() {
    m_own.reset();
    m_dib = m_borrowed = nullptr;
    return 1;
}
int W32DIBmp::getPix(int, int, int count, RGB32_t*) const {
    return count;
}
int W32DIBmp::getPix(int, int, int count, RGB64_t*) const {
    return count;
}
int W32DIBmp::putPix(int, int, int count, const RGB32_t*) {
    return count;
}
int JQBmpIO::getInfo(int, int, PixInfo_t& info) {
    info = m_bmp.info;
    return 1;
}
int JQBmpIO::getImgInfo(int, ImgInfo_t&) {
    return 1;
}
int JQBmpIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    dst = m_bmp.info;
    return 1;
}
int JQBmpIO::getPix(int x, int y, int count, RGB32_t* px, int*) {
    return m_bmp.getPix(x, y, count, px);
}
int JQBmpIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    return m_bmp.putPix(x, y, count, px);
}
int JQDibIO::getCaps(PixCaps_t& caps) {
    caps.flags |= 0x2F;
    return 1;
}
int JQDibIO::getInfo(int, int, PixInfo_t& info) {
    info = m_bmp.info;
    return 1;
}
int JQDibIO::getImgInfo(int, ImgInfo_t&) {
    return 1;
}
int JQDibIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    dst = m_bmp.info;
    return 1;
}
int JQDibIO::getPix(int x, int y, int count, RGB32_t* px, int*) {
    return m_bmp.getPix(x, y, count, px);
}
int JQDibIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    return m_bmp.putPix(x, y, count, px);
}
int BitfieldDib::create(int w, int h, int bpp, int topDown, const uint32_t*) {
    return DIBmp::create(w, h, bpp, topDown);
}
int BitfieldDib::getPix(int x, int y, int count, RGB32_t* px) const {
    return pixmap_t::getPix(x, y, count, px);
}
int BitfieldDib::putPix(int x, int y, int count, const RGB32_t* px) {
    return pixmap_t::putPix(x, y, count, px);
}
int BitfieldDib::putIndex(int, int, int, int count, const unsigned char*) {
    return count;
}
