/*
 * Gives handlers their fallback behaviour and manages the option record that sits at the head of a
 * variable-length block. The record finds its extension list and type text by byte offset from its
 * own address, so size and extBytes must be right before the type text is read or written. A
 * handler that overrides nothing offers no types and accepts no file.
 */
#include "imgcore/core/imgio.h"

#include <cstring>

#include "imgcore/core/string_list.h"

iUI::~iUI() = default;

iIMGIO::Err::Err(int code, const char* text)
    : iXERR(code, text, RANGE_1000 | RANGE_2000 | RANGE_4000) {}
iIMGIO::Err::~Err() = default;

iIMGIO::DLGUI::~DLGUI() = default;

iIMGIO::DLGINFO::DLGINFO(unsigned sz, int fl)
    : size(static_cast<uint16_t>(sz)),
      flags(static_cast<uint16_t>(fl)),
      typeIndex(0),
      extBytes(0),
      user(0),
      background(2),
      resolution(0) {}

// Field by field, never by constructing over the bytes: a constructor run in place may
// take the record's earlier bytes as dead, and the blob's type index and extension
// bytes must survive.
iIMGIO::DLGINFO& iIMGIO::DLGINFO::initHeader(unsigned sz, int fl) {
    size = static_cast<uint16_t>(sz);
    flags = static_cast<uint16_t>(fl);
    user = 0;
    background = 2;
    resolution = 0;
    return *this;
}

// Size, flags, type index and extBytes stay as they are, since they describe the target's own
// layout and its texts could not be found if they changed.
iIMGIO::DLGINFO& iIMGIO::DLGINFO::operator=(const DLGINFO& o) {
    user = o.user;
    resolution = o.resolution;
    return *this;
}

const char* iIMGIO::DLGINFO::extName() const {
    return reinterpret_cast<const char*>(this) + size;
}

char* iIMGIO::DLGINFO::extName(const char* list) {
    return _tcszzcpy(reinterpret_cast<char*>(this) + size, list);
}

const char* iIMGIO::DLGINFO::typName() const {
    return extName() + extBytes;
}

// extBytes must already be set: with size 14 and the 9-byte list of bmp and dib, the text starts
// at byte 23. The block must have room for it, as nothing here checks.
char* iIMGIO::DLGINFO::typName(const char* text) {
    char* p = reinterpret_cast<char*>(this) + size + extBytes;
    return std::strcpy(p, text);
}

int iIMGIO::DLGINFO::IDC_bkgSym() const {
    if (background == 0) return 1;
    if (background == 1) return 0;
    return -1;
}

iIMGIO::DLGINFO& iIMGIO::DLGINFO::setDef() {
    user = 0;
    resolution = 0;
    return *this;
}

uint16_t iIMGIO::DLGINFO::imposedResolution() const {
    return (user & FILE_RESOLUTION) ? 0 : resolution;
}

// With user 0x01, a dpi of 300 gives user 0x81, and imposedResolution then answers 0; a dpi of 0
// takes user back to 0x01.
void iIMGIO::DLGINFO::keepFileResolution(uint16_t dpi) {
    resolution = dpi;
    user = dpi ? uint8_t(user | FILE_RESOLUTION) : uint8_t(user & ~FILE_RESOLUTION);
}

void iIMGIO::DLGINFO::forgetFileResolution() {
    if (user & FILE_RESOLUTION) keepFileResolution(0);
}

iIMGIO::~iIMGIO() = default;
const ImgType_t* iIMGIO::loadType() {
    return nullptr;
}
const ImgType_t* iIMGIO::saveType() {
    return nullptr;
}
int iIMGIO::loadOpt(DLGUI**, int) {
    return 0;
}
iIMGIO::DLGINFO* iIMGIO::resetLoadInfo(DLGINFO* info, int) {
    return info ? &info->setDef() : nullptr;
}
iIMGIO::DLGINFO* iIMGIO::defLoadInfo(int, DLGINFO*, int) {
    return nullptr;
}
int iIMGIO::saveOpt(DLGUI**, int) {
    return 0;
}
iIMGIO::DLGINFO* iIMGIO::resetSaveInfo(DLGINFO* info, int) {
    return info ? &info->setDef() : nullptr;
}
iIMGIO::DLGINFO* iIMGIO::defSaveInfo(int, DLGINFO*, int) {
    return nullptr;
}
int iIMGIO::loadPreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    return 0;
}
int iIMGIO::loadFile(const char*, void*, DLGINFO*, int) {
    return 0;
}
int iIMGIO::readInfo(const char*, void*, int*, ImgFileInfo_t*, int) {
    return 0;
}
int iIMGIO::savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    return 0;
}
int iIMGIO::saveFile(const char*, void*, DLGINFO*, int) {
    return 0;
}
// Answers one image, so a single-image handler need not override this just for the count.
int iIMGIO::open(ImgFileInfo_t*, PixCaps_t*, DLGINFO*, int, iUI*) {
    return 1;
}
int iIMGIO::close() {
    return 1;
}
