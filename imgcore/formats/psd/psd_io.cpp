/*
 * Runs one PSD transfer for the host: opening for reading builds a codec that parses the header,
 * palette and layer records, and the later calls ask that codec for descriptions and pixels. The
 * codec is built on this object's own records, so the current layer and block held there steer
 * both sides. beginImage must come before pixel rows are fetched, because it sizes the band bitmap
 * they are served from, and endImage gives the codec's buffers back. Previews and file information
 * use short-lived codecs on local records and leave an open transfer alone.
 */
#include "imgcore/formats/psd/psd_io.h"

#include <algorithm>
#include <cstring>

#include "imgcore/formats/jpeg/thumb_preview.h"
#include "imgcore/formats/psd/psd_codec.h"

namespace PSD_FILE {

namespace {

constexpr int kLoadSize = 11;
constexpr int kOptMergedOnly = 10;  // option byte: deliver the merged image alone
// Kinds a layered source adds to the defaults: 6 CMYK, 10, 12 masks, 14 adjustment layers, 15.
constexpr int kExtraKinds = 0x6A20;

const ImgType_t kLoadType[] = {
    {"PSD", "psd\0", "PSD  Adobe Photoshop ｲﾒｰｼﾞﾌｧｲﾙ ﾌｫｰﾏｯﾄ\0*.psd\0", kLoadSize},
    {nullptr, nullptr, nullptr, 0}};

}  // namespace

PsdIO::PsdIO() : FormatIO(kLoadSize, 0, kLoadType) {}
PsdIO::~PsdIO() = default;

// The one instance is built on the first call and shared from then on. Its transfer state sits in
// members, so it serves one transfer at a time.
PsdIO& instance() {
    static PsdIO io;
    return io;
}

iIMGIO::DLGINFO* PsdIO::defLoadInfo(int, DLGINFO* info, int) {
    if (!info) return nullptr;
    initRecord(info, kLoadSize, DLGINFO::LOAD);
    optBytes(info)[0] = 0;
    return info;
}

iIMGIO::DLGINFO* PsdIO::defSaveInfo(int, DLGINFO* info, int) {
    return defaultSaveInfo(10, info);
}

int PsdIO::savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    m_saveRec = nullptr;
    return 0;
}

int PsdIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        PSDInfo_t psd;
        PSDSections_t sections;
        PSD codec(io, rec, psd, sections);
        // The codec holds a pointer to rec, so the header call gets a copy of the file facts
        // rather than a reference into a record the codec can change.
        const FileInfo_t facts = rec.fileInfo;
        return codec.readHeader(facts, 0);
    });
}

int PsdIO::loadPreview(const char* path, void*, ImgFileInfo_t* info, DIBmp* preview, int) {
    if (!info || !preview) return 1;
    JQstdio io;
    if (!io.open(path, "rb")) throw ImageLIB::Err(IXERR_OPEN);
    // The codec works on a copy, so the caller's record stays as it was. A header that raises
    // iXERR leaves the preview undrawn and still answers 1; only a failed open raises.
    ImgFileInfo_t rec = *info;
    PSDInfo_t psd;
    PSDSections_t sections;
    PSD codec(io, rec, psd, sections);
    try {
        codec.readHeader(info->fileInfo, 0);
    } catch (const iXERR&) {
        return 1;
    }
    drawPsThumbnail(io, psd.thumb, *preview);
    return 1;
}

// Mode 0 reads and mode 1 only sets up the writing codec; other modes answer 0. For reading, the
// answer is the number of images the host may ask for.
int PsdIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode == 1) {
        m_saveRec = opt;
        m_mode = 1;
        m_codec = std::make_unique<PSDWr>(m_io, m_info, m_psd, m_sections);
        return 1;
    }
    if (mode != 0) return 0;
    openTransfer(info, caps, opt, mode, ui);
    auto rd = std::make_unique<PSDRd>(m_io, m_info, m_psd, m_sections);
    rd->setMergedOnly(optByte(opt, kOptMergedOnly, 0) != 0);
    m_psd.caps = caps ? *caps : PixCaps_t();
    // The description is read afresh: the file may have changed since readInfo.
    if (!rd->readHeader(info->fileInfo, 0)) throw ImageLIB::Err(IXERR_NO_TYPE);
    rd->readColorData(m_palette);
    rd->readLayers();
    m_budgetKB = (m_psd.caps.flags & CAPS_PREVIEW) ? 512 : 2048;
    // The codec is handed over only after the parsing has succeeded. If a step above throws,
    // m_codec does not receive the half-read one.
    m_codec = std::move(rd);
    // A one-image sink reads the merged image (or the bottom layer) whatever the list holds,
    // so a flat CMYK file still reaches a sink without that kind through the RGB forms.
    if (m_codec->mergedOnly() || m_psd.caps.maxImages == 1) return 1;
    // The merged record at the end of the list is not counted. With 5 deliverable layers and a
    // sink limit of 3, the answer is 3.
    return std::min(m_codec->deliverableCount(), m_psd.caps.maxImages);
}

