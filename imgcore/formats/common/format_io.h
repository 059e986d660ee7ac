// FormatIO: what the built-in handlers share. Each handler is one static object that is at
// once a pixel source or sink (iPIXIO, first base) and a format handler (iIMGIO); this class
// holds the common state (stream, file record, option records, band bookkeeping) and the
// iIMGIO answers that do not depend on the format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"
#include "imgcore/formats/common/band.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/jq_stdio.h"

// Constructs a record in place: size, flags, user 0, background 2, resolution 0.
iIMGIO::DLGINFO* initRecord(iIMGIO::DLGINFO* info, int size, int flags);
// The 10-byte option records of formats without options of their own.
iIMGIO::DLGINFO* defaultLoadInfo(int optSize, iIMGIO::DLGINFO* info);
iIMGIO::DLGINFO* defaultSaveInfo(int optSize, iIMGIO::DLGINFO* info);

// The format's own option bytes of a record (offset 10 on).
inline uint8_t* optBytes(iIMGIO::DLGINFO* info) {
    return reinterpret_cast<uint8_t*>(info) + 10;
}
inline uint8_t optByte(const iIMGIO::DLGINFO* info, int offset, uint8_t fallback) {
    if (!info || info->size <= offset) return fallback;
    return reinterpret_cast<const uint8_t*>(info)[offset];
}

// Fills a description: size, model, depth, area, planes 1, the rest cleared as readers do.
void describe(PixInfo_t& p, int width, int height, int model, int bitsPerPixel, int bitsPerSample,
              int samplesPerPixel, int paletteSize);
// describe() for a save target: it keeps its size, resolution, alpha flag and colours.
void describeTarget(PixInfo_t& dst, int model, int bitsPerPixel, int bitsPerSample,
                    int samplesPerPixel, int paletteSize);

// A colour row of a save panel: the engine's reduction method, colours, greyscale, its text.
struct ColourRow {
    int method, colours, greyscale;
    const char* text;
};
// The colour-reduction choices of the save panels: full colour, then the palette rows.
extern const ColourRow colourReductionRows[9];
// Makes the save target 8-bit indexed and asks the engine, through `q` (cleared), for the
// row's palette with the given dither.
void askPalette(PixInfo_t& dst, QuantizeInfo_t& q, const ColourRow& row, int dither);

// The rest of a one-image file's record once its pixels are described: the image of that
// size, no preview, one image, the reader's passes, where the data starts and its size.
void describeFile(ImgFileInfo_t& info, int passes, long dataOffset, int32_t dataSize);

// Reads a colour table of n entries stored R, G, B (n <= 256) into opaque entries.
void readRgbTable(ByteReader& rd, RGB32_t* table, int n);

// Resolution from pixels per metre, rounded as the readers round it.
inline int dpiFromPerMetre(long ppm) {
    return static_cast<int>((ppm * 254 + 5000) / 10000);
}
// Both resolutions from the screen when either is 0.
void defaultResolution(PixInfo_t& p);

// Little-endian field writers and readers for headers built in memory.
inline void putLE16(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline unsigned getLE16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
inline uint32_t getLE32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bytes of the image's rows (4-byte aligned), held to what the 32-bit record field can say.
inline int32_t dataSizeOf(int width, int height, int bitsPerPixel) {
    const int64_t size = int64_t{Band::rowBytesOf(width, bitsPerPixel)} * height;
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

// Largest image a handler buffers whole (GIF frames, run-length BMP, interlaced PNG).
inline constexpr int64_t kMaxWholeImagePixels = int64_t{1} << 26;

class FormatIO : public iPIXIO, public iIMGIO {
  public:
    using iPIXIO::getPix;
    using iPIXIO::putPix;

    // The descriptor tables answer loadType() and saveType() (null: the format is not saved).
    FormatIO(int loadSize, int saveSize, const ImgType_t* loadTypes,
             const ImgType_t* saveTypes = nullptr)
        : m_loadSize(loadSize),
          m_saveSize(saveSize),
          m_loadTypes(loadTypes),
          m_saveTypes(saveTypes) {}
    ~FormatIO() override;

    const ImgType_t* loadType() override { return m_loadTypes; }
    const ImgType_t* saveType() override { return m_saveTypes; }
    int loadOpt(DLGUI* slots[4], int type) override;
    int saveOpt(DLGUI* slots[4], int type) override;
    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    int loadPreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) override { return 0; }
    int loadFile(const char*, void*, DLGINFO*, int) override { return 0; }
    int savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) override { return 0; }
    int saveFile(const char*, void*, DLGINFO*, int) override { return 0; }

    int setCaps(const PixCaps_t&, const PixCaps_t&) override { return 1; }
    int getInfo(int, int, PixInfo_t& info) override {
        info = m_info.pixInfo;
        return 1;
    }
    int getImgInfo(int, ImgInfo_t& img) override;
    int discard(int) override;
    int srcArea(int, const ImgInfo_t&, RECT&, RECT&) override { return 1; }
    int dstArea(int, ImgInfo_t&, RECT&, RECT&) override { return 1; }

  protected:
    // Writing: the band's rows go to the file (handlers that write override it).
    virtual void writeBand() {}
    // Writing: after n pixels went into band row y, a band whose last row is filled goes out.
    int bandRowPut(int y, int n) {
        if (n > 0 && y + 1 == m_bandEnd) writeBand();
        return n;
    }

    // Cancel check of a transfer: raises IXERR_INTERRUPTED when the user stopped it.
    void checkCancel() const;
    void progress(int percent);
    // Opens the record's file for reading (IXERR_OPEN on failure) or a save of it (a new
    // file beside it; IXERR_OPEN, IXERR_OPEN_PROTECTED or IXERR_DISK_FULL on failure).
    void openStream(const ImgFileInfo_t* file, int mode);
    // What every open() does: the stream, the option record of the mode, the interface and
    // caps (kept when null), and a cleared file record holding the file facts.
    void openTransfer(const ImgFileInfo_t* file, const PixCaps_t* caps, DLGINFO* opt, int mode,
                      iUI* ui);
    // What every close() does: the stream closed, the band released, the records dropped.
    // A save's new file replaces the target; one whose last output could not be stored is
    // removed instead and the stream's code raised (IXERR_DISK_FULL on a full disk).
    void closeTransfer();
    // Closes the stream and removes the new file of a failed save; the target stays.
    void dropPartialFile();

    // The frame of readInfo: `read(io, rec)` fills a copy of the record from the open file
    // and answers nonzero for a file of this type; the file facts stay the caller's.
    template <typename Read>
    static int readInfoFrom(const char* path, int* out, ImgFileInfo_t* info, Read&& read) {
        if (out) *out = 0;
        JQstdio io;
        if (!io.open(path, "rb")) return 0;
        ImgFileInfo_t rec = *info;
        try {
            if (!read(io, rec)) return 0;
        } catch (const iXERR&) {
            return 0;
        }
        rec.fileInfo = info->fileInfo;
        *info = rec;
        return 1;
    }

    int m_loadSize, m_saveSize;
    const ImgType_t* m_loadTypes;
    const ImgType_t* m_saveTypes;
    JQstdio m_io;
    ImgFileInfo_t m_info;
    iUI* m_ui = nullptr;
    DLGINFO* m_loadRec = nullptr;
    DLGINFO* m_saveRec = nullptr;
    PixCaps_t m_caps;
    int m_mode = 0;
    int m_lastPercent = -1;
    Band m_band;
    int m_bandTop = 0, m_bandEnd = 0;  // rows held: [top, end)
};
