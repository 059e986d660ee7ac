/*
 * Holds one lazily built state object per gradation family while the program runs, and compares
 * preview records. gradationFamily() creates a slot on first request and hands out a reference
 * into it, which dangles once resetGradationFamilies() has run.
 */
#include "ui/tool_dialogs/gradation/gradation_family.h"

#include <array>
#include <memory>

namespace {
using Family = JQ::GradationPalette::Family;

std::array<std::unique_ptr<GradationFamilyState>, 3>& gradationFamilies() {
    static std::array<std::unique_ptr<GradationFamilyState>, 3> families;
    return families;
}
}  // namespace

GradationFamilyState::GradationFamilyState(Family family) : palette(family) {
    lastPreviewed.type = -1;
    palette.emptyPalette();
}

GradationFamilyState& gradationFamily(Family family) {
    auto& slot = gradationFamilies()[static_cast<size_t>(family)];
    if (!slot) slot = std::make_unique<GradationFamilyState>(family);
    return *slot;
}

void resetGradationFamilies() {
    for (auto& slot : gradationFamilies()) slot.reset();
}

bool samePreview(const JQ::GradationParam& a, const JQ::GradationParam& b) {
    // The sizes are settled here, so the loop can index both lists with one counter.
    if (a.tag != b.tag || a.type != b.type || a.subType != b.subType || a.param1 != b.param1 ||
        a.param2 != b.param2 || a.previewStep != b.previewStep || a.stops.size() != b.stops.size())
        return false;
    for (size_t i = 0; i < a.stops.size(); ++i) {
        const JQ::GradationStop &s = a.stops[i], &t = b.stops[i];
        // Just the low 16 bits of spare count, so 0x10005 and 0x00005 match.
        if (s.red != t.red || s.green != t.green || s.blue != t.blue ||
            (s.spare & 0xFFFF) != (t.spare & 0xFFFF) || s.position != t.position)
            return false;
    }
    return true;
}
