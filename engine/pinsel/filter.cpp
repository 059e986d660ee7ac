// The filter base: defaults, the run, the progress gate and the base part of the archive form.
#include "engine/pinsel/filter.h"

#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/archive/buff_arc.h"

namespace JQ::Pinsel {

namespace {
constexpr const char* kFilterNeedsTransparency = "透明レイヤ以外は処理できないフィルタです。";
constexpr const char* kFilterRefusesFloat = "フロートは処理できないフィルタです。";
}  // namespace

// Both constructors pass through here, since the archive constructor delegates to the default one.
// Only the archived settings and the parameter block are reset; progressShown, extensionData and
// the state of the current run keep their values.
void Filter::resetDefaults() {
    samplingFactor = 1;
    colourModel = 0;
    periodicPreview = 1;
    previewInterval = 500;
    params_.reset();
    paramSize_ = 0;
}

// Reads the fields in the order write put them into the body, without the name and the body
// length, which must already be consumed. Afterwards the archive stands at the class parameters,
// so a derived class can go on reading there.
Filter::Filter(ARCBase& archive) : Filter() {
    uint8_t byte = 0;
    archive.readByte(byte);
    samplingFactor = byte;
    archive.readByte(byte);
    // The byte is widened with its sign, so 0xFF reads back as -1 and not as 255.
    colourModel = static_cast<int8_t>(byte);
    uint16_t unused = 0;
    archive.readShort(unused);
    archive.readByte(periodicPreview);
    archive.readInt(previewInterval);
    int32_t marker = 0;
    archive.readInt(marker);
    if (marker == kFilterMarkerExtended) {
        int32_t inLine = 0;
        archive.readInt(inLine);
        if (inLine != 0) {
            int32_t length = 0;
            archive.readInt(length);
            // The length is checked before it is cast to size_t and used as the size of the
            // vector.
            archive.require(length);
            std::vector<uint8_t> bytes(static_cast<size_t>(length));
            if (length > 0) archive.read(bytes.data(), length);
            extensionData = std::move(bytes);
        }
        // The chunk is stepped over by its stored length whatever it holds, so that reading
        // resumes exactly at the class parameters.
        int32_t chunk = 0;
        archive.readInt(chunk);
        archive.require(chunk);
        archive.skip(chunk);
    } else if (marker != kFilterMarkerPlain) {
        throwError(errMalformed);
    }
}

// The body is built in a buffer first because its length must precede it in the archive. The
// record is the name length, the name, the body length and the body. The buffer takes over
// formatLevel and kindMask so that a writeParams override sees the same settings as in the real
// archive.
void Filter::write(ARCBase& archive) {
    BuffArc body(256, 256);
    body.formatLevel = archive.formatLevel;
    body.kindMask = archive.kindMask;
    body.writeByte(samplingFactor);
    body.writeByte(static_cast<uint8_t>(colourModel));
    body.writeShort(0);
    body.writeByte(periodicPreview);
    body.writeInt(previewInterval);
    if (archive.formatLevel >= 1) {
        const auto extension = static_cast<int32_t>(extensionData.size());
        body.writeInt(kFilterMarkerExtended);
        // Zero in the place the reader takes for inLine: no in-line block follows, and the next
        // integer is the chunk length.
        body.writeInt(0);
        // The chunk counts two 32-bit integers besides the data: the data length before it and the
        // zero after it. Ten bytes of extension give 18.
        body.writeInt(extension + 8);
        body.writeInt(extension);
        if (extension > 0) body.write(extensionData.data(), extension);
        body.writeInt(0);
    } else {
        body.writeInt(kFilterMarkerPlain);
    }
    writeParams(body);
    const char* name = className();
    // The terminating zero is counted and written too, so "Filter" has length 7.
    const auto nameLength = static_cast<int32_t>(std::strlen(name) + 1);
    archive.writeInt(nameLength);
    archive.write(name, nameLength);
    archive.writeInt(body.size());
    if (body.size() > 0) archive.write(body.bytes().data(), body.size());
}

void Filter::readEndMarker(ARCBase& archive) {
    int32_t marker = 0;
    archive.readInt(marker);
    if (marker == kFilterMarkerExtended) {
        int32_t length = 0;
        archive.readInt(length);
        archive.require(length);
        archive.skip(length);
    } else if (marker != kFilterMarkerPlain) {
        throwError(errMalformed);
    }
}

void Filter::writeEndMarker(ARCBase& archive) {
    if (archive.formatLevel == 1) {
        archive.writeInt(kFilterMarkerExtended);
        archive.writeInt(0);
    } else {
        archive.writeInt(kFilterMarkerPlain);
    }
}

// Starting from the current clock makes the first periodic preview wait a full interval. run does
// not call this, so a caller that wants the restart must do it.
bool Filter::begin(DocImageState*, Engine&) {
    lastPreview = JQGlobal::clock();
    return true;
}

// The filter keeps ownership; the pointer is good only until setParams or resetDefaults releases
// the block.
uint8_t* Filter::getParams(int32_t* size) {
    if (size) *size = paramSize_;
    return params_.get();
}

// The old block is freed before the copy, so data must not point into what getParams returned.
// paramSize_ is set last: if the allocation throws, the filter is left with null and 0, which
// still match.
void Filter::setParams(const void* data, int32_t size) {
    params_.reset();
    paramSize_ = 0;
    if (!data || size <= 0) return;
    params_ = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    std::memcpy(params_.get(), data, static_cast<size_t>(size));
    paramSize_ = size;
}

void Filter::run(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect* area) {
    running = 1;
    masks = runMasks;
    // Finding the target lies inside the try as well, so an Err thrown there also ends the run
    // quietly. Exceptions of other types still reach the caller.
    try {
        target = engine.currentCompose ? engine.currentCompose->targetFor(engine) : engine.target;
        if (!target) return;
        const FColorList& list = target->getChannelColors();
        // The address test avoids copying the list onto itself.
        if (&list != &channels) {
            channels = list;
            channels.flag = list.flag;
        }
        // Both refusals come before apply, so a refused target keeps its pixels and the user gets
        // a message instead.
        if (needsTransparencyFor(engine)) {
            if (!target->opequePlane) {
                JQGlobal::showInfo(kFilterNeedsTransparency);
                return;
            }
            int32_t slot = 0;
            if (target->findInRootList(slot)) {
                JQGlobal::showInfo(kFilterRefusesFloat);
                return;
            }
        }
        apply(engine, runMasks, area);
    } catch (Err) {
        // Cancellation and exhausted memory end the run; tiles already written stay.
    }
}

bool Filter::progressBegin(FBitmap::Progress& progress, int32_t total) {
    if (!progressShown) return false;
    const char* title = displayName();
    progress.begin(total, title ? title : "Filter");
    return true;
}

bool Filter::progressStep(FBitmap::Progress& progress, int32_t count) {
    if (!progressShown) return false;
    if (periodicPreview) {
        const int32_t now = JQGlobal::clock();
        // The comparison is strict: with the last preview at 1000 and an interval of 500, a step
        // at 1500 shows nothing and one at 1501 does. The time stored is the one read before
        // preview ran, so a slow preview uses up part of the next interval.
        if (lastPreview + previewInterval < now) {
            preview(progress);
            lastPreview = now;
        }
    }
    progress.step(count);
    return true;
}

// False can mean a closed gate as well as a zero result from progress.end.
bool Filter::progressEnd(FBitmap::Progress& progress) {
    if (!progressShown) return false;
    return progress.end() != 0;
}

// The count selects one bit, which is tested against the mask. Three channels select 4; a mask of
// layoutGrey and layoutRGB is 6, and 6 & 4 is not 0, so the layout is supported. Two channels, or
// five and more, fall under layoutOther.
bool Filter::layoutUnsupported(Engine& engine, FBitmap& bitmap) {
    const int32_t count = bitmap.getChannelColors().size();
    if (count <= 0) return true;
    const int32_t bit = count == 1   ? layoutGrey
                        : count == 3 ? layoutRGB
                        : count == 4 ? layoutFour
                                     : layoutOther;
    return (layoutMaskFor(engine) & bit) == 0;
}

}  // namespace JQ::Pinsel
