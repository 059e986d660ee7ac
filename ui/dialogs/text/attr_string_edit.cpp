/*
 * Builds the entry list of an attribute text from styled characters, and lays a common style over
 * an existing text. Both jobs make their attribute entries with one helper that is told by style
 * bits which attributes to write: building passes every bit for the first character and then the
 * bits that changed, restyling passes the style's mask. An attribute holds for the strings after
 * it until the next entry of its kind, so the order of entries matters.
 */
#include "ui/dialogs/text/attr_string_edit.h"

#include <algorithm>

#include "ui/controls/text/edit_text_chip_model.h"

namespace attr_string_edit {

namespace {

using namespace JQ::FStroke;

// The entries of the attributes the bits select, in the order face, size, spacing, italic,
// colour, opacity.
std::vector<std::unique_ptr<Fat>> attrEntries(const CharStyle& s, int32_t bits) {
    std::vector<std::unique_ptr<Fat>> out;
    if (bits & styleFace) out.push_back(std::make_unique<FatFontName>(s.face.text));
    if (bits & styleSize) out.push_back(std::make_unique<FatFontSize>(s.size));
    if (bits & styleSpacing) out.push_back(std::make_unique<FatCharSpace>(s.spacing));
    if (bits & styleItalic) out.push_back(std::make_unique<FatItalic>(s.italic));
    // The entry takes red, green and blue; the colour's alpha is not passed on.
    if (bits & styleColour)
        out.push_back(std::make_unique<FatColor>(s.colour.red, s.colour.green, s.colour.blue));
    if (bits & styleOpacity) out.push_back(std::make_unique<FatOpeque>(s.opacity));
    return out;
}

// Compares the six attributes that have entries; code, height, advance and mask are left out. The
// result can thus be 0 for two characters that still go into separate strings.
int32_t changedBits(const CharStyle& a, const CharStyle& b) {
    int32_t bits = 0;
    if (!edit_text_chip::sameFace(a.face, b.face)) bits |= styleFace;
    if (a.size != b.size) bits |= styleSize;
    if (a.spacing != b.spacing) bits |= styleSpacing;
    if (a.italic != b.italic) bits |= styleItalic;
    if (!(a.colour == b.colour)) bits |= styleColour;
    if (a.opacity != b.opacity) bits |= styleOpacity;
    return bits;
}

// The way back from an entry's kind to its style bit. Kinds without a bit give 0, which no mask
// selects, so restyled keeps them.
int32_t bitOfKind(int32_t kind) {
    switch (kind) {
        case fatFontName:
            return styleFace;
        case fatCharSpace:
            return styleSpacing;
        case fatFontSize:
            return styleSize;
        case fatColor:
            return styleColour;
        case fatOpeque:
            return styleOpacity;
        case fatItalic:
            return styleItalic;
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<AttrStringBody> buildFromChars(const StyledText& chars, int32_t alignment,
                                               int32_t direction) {
    auto text = std::make_unique<AttrStringBody>();
    text->align = alignment;
    text->dir = direction;
    text->spare1 = 0;
    text->spare2 = 0;
    text->spare3 = -1;
    // Without characters the text has no entries, just its alignment and direction; reading
    // chars[0] below relies on this return.
    if (chars.empty()) return text;
    CharStyle running = chars[0];
    for (auto& e : attrEntries(running, -1)) text->append(std::move(e));
    std::vector<uint16_t> run{chars[0].code};
    for (size_t i = 1; i < chars.size(); ++i) {
        const CharStyle& c = chars[i];
        if (!edit_text_chip::sameStyle(c, running)) {
            if (!run.empty()) text->append(std::make_unique<FatString>(run));
            run.clear();
            // The finished run has to be appended before these entries, or they would restyle it.
            // An A of size 20 followed by a B of size 24 gives the six leading entries, string A,
            // size 24, string B.
            for (auto& e : attrEntries(c, changedBits(c, running))) text->append(std::move(e));
            running = c;
        }
        run.push_back(c.code);
    }
    // The loop appends a run when the next one starts, so the last run is still open here.
    text->append(std::make_unique<FatString>(run));
    return text;
}

std::unique_ptr<AttrStringBody> restyled(const AttrStringBody& text, const CharStyle& style,
                                         int32_t alignment, int32_t direction) {
    auto copy = text.cloneText();
    if (alignment >= 0) copy->align = alignment;
    if (direction >= 0) copy->dir = direction;
    const int32_t mask = style.sameMask;
    auto& values = copy->values;
    // Entries of the masked kinds are removed throughout the text, not just at its front; one left
    // further in would override the new value from there on.
    values.erase(
        std::remove_if(values.begin(), values.end(),
                       [mask](const auto& v) { return (bitOfKind(v->kind()) & mask) != 0; }),
        values.end());
    auto entries = attrEntries(style, mask);
    // Each goes to the front in turn, so the last made leads.
    for (auto& e : entries) values.insert(values.begin(), std::move(e));
    return copy;
}

}  // namespace attr_string_edit
