#pragma once
// The options blob (ImageLIB::DLGOPT), one self-contained little-endian block per
// direction, and ImageLIB::FileDLGOPT, which owns one. Blob layout:
//   0 magic 0x1A0A0D41, 4 size, 8 marker 0x4112, 10 header size 296, 12 folder[260],
//   272 selected extension[4], 276 view x, 280 view y, 284 count n, 288 flags
//   (kind in bits 0-15, 0x10000 selection blob), 292 offsets[n+1] from 292, then the
//   records (iIMGIO::DLGINFO), each padded to a multiple of 4.
#include <cstdint>
#include <memory>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgcore_api.h"

class IMGCORE_API ImageLIB::DLGOPT {
  public:
    static constexpr uint32_t MAGIC = 0x1A0A0D41;
    static constexpr uint16_t MARKER = 0x4112;
    static constexpr uint16_t HEADER_SIZE = 296;
    static constexpr uint32_t SELECTION = 0x10000;

    const char* pathName() const { return folder; }
    const char* pathName(const char* path);
    const char* fextName(int i) const;
    const char* typeName(int i) const;
    int typeNum() const { return static_cast<int>(count); }
    int typeIndx() const;
    int typeIndx(int i);
    bool verifyName(const char* path, bool onlySelected) const;
    POINT viewPos() const { return POINT{viewX, viewY}; }
    POINT viewPos(const POINT& p);
    iIMGIO::DLGINFO* dlgInfo(int i);
    const iIMGIO::DLGINFO* dlgInfo(int i) const;
    iIMGIO::DLGINFO* dlgInfo(const char* ext);
    const iIMGIO::DLGINFO* dlgInfo(const char* ext) const;

    int kind() const { return static_cast<int>(flags & 0xFFFF); }
    bool isSelection() const { return (flags & SELECTION) != 0; }
    // Whether `bytes` bytes hold a blob whose header, offsets, records and texts all
    // lie inside its size.
    static bool wellFormed(const void* bytes, uint32_t bytesAvail);

    uint32_t magic;
    uint32_t size;
    uint16_t marker;
    uint16_t headerSize;
    char folder[260];
    char selExt[4];
    int32_t viewX;
    int32_t viewY;
    uint32_t count;
    uint32_t flags;
    uint32_t offsets[1];  // n + 1 entries, counted from offset 292
};
static_assert(sizeof(ImageLIB::DLGOPT) == 296);

// A stored blob meant for the open kind (0) or the save kind (1).
class IMGCORE_API ImageLIB::openOPT {
  public:
    explicit openOPT(const DLGOPT* p) : opt(p) {}
    const DLGOPT* opt;
};
class IMGCORE_API ImageLIB::saveOPT {
  public:
    explicit saveOPT(const DLGOPT* p) : opt(p) {}
    const DLGOPT* opt;
};

class IMGCORE_API ImageLIB::FileDLGOPT {
  public:
    FileDLGOPT() = default;
    FileDLGOPT(const FileDLGOPT& o);
    explicit FileDLGOPT(const openOPT& o);
    explicit FileDLGOPT(const saveOPT& o);
    ~FileDLGOPT();

    FileDLGOPT& operator=(const FileDLGOPT& o);
    FileDLGOPT& operator=(const FileDLGOPT* o);
    FileDLGOPT& operator=(const DLGOPT* blob);
    // Merge a stored blob into the factory defaults of the kind.
    FileDLGOPT& operator=(const openOPT& o);
    FileDLGOPT& operator=(const saveOPT& o);

    DLGOPT* blob() const { return m_blob; }
    uint32_t size() const { return m_size; }
    // Takes over a well-formed blob of `size` bytes.
    void adopt(std::unique_ptr<uint32_t[]> buf, uint32_t size);
    void clear();

  private:
    uint32_t m_size = 0;
    std::unique_ptr<uint32_t[]> m_buf;  // 4-aligned storage
    DLGOPT* m_blob = nullptr;
};

// The library-held pairs (kind 0 open, 1 save).
IMGCORE_API ImageLIB::FileDLGOPT& factoryFileDLGOPT(int kind);
IMGCORE_API ImageLIB::FileDLGOPT& currentFileDLGOPT(int kind);
IMGCORE_API ImageLIB::FileDLGOPT& resultFileDLGOPT(int kind);
// Replaces the result options of a kind, keeping its buffer when the size is unchanged.
void storeResultBlob(int kind, const std::vector<uint32_t>& blob);
// Pumps the pending messages (with the active window disabled) and answers `result`, a
// result of the kind, as it was: a command the pump runs may open or load another file and
// replace the library's result under its caller.
IMGCORE_API ImageLIB::DLGOPT* pumpMessagesKeepingResult(int kind, ImageLIB::DLGOPT* result);
// A blob with the header fields of `header` (magic through view position) and the
// given records; flags = kind, plus the selection flag when `named`.
std::vector<uint32_t> composeSelectionBlob(const ImageLIB::DLGOPT* header, int kind, bool named,
                                           const std::vector<const iIMGIO::DLGINFO*>& recs);
// Stored blobs larger than this are refused as damaged.
inline constexpr uint32_t MAX_DLGOPT_SIZE = 16u << 20;
