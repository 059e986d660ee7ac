// The point filters' archive forms, display names and factory rows.
#include "engine/filter/point/point_filters.h"

#include <memory>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/filter_replace.h"

namespace JQ::Pinsel {

namespace {

// Carries the point filters' parameters to and from the archive and enters their classes in the
// factory's table. A reader from that table builds a filter out of the archive: the base
// constructor takes its part first, the filter's own values follow, and the end marker closes
// them. The writeParams methods here put out the same values in the same order with the same
// marker, so a constructor and its writeParams have to change together. Archived values are taken
// as they come, except that the strength count of FilterColorBrance3 is checked before memory is
// reserved for it.
int32_t pointReadInt(ARCBase& archive) {
    int32_t v = 0;
    archive.readInt(v);
    return v;
}

// Each instantiation wraps one class's archive constructor in a plain function whose address fits
// the factory table. The caller owns the result; if the constructor throws, make_unique frees the
// memory and the error travels on.
template <class T>
std::unique_ptr<Filter> pointReadAs(ARCBase& body) {
    return std::make_unique<T>(body);
}

}  // namespace

FilterMono::FilterMono(ARCBase& archive) : FilterDot(archive) {
    // All four words are stored, though FilterMono::applyPixels uses only the first three. Leaving
    // out the fourth would put the end marker one word out of place.
    for (uint16_t& w : tint) archive.readShort(w);
    readEndMarker(archive);
}

void FilterMono::writeParams(ARCBase& archive) {
    for (uint16_t w : tint) archive.writeShort(w);
    writeEndMarker(archive);
}

// There are no values of its own, yet the end marker still belongs to the archived form, so reader
// and writer both keep it.
FilterWhiteToTrns::FilterWhiteToTrns(ARCBase& archive) : FilterDot(archive) {
    readEndMarker(archive);
}

void FilterWhiteToTrns::writeParams(ARCBase& archive) {
    writeEndMarker(archive);
}

// The base constructor runs before the member initialisers, so factor is read after the base's
// part.
FilterBright::FilterBright(ARCBase& archive) : FilterDot(archive), factor(pointReadInt(archive)) {
    readEndMarker(archive);
}

void FilterBright::writeParams(ARCBase& archive) {
    archive.writeInt(factor);
    writeEndMarker(archive);
}

FilterContrast::FilterContrast(ARCBase& archive)
    : FilterDot(archive), contrast(pointReadInt(archive)) {
    readEndMarker(archive);
}

void FilterContrast::writeParams(ARCBase& archive) {
    archive.writeInt(contrast);
    writeEndMarker(archive);
}

FilterBrightContrast::FilterBrightContrast(ARCBase& archive) : FilterDot(archive) {
    brightness = pointReadInt(archive);
    contrast = pointReadInt(archive);
    readEndMarker(archive);
}

void FilterBrightContrast::writeParams(ARCBase& archive) {
    archive.writeInt(brightness);
    archive.writeInt(contrast);
    writeEndMarker(archive);
}

FilterDigit::FilterDigit(ARCBase& archive) : FilterDot(archive), levels(pointReadInt(archive)) {
    readEndMarker(archive);
}

// Level counts other than 2 and 4 have no name and give null, so a caller has to test the result
// before using it as a string.
const char* FilterDigit::displayName() {
    return levels == 2 ? "2値化" : levels == 4 ? "4値化" : nullptr;
}

void FilterDigit::writeParams(ARCBase& archive) {
    archive.writeInt(levels);
    writeEndMarker(archive);
}

FilterColorBrance3::FilterColorBrance3(ARCBase& archive) : FilterDot(archive) {
    mode = pointReadInt(archive);
    // The count sits between mode and growthStep, apart from the strengths it describes;
    // writeParams keeps this order.
    const int32_t count = pointReadInt(archive);
    growthStep = pointReadInt(archive);
    // The count is checked against what the archive holds before anything is allocated.
    if (count < 0) throwError(errMalformed);
    // The product is taken in 64 bits: a count of 1073741824 times 4 is 4294967296, which would
    // wrap to 0 in 32 bits and pass the check.
    archive.require(static_cast<int64_t>(count) * 4);
    // The count is at least 0 here, so the cast cannot turn a negative number into a huge size. A
    // count of 0 leaves no strengths, and applyPixels then changes no plane.
    strengths.resize(static_cast<size_t>(count));
    for (int32_t& s : strengths) archive.readInt(s);
    readEndMarker(archive);
}

void FilterColorBrance3::writeParams(ARCBase& archive) {
    archive.writeInt(mode);
    archive.writeInt(static_cast<int32_t>(strengths.size()));
    archive.writeInt(growthStep);
    for (int32_t s : strengths) archive.writeInt(s);
    writeEndMarker(archive);
}

FilterColorBrance::FilterColorBrance(ARCBase& archive) : FilterDot(archive) {
    curve = pointReadInt(archive);
    saturation = pointReadInt(archive);
    brightness = pointReadInt(archive);
    readEndMarker(archive);
}

void FilterColorBrance::writeParams(ARCBase& archive) {
    archive.writeInt(curve);
    archive.writeInt(saturation);
    archive.writeInt(brightness);
    writeEndMarker(archive);
}

FilterHLS::FilterHLS(ARCBase& archive) : FilterDot(archive) {
    hue = pointReadInt(archive);
    lightness = pointReadInt(archive);
    saturation = pointReadInt(archive);
    mode = pointReadInt(archive);
    readEndMarker(archive);
}

void FilterHLS::writeParams(ARCBase& archive) {
    archive.writeInt(hue);
    archive.writeInt(lightness);
    archive.writeInt(saturation);
    archive.writeInt(mode);
    writeEndMarker(archive);
}

FilterMozaic2::FilterMozaic2(ARCBase& archive)
    : FilterPixBlk(archive), cellSize(pointReadInt(archive)) {
    readEndMarker(archive);
}

void FilterMozaic2::writeParams(ARCBase& archive) {
    archive.writeInt(cellSize);
    writeEndMarker(archive);
}

// Members are initialised in the order the class declares them, not the order written here.
// Declaring rows before columns would swap the two values read.
FilterMozaic3::FilterMozaic3(ARCBase& archive)
    : FilterPixBlk(archive), columns(pointReadInt(archive)), rows(pointReadInt(archive)) {
    readEndMarker(archive);
}

void FilterMozaic3::writeParams(ARCBase& archive) {
    archive.writeInt(columns);
    archive.writeInt(rows);
    writeEndMarker(archive);
}

// Each key equals the className() of the class it builds, odd spellings included. Changing one
// alone would part the name a filter reports from the name its reader is found by.
void registerPointFilters() {
    registerFilterReader("FilterNega", &pointReadAs<FilterNega>);
    registerFilterReader("FilterMono", &pointReadAs<FilterMono>);
    registerFilterReader("FilterWhiteToTrns", &pointReadAs<FilterWhiteToTrns>);
    registerFilterReader("FilterBright", &pointReadAs<FilterBright>);
    registerFilterReader("FilterContrast", &pointReadAs<FilterContrast>);
    registerFilterReader("FilterBrightContrast", &pointReadAs<FilterBrightContrast>);
    registerFilterReader("FilterDigit", &pointReadAs<FilterDigit>);
    registerFilterReader("FilterColorBrance3", &pointReadAs<FilterColorBrance3>);
    registerFilterReader("FilterColorBrance", &pointReadAs<FilterColorBrance>);
    registerFilterReader("FilterHLS", &pointReadAs<FilterHLS>);
    registerFilterReader("FilterMozaic2", &pointReadAs<FilterMozaic2>);
    registerFilterReader("FilterMozaic3", &pointReadAs<FilterMozaic3>);
    registerFilterReader("FilterReplace", &pointReadAs<FilterReplace>);
}

}  // namespace JQ::Pinsel
