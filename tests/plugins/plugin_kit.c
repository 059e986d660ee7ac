/*
 * Builds property lists byte by byte in a fixed buffer and fills in the rectangles of a filter
 * record. Each property writer ends in kit_pipl_property(), which appends at pipl->size and
 * updates the count in the header, so kit_pipl_begin() has to come first.
 */
#include "plugin_kit.h"

#include <string.h>

/* Byte by byte, so neither the machine's byte order nor the alignment matters: 0x01020304 is
   stored as 04 03 02 01. */
static void kit_le32(uint8_t* at, uint32_t v) {
    at[0] = (uint8_t)v;
    at[1] = (uint8_t)(v >> 8);
    at[2] = (uint8_t)(v >> 16);
    at[3] = (uint8_t)(v >> 24);
}

void kit_pipl_begin(KitPipl* pipl) {
    memset(pipl, 0, sizeof *pipl);
    pipl->bytes[0] = 1;
    /* The header takes 10 bytes: the word at 0, the version at 2 and the count at 6. */
    pipl->size = 10;
}

void kit_pipl_property(KitPipl* pipl, uint32_t key, const void* data, uint32_t length) {
    /* A property that does not fit is dropped whole, without a signal to the caller; size and
       count stay as they were. */
    if (pipl->size + 16 + length > KIT_PIPL_BYTES) return;
    uint8_t* at = pipl->bytes + pipl->size;
    kit_le32(at, L8BF_CODE('8', 'B', 'I', 'M'));
    kit_le32(at + 4, key);
    kit_le32(at + 8, 0);
    kit_le32(at + 12, length);
    if (length) memcpy(at + 16, data, length);
    /* No padding: a kind, 16 bytes of head and 4 of data, moves size from 10 to 30. */
    pipl->size += 16 + length;
    pipl->count += 1;
    kit_le32(pipl->bytes + 6, pipl->count);
}

void kit_pipl_kind(KitPipl* pipl, uint32_t kind) {
    uint8_t b[4];
    kit_le32(b, kind);
    kit_pipl_property(pipl, L8BF_CODE('k', 'i', 'n', 'd'), b, 4);
}

void kit_pipl_entry(KitPipl* pipl, const char* entryName) {
    kit_pipl_property(pipl, L8BF_CODE('w', 'x', '8', '6'), entryName,
                      (uint32_t)strlen(entryName) + 1);
}

void kit_pipl_text(KitPipl* pipl, uint32_t key, const char* text) {
    uint8_t b[256];
    size_t n = strlen(text);
    /* The length has to fit one byte, so longer text is cut at 255. */
    if (n > 255) n = 255;
    b[0] = (uint8_t)n;
    memcpy(b + 1, text, n);
    kit_pipl_property(pipl, key, b, (uint32_t)n + 1);
}

void kit_pipl_modes(KitPipl* pipl, uint16_t modes) {
    /* High byte first, unlike the words written by kit_le32(). */
    const uint8_t b[2] = {(uint8_t)(modes >> 8), (uint8_t)modes};
    kit_pipl_property(pipl, L8BF_CODE('m', 'o', 'd', 'e'), b, 2);
}

void kit_pipl_cases(KitPipl* pipl, const L8bfFilterCaseInfo cases[7]) {
    uint8_t b[28];
    for (int i = 0; i < 7; ++i) {
        b[4 * i] = cases[i].inputHandling;
        b[4 * i + 1] = cases[i].outputHandling;
        b[4 * i + 2] = cases[i].flags1;
        b[4 * i + 3] = cases[i].flags2;
    }
    kit_pipl_property(pipl, L8BF_CODE('f', 'i', 'c', 'i'), b, 28);
}

void kit_pipl_filter(KitPipl* pipl, const char* entryName, const char* name, const char* category) {
    /* Wipes whatever the list held, so modes and cases are added after this call. */
    kit_pipl_begin(pipl);
    kit_pipl_kind(pipl, L8BF_CODE('8', 'B', 'F', 'M'));
    kit_pipl_entry(pipl, entryName);
    if (name) kit_pipl_text(pipl, L8BF_CODE('n', 'a', 'm', 'e'), name);
    if (category) kit_pipl_text(pipl, L8BF_CODE('c', 'a', 't', 'g'), category);
}

int32_t kit_colour_planes(const FilterRecord* record) {
    return record->inLayerPlanes + record->inNonLayerPlanes;
}

void kit_empty_rects(FilterRecord* record) {
    memset(&record->inRect, 0, sizeof record->inRect);
    memset(&record->outRect, 0, sizeof record->outRect);
    memset(&record->maskRect, 0, sizeof record->maskRect);
}

int kit_tile_rects(FilterRecord* record, int32_t index, int32_t lo, int32_t hi) {
    const L8bfRect area = record->filterRect;
    const int32_t width = area.right - area.left;
    const int32_t height = area.bottom - area.top;
    const int32_t across = (width + 127) / 128;
    const int32_t down = (height + 127) / 128;
    /* The test for across comes before the divisions below, which an empty area would otherwise
       make divide by zero. */
    if (index < 0 || across <= 0 || index >= across * down) {
        kit_empty_rects(record);
        return 0;
    }
    L8bfRect tile;
    /* Tiles run row by row. For an area of 300 x 200 at the origin, index 5 is row 1, column 2:
       top 128 and left 256, cut to bottom 200 and right 300. */
    tile.top = area.top + (index / across) * 128;
    tile.left = area.left + (index % across) * 128;
    tile.bottom = tile.top + 128 < area.bottom ? tile.top + 128 : area.bottom;
    tile.right = tile.left + 128 < area.right ? tile.left + 128 : area.right;
    record->inRect = tile;
    record->outRect = tile;
    record->inLoPlane = record->outLoPlane = lo;
    record->inHiPlane = record->outHiPlane = hi;
    return 1;
}