int PsdIO::close() {
    m_io.close();
    m_bandBmp.purge();
    m_loadRec = m_saveRec = nullptr;
    m_codec.reset();
    m_info = ImgFileInfo_t();
    m_psd = PSDInfo_t();
    m_src = m_dst = m_bandRect = RECT{};
    return 1;
}

int PsdIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 30000;
    caps.maxBitsPerSample = 16;
    caps.maxColors = 256;
    caps.maxLayers = 2;
    caps.maxImages = 32767;
    // Kind k is bit k - 1: kind 6 is 0x20 and kind 12 is 0x800. The OR keeps the kinds already set
    // in caps.
    caps.flags |= kExtraKinds;
    return 1;
}

int PsdIO::getInfo(int image, int layer, PixInfo_t& info) {
    if (!m_codec) throw ImageLIB::Err(IXERR_PROGRAM);
    m_codec->pixInfo(image, layer, info);
    if (m_psd.caps.flags & CAPS_CLIP_LAYERS) {
        // Each edge is clamped by itself, so a layer wholly outside the image collapses to an
        // empty area: with width 100, columns 120 to 150 become 100 to 100.
        RECT& a = info.area;
        a.left = std::clamp(a.left, 0, info.width);
        a.right = std::clamp(a.right, 0, info.width);
        a.top = std::clamp(a.top, 0, info.height);
        a.bottom = std::clamp(a.bottom, 0, info.height);
    }
    return 1;
}

int PsdIO::getImgInfo(int image, ImgInfo_t& info) {
    if (!m_codec) throw ImageLIB::Err(IXERR_PROGRAM);
    m_codec->imgInfo(image, info);
    m_info.imgInfo = info;
    return 1;
}

const PSDBlock_t* PsdIO::currentBlock() const {
    if (!m_codec || m_codec->layers.empty()) return nullptr;
    return &m_codec->layers[static_cast<size_t>(m_psd.currentLayer)].block[m_psd.currentBlock];
}

int PsdIO::beginImage(int) {
    const PSDBlock_t* b = currentBlock();
    if (!b) throw ImageLIB::Err(IXERR_PROGRAM);
    // An empty band rectangle makes the first row request decode; a rectangle kept from the
    // previous image would pass old pixels off as current.
    m_bandRect = RECT{};
    m_codec->beginImage(m_bandBmp, m_budgetKB, m_dst, m_src);
    // Nothing to decode is a success without a bitmap, so this test must come before the one for a
    // missing bitmap.
    if (m_src.width() <= 0 || m_src.height() <= 0) return 1;
    if (!m_bandBmp.row0) throw ImageLIB::Err(IXERR_MEMORY);
    if (b->model == PIXMODEL_MONO && m_bandBmp.palette) {
        m_bandBmp.palette[0] = RGB32_t{255, 255, 255, 255};  // a set bit is black
        m_bandBmp.palette[1] = RGB32_t{0, 0, 0, 255};
    } else if (b->model == PIXMODEL_INDEXED && m_bandBmp.palette) {
        // The palette read in open is copied here because the band bitmap is created for each
        // image, after open.
        std::copy(std::begin(m_palette), std::end(m_palette), m_bandBmp.palette);
    }
    return 1;
}

int PsdIO::endImage(int) {
    if (m_codec) m_codec->endImage(m_bandBmp);
    m_bandRect = RECT{};
    return 1;
}

int PsdIO::abort(int image, const iXERR&) {
    return endImage(image);
}

}  // namespace PSD_FILE
