// TiffFile: one libtiff handle with the library's field access. libtiff's messages are
// silenced and its failure returns become ImageLIB::Err: 2003 for reads and getField, 2004
// for writes, setField and flush, 2005 when the disk is full. Besides the plain calls it
// describes a directory as a PixInfo_t, builds palettes, reads the TIFF preview of a DOS EPS
// and finds a TIFF's Photoshop thumbnail resource. The TIFF may start at any byte offset of
// its file (openAt); the offset belongs to the handle.
#pragma once

#include <cstdint>
#include <string>

#include "imgcore/core/pixel_types.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/save_target.h"
#include "imgcore/formats/tif/tiff_api.h"

class pixmap_t;

class TiffFile {
  public:
    TiffFile() = default;
    ~TiffFile();  // closes a handle its owner left open
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    // Modes are libtiff's ("r", "r+", "w", "a"; "l"/"b" byte order of a new file) plus "u"
    // (second or third: never memory-mapped). 0 when libtiff gives no handle; raises nothing.
    int open(const char* name, const char* mode);
    // As open(), with the TIFF header at byte `offset` of the file (reads and writes).
    int openAt(const char* name, const char* mode, long offset);
    // Opens a save of `target` in `mode` ("w" with "l" or "b"): libtiff writes a new file
    // beside it (SaveTarget) until commit(). 0 when it cannot; openErrorCode() tells why.
    int create(const char* target, const char* mode);
    int openErrorCode() const { return m_openCode; }
    bool saving() const { return m_target.active(); }
    // Ends a save: flushed, synced and closed, the new file takes the target's place. Raises
    // the failure's code (IXERR_DISK_FULL on a full disk) with the new file removed.
    void commit();
    int close();           // a save not committed is dropped
    int closeAndRemove();  // closes and drops the new file of a discarded save
    void flush();

    // Always 1; outputs stay as the caller preset them when the tag has no value.
    int getFieldDefaulted(uint32_t tag, ...);
    int getField(uint32_t tag, ...);  // a missing tag raises 2003
    int setField(uint32_t tag, ...);  // a refused value raises 2004

    tmsize_t readScanline(uint32_t row, void* buf, uint16_t sample);
    tmsize_t readEncodedStrip(uint32_t strip, void* buf, tmsize_t size);
    tmsize_t readEncodedTile(uint32_t tile, void* buf, tmsize_t size);
    int writeScanline(uint32_t row, void* buf, uint16_t sample);
    tmsize_t writeEncodedStrip(uint32_t strip, void* buf, tmsize_t size);
    tmsize_t writeEncodedTile(uint32_t tile, void* buf, tmsize_t size);
    // A caller-owned raw buffer for libtiff (it must outlive the handle's use of it).
    int readBufferSetup(void* buf, tmsize_t size);
    int writeBufferSetup(void* buf, tmsize_t size);

    bool isTiled() const { return libtiff().TIFFIsTiled(m_tif) != 0; }
    tmsize_t scanlineSize() const { return libtiff().TIFFScanlineSize(m_tif); }
    tmsize_t stripSize() const { return libtiff().TIFFStripSize(m_tif); }
    tmsize_t tileSize() const { return libtiff().TIFFTileSize(m_tif); }
    uint32_t numberOfStrips() const { return libtiff().TIFFNumberOfStrips(m_tif); }
    uint32_t numberOfTiles() const { return libtiff().TIFFNumberOfTiles(m_tif); }
    uint32_t computeStrip(uint32_t row, uint16_t sample) const {
        return libtiff().TIFFComputeStrip(m_tif, row, sample);
    }
    uint32_t computeTile(uint32_t x, uint32_t y, uint32_t z, uint16_t sample) const {
        return libtiff().TIFFComputeTile(m_tif, x, y, z, sample);
    }
    uint32_t rowsPerStrip();  // a missing value raises 2003
    uint16_t photometric();

    // Describes the open directory; 0 for an image no pixel model holds.
    int readInfo(PixInfo_t& info);
    // Opens `name` at `offset` ("ru"), describes it and closes; 0 when it cannot.
    int readInfoAt(const char* name, long offset, PixInfo_t& info);
    // Fills `count` entries for the photometric kind (grey ramps, ColorMap); answers count.
    int buildPalette(const PixInfo_t& info, RGB32_t* palette, int count);
    // Reads the TIFF at `offset` of a DOS EPS into dst (RGB32 rows, dst decides the size
    // taken). Always 1: a preview that cannot be read leaves dst as it was.
    int readEpsPreview(const char* name, long offset, pixmap_t& dst);
    // Finds the Photoshop thumbnail resource (tag 34377) of the first directory of the
    // stored file: 1 with `record` filled, else 0.
    int read8BIM(PsThumbInfo& record);

    TIFF* handle() const { return m_tif; }
    const char* name() const { return m_name.c_str(); }
    uint32_t compression() const { return m_compression; }
    bool bigEndian() const { return m_bigEndian; }

  private:
    int openWith(TIFF* tif);
    // The code of a failure: 2005 when the last write found the disk full.
    int errorCode(int code);
    [[noreturn]] void fail(int code);
    // libtiff's result, or the failure `code` for its -1.
    tmsize_t checked(tmsize_t result, int code);

    TIFF* m_tif = nullptr;
    std::string m_name;  // the whole path
    uint32_t m_compression = 0;
    bool m_bigEndian = false;  // set by read8BIM for an "MM" file
    SaveTarget m_target;
    int m_openCode = 0;
};
