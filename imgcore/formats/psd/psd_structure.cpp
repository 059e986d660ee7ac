// PSD file structure: header, sections, resources, layer records and the merged image's
// channels, and the choice of the record each image of a transfer reads. Every length is held
// to the section it lies in (64-bit sums), so a damaged file is refused, never over-read.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imgcore/core/platform_seams.h"
#include "imgcore/formats/psd/psd_codec.h"
#include "imgcore/formats/psd/psd_keys.h"

namespace PSD_FILE {

namespace {

// Largest width or height taken for the canvas and for a thumbnail; a side of exactly 30000 still
// passes.
constexpr int kMaxSide = 30000;
// Layer rectangles may reach past the canvas; beyond these they are damage.
constexpr int32_t kMaxLayerCoord = 1 << 24;
// Coordinates within 2^24 either way could still span 2^25, so the extent has its own, tighter
// limit of 262144.
constexpr int64_t kMaxLayerSide = 1 << 18;

// Being noreturn, it can end a switch branch or a failed check without a break or return after it.
[[noreturn]] void refuse(int code) {
    throw ImageLIB::Err(code);
}

// The cast brings back the sign: 0xFFFF becomes -1, which is how the transparency channel's id and
// a negative layer count arrive.
int16_t readS16(ByteReader& rd) {
    return static_cast<int16_t>(rd.readU16());
}
int32_t readS32(ByteReader& rd) {
    return static_cast<int32_t>(rd.readU32());
}

// The next n bytes must lie before `end` (the end of the enclosing section).
void need(ByteReader& rd, int64_t n, int64_t end) {
    // The sum is 64-bit and may equal `end`: a field that stops exactly at the section's last byte
    // is accepted.
    if (n < 0 || rd.position() + n > end) refuse(IXERR_DAMAGED);
}

// A 32-bit length and the span it introduces, held to `end`.
PSDSpan_t readSpan(ByteReader& rd, int64_t end) {
    // Leaves the reader on the first byte of the span, not after it; callers that want the next
    // item seek to pos + len. A length of 0 is accepted.
    need(rd, 4, end);
    PSDSpan_t s;
    s.len = rd.readU32();
    s.pos = rd.position();
    if (s.pos + s.len > end) refuse(IXERR_DAMAGED);
    return s;
}

// Checks the values but not the room for them: the caller must have made sure that 16 bytes are
// left in the section. An empty rectangle, with bottom equal to top, is accepted.
void readRect(ByteReader& rd, PSDBlock_t& b) {
    b.top = readS32(rd);
    b.left = readS32(rd);
    b.bottom = readS32(rd);
    b.right = readS32(rd);
    auto sane = [](int32_t v) { return v >= -kMaxLayerCoord && v <= kMaxLayerCoord; };
    if (!sane(b.top) || !sane(b.left) || !sane(b.bottom) || !sane(b.right) || b.bottom < b.top ||
        b.right < b.left || int64_t{b.right} - b.left > kMaxLayerSide ||
        int64_t{b.bottom} - b.top > kMaxLayerSide)
        refuse(IXERR_UNREADABLE);
}

// Samples of a colour model as the file's channels give them.
int samplesOf(int model) {
    return model == PIXMODEL_RGB ? 3 : model == PIXMODEL_CMYK ? 4 : 1;
}
// Shared by the merged image and the layer records, so that both ignore an alpha channel for the
// same models.
bool takesTransparency(int model) {
    return model == PIXMODEL_GREY || model == PIXMODEL_RGB || model == PIXMODEL_CMYK;
}

// Plane slots in delivery order: the colour slots, the transparency first when present.
void setPlanes(PSDBlock_t& b, int samples, bool alpha, bool alphaLast) {
    // For RGB with transparency, alphaLast false gives alpha, 0, 1, 2 and alphaLast true gives 0,
    // 1, 2, alpha, four channels either way. constAlpha is 255 only when no transparency plane
    // will supply the value.
    int n = 0;
    if (alpha && !alphaLast) b.planeSlot[n++] = PSD_SLOT_ALPHA;
    for (int s = 0; s < samples; ++s) b.planeSlot[n++] = PSD_SLOT_COLOUR + s;
    if (alpha && alphaLast) b.planeSlot[n++] = PSD_SLOT_ALPHA;
    b.channels = n;
    b.constAlpha = alpha ? 0 : 255;
}

const uint8_t kTransparencyJa[] = {0x93, 0xA7, 0x96, 0xBE, 0x95, 0x94, 0x95, 0xAA};  // 透明部分

}  // namespace

PsdIO::PSD::~PSD() = default;

// Walks the file's sections in order, noting where each lies, and fills the file-level record.
// Trouble is thrown, so a return is always 1. Planes and layer records are left to readColorData()
// and readLayers(), which depend on the spans and counts set here.
int PsdIO::PSD::readHeader(const FileInfo_t& facts, long start) {
    // The caller's capabilities must outlive the reset: readLayers() and selectRecord() still
    // decide by them.
    const PixCaps_t caps = m_psd->caps;
    *m_psd = PSDInfo_t();
    m_psd->caps = caps;
    *m_sec = PSDSections_t();
    *m_info = ImgFileInfo_t();
    ByteReader& rd = reader;
    // Seeking to the end yields the file's length. `start` need not be 0, so positions stay
    // absolute while fileLength counts from the picture's own beginning.
    const int64_t end = rd.seek(0, 2);
    m_psd->fileLength = end - start;
    rd.seek(start, 0);

    // The fixed header is big-endian: version at 4, channels at 12, height at 14, width at 18,
    // depth at 22 and colour mode at 24.
    uint8_t h[26];
    rd.readBytes(h, 26);
    auto be16 = [&](int o) { return (h[o] << 8) | h[o + 1]; };
    auto be32 = [&](int o) {
        return (uint32_t{h[o]} << 24) | (uint32_t{h[o + 1]} << 16) | (h[o + 2] << 8) | h[o + 3];
    };
    // A wrong signature or version says "not this type", a different code from those below for a
    // PSD file that cannot be read.
    if (std::memcmp(h, "8BPS", 4) != 0 || be16(4) != 1) refuse(IXERR_NO_TYPE);
    const int channels = be16(12), depth = be16(22), mode = be16(24);
    const uint32_t height = be32(14), width = be32(18);
    // The colour data's length follows the 26 header bytes directly, so this must come before any
    // other seek.
    m_sec->colorData = readSpan(rd, end);
    // Only modes 2 and 8 may bring colour data. Mode 8 is still turned away by the switch below,
    // but with the code for an unsupported format.
    if (m_sec->colorData.len > 0 && mode != 2 && mode != 8) refuse(IXERR_UNREADABLE);
    if (channels < 1 || channels > 30) refuse(IXERR_UNREADABLE);

    int model = 0, samples = 1, palette = 0;
    switch (mode) {
        case 0:
            if (depth != 1) refuse(IXERR_NOT_FORMAT);
            model = PIXMODEL_MONO, palette = 2;
            break;
        case 1:
            if (depth != 8 && depth != 16) refuse(IXERR_NOT_FORMAT);
            model = PIXMODEL_GREY;
            break;
        case 2:
            // An indexed file must hold a complete palette: 256 entries of three bytes make 768.
            if (depth != 8 || m_sec->colorData.len != 768) refuse(IXERR_NOT_FORMAT);
            model = PIXMODEL_INDEXED, palette = 256;
            break;
        case 3:
        // RGB and CMYK share their depth rule and differ only in model and sample count.
        case 4:
            if (depth != 8 && depth != 16) refuse(IXERR_NOT_FORMAT);
            model = mode == 3 ? PIXMODEL_RGB : PIXMODEL_CMYK;
            samples = samplesOf(model);
            break;
        default:
            refuse(IXERR_NOT_FORMAT);
    }
    // Surplus channels are allowed, missing ones are not: a CMYK file with three channels is
    // refused. The casts to int below rely on the upper limits.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || channels < samples)
        refuse(IXERR_UNREADABLE);
    m_psd->channels = channels;
    m_psd->mode = mode;

    PixInfo_t& p = m_info->pixInfo;
    // Only colour samples count towards the pixel size: 8-bit RGB is 24 bits, whatever extra
    // channels the file has.
    describe(p, static_cast<int>(width), static_cast<int>(height), model, samples * depth, depth,
             samples, palette);
    // A file-wide value only; pixInfo() replaces it for an image according to that image's own
    // channels.
    p.hasAlpha = 1;
    p.foreground = COLOR_t(RGB32_t{0, 0, 0, 0}, CMY32_t{});
    p.background = COLOR_t(RGB32_t{255, 255, 255, 255}, CMY32_t{});

    // A section begins where the one before it ends, so seek there instead of reading on from
    // wherever the last read stopped.
    rd.seek(m_sec->colorData.pos + m_sec->colorData.len, 0);
    m_sec->resources = readSpan(rd, end);
    rd.seek(m_sec->resources.pos + m_sec->resources.len, 0);
    m_sec->layerMask = readSpan(rd, end);
    int count = 1;
    if (m_sec->layerMask.len > 0) {
        const PSDSpan_t info = readSpan(rd, m_sec->layerMask.pos + m_sec->layerMask.len);
        if (info.len > 0) {  // an empty layer info holds no layers
            need(rd, 2, info.pos + info.len);
            // The sign is a flag, the magnitude the count: -3 means three layers and
            // PSD_LEVEL_LAYERS_MERGED, 3 means three layers and PSD_LEVEL_LAYERS, which
            // readLayers() may still raise.
            count = readS16(rd);
            m_psd->level = count < 0 ? PSD_LEVEL_LAYERS_MERGED : PSD_LEVEL_LAYERS;
            count = std::abs(count);
            // A stored -32768 becomes 32768 and is caught here, as is a count of 0 in a layer info
            // that is not empty.
            if (count < 1 || count > 32767) refuse(IXERR_UNREADABLE);
        }
    }
    // The merged image has no length field; it takes whatever follows the layer section up to the
    // end of the file.
    m_sec->imageData.pos = m_sec->layerMask.pos + m_sec->layerMask.len;
    m_sec->imageData.len = end - m_sec->imageData.pos;
    rd.seek(m_sec->imageData.pos, 0);
    const int compression = rd.readU16();
    if (compression > 1) refuse(IXERR_UNREADABLE);
    p.compressed = compression;

    // Must run before the resolution and thumbnail are read, since it finds the resources they
    // come from.
    readResources();
    PSDResolution_t& r = m_psd->resolution;
    // The six fields take 4 + 2 + 2 + 4 + 2 + 2 = 16 bytes. Resolutions are 16.16 fixed point:
    // 0x00480000 / 65536 gives 72.
    if (m_sec->res1005.len >= 16) {
        rd.seek(m_sec->res1005.pos, 0);
        r.hRes = rd.readU32() / 65536.0;
        r.hResUnit = rd.readU16();
        r.widthUnit = rd.readU16();
        r.vRes = rd.readU32() / 65536.0;
        r.vResUnit = rd.readU16();
        r.heightUnit = rd.readU16();
    }
    // Adding 0.5 rounds to the nearest whole number: 71.6 becomes 72.
    p.xResolution = static_cast<int>(r.hRes + 0.5);
    p.yResolution = static_cast<int>(r.vRes + 0.5);
    readThumbInfo();
    m_info->previewWidth = m_psd->thumb.width;
    m_info->previewHeight = m_psd->thumb.height;
    defaultResolution(p);

    m_info->imgInfo = ImgInfo_t(p.width, p.height);
    m_info->imgInfo.imageCount = 0;
    m_info->imgInfo.opacity = m_info->imgInfo.active = m_info->imgInfo.visible = 0;
    m_info->fileInfo = facts;
    // Provisional: readLayers() replaces it once it knows which layers the caller's capabilities
    // allow.
    m_info->imageCount = count;
    m_info->passes = 1;
    m_info->dataOffset = static_cast<int32_t>(start);
    m_info->dataSize = dataSizeOf(p.width, p.height, p.bitsPerPixel);
    return 1;
}

// Steps from one resource block to the next and keeps only the spans of five ids; their contents
// are read later by the methods that need them. Clearing the spans first makes a missing resource
// look empty.
void PsdIO::PSD::readResources() {
    m_sec->res1005 = m_sec->res1006 = m_sec->res1024 = m_sec->res1033 = m_sec->res1036 = {};
    const PSDSpan_t& res = m_sec->resources;
    if (!res.present()) return;
    ByteReader& rd = reader;
    const int64_t end = res.pos + res.len;
    rd.seek(res.pos, 0);
    while (rd.position() < end) {
        // Signature 4, id 2 and the name's length byte make 7.
        need(rd, 7, end);
        uint8_t sig[4];
        rd.readBytes(sig, 4);
        if (std::memcmp(sig, "8BIM", 4) != 0) refuse(IXERR_UNREADABLE);
        const int id = readS16(rd);
        const int nameLen = rd.getByte();
        // What is left to skip after the length byte: 1 for an empty name, 3 for a name of 3, 5
        // for a name of 4.
        const int64_t nameBytes = nameLen + ((nameLen & 1) ? 0 : 1);  // length byte + name even
        // The extra 4 bytes are the data length that readSpan() takes next.
        need(rd, nameBytes + 4, end);
        rd.seek(nameBytes, 1);
        const PSDSpan_t data = readSpan(rd, end);
        // Other ids are stepped over; when an id occurs twice, the later one wins.
        PSDSpan_t* slot = id == 1005   ? &m_sec->res1005
                          : id == 1006 ? &m_sec->res1006
                          : id == 1024 ? &m_sec->res1024
                          : id == 1033 ? &m_sec->res1033
                          : id == 1036 ? &m_sec->res1036
                                       : nullptr;
        if (slot) *slot = data;
        // Data is padded to an even size, so 5 bytes take 6. The limit lets the last block do
        // without its pad byte, and the loop then ends.
        rd.seek(std::min(end, data.pos + data.len + (data.len & 1)), 0);
    }
}

// Fills the thumbnail record from resource 1033 if it has data, otherwise from 1036. The values go
// through a local copy, so the shared record stays at its defaults unless the checks pass.
void PsdIO::PSD::readThumbInfo() {
    PsThumbInfo& t = m_psd->thumb;
    t = PsThumbInfo();
    const bool older = m_sec->res1033.len > 0;
    const PSDSpan_t& res = older ? m_sec->res1033 : m_sec->res1036;
    // Six 4-byte fields and two 2-byte fields come before the picture data: 28 bytes.
    if (res.len < 28) return;
    ByteReader& rd = reader;
    rd.seek(res.pos, 0);
    PsThumbInfo r;
    r.format = readS32(rd);
    r.width = readS32(rd);
    r.height = readS32(rd);
    r.rowBytes = readS32(rd);
    r.totalSize = readS32(rd);
    r.compressedSize = readS32(rd);
    r.bitsPerPixel = rd.readU16();
    r.planes = rd.readU16();
    // Resource 1033 marks the pixels as not in RGB order, 1036 as RGB.
    r.rgb = older ? 0 : 1;
    // The sizes are the file's word: a thumbnail that claims more than its resource holds, or
    // no picture at all, is no thumbnail.
    const int64_t dataLen = res.len - 28;
    if (r.width < 1 || r.height < 1 || r.width > kMaxSide || r.height > kMaxSide ||
        r.compressedSize < 0 || r.compressedSize > dataLen || res.pos + 28 > INT32_MAX)
        return;
    r.dataPos = static_cast<int32_t>(res.pos + 28);
    t = r;
}

// Reads three things that readLayers() relies on or that go with the image: palette, transparency
// flag and target layer. Call it after readHeader() and before readLayers(). `palette` needs room
// for 256 entries and is left untouched when there is no full colour table.
void PsdIO::PSD::readColorData(RGB32_t* palette) {
    ByteReader& rd = reader;
    if (m_sec->colorData.len == 768) {
        uint8_t map[768];
        rd.seek(m_sec->colorData.pos, 0);
        rd.readBytes(map, 768);
        // The file stores 256 reds, then 256 greens, then 256 blues, while a palette entry starts
        // with blue.
        for (int i = 0; i < 256; ++i) palette[i] = RGB32_t{map[512 + i], map[256 + i], map[i], 255};
    }
    // The merged image has a transparency channel when the first alpha channel is named so;
    // bitmap and indexed images have no place for one.
    m_psd->transparency = 0;
    const PSDSpan_t& names = m_sec->res1006;
    const int model = m_info->pixInfo.model;
    if (names.len > 0 && takesTransparency(model) &&
        m_psd->channels > m_info->pixInfo.samplesPerPixel) {
        rd.seek(names.pos, 0);
        const int n = rd.getByte();
        // The length byte counts too, so the name must be shorter than the resource. At most 255
        // bytes are read, which the 256-byte buffer holds.
        if (n < names.len) {
            uint8_t name[256];
            rd.readBytes(name, n);
            if ((n == 8 && std::memcmp(name, kTransparencyJa, 8) == 0) ||
                (n == 12 && std::memcmp(name, "Transparency", 12) == 0))
                m_psd->transparency = 1;
        }
    }
    m_psd->targetLayer = 0;
    // The number is taken as it stands here; readLayers() sets it to 0 if it names no deliverable
    // layer.
    if (m_sec->res1024.len >= 2) {
        rd.seek(m_sec->res1024.pos, 0);
        m_psd->targetLayer = rd.readU16();
    }
}

// Block 0 takes the layer's pixels, block 1 its mask. The reader must stand at the record's start
// and is left at the start of the next. Channel positions stay open, because the channel data
// follows only after the last record.
void PsdIO::PSD::readLayerRecord(PSDLayer_t& layer, int64_t infoEnd) {
    ByteReader& rd = reader;
    const PixInfo_t& file = m_info->pixInfo;
    const int samples = file.samplesPerPixel;
    PSDBlock_t& px = layer.block[0];
    // Rectangle 16 plus channel count 2.
    need(rd, 18, infoEnd);
    readRect(rd, px);
    const int n = readS16(rd);
    if (n < 1 || n > 30) refuse(IXERR_UNREADABLE);
    need(rd, 6 * n, infoEnd);
    layer.channel.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PSDChannel_t& ch = layer.channel[static_cast<size_t>(i)];
        ch.id = readS16(rd);
        ch.len = rd.readU32();
        ch.compression = -1;
        // Slots give channels a fixed place whatever their order in the file: id 1 goes to the
        // second colour slot, -1 to transparency and -2 to the mask.
        int slot = -1;
        if (ch.id == -1)
            slot = PSD_SLOT_ALPHA;
        else if (ch.id >= 0 && ch.id <= 2)
            slot = PSD_SLOT_COLOUR + ch.id;
        else if (ch.id == 3 && file.model == PIXMODEL_CMYK)
            slot = PSD_SLOT_COLOUR + 3;
        else if (ch.id == -2)
            slot = PSD_SLOT_MASK;
        // A channel without a slot stays in the list: readLayers() needs its length to place the
        // channels after it.
        if (slot < 0) continue;
        if (layer.slot[slot] >= 0) refuse(IXERR_UNREADABLE);  // the same channel twice
        layer.slot[slot] = i;
    }
    px.model = file.model;
    px.bitsPerSample = file.bitsPerSample;
    setPlanes(px, samples, takesTransparency(file.model) && layer.slot[PSD_SLOT_ALPHA] >= 0, false);

