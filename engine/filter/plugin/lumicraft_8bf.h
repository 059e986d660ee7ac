/*
 * Lumicraft image-filter plug-in interface (".8bf" modules), version 1.
 *
 * Self-contained C header for third parties: it needs only <stdint.h>.
 *
 * A module is an ELF shared object with the extension ".8bf". It exports
 *   - the resource table `lumicraft_8bf_resources` (an array of L8bfResource ended by a record
 *     whose type is 0); the host reads it the way it reads resources of a Windows module;
 *   - one entry function per filter, of type L8bfEntryProc, named by the "wx86" property of the
 *     filter's "PiPL" resource, or "ENTRYPOINT1" for a module described by "PiMI"/"_8BFM".
 *
 * Four-character codes (L8BF_CODE) hold the first character in the high byte, as the classic
 * multi-character constants do. Inside resource data ("PiPL" property keys, the "kind" code)
 * they are stored as little-endian int32, so the bytes of 'kind' read "dnik".
 *
 * "PiPL" data, little-endian:
 *   int16 1 | int32 version | int32 count | count x property
 *   property: int32 vendor | int32 key | int32 id | int32 length n | n data bytes
 *   (the next property follows directly after the n bytes: no alignment is added).
 *   keys: "kind" (int32 code "8BFM"), "wx86" (NUL-terminated entry name), "name" and "catg"
 *   (first byte the length, then the text), "mode" (two bytes, first byte high, of the
 *   L8BF_MODE_* flags), "fici" (7 x 4 bytes of L8bfFilterCaseInfo, cases 1 to 7).
 * "PiMI" data: two bytes, then the NUL-terminated category.
 * "_8BFM" data: two bytes, then the NUL-terminated filter name.
 *
 * The entry is called as entry(selector, record, data, result): `data` is a value the plug-in
 * keeps between the calls of one run (0 at the start), `*result` is set by the plug-in (0 means
 * success). Selector 0 (about) passes an L8bfAboutRecord in place of the FilterRecord; both
 * open with their size and the interface version.
 *
 * Every value a plug-in writes into the record is checked by the host before use: rectangles
 * are clipped to the image, plane ranges must satisfy lo <= hi < planes, rates lie in
 * (0, 16.0], byte strides are computed by the host, and buffers and handles are accepted only
 * when the host issued them.
 */
#ifndef LUMICRAFT_8BF_H
#define LUMICRAFT_8BF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define L8BF_INTERFACE_VERSION 1

#define L8BF_CODE(a, b, c, d)                                          \
    (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | \
     ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d))

/* Symbol visibility for the exports of a module. */
#define L8BF_EXPORT __attribute__((visibility("default")))

/* ---- Resources --------------------------------------------------------------------------- */

typedef struct L8bfResource {
    uint32_t type;    /* L8BF_CODE('P','i','P','L') and so on; 0 ends the table */
    int32_t id;       /* the resource id (the index asked for by the resource suite) */
    const char* name; /* a string name, or NULL for a resource known by its id */
    const void* data;
    uint32_t size; /* bytes at data */
} L8bfResource;

#define L8BF_RESOURCE_TABLE_SYMBOL "lumicraft_8bf_resources"

/* Resource types. The older form's "_8BFM" type has five characters; its code is '8BFM'. */
#define L8BF_RESOURCE_PIPL L8BF_CODE('P', 'i', 'P', 'L')
#define L8BF_RESOURCE_PIMI L8BF_CODE('P', 'i', 'M', 'I')
#define L8BF_RESOURCE_8BFM L8BF_CODE('8', 'B', 'F', 'M')

/* ---- Selectors, results, modes ------------------------------------------------------------ */

enum {
    L8BF_SELECTOR_ABOUT = 0,
    L8BF_SELECTOR_PARAMETERS = 1,
    L8BF_SELECTOR_PREPARE = 2,
    L8BF_SELECTOR_START = 3,
    L8BF_SELECTOR_CONTINUE = 4,
    L8BF_SELECTOR_FINISH = 5
};

enum {
    L8BF_NO_ERR = 0,
    L8BF_ERR_FAILED = -1,     /* a property the host does not have, an unsupported request */
    L8BF_ERR_PARAM = -50,     /* a value the host refuses (rectangle, planes, rate, handle) */
    L8BF_ERR_MEM_FULL = -108, /* a request above maxSpace or beyond memory */
    L8BF_ERR_USER_CANCELED = -128
};

