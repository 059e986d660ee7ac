/* What the callbacks plug-in reports through its parameters: the answers of every callback
 * and suite, and record fields as it saw them. Shared by the plug-in and the tests. */
#ifndef LUMICRAFT_TEST_CALLBACKS_REPORT_H
#define LUMICRAFT_TEST_CALLBACKS_REPORT_H

#include <stdint.h>

typedef struct CallbacksReport {
    /* record fields */
    uint32_t recordSize, interfaceVersion, hostSig;
    int32_t maxSpace, planes, imageMode, filterCase, depth, dummyPlaneValue;
    int32_t inputPadding, samplingSupport, inputRate, monitorGamma, imageHRes;
    int32_t imageHeight, imageWidth, inTileWidth, inNonLayerPlanes, inLayerPlanes;
    int32_t inTransparencyMask, autoMask, haveMask;
    uint32_t foreColor, backColor; /* bytes 0..3, byte 0 lowest */
    int32_t foregroundRed, backgroundBlue;
    uint64_t windowId;
    /* callbacks */
    int32_t abortAnswer, advanceEmpty;
    int32_t bufferSpace, bufferAllocate, bufferRoundTrip, bufferTooLarge, bufferNegative;
    int32_t bufferBogusLockNull;
    int32_t handleSize, handleSetSize, handleSizeAfter, handleRoundTrip, handleBogusSize,
        handleBogusLockNull, handleBogusSetSize, handleNoneSize, handleTooLarge;
    int32_t resourceCount, resourceSize, resourceMissingNull, resourceAdd;
    int32_t nuchResult, nuch, modeValue, intp, nmpa, clpa, unknownKey, setWtch, setOther;
    int32_t iclrResult, iclrSize;
    uint32_t iclrWhite, iclrRed; /* the four bytes, byte 0 lowest */
    int32_t convertResult, convertGrey, chooseResult, chosenRed, chosenGreen, chosenBlue;
    int32_t specialResult, specialRed, sampleResult, sampleGreen;
    int32_t displayResult;
    uint32_t displayedPixel; /* RGBA of target pixel (1, 0), byte 0 = R */
    int32_t interpolateResult;
    int32_t progressSurvived;
} CallbacksReport;

#endif