    // Signature 4, blend key 4, four single bytes and the extra data's length 4.
    need(rd, 16, infoEnd);
    char sig[4], key[4];
    rd.readBytes(reinterpret_cast<uint8_t*>(sig), 4);
    if (std::memcmp(sig, "8BIM", 4) != 0) refuse(IXERR_UNREADABLE);
    rd.readBytes(reinterpret_cast<uint8_t*>(key), 4);
    layer.blend = blendCode(key);
    layer.subImages = 1;
    layer.opacity = rd.getByte();
    layer.clipping = rd.getByte();
    const int flags = rd.getByte();
    layer.protect = flags & 1;
    // The bit means hidden: when set, the layer is not visible.
    layer.visible = (flags & 2) ? 0 : 1;
    rd.getByte();
    // From here on, reads are held to the extra data's end rather than to the layer info's.
    const PSDSpan_t extra = readSpan(rd, infoEnd);
    const int64_t extraEnd = extra.pos + extra.len;

    const PSDSpan_t mask = readSpan(rd, extraEnd);
    if (mask.len >= 20) {  // shorter mask data holds no rectangle: no mask
        PSDBlock_t& m = layer.block[1];
        readRect(rd, m);
        m.constAlpha = rd.getByte();
        m.model = PIXMODEL_KIND12;
        m.bitsPerSample = 8;
        m.channels = 1;
        m.planeSlot[0] = PSD_SLOT_MASK;
        // The mask is described either way, but counts as a second sub-image only if the caller
        // takes that model.
        if (m_psd->caps.fmtCaps(PIXMODEL_KIND12)) layer.subImages = 2;
    }
    // Skips the mask fields not read above, then the blending ranges as a whole.
    rd.seek(mask.pos + mask.len, 0);
    const PSDSpan_t ranges = readSpan(rd, extraEnd);
    rd.seek(ranges.pos + ranges.len, 0);
    need(rd, 1, extraEnd);
    const int nameLen = rd.getByte();
    need(rd, nameLen, extraEnd);
    std::string name(static_cast<size_t>(nameLen), '\0');
    rd.readBytes(reinterpret_cast<uint8_t*>(name.data()), nameLen);
    layer.name = std::move(name);
    // Length byte and name together fill a multiple of 4: a name of 5 takes 6 bytes and 2 of
    // padding, a name of 3 needs none.
    const int pad = (4 - (1 + nameLen) % 4) % 4;
    rd.seek(std::min<int64_t>(extraEnd, rd.position() + pad), 0);
    // Another block needs at least 12 bytes for signature, key and length; a shorter rest is
    // passed over.
    while (extraEnd - rd.position() > 11) {
        rd.readBytes(reinterpret_cast<uint8_t*>(sig), 4);
        if (std::memcmp(sig, "8BIM", 4) != 0) refuse(IXERR_UNREADABLE);
        rd.readBytes(reinterpret_cast<uint8_t*>(key), 4);
        const PSDSpan_t block = readSpan(rd, extraEnd);
        if (isAdjustmentKey(key)) {
            ++adjustments;
            // The changed model lets readLayers() leave the layer out when the caller's
            // capabilities do not include it.
            px.model = PIXMODEL_KIND14;
        }
        rd.seek(block.pos + block.len, 0);
    }
    // The next record starts here, whatever the loop left unread.
    rd.seek(extraEnd, 0);
}