/* The supported-modes flags of the "mode" property. */
enum {
    L8BF_MODE_BITMAP = 0x8000,
    L8BF_MODE_GRAYSCALE = 0x4000,
    L8BF_MODE_INDEXED = 0x2000,
    L8BF_MODE_RGB = 0x1000,
    L8BF_MODE_CMYK = 0x0800,
    L8BF_MODE_HSL = 0x0400,
    L8BF_MODE_HSB = 0x0200,
    L8BF_MODE_MULTICHANNEL = 0x0100,
    L8BF_MODE_DUOTONE = 0x0080,
    L8BF_MODE_LAB = 0x0040
};

/* imageMode of the record and of a displayPixels pixel map. */
enum {
    L8BF_IMAGE_NONE = 0,
    L8BF_IMAGE_GRAY = 1,
    L8BF_IMAGE_RGB = 3,
    L8BF_IMAGE_CMYK = 4,
    L8BF_IMAGE_MULTICHANNEL = 7,
    L8BF_IMAGE_GRAY16 = 10,
    L8BF_IMAGE_RGB48 = 11,
    L8BF_IMAGE_CMYK64 = 13
};

/* Input and output handling of a filter case (matting of the colours against the
 * transparency): 0 cannot filter, 1 none, 2 black matte, 3 grey matte, 4 white matte,
 * 6 and 7 black and grey where not opaque, 5, 8, 10, 11 white where not opaque, 9 none. */
typedef struct L8bfFilterCaseInfo {
    uint8_t inputHandling;
    uint8_t outputHandling;
    uint8_t flags1; /* 0x01 do not prefill, 0x04 filters the layer mask, 0x08 writes outside */
    uint8_t flags2;
} L8bfFilterCaseInfo;

/* ---- Plain records ----------------------------------------------------------------------- */

typedef struct L8bfPoint {
    int32_t v;
    int32_t h;
} L8bfPoint;

/* Empty when top >= bottom or left >= right. */
typedef struct L8bfRect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} L8bfRect;

typedef struct L8bfRGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} L8bfRGBColor;

/* 16.16 fixed values. */
typedef struct L8bfMonitor {
    int32_t gamma;
    int32_t redX, redY;
    int32_t greenX, greenY;
    int32_t blueX, blueY;
    int32_t whiteX, whiteY;
    int32_t ambient;
} L8bfMonitor;

/* What platformData points to: the id of the host window plug-in dialogs should sit above. */
typedef struct L8bfPlatformData {
    uint64_t windowId;
} L8bfPlatformData;

/* The device context of displayPixels: an RGBA8 target the host draws into. */
typedef struct L8bfDisplayTarget {
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    uint8_t* pixels; /* height rows of rowBytes, 4 bytes R, G, B, A per pixel */
} L8bfDisplayTarget;

/* Handles and buffers are host-issued tokens, never addresses; 0 is none. */
typedef uint64_t L8bfHandle;
typedef uint64_t L8bfBufferId;

/* ---- Suites ------------------------------------------------------------------------------ */

typedef struct L8bfBufferProcs {
    int16_t version; /* 2 */
    int16_t count;   /* number of procedures below */
    int16_t (*allocate)(int32_t size, L8bfBufferId* bufferId);
    void* (*lock)(L8bfBufferId bufferId, uint8_t moveHigh);
    void (*unlock)(L8bfBufferId bufferId);
    void (*free)(L8bfBufferId bufferId);
    int32_t (*space)(void);
} L8bfBufferProcs;

typedef struct L8bfHandleProcs {
    int16_t version; /* 1 */
    int16_t count;
    L8bfHandle (*newHandle)(int32_t size);
    void (*disposeHandle)(L8bfHandle handle);
    int32_t (*getSize)(L8bfHandle handle);
    int16_t (*setSize)(L8bfHandle handle, int32_t newSize);
    void* (*lock)(L8bfHandle handle, uint8_t moveHigh);
    void (*unlock)(L8bfHandle handle);
    void (*recoverSpace)(int32_t size);
} L8bfHandleProcs;

typedef struct L8bfResourceProcs {
    int16_t version; /* 3 */
    int16_t count;
    int16_t (*countResources)(uint32_t type);
    L8bfHandle (*getResource)(uint32_t type, int16_t index);
    void (*deleteResource)(uint32_t type, int16_t index);
    int16_t (*addResource)(uint32_t type, L8bfHandle data);
} L8bfResourceProcs;

