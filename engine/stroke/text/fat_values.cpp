/*
 * Reads and writes the values of a text stream, each as a record of kind, body size, body and
 * marker. Reading copies the declared body into memory and decodes it there, so a wrong count
 * inside it cannot run into the next record; writing builds the body in memory first, because its
 * size stands in front of it. Each writeBody has to match the branch of fatBody for its kind. The
 * body ends with a marker of its own, apart from the one that closes the record.
 */
#include "engine/stroke/text/fat_values.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/declared_bytes.h"

namespace JQ::FStroke {

namespace {

constexpr int32_t kBodyArchiveStep = 64 * 1024;

int32_t fatInt(ARCBase& arc) {
    int32_t v = 0;
    arc.require(4);
    arc.readInt(v);
    return v;
}

// A size or spacing: infinities and not-a-number are no measure of text.
float fatFiniteFloat(ARCBase& arc) {
    // The bits are taken over, not converted: 0x41F00000 reads as 30.0.
    const auto v = std::bit_cast<float>(fatInt(arc));
    // The check has to come before the value is built: FatNumber would turn an infinite size into
    // 2000 and hide the damage.
    if (!std::isfinite(v)) throwError(errMalformed);
    return v;
}

void fatWriteFloat(ARCBase& arc, float v) {
    arc.writeInt(std::bit_cast<int32_t>(v));
}

// A count of entryBytes-sized entries that must fit what the body has left.
int32_t fatCount(ARCBase& arc, int32_t entryBytes) {
    const int32_t n = fatInt(arc);
    if (n < 0) throwError(errMalformed);
    arc.require(static_cast<int64_t>(n) * entryBytes);
    return n;
}

std::unique_ptr<Fat> fatBody(ARCBase& body, int32_t kind) {
    switch (kind) {
        case fatString: {
            const int32_t n = fatCount(body, 2);
            std::vector<uint16_t> codes(static_cast<size_t>(n));
            for (uint16_t& c : codes) body.readShort(c);
            return std::make_unique<FatString>(std::move(codes));
        }
        case fatFontName: {
            const int32_t length = fatCount(body, 1);
            auto value = std::make_unique<FatFontName>();
            if (length > 0) {
                // The record need not hold a closing 0 and set is given no length, so one more
                // byte ends the name.
                std::vector<char> face(static_cast<size_t>(length) + 1, '\0');
                body.read(face.data(), length);
                value->face.set(face.data());
            }
            return value;
        }
        case fatCharSpace:
            return std::make_unique<FatCharSpace>(fatFiniteFloat(body));
        case fatFontSize:
            return std::make_unique<FatFontSize>(fatFiniteFloat(body));
        case fatColor: {
            auto value = std::make_unique<FatColor>();
            value->mode = fatInt(body);
            body.require(8);
            body.readShort(value->red);
            body.readShort(value->green);
            body.readShort(value->blue);
            body.readShort(value->spare);
            return value;
        }
        case fatOpeque: {
            uint16_t v = 0;
            body.require(2);
            body.readShort(v);
            return std::make_unique<FatOpeque>(v);
        }
        case fatItalic: {
            uint8_t v = 0;
            body.require(1);
            body.readByte(v);
            return std::make_unique<FatItalic>(v);
        }
        default:
            return nullptr;
    }
}

}  // namespace

// After 99999998 and 12, twelve bytes are passed over; after 99999999 no count is read.
void readTextMarker(ARCBase& arc) {
    const int32_t marker = fatInt(arc);
    if (marker == kRecordEnd) return;
    if (marker != kRecordBlockFollows) throwError(errMalformed);
    const int32_t n = fatInt(arc);
    if (n < 0) throwError(errMalformed);
    arc.require(n);
    arc.skip(n);
}

void writeTextMarker(ARCBase& arc) {
    arc.writeInt(kRecordBlockFollows);
    arc.writeInt(0);
}

// For an italic value the body is 1 byte and its 8-byte marker, so 9 is stored as the size, and
// the whole record takes 4 + 4 + 9 + 8 = 25 bytes.
void Fat::write(ARCBase& arc) const {
    BuffArc body(kBodyArchiveStep, kBodyArchiveStep);
    writeBody(body);
    arc.writeInt(kind());
    arc.writeInt(body.size());
    arc.write(body.bytes().data(), body.size());
    writeTextMarker(arc);
}

std::unique_ptr<Fat> Fat::read(ARCBase& arc) {
    const int32_t kind = fatInt(arc);
    const int32_t size = fatInt(arc);
    if (size < 0) throwError(errMalformed);
    arc.require(size);
    std::unique_ptr<Fat> value;
    if (kind >= fatString && kind <= fatItalic) {
        // A claimed size cannot allocate ahead of the bytes present.
        const std::vector<uint8_t> bytes = readDeclaredBytes(arc, size);
        MemArc body(static_cast<const void*>(bytes.data()), size);
        value = fatBody(body, kind);
        readTextMarker(body);
        // Whatever the body leaves within its size is skipped.
    } else {
        // Only the body is passed over; the closing marker is still read below, which leaves the
        // archive at the next record.
        arc.skip(size);
    }
    readTextMarker(arc);
    return value;
}

// Expects codes without the closing 0, which it adds itself.
FatString::FatString(std::vector<uint16_t> codes) : text(std::move(codes)) {
    text.push_back(0);
}

std::unique_ptr<Fat> FatString::clone() const {
    // The closing 0 is left out because the constructor adds one; otherwise the copy would count a
    // character more.
    return std::make_unique<FatString>(std::vector<uint16_t>(text.begin(), text.end() - 1));
}

void FatString::writeBody(ARCBase& arc) const {
    arc.writeInt(count());
    for (int32_t i = 0; i < count(); ++i) arc.writeShort(text[static_cast<size_t>(i)]);
    writeTextMarker(arc);
}

std::unique_ptr<Fat> FatFontName::clone() const {
    return std::make_unique<FatFontName>(face.text);
}

void FatFontName::writeBody(ARCBase& arc) const {
    arc.writeInt(face.length);
    if (face.length > 0) arc.write(face.text, face.length);
    writeTextMarker(arc);
}

template <int32_t Kind>
void FatNumber<Kind>::writeBody(ARCBase& arc) const {
    fatWriteFloat(arc, value);
    writeTextMarker(arc);
}
// writeBody is defined here and not in the header, so each kind used elsewhere needs its
// instantiation in this place.
template class FatNumber<fatCharSpace>;
template class FatNumber<fatFontSize>;

std::unique_ptr<Fat> FatColor::clone() const {
    auto c = std::make_unique<FatColor>(red, green, blue);
    // The constructor takes only the three colour parts; mode and spare follow so that the copy
    // writes the same record.
    c->mode = mode;
    c->spare = spare;
    return c;
}

void FatColor::writeBody(ARCBase& arc) const {
    arc.writeInt(mode);
    arc.writeShort(red);
    arc.writeShort(green);
    arc.writeShort(blue);
    arc.writeShort(spare);
    writeTextMarker(arc);
}

void FatOpeque::writeBody(ARCBase& arc) const {
    arc.writeShort(opacity);
    writeTextMarker(arc);
}

void FatItalic::writeBody(ARCBase& arc) const {
    arc.writeByte(italic);
    writeTextMarker(arc);
}

}  // namespace JQ::FStroke