// Describes the merged image as if it were a layer the size of the canvas, so that it can be
// selected and described like one. Works out a position for each row without reading any pixels.
// The transparency flag must already be set.
void PsdIO::PSD::readMerged(PSDLayer_t& merged) {
    const PixInfo_t& file = m_info->pixInfo;
    const int samples = file.samplesPerPixel, height = file.height;
    // Alpha channels beyond the transparency are not read.
    const int nc = samples + m_psd->transparency;
    merged = PSDLayer_t();
    PSDBlock_t& b = merged.block[0];
    b.model = file.model;
    b.bitsPerSample = file.bitsPerSample;
    b.right = file.width;
    b.bottom = height;
    setPlanes(b, samples, m_psd->transparency != 0, true);
    merged.channel.resize(static_cast<size_t>(nc));
    for (int c = 0; c < nc; ++c) {
        const bool alpha = c == samples;
        merged.channel[static_cast<size_t>(c)].id = alpha ? -1 : c;
        merged.slot[alpha ? PSD_SLOT_ALPHA : PSD_SLOT_COLOUR + c] = c;
    }

    ByteReader& rd = reader;
    const int64_t end = m_sec->imageData.pos + m_sec->imageData.len;
    rd.seek(m_sec->imageData.pos, 0);
    const int compression = rd.readU16();
    if (compression > 1) refuse(IXERR_UNREADABLE);
    // Rows are rounded up to whole bytes: 10 pixels of 1 bit take 2.
    const int64_t rowBytes = (int64_t{file.width} * file.bitsPerSample + 7) / 8;
    int64_t start = m_sec->imageData.pos + 2;
    std::vector<uint16_t> counts;
    if (compression == 1) {
        // The table holds a 2-byte count for each row of every channel in the file, even those not
        // read. With 100 rows and 5 channels the pixels start 1000 bytes further on, though only
        // the first nc channels' counts are kept.
        const int64_t table = int64_t{height} * m_psd->channels * 2;
        if (start + table > end) refuse(IXERR_DAMAGED);
        counts.resize(static_cast<size_t>(height) * static_cast<size_t>(nc));
        for (auto& n : counts) n = static_cast<uint16_t>(rd.readU16());
        start += table;
    }
    int64_t pos = start;
    for (int c = 0; c < nc; ++c) {
        PSDChannel_t& ch = merged.channel[static_cast<size_t>(c)];
        ch.compression = compression;
        ch.pos = pos;
        ch.rowPos.resize(static_cast<size_t>(height));
        for (int i = 0; i < height; ++i) {
            ch.rowPos[static_cast<size_t>(i)] = pos;
            // Channels lie one after another, so row i of channel c has its count at c * height +
            // i.
            pos += compression ? counts[static_cast<size_t>(c) * height + i] : rowBytes;
        }
        ch.len = pos - ch.pos;
    }
    // One test after the loops is enough: they only add up 64-bit positions and read nothing.
    if (pos > end) refuse(IXERR_DAMAGED);
}