typedef struct L8bfImageServicesProcs {
    int16_t version; /* 1 */
    int16_t count;
    int16_t (*interpolate1DProc)(const void* source, void* destination, const L8bfRect* area,
                                 const int32_t* coords, int16_t method);
    int16_t (*interpolate2DProc)(const void* source, void* destination, const L8bfRect* area,
                                 const int32_t* coords, int16_t method);
} L8bfImageServicesProcs;

/* get answers 0 for the keys the host handles and -1 for any other key. */
typedef int16_t (*L8bfGetPropertyProc)(uint32_t signature, uint32_t key, int32_t index,
                                       intptr_t* simpleProperty, L8bfHandle* complexProperty);
typedef int16_t (*L8bfSetPropertyProc)(uint32_t signature, uint32_t key, int32_t index,
                                       intptr_t simpleProperty, L8bfHandle complexProperty);

typedef struct L8bfPropertyProcs {
    int16_t version; /* 1 */
    int16_t count;
    L8bfGetPropertyProc getProperty;
    L8bfSetPropertyProc setProperty;
} L8bfPropertyProcs;

/* ---- Colour services --------------------------------------------------------------------- */

enum {
    L8BF_COLOR_CHOOSE = 0,
    L8BF_COLOR_CONVERT = 1,
    L8BF_COLOR_SAMPLE_POINT = 2,
    L8BF_COLOR_GET_SPECIAL = 3
};
enum {
    L8BF_SPACE_RGB = 0,
    L8BF_SPACE_HSB = 1,
    L8BF_SPACE_CMYK = 2,
    L8BF_SPACE_LAB = 3,
    L8BF_SPACE_GRAY = 4,
    L8BF_SPACE_HSL = 5,
    L8BF_SPACE_XYZ = 6
};

typedef struct L8bfColorServicesInfo {
    int32_t infoSize;
    int16_t selector;
    int16_t sourceSpace;
    int16_t resultSpace;
    uint8_t resultGamutInfoValid;
    uint8_t resultInGamut;
    int16_t colorComponents[4];
    L8bfPoint samplePoint;  /* L8BF_COLOR_SAMPLE_POINT: screen coordinates */
    int32_t specialColorID; /* L8BF_COLOR_GET_SPECIAL: 0 foreground, other background */
} L8bfColorServicesInfo;

/* ---- displayPixels ----------------------------------------------------------------------- */

typedef struct L8bfPixelMask {
    const struct L8bfPixelMask* next;
    const uint8_t* maskData;
    int32_t rowBytes;
    int32_t colBytes;
} L8bfPixelMask;

typedef struct L8bfPixelMap {
    int32_t version;
    L8bfRect bounds;   /* the map's pixels: bounds.bottom - bounds.top rows */
    int32_t imageMode; /* L8BF_IMAGE_*; 16-bit samples are read high byte first */
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    const uint8_t* baseAddr;
    const L8bfPixelMask* mask;  /* one mask, or NULL */
    const L8bfPixelMask* masks; /* a list of masks, or NULL; all multiply into the opacity */
} L8bfPixelMap;

/* ---- The filter record ------------------------------------------------------------------- */

typedef int16_t (*L8bfAbortProc)(void);
typedef void (*L8bfProgressProc)(int32_t done, int32_t total);
typedef void (*L8bfProcessEventProc)(void* event);
typedef int16_t (*L8bfDisplayPixelsProc)(const L8bfPixelMap* source, const L8bfRect* srcRect,
                                         int32_t dstRow, int32_t dstCol, L8bfDisplayTarget* target);
typedef int16_t (*L8bfAdvanceStateProc)(void);
typedef int16_t (*L8bfColorServicesProc)(L8bfColorServicesInfo* info);

