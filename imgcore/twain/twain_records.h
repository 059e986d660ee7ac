#pragma once
// The TWAIN 1.x records and constants the client and our source managers exchange,
// with the published values and field order. Only modules of this system meet across
// DSM_Entry, so the records keep the compiler's natural alignment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using TW_UINT16 = uint16_t;
using TW_UINT32 = uint32_t;
using TW_INT16 = int16_t;
using TW_INT32 = int32_t;
using TW_BOOL = uint16_t;
using TW_HANDLE = void*;
using TW_MEMREF = void*;
using TW_STR32 = char[34];  // 33 characters and a NUL

inline constexpr TW_UINT32 DG_CONTROL = 1, DG_IMAGE = 2;

inline constexpr TW_UINT16 DAT_CAPABILITY = 1, DAT_EVENT = 2, DAT_IDENTITY = 3, DAT_PARENT = 4,
                           DAT_PENDINGXFERS = 5, DAT_SETUPMEMXFER = 6, DAT_STATUS = 8,
                           DAT_USERINTERFACE = 9;
inline constexpr TW_UINT16 DAT_IMAGEINFO = 0x0101, DAT_IMAGEMEMXFER = 0x0103,
                           DAT_IMAGENATIVEXFER = 0x0104, DAT_PALETTE8 = 0x010A;

inline constexpr TW_UINT16 MSG_NULL = 0, MSG_GET = 1, MSG_GETCURRENT = 2, MSG_GETDEFAULT = 3,
                           MSG_SET = 6, MSG_RESET = 7;
inline constexpr TW_UINT16 MSG_XFERREADY = 0x0101, MSG_CLOSEDSREQ = 0x0102;
inline constexpr TW_UINT16 MSG_OPENDSM = 0x0301, MSG_CLOSEDSM = 0x0302, MSG_OPENDS = 0x0401,
                           MSG_CLOSEDS = 0x0402, MSG_USERSELECT = 0x0403;
inline constexpr TW_UINT16 MSG_DISABLEDS = 0x0501, MSG_ENABLEDS = 0x0502, MSG_PROCESSEVENT = 0x0601,
                           MSG_ENDXFER = 0x0701;

inline constexpr TW_UINT16 TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CANCEL = 3, TWRC_DSEVENT = 4,
                           TWRC_NOTDSEVENT = 5, TWRC_XFERDONE = 6;
// Condition codes (status queries).
inline constexpr TW_UINT16 TWCC_SUCCESS = 0, TWCC_BUMMER = 1, TWCC_LOWMEMORY = 2, TWCC_NODS = 3,
                           TWCC_BADCAP = 6, TWCC_BADVALUE = 10, TWCC_SEQERROR = 11;

inline constexpr TW_UINT16 TWON_ENUMERATION = 4, TWON_ONEVALUE = 5;
inline constexpr TW_UINT16 TWTY_INT8 = 0, TWTY_INT16 = 1, TWTY_INT32 = 2, TWTY_UINT8 = 3,
                           TWTY_UINT16 = 4, TWTY_UINT32 = 5, TWTY_BOOL = 6, TWTY_FIX32 = 7;

inline constexpr TW_UINT16 TWPT_BW = 0, TWPT_GRAY = 1, TWPT_RGB = 2, TWPT_PALETTE = 3;
inline constexpr TW_UINT16 TWSX_NATIVE = 0, TWSX_FILE = 1, TWSX_MEMORY = 2;
inline constexpr TW_UINT16 TWUN_INCHES = 0, TWUN_CENTIMETERS = 1, TWUN_PICAS = 2, TWUN_POINTS = 3,
                           TWUN_TWIPS = 4, TWUN_PIXELS = 5;
inline constexpr TW_UINT32 TWMF_APPOWNS = 1, TWMF_POINTER = 8;

inline constexpr TW_UINT16 ICAP_UNITS = 0x0102, ICAP_XFERMECH = 0x0103, ICAP_PIXELFLAVOR = 0x111F,
                           ICAP_BITDEPTH = 0x112B;
inline constexpr TW_UINT16 TWPF_CHOCOLATE = 0, TWPF_VANILLA = 1;

struct TW_FIX32 {
    TW_INT16 Whole = 0;
    TW_UINT16 Frac = 0;
};

struct TW_VERSION {
    TW_UINT16 MajorNum = 0, MinorNum = 0, Language = 0, Country = 0;
    TW_STR32 Info = {};
};

