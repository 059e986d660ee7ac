/*
 * Moves a path's attributed text between archive records and memory, copies and scales it, and
 * lists it as items for the renderer. The reading constructor and write share one layout: marker,
 * five integers, marker, value count, values, marker; a change to one needs the same change to the
 * other. Path records reach this code through the two functions installTextRecord sets, so it has
 * to run before they read or write a text.
 */
#include "engine/stroke/text/attr_string_body.h"

#include <algorithm>

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ::FStroke {

namespace {

// The smallest value record: kind, size, the trailing marker.
constexpr int32_t kSmallestValueRecord = 16;

int32_t attrInt(ARCBase& arc) {
    int32_t v = 0;
    arc.require(4);
    arc.readInt(v);
    return v;
}

}  // namespace

// Values 4 and 5 count as vertical too, though TextDirection names only 3.
bool isVerticalDirection(int32_t direction) {
    return direction >= 3 && direction <= 5;
}

AttrStringBody::AttrStringBody(ARCBase& arc, Basis* path) : AttrString(path) {
    readTextMarker(arc);
    // The archive order differs from the member order: spare3 comes before align and dir.
    spare3 = attrInt(arc);
    align = attrInt(arc);
    dir = attrInt(arc);
    spare1 = attrInt(arc);
    spare2 = attrInt(arc);
    readTextMarker(arc);
    const int32_t n = attrInt(arc);
    if (n < 0) throwError(errMalformed);
    // The product is taken in 64 bits: a count of 300,000,000 needs 4,800,000,000 bytes, more than
    // int32_t holds.
    arc.require(static_cast<int64_t>(n) * kSmallestValueRecord);
    // A value of unknown kind comes back null and is dropped, so values may hold fewer than n
    // entries and write stores the smaller count.
    for (int32_t i = 0; i < n; ++i)
        if (std::unique_ptr<Fat> value = Fat::read(arc)) values.push_back(std::move(value));
    readTextMarker(arc);
}

void AttrStringBody::write(ARCBase& arc) const {
    writeTextMarker(arc);
    arc.writeInt(spare3);
    arc.writeInt(align);
    arc.writeInt(dir);
    arc.writeInt(spare1);
    arc.writeInt(spare2);
    writeTextMarker(arc);
    arc.writeInt(static_cast<int32_t>(values.size()));
    for (const auto& v : values) v->write(arc);
    writeTextMarker(arc);
}

// The span views items_, which the next call on the same text clears, and codes points into the
// values; use the items before either changes.
std::span<const TextItem> AttrStringBody::items() const {
    items_.clear();
    for (const auto& v : values) {
        TextItem item;
        switch (v->kind()) {
            case fatString:
                item.kind = TextItem::characters;
                item.codes = static_cast<const FatString&>(*v).text.data();
                break;
            case fatFontName:
                item.kind = TextItem::faceName;
                item.face = static_cast<const FatFontName&>(*v).face.text;
                break;
            case fatCharSpace:
                item.kind = TextItem::spacing;
                item.number = static_cast<const FatCharSpace&>(*v).value;
                break;
            case fatFontSize:
                item.kind = TextItem::size;
                item.number = static_cast<const FatFontSize&>(*v).value;
                break;
            case fatColor: {
                const auto& c = static_cast<const FatColor&>(*v);
                item.kind = TextItem::colour;
                item.colourKind = c.mode;
                item.red = c.red;
                item.green = c.green;
                item.blue = c.blue;
                break;
            }
            case fatItalic:
                item.kind = TextItem::fontFlag;
                item.value = static_cast<const FatItalic&>(*v).italic;
                break;
            default:
                // continue goes on to the next value; a break would reach push_back and add an
                // item without a kind set.
                continue;  // opacity does not change how the renderer lays the text
        }
        items_.push_back(item);
    }
    return items_;
}

int32_t AttrStringBody::measure(float& width, int32_t& glyphs, float& widthWithoutSpacing) const {
    const TextMeasure m = measure();
    width = m.width;
    glyphs = m.count;
    widthWithoutSpacing = m.advanceSum;
    return m.count;
}

std::unique_ptr<AttrStringBody> AttrStringBody::cloneText() const {
    auto copy = std::make_unique<AttrStringBody>();
    copy->align = align;
    copy->dir = dir;
    copy->spare1 = spare1;
    copy->spare2 = spare2;
    copy->spare3 = -1;
    copy->values.reserve(values.size());
    for (const auto& v : values) copy->values.push_back(v->clone());
    return copy;
}

std::unique_ptr<AttrStringBody> AttrStringBody::transformed(float scaleX, float scaleY) const {
    if (scaleX == 1.0f && scaleY == 1.0f) return nullptr;
    // One factor serves both directions: scales 2 and 0.5 turn size 40 into 20 and spacing 10 into
    // 5.
    const float factor = std::min(scaleX, scaleY);
    auto copy = cloneText();
    for (auto& v : copy->values) {
        if (v->kind() == fatCharSpace) static_cast<FatCharSpace&>(*v).scale(factor);
        if (v->kind() == fatFontSize) static_cast<FatFontSize&>(*v).scale(factor);
    }
    return copy;
}

void installTextRecord() {
    auto& services = pathRecordServices();
    services.readText = [](ARCBase& arc, Basis* owner) -> AttrString* {
        return new AttrStringBody(arc, owner);
    };
    services.writeText = [](const AttrString& text, ARCBase& arc) {
        // The cast gives null for another kind of AttrString, and then nothing is written.
        if (const auto* body = dynamic_cast<const AttrStringBody*>(&text)) body->write(arc);
    };
}

}  // namespace JQ::FStroke
