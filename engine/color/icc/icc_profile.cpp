// Loading a profile, probing it for the settings dialog, and its description.
#include <cstring>

#include "engine/color/icc/big_endian.h"
#include "engine/color/icc/icc_profile.h"
#include "engine/color/icc/invert_matrix.h"

namespace JQ {

namespace {

// Passed to invertMatrix as the limit for treating the colorant matrix as singular.
constexpr double kSingularTolerance = 1e-6;

// Channels on the device side of a lut; the header reader admits only RGB and CMYK, so whatever is
// not CMYK has three.
int32_t deviceChannels(int32_t colorSpace) {
    return colorSpace == iccSpaceCmyk ? 4 : 3;
}

// The luts that a printer profile uses for an intent; none for an unknown intent.
struct LutChoice {
    IccTag aToB;
    IccTag bToA;
    bool any;
};

// Absolute colorimetric shares the relative pair, having no luts of its own. An unknown intent
// still names the perceptual tags, but any is false and load then reads neither.
LutChoice printerLuts(int32_t intent) {
    switch (intent) {
        case iccPerceptual:
            return {IccTag::A2B0, IccTag::B2A0, true};
        case iccRelativeColorimetric:
        case iccAbsoluteColorimetric:
            return {IccTag::A2B1, IccTag::B2A1, true};
        case iccSaturation:
            return {IccTag::A2B2, IccTag::B2A2, true};
        default:
            return {IccTag::A2B0, IccTag::B2A0, false};
    }
}

// An explicit intent is returned unchanged, even one that printerLuts does not know. For
// iccChooseIntent a header intent of 0 to 3 wins without a look at the luts. Otherwise the first
// complete pair decides, in the order perceptual, saturation, relative: a header intent of 7 with
// only A2B1 and B2A1 present gives iccRelativeColorimetric. With no complete pair the result is
// perceptual.
int32_t choosePrinterIntent(const IccParseState& s, int32_t intent) {
    if (intent != iccChooseIntent) return intent;
    if (s.headerIntent >= 0 && s.headerIntent <= 3) return s.headerIntent;
    auto both = [&](IccTag a, IccTag b) { return s.slot(a).present() && s.slot(b).present(); };
    if (both(IccTag::A2B0, IccTag::B2A0)) return iccPerceptual;
    if (both(IccTag::A2B2, IccTag::B2A2)) return iccSaturation;
    if (both(IccTag::A2B1, IccTag::B2A1)) return iccRelativeColorimetric;
    return iccPerceptual;
}

// Reads a lut for its role; one whose channel counts do not fit the role counts as absent.
bool readLutFor(IccByteSource& source, const IccTagSlot& slot, IccLut& lut, int32_t inputs,
                int32_t outputs) {
    if (!lut.read(source, slot)) return false;
    if (lut.inputs == inputs && lut.outputs == outputs) return true;
    // Emptied again, so a false result leaves no tables behind, just as a failed read does.
    lut = IccLut{};
    return false;
}

}  // namespace

bool IccProfile::load(const char* path, int32_t intent) {
    IccFileSource file(path);
    return file.isOpen() && load(file, intent);
}

// Only a refused header makes this fail. From there on a tag that is absent or unreadable merely
// leaves its flag false, and the profile still loads; the flags tell which members hold data. The
// reset at the start keeps tables of an earlier profile from surviving into this one.
bool IccProfile::load(IccByteSource& source, int32_t intent) {
    *this = IccProfile{};
    IccParseState state;
    if (!readIccHeader(source, state)) return false;
    deviceClass = state.deviceClass;
    colorSpace = state.colorSpace;
    connectionSpace = state.connectionSpace;
    illuminant = state.illuminant;

    flags.mediaWhite = readXyzTag(source, state.slot(IccTag::wtpt), mediaWhite);
    constexpr IccTag kColorantTags[3] = {IccTag::rXYZ, IccTag::gXYZ, IccTag::bXYZ};
    constexpr IccTag kCurveTags[3] = {IccTag::rTRC, IccTag::gTRC, IccTag::bTRC};
    for (int c = 0; c < 3; ++c)
        flags.colorant[c] = readXyzTag(source, state.slot(kColorantTags[c]), colorants[c]);
    // The inverse needs all three colorants, since a missing one would leave a row of zeros and a
    // singular matrix.
    if (flags.colorant[0] && flags.colorant[1] && flags.colorant[2]) {
        std::array<double, 9> m = {colorants[0].x, colorants[0].y, colorants[0].z,
                                   colorants[1].x, colorants[1].y, colorants[1].z,
                                   colorants[2].x, colorants[2].y, colorants[2].z};
        double determinant = 0.0;
        bool complete = false;
        invertMatrix(m.data(), 3, 3, kSingularTolerance, &determinant, &complete);
        // m holds the inverse only when the inversion ran to completion; otherwise the member
        // keeps its zeros and the valid flag stays false.
        if (complete) inverseColorants = m;
        inverseColorantsValid = complete;
    }
    for (int c = 0; c < 3; ++c)
        flags.curve[c] = readCurveTag(source, state.slot(kCurveTags[c]), curves[c]);

    const int32_t device = deviceChannels(colorSpace);
    // A scanner is only a source of colour, so it gets a device-to-connection lut and no bToA. The
    // intent is recorded but does not choose the lut: the first present of A2B0, A2B2 and A2B1 is
    // taken, and if none is there readLutFor fails on the empty A2B1 slot.
    if (deviceClass == iccScanner) {
        renderingIntent = intent;
        const IccTag tag = state.slot(IccTag::A2B0).present()   ? IccTag::A2B0
                           : state.slot(IccTag::A2B2).present() ? IccTag::A2B2
                                                                : IccTag::A2B1;
        flags.aToB = readLutFor(source, state.slot(tag), aToB, device, 3);
    } else if (deviceClass == iccPrinter) {
        // The resolved intent is stored, not the argument, so renderingIntent does not stay at
        // iccChooseIntent for a printer.
        renderingIntent = choosePrinterIntent(state, intent);
        const LutChoice luts = printerLuts(renderingIntent);
        if (luts.any) {
            // The two directions mirror each other: a CMYK printer needs 4 inputs and 3 outputs
            // here, and 3 inputs and 4 outputs for bToA. Each is flagged separately, so one can be
            // dropped while the other stays.
            flags.aToB = readLutFor(source, state.slot(luts.aToB), aToB, device, 3);
            flags.bToA = readLutFor(source, state.slot(luts.bToA), bToA, 3, device);
        }
    } else {
        // A monitor reads no aToB or bToA; it has the colorants and curves read above.
        renderingIntent = intent;
    }
    flags.gamut = gamut.read(source, state.slot(IccTag::gamt));
    return true;
}

bool probeIccProfile(const char* path, IccProfileInfo& info) {
    // Cleared before the file is opened, so a path that fails to open also leaves no old answers
    // in info.
    info = IccProfileInfo{};
    IccFileSource file(path);
    return file.isOpen() && probeIccProfile(file, info);
}

// Judges by the header and by which tags the table lists, without reading any lut, so load may
// still drop a lut that counted as present here.
bool probeIccProfile(IccByteSource& source, IccProfileInfo& info) {
    info = IccProfileInfo{};
    IccParseState s;
    if (!readIccHeader(source, s)) return false;
    info.deviceClass = s.deviceClass;
    info.colorSpace = s.colorSpace;
    info.connectionSpace = s.connectionSpace;
    info.headerIntent = s.headerIntent;
    if (s.deviceClass == iccMonitor) {
        info.usable = s.colorSpace == iccSpaceRgb && s.connectionSpace == iccPcsXyz;
    } else if (s.deviceClass == iccScanner) {
        info.usable = s.colorSpace == iccSpaceRgb;
    } else if (s.connectionSpace == iccPcsLab) {
        auto has = [&](IccTag t) { return s.slot(t).present(); };
        info.perceptual = has(IccTag::A2B0) && has(IccTag::B2A0);
        info.relativeColorimetric = has(IccTag::A2B1) && has(IccTag::B2A1);
        info.saturation = has(IccTag::A2B2) && has(IccTag::B2A2);
        // Absolute intent uses the relative luts and additionally asks for the media white point.
        info.absoluteColorimetric = info.relativeColorimetric && has(IccTag::wtpt);
        info.gamut = has(IccTag::gamt);
        info.usable = info.perceptual || info.relativeColorimetric || info.saturation ||
                      info.absoluteColorimetric;
    }
    return info.usable;
}

std::unique_ptr<char[]> readIccDescription(const char* path) {
    IccFileSource file(path);
    return file.isOpen() ? readIccDescription(file) : nullptr;
}

// The text length is at byte 8 of the tag and the text starts at byte 12. A stored length of 0
// gives an empty string rather than null.
std::unique_ptr<char[]> readIccDescription(IccByteSource& source) {
    IccParseState s;
    if (!readIccHeader(source, s)) return nullptr;
    const IccTagSlot& slot = s.slot(IccTag::desc);
    uint8_t head[12];
    if (!slot.present() || !source.readAt(slot.offset, head)) return nullptr;
    const uint64_t n = icc::u32At(head + 8);
    const uint64_t start = uint64_t{slot.offset} + 12;
    // The 12 head bytes were read, so start is not past the end and the difference cannot wrap.
    // Checking before the allocation keeps a huge stored length from reserving memory.
    if (n > source.size() - start) return nullptr;
    // One byte more than stored, so a text that lacks its NUL still ends.
    auto text = std::make_unique<char[]>(n + 1);
    if (!source.readAt(start, std::span(reinterpret_cast<uint8_t*>(text.get()), n))) return nullptr;
    text[n] = '\0';
    return text;
}

}  // namespace JQ