struct TW_IDENTITY {
    TW_UINT32 Id = 0;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor = 0, ProtocolMinor = 0;
    TW_UINT32 SupportedGroups = 0;
    TW_STR32 Manufacturer = {}, ProductFamily = {}, ProductName = {};
};

struct TW_USERINTERFACE {
    TW_BOOL ShowUI = 0, ModalUI = 0;
    TW_HANDLE hParent = nullptr;
};

struct TW_PENDINGXFERS {
    TW_UINT16 Count = 0;
    TW_UINT32 Reserved = 0;
};

struct TW_IMAGEINFO {
    TW_FIX32 XResolution, YResolution;
    TW_INT32 ImageWidth = 0, ImageLength = 0;
    TW_INT16 SamplesPerPixel = 0;
    TW_INT16 BitsPerSample[8] = {};
    TW_INT16 BitsPerPixel = 0;
    TW_BOOL Planar = 0;
    TW_INT16 PixelType = 0;
    TW_UINT16 Compression = 0;
};

struct TW_MEMORY {
    TW_UINT32 Flags = 0, Length = 0;
    TW_MEMREF TheMem = nullptr;
};

struct TW_IMAGEMEMXFER {
    TW_UINT16 Compression = 0;
    TW_UINT32 BytesPerRow = 0, Columns = 0, Rows = 0, XOffset = 0, YOffset = 0, BytesWritten = 0;
    TW_MEMORY Memory;
};

struct TW_SETUPMEMXFER {
    TW_UINT32 MinBufSize = 0, MaxBufSize = 0, Preferred = 0;
};

struct TW_CAPABILITY {
    TW_UINT16 Cap = 0, ConType = 0;
    TW_HANDLE hContainer = nullptr;
};

struct TW_ONEVALUE {
    TW_UINT16 ItemType = 0;
    TW_UINT32 Item = 0;
};

// ItemList runs on for NumItems items of ItemType.
struct TW_ENUMERATION {
    TW_UINT16 ItemType = 0;
    TW_UINT32 NumItems = 0, CurrentIndex = 0, DefaultIndex = 0;
    uint8_t ItemList[1] = {};
};

struct TW_ELEMENT8 {
    uint8_t Index = 0, Channel1 = 0, Channel2 = 0, Channel3 = 0;
};

struct TW_PALETTE8 {
    TW_UINT16 NumColors = 0, PaletteType = 0;
    TW_ELEMENT8 Colors[256];
};

struct TW_STATUS {
    TW_UINT16 ConditionCode = 0, Reserved = 0;
};

struct TW_EVENT {
    TW_MEMREF pEvent = nullptr;  // the host's MSG record
    TW_UINT16 TWMessage = 0;
};

// The single entry point of a source manager module.
using DSMENTRYPROC = TW_UINT16 (*)(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg,
                                   TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
inline constexpr const char* DSM_ENTRY_NAME = "DSM_Entry";
// The manager module's file name (the stand-in for TWAIN_32.DLL).
inline constexpr const char* DSM_FILE_NAME = "twain_32.so";

// Global memory handles passed between a source and its application (native DIBs,
// capability containers): a block that knows its own size, freed with twGlobalFree.
struct TwGlobalHeader {
    uint64_t size;
    uint64_t pad;  // keeps the bytes 16-byte aligned
};
inline TW_HANDLE twGlobalAlloc(uint64_t size) {
    if (size > (uint64_t(1) << 40)) return nullptr;
    auto* h = static_cast<TwGlobalHeader*>(std::calloc(1, sizeof(TwGlobalHeader) + size));
    if (!h) return nullptr;
    h->size = size;
    return h;
}
inline void twGlobalFree(TW_HANDLE h) {
    std::free(h);
}
inline uint64_t twGlobalSize(TW_HANDLE h) {
    return h ? static_cast<TwGlobalHeader*>(h)->size : 0;
}
inline void* twGlobalLock(TW_HANDLE h) {
    return h ? static_cast<uint8_t*>(h) + sizeof(TwGlobalHeader) : nullptr;
}

// Copies text into a TW_STR32, cut to 33 characters.
inline void twCopyStr(TW_STR32& dst, const char* text) {
    std::memset(dst, 0, sizeof dst);
    if (text) std::strncpy(dst, text, sizeof dst - 1);
}