// Builds the record list, with the merged image last, and from it the list of images the caller
// can get. It needs the header's spans and the results of readColorData(). In a flat file the
// single record is the merged image itself.
void PsdIO::PSD::readLayers() {
    ByteReader& rd = reader;
    const PixInfo_t& file = m_info->pixInfo;
    adjustments = 0;
    layers.clear();
    deliverable.clear();
    if (m_psd->level == PSD_LEVEL_FLAT) {
        layerCount = 1;
        layers.resize(1);
    } else {
        rd.seek(m_sec->layerMask.pos, 0);
        const PSDSpan_t info = readSpan(rd, m_sec->layerMask.pos + m_sec->layerMask.len);
        const int64_t infoEnd = info.pos + info.len;
        need(rd, 2, infoEnd);
        const int count = std::abs(readS16(rd));
        if (count < 1 || count > 32767) refuse(IXERR_UNREADABLE);
        layerCount = count;
        // The extra element, at index layerCount, is for the merged image.
        layers.resize(static_cast<size_t>(count) + 1);
        for (int i = 0; i < count; ++i) readLayerRecord(layers[static_cast<size_t>(i)], infoEnd);
        // The records come first and the channel data after them in the same order, so positions
        // can only be added up in a second pass.
        int64_t pos = rd.position();
        for (int i = 0; i < count; ++i)
            for (PSDChannel_t& ch : layers[static_cast<size_t>(i)].channel) {
                ch.pos = pos;
                pos += ch.len;
                if (pos > infoEnd) refuse(IXERR_DAMAGED);
            }
    }
    const int merged = m_psd->level == PSD_LEVEL_FLAT ? 0 : layerCount;
    readMerged(layers[static_cast<size_t>(merged)]);

    // Tells a real merged image from a blank one, whose run-length planes pack to equal sizes.
    // Lengths 400, 400, 400 keep the level; 400, 412, 398 raise it, as does uncompressed data.
    // With one sample there is nothing to compare.
    if (m_psd->level == PSD_LEVEL_LAYERS && file.samplesPerPixel > 1) {
        const auto& ch = layers[static_cast<size_t>(merged)].channel;
        bool placeholder = file.compressed == 1;
        for (int c = 1; c < file.samplesPerPixel && placeholder; ++c)
            placeholder = ch[static_cast<size_t>(c)].len == ch[0].len;
        if (!placeholder) m_psd->level = PSD_LEVEL_LAYERS_MERGED;
    }

    for (int i = 0; i < layerCount; ++i)
        if (m_psd->caps.fmtCaps(layers[static_cast<size_t>(i)].block[0].model))
            deliverable.push_back(i);
    // Looked up before the merged image joins the list: with three layers, a target of 3 would
    // otherwise match the merged record.
    const bool targetListed =
        std::find(deliverable.begin(), deliverable.end(), m_psd->targetLayer) != deliverable.end();
    if (!targetListed) m_psd->targetLayer = 0;
    deliverable.push_back(merged);
    m_info->imageCount = deliverableCount();

    const bool clip = (m_psd->caps.flags & CAPS_CLIP_LAYERS) != 0;
    int64_t rows = 0;
    if (m_mergedOnly) {
        rows = file.height;
    } else {
        // Sub-images count separately. On a canvas 600 rows high, a layer of 200 rows with a
        // deliverable mask of 50 adds 250, or 1200 when layers are clipped to the canvas.
        for (int k = 0; k < deliverableCount(); ++k) {
            const PSDLayer_t& l = layers[static_cast<size_t>(deliverable[static_cast<size_t>(k)])];
            for (int s = 0; s < l.subImages; ++s) rows += clip ? file.height : l.block[s].height();
        }
    }
    totalRows = static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX));
    m_info->imgInfo.totalRows = totalRows;
}

