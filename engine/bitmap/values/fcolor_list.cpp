/*
 * Keeps the channel colours of a bitmap, filling the inline slots before the overflow array, and
 * can rebuild the list from the primaries of a colour model. The colour kind follows from the
 * entry count alone, so any change in the number of entries can change it.
 */
#include "engine/bitmap/values/fcolor_list.h"

namespace JQ {

int32_t PlaneFormat::colorKind(int32_t entries) {
    switch (entries) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return 4;
    }
}

FColorList& FColorList::operator=(const FColorList& other) {
    if (this == &other) return *this;
    overflow.clear();
    overflow = other.overflow;
    inlineCount = other.inlineCount;
    for (int i = 0; i < inlineCount; ++i) inlineEntries[i] = other.inlineEntries[i];
    return *this;
}

// The fifth append to an empty list lands in overflow[0], where at(4) finds it.
void FColorList::append(const FColorValue& v) {
    if (inlineCount < kInline) {
        inlineEntries[inlineCount++] = v;
    } else {
        overflow.append(v);
    }
}

void FColorList::clear() {
    // Only the count is reset: the inline slots keep their old colours until append overwrites
    // them, so size() must bound every index.
    inlineCount = 0;
    overflow.clear();
}

void FColorList::setRGB() {
    clear();
    append(FColorValue(FColor16(0xFFFF, 0, 0, 0xFFFF)));
    append(FColorValue(FColor16(0, 0xFFFF, 0, 0xFFFF)));
    append(FColorValue(FColor16(0, 0, 0xFFFF, 0xFFFF)));
    flag = 0;
}

// Grey and unknown models leave the flag word as it was.
void FColorList::setPrimaries(int32_t model) {
    clear();
    switch (model) {
        case FColorValue::modelGrey:
            append(FColorValue(uint16_t{0}));
            break;
        case FColorValue::modelRgb:
            setRGB();
            break;
        case FColorValue::modelCmyk:
            for (int ink = 0; ink < 4; ++ink) {
                uint16_t inks[4] = {0, 0, 0, 0};
                inks[ink] = 0xFFFF;
                // One ink is full in each pass: ink 1 gives (0, 65535, 0, 0). The rgb of the entry
                // comes from the converter in force at this moment.
                append(FColorValue(FCmyk16(inks[0], inks[1], inks[2], inks[3], 0xFFFF)));
            }
            flag = 1;
            break;
        default:
            break;
    }
}

}  // namespace JQ
