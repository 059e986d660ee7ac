#include "imgcore/core/dlgopt.h"

ImageLIB::DLGOPT* ImageLIB::defaultOpenFileDLGOPT = nullptr;
ImageLIB::DLGOPT* ImageLIB::defaultSaveFileDLGOPT = nullptr;

void ImageLIB::initFileDLGOPT(const FileIO&, bool) {}
void ImageLIB::readFileDLGOPT(const char*, FileDLGOPT*, FileDLGOPT*) {}
void ImageLIB::writeFileDLGOPT(const char*, FileDLGOPT*, FileDLGOPT*) {}
const iIMGIO::DLGINFO* ImageLIB::DLGOPT::dlgInfo(int) const {
    return nullptr;
}
iIMGIO::DLGINFO* ImageLIB::DLGOPT::dlgInfo(int) {
    return nullptr;
}