// The one place where an image number becomes a record index, so imgInfo() and pixInfo() agree.
// The number is ignored when the caller takes only the merged image or a single image.
int PsdIO::PSD::selectRecord(int image, const PixCaps_t& caps) const {
    const int merged = mergedIndex();
    if (m_mergedOnly) return merged;
    if (caps.maxImages == 1) {
        if (!(caps.flags & CAPS_MERGED_IF_USABLE)) return merged;
        // At PSD_LEVEL_LAYERS the merged image is not counted as usable, so the first layer record
        // stands in for it.
        return m_psd->level == PSD_LEVEL_LAYERS ? 0 : merged;
    }
    if (image < 0 || image >= deliverableCount()) throw ImageLIB::Err(IXERR_PROGRAM);
    return deliverable[static_cast<size_t>(image)];
}

void PsdIO::PSD::imgInfo(int image, ImgInfo_t& img) {
    const int rec = selectRecord(image, m_psd->caps);
    m_psd->currentLayer = rec;
    if (m_mergedOnly) return;
    const PSDLayer_t& l = layers[static_cast<size_t>(rec)];
    // Points into the layer's own string, so it lasts only until the layer list is rebuilt.
    img.name = l.name.c_str();
    img.imageCount = deliverableCount();
    img.layerCount = l.subImages;
    img.totalRows = totalRows;
    img.blendMode = l.blend;
    img.opacity = l.opacity;
    img.active = rec == m_psd->targetLayer ? 1 : 0;
    img.visible = l.visible;
    img.protect = l.protect;
    img.area = RECT{0, 0, m_info->pixInfo.width, m_info->pixInfo.height};
}

// Starts from the file's record and replaces what the chosen block decides. A request for block 1
// falls back to the pixels when the layer has no deliverable mask. The choice is also stored as
// the current layer and block.
void PsdIO::PSD::pixInfo(int image, int block, PixInfo_t& p) {
    const int rec = selectRecord(image, m_psd->caps);
    const PSDLayer_t& l = layers[static_cast<size_t>(rec)];
    const int b = block == 1 && l.subImages == 2 ? 1 : 0;
    const PSDBlock_t& k = l.block[b];
    const PixInfo_t& file = m_info->pixInfo;
    p = file;
    p.model = k.model;
    // Transparency counts here: an 8-bit RGB layer with an alpha plane is 32 bits.
    p.bitsPerPixel = k.channels * k.bitsPerSample;
    p.bitsPerSample = k.bitsPerSample;
    p.samplesPerPixel = k.channels;
    p.opacity = k.constAlpha;
    p.hasAlpha = l.slot[PSD_SLOT_ALPHA] >= 0 ? 1 : 0;
    p.area = RECT{k.left, k.top, k.right, k.bottom};
    p.palette = nullptr;
    m_psd->currentLayer = rec;
    m_psd->currentBlock = b;
}

}  // namespace PSD_FILE
