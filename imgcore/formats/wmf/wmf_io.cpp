/*
 * Offers metafiles to the rest of the library as a read-only image format, leaving parsing and
 * drawing to a MetafilePicture from the GUI part. open loads the picture and describes it at 72
 * dpi in m_info. getImgInfo and srcArea may then change the size kept there, beginImage renders at
 * that size, and getPix copies rows out of the rendering, so the size must be settled before
 * beginImage.
 */
#include "imgcore/formats/wmf/wmf_io.h"

#include "imgcore/core/gui_part.h"
#include "imgcore/core/rect.h"
#include "imgcore/formats/wmf/metafile_picture.h"

namespace WMF_FILE {

namespace {

const ImgType_t kLoadType[] = {
    {"WMF", "wmf\0emf\0", "WMF  ﾏｲｸﾛｿﾌﾄ ｳｨﾝﾄﾞｳｽﾞ ﾒﾀﾌｧｲﾙ\0*.wmf;*.emf\0", 10},
    {nullptr, nullptr, nullptr, 0}};

constexpr int kHeaderDpi = 72;

}  // namespace

WmfIO::WmfIO() : FormatIO(10, 10, kLoadType) {}
WmfIO::~WmfIO() = default;

WmfIO& instance() {
    static WmfIO io;
    return io;
}

// Clears info first, so a picture without a size leaves an empty description. At 72 dpi a frame of
// 2540 x 5080 hundredths of a millimetre becomes 72 x 144 pixels.
int WmfIO::readHeader(const MetafilePicture& picture, ImgFileInfo_t& info, const FileInfo_t& facts,
                      long dataOffset) {
    info = ImgFileInfo_t();
    int w = 0, h = 0;
    if (!picture.size(w, h, kHeaderDpi) || w <= 0 || h <= 0) return 0;
    PixInfo_t& p = info.pixInfo;
    describe(p, w, h, PIXMODEL_RGB, 32, 8, 4, 0);
    p.xResolution = p.yResolution = kHeaderDpi;
    p.hasAlpha = 1;
    p.foreground = COLOR_t(RGB64_t{0, 0, 0, 0}, CMY64_t{});
    p.background = COLOR_t();
    describeFile(info, 1, dataOffset, dataSizeOf(w, h, 32));
    info.fileInfo = facts;
    return 1;
}

int WmfIO::loadPreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    m_loadRec = nullptr;
    return 0;  // a metafile holds no preview of its own
}

int WmfIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    if (out) *out = 0;
    // A picture of its own keeps this query from disturbing the one that open holds in m_picture.
    const std::unique_ptr<MetafilePicture> picture = makeMetafilePicture();
    if (!picture || !picture->load(path)) return 0;
    // readHeader clears its output before it copies the facts, and the facts here are part of
    // *info; filling a separate record keeps them intact until then.
    ImgFileInfo_t rec;
    if (!readHeader(*picture, rec, info->fileInfo, 0)) return 0;
    *info = rec;
    return 1;
}

int WmfIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    m_ui = ui;
    if (mode != 0) return 0;
    m_mode = 0;
    m_loadRec = opt;
    if (!m_picture) m_picture = makeMetafilePicture();
    if (!m_picture || !m_picture->load(info->fileInfo.path)) throw ImageLIB::Err(IXERR_NO_TYPE);
    if (m_info != *info && !readHeader(*m_picture, m_info, info->fileInfo, 0))
        throw ImageLIB::Err(IXERR_NO_TYPE);
    if (caps) m_caps = *caps;
    // The result is the number of images to read, so a caller whose maxImages is 0 gets 0.
    return caps ? std::min(1, static_cast<int>(caps->maxImages)) : 1;
}

int WmfIO::close() {
    // Only the picture's contents go; the object stays for the next open.
    if (m_picture) m_picture->free();
    m_loadRec = nullptr;
    m_ui = nullptr;
    m_info = ImgFileInfo_t();
    return 1;
}

int WmfIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kMaxRenderSide;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 0;
    caps.maxLayers = 1;
    caps.maxImages = 1;
    caps.flags |= CAPS_COMPOSITE;
    return 1;
}

int WmfIO::getImgInfo(int, ImgInfo_t& img) {
    const int dpi = m_loadRec ? m_loadRec->imposedResolution() : 0;
    int w = 0, h = 0;
    if (m_picture && m_picture->size(w, h, dpi ? dpi : kHeaderDpi)) {
        PixInfo_t& p = m_info.pixInfo;
        p.width = w;
        p.height = h;
        p.area = RECT{0, 0, w, h};
        p.xResolution = p.yResolution = dpi;
    }
    return FormatIO::getImgInfo(0, img);
}

// Chooses the size to render at and returns it in src. The size also goes into m_info, because
// beginImage takes it from there. Equal sizes need no change; otherwise a destination of 100 x 300
// starts from a target of 200 x 300.
int WmfIO::srcArea(int, const ImgInfo_t&, RECT& dst, RECT& src) {
    if (dst.width() == src.width() && dst.height() == src.height()) return 1;
    // A small destination gets a rendering of about twice its size to scale down from.
    RECT target{0, 0, dst.width() < 256 ? 2 * dst.width() : dst.width(),
                dst.height() < 256 ? 2 * dst.height() : dst.height()};
    fitRect(target, RECT{0, 0, src.width(), src.height()}, true);
    const int w = target.width(), h = target.height();
    PixInfo_t& p = m_info.pixInfo;
    p.width = w;
    p.height = h;
    p.area = RECT{0, 0, w, h};
    m_info.imgInfo.totalRows = h;
    src = RECT{0, 0, w, h};
    return 1;
}

int WmfIO::beginImage(int) {
    const RECT& a = m_info.pixInfo.area;
    // Any failed rendering, including a size out of bounds, is reported as a memory error.
    if (!m_picture || !m_picture->render(a.width(), a.height())) throw ImageLIB::Err(IXERR_MEMORY);
    return 1;
}

int WmfIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count <= 0) return count;
    const int n = m_picture ? m_picture->getPix(x, y, count, px) : -1;
    if (rowFlags) *rowFlags = 0;  // the alpha tells what the picture drew
    return n;
}

}  // namespace WMF_FILE

MetafilePicture::~MetafilePicture() = default;

std::unique_ptr<MetafilePicture> makeMetafilePicture() {
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    return gui ? gui->makeMetafilePicture() : nullptr;
}
