// The built-in handlers, registered in the library's fixed order: BMP, EPS, GIF, ICO, JPG, PCD,
// PCX, PNG, PSD, TGA, TIF, WMF.
#include "imgcore/core/format_table.h"
#include "imgcore/formats/bmp/bmp_io.h"
#include "imgcore/formats/eps/eps_io.h"
#include "imgcore/formats/gif/gif_io.h"
#include "imgcore/formats/ico/ico_io.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "imgcore/formats/pcd/pcd_io.h"
#include "imgcore/formats/pcx/pcx_io.h"
#include "imgcore/formats/png/png_io.h"
#include "imgcore/formats/psd/psd_io.h"
#include "imgcore/formats/tga/tga_io.h"
#include "imgcore/formats/tif/tif_io.h"
#include "imgcore/formats/wmf/wmf_io.h"

// The order of registration is simply the order of these calls, so moving or inserting a line
// changes it. What is passed is the address of each handler, not a copy. For BMP that is a
// function-local static, built when instance() is first called and kept until the program ends, so
// no start-up order between files is involved.
void registerBuiltinHandlers() {
    registerImgHandler(&BMP_FILE::instance());
    registerImgHandler(&EPS_FILE::instance());
    registerImgHandler(&GIF_FILE::instance());
    registerImgHandler(&ICO_FILE::instance());
    registerImgHandler(&JPG_FILE::instance());
    registerImgHandler(&PCD_FILE::instance());
    registerImgHandler(&PCX_FILE::instance());
    registerImgHandler(&PNG_FILE::instance());
    registerImgHandler(&PSD_FILE::instance());
    registerImgHandler(&TGA_FILE::instance());
    registerImgHandler(&TIF_FILE::instance());
    registerImgHandler(&WMF_FILE::instance());
}