typedef struct FilterRecord {
    uint32_t size;             /* sizeof(FilterRecord) as the host built it */
    uint32_t interfaceVersion; /* L8BF_INTERFACE_VERSION */

    /* Filled by the host. */
    int32_t serialNumber;          /* 0 */
    L8bfAbortProc abortProc;       /* nonzero once the user cancelled: finish soon */
    L8bfProgressProc progressProc; /* done of total; total <= 0 reports nothing */
    L8bfHandle parameters;         /* the plug-in's saved parameters; it may replace the handle */

    L8bfPoint imageSize; /* the filtered area: v its height, h its width */
    int32_t planes;      /* colour planes, + 1 transparency, + 1 layer mask (see below) */
    L8bfRect filterRect; /* (0, 0) to imageSize: the rectangles below are relative to it */

    L8bfRGBColor background; /* the drawing colours as 16-bit RGB */
    L8bfRGBColor foreground;
    uint8_t backColor[4]; /* the same in the image's mode, 8 bits a value */
    uint8_t foreColor[4];

    int32_t maxSpace; /* the largest buffer or handle the host grants */
    uint32_t hostSig; /* L8BF_CODE('8','B','I','M') */
    uint8_t haveMask; /* the document has a selection (maskRect may be asked for) */
    uint8_t autoMask; /* the host composes the output through the selection */
    uint8_t reserved0[2];

    int32_t imageMode; /* L8BF_IMAGE_GRAY, _RGB, _CMYK, _MULTICHANNEL or _NONE */
    int32_t imageHRes; /* 16.16 dots per inch */
    int32_t imageVRes;
    L8bfPoint floatCoord; /* a floating selection's place in the image */
    L8bfPoint wholeSize;  /* the whole layer */
    L8bfMonitor monitor;
    const L8bfPlatformData* platformData;

    const L8bfBufferProcs* bufferProcs;
    const L8bfResourceProcs* resourceProcs;
    L8bfProcessEventProc processEvent;
    L8bfDisplayPixelsProc displayPixels;
    const L8bfHandleProcs* handleProcs;
    L8bfAdvanceStateProc advanceState;
    L8bfColorServicesProc colorServices;
    L8bfGetPropertyProc getPropertyObsolete;
    const L8bfImageServicesProcs* imageServicesProcs;
    const L8bfPropertyProcs* propertyProcs;

    uint8_t supportsDummyChannels;
    uint8_t supportsAlternateLayouts;
    uint8_t supportsAbsolute;
    uint8_t supportsPadding;
    uint8_t samplingSupport; /* 2: any rate */
    uint8_t reserved1[3];
    int32_t filterCase;      /* 1 .. 7, as the "fici" property lists them */
    int32_t dummyPlaneValue; /* -1 */
    int32_t depth;           /* 8: every buffer holds 8-bit samples */

    /* How the planes divide: layer planes and a transparency plane when the image has
     * transparency the filter sees, non-layer planes otherwise, then the layer mask. */

    int32_t inLayerPlanes, inTransparencyMask, inLayerMasks, inInvertedLayerMasks, inNonLayerPlanes;
    int32_t outLayerPlanes, outTransparencyMask, outLayerMasks, outInvertedLayerMasks,
        outNonLayerPlanes;
    int32_t absLayerPlanes, absTransparencyMask, absLayerMasks, absInvertedLayerMasks,
        absNonLayerPlanes;
    int32_t inTileHeight, inTileWidth;
    int32_t outTileHeight, outTileWidth;
    int32_t absTileHeight, absTileWidth;
    int32_t maskTileHeight, maskTileWidth;

    /* Set by the plug-in before advanceState or selector 4 returns to the host. An empty
     * rectangle asks for nothing; empty in and out rectangles after a call end the loop. */
    L8bfRect inRect;
    int32_t inLoPlane;
    int32_t inHiPlane;
    L8bfRect outRect;
    int32_t outLoPlane;
    int32_t outHiPlane;
    L8bfRect maskRect;
    int32_t inputRate; /* 16.16, in (0, 16.0]; the host answers 1.0 by default */
    int32_t maskRate;
    int32_t inputPadding; /* the host announces -3 and treats every value alike */
    int32_t outputPadding;
    int32_t maskPadding;

    /* Set by the host after each advance: interleaved 8-bit buffers of the requested planes,
     * their byte strides (column = number of planes, plane = 1), valid until the next advance.
     * The output buffer comes filled with the current pixels and is written back at the next
     * advance or at the end; parts outside the image read 0 and are not written back. */
    const void* inData;
    int32_t inRowBytes;
    int32_t inColumnBytes;
    int32_t inPlaneBytes;
    int32_t reserved2;
    void* outData;
    int32_t outRowBytes;
    int32_t outColumnBytes;
    int32_t outPlaneBytes;
    int32_t reserved3;
    const void* maskData;
    int32_t maskRowBytes;
    int32_t reserved4;

    uint8_t reserved[64]; /* zero */
} FilterRecord;

/* What selector 0 (about) receives in place of the filter record. */
typedef struct L8bfAboutRecord {
    uint32_t size;
    uint32_t interfaceVersion;
    const L8bfPlatformData* platformData;
    uint8_t reserved[32];
} L8bfAboutRecord;

typedef void (*L8bfEntryProc)(int16_t selector, FilterRecord* record, intptr_t* data,
                              int16_t* result);

#ifdef __cplusplus
}
#endif

#endif /* LUMICRAFT_8BF_H */
