/*
 * Holds a document's summary as typed properties in one section of a property set, and carries it
 * to and from a stream of a compound file. Setters and getters go through a few typed helpers that
 * encode numbers as little-endian bytes. Saving serialises the set through a PropertyStream;
 * loading parses into a separate set that replaces the current one only on success. section_
 * points into set_, so code that replaces one must replace the other. Clock and user name come
 * from summaryEnvironment, which the constructor already reads, so replacements must be installed
 * before an object is built.
 */
#include "app/summary/summary_info.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/compound/compound_file.h"

// The first three fields of the id are stored low byte first, so F29F85E0 begins E0 85 9F F2; the
// last eight bytes keep their written order.
const Fmtid kFmtidSummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                        0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

namespace {

// FILETIME of the Unix epoch.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;
// 60 seconds of 10,000,000 units each.
constexpr uint64_t kFileTimePerMinute = 600000000ull;
// The code page of every CP932 text the summary holds.
constexpr uint16_t kSummaryCodePage = 932;
// Clipboard tags of the thumbnail: a picture follows, or none.
constexpr int32_t kThumbnailPicture = -1;
constexpr int32_t kThumbnailNone = -5;
constexpr int32_t kClipboardEnhancedMetafile = 14;
// A summary stream larger than this is not read.
constexpr int64_t kMaxSummaryStream = 16 << 20;

uint64_t systemFileTimeNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return kUnixEpochFileTime + static_cast<uint64_t>(ticks);
}

// The environment is looked up on each call, so a replaced clock takes effect at once, even for
// objects that already exist.
uint64_t summaryNow() {
    auto* clock = summaryEnvironment().fileTimeNow;
    return clock ? clock() : systemFileTimeNow();
}

std::string summaryUserName() {
    auto* source = summaryEnvironment().userName;
    return source ? source() : std::string("Lumicraft");
}

void appendSummaryU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// One instance for the whole process, built on first use and shared by every SummaryInfo.
SummaryEnvironment& summaryEnvironment() {
    static SummaryEnvironment environment;
    return environment;
}

// section_ is initialised from set_, so set_ must stay declared before it in the class.
SummaryInfo::SummaryInfo() : section_(set_.sectionFor(kFmtidSummaryInformation)) {
    set_.setFormat(0);
    uint16_t codePage = kSummaryCodePage;
    uint8_t codePageBytes[2] = {static_cast<uint8_t>(codePage),
                                static_cast<uint8_t>(codePage >> 8)};
    section_->setProperty(kPidCodePage, codePageBytes, kVtI2);
    // These entries start out empty or zero; author, last author and creation time get their real
    // values at the end of the constructor.
    for (uint32_t id : {kPidTitle, kPidSubject, kPidAuthor, kPidKeywords, kPidComments,
                        kPidTemplate, kPidLastAuthor})
        setText(id, "");
    setText(kPidRevision, "1");
    for (uint32_t id : {kPidEditTime, kPidLastPrinted, kPidLastSaved, kPidCreated}) setTime(id, 0);
    for (uint32_t id : {kPidPageCount, kPidWordCount, kPidCharCount}) setInt(id, 0);
    setThumbnail({});
    setAppName(kSummaryAppName);
    setInt(kPidSecurity, 0);
    startEditClock();
    std::string user = summaryUserName();
    setAuthor(user);
    setLastAuthor(user);
    setCreateTimeNow();
}

void SummaryInfo::setText(uint32_t id, std::string_view text) {
    // setProperty is given no length, so the text must end at its first NUL: "ab\0cd" is stored as
    // "ab". Without a NUL, find returns npos and substr keeps the whole text.
    std::string terminated(text.substr(0, text.find('\0')));
    section_->setProperty(id, terminated.c_str(), kVtLpstr);
}

std::string SummaryInfo::text(uint32_t id) const {
    CProperty* property = section_->find(id);
    if (!property || property->type() != kVtLpstr) return {};
    uint32_t size = 0;
    const auto* bytes = static_cast<const char*>(property->value(&size));
    if (!bytes) return {};
    std::string out(bytes, size);
    // The stored size may count a terminator or padding, so the text is cut at its first NUL. A
    // value without a terminator works too, because std::string supplies one.
    out.resize(std::strlen(out.c_str()));
    return out;
}

void SummaryInfo::setRevision(unsigned long number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lu", number);
    setText(kPidRevision, digits);
}

// Text that does not start with a number gives 0, the same as a stored "0".
unsigned long SummaryInfo::revisionNumber() const {
    unsigned long number = 0;
    if (std::sscanf(revision().c_str(), "%lu", &number) != 1) return 0;
    return number;
}

void SummaryInfo::setTime(uint32_t id, uint64_t fileTime) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(fileTime >> (8 * i));
    section_->setProperty(id, bytes, kVtFiletime);
}

uint64_t SummaryInfo::time(uint32_t id) const {
    CProperty* property = section_->find(id);
    // An absent property, another type or a block that is not exactly 8 bytes reads as time 0.
    if (!property || property->type() != kVtFiletime || property->block().size() != 8) return 0;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(property->block()[i]) << (8 * i);
    return value;
}

std::string SummaryInfo::timeText(uint32_t id) const {
    uint64_t fileTime = time(id);
    // Besides hiding zero times, this keeps the unsigned subtraction below from wrapping for times
    // before 1970.
    if (fileTime < kUnixEpochFileTime) return {};
    std::time_t seconds = static_cast<std::time_t>((fileTime - kUnixEpochFileTime) / 10000000ull);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    char text[32];
    if (!std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local)) return {};
    return text;
}

void SummaryInfo::setLastSaveTimeNow() {
    setLastSaveTime(summaryNow());
}
void SummaryInfo::setCreateTimeNow() {
    setCreateTime(summaryNow());
}
void SummaryInfo::startEditClock() {
    editStart_ = summaryNow();
}

// Nothing is stored here: the stored total stays as it is until setEditTime, and the running
// period is added on each call.
uint64_t SummaryInfo::editTime() const {
    return time(kPidEditTime) + (summaryNow() - editStart_);
}

std::string SummaryInfo::editTimeText() const {
    char text[40];
    // The division drops the started minute: 1,500,000,000 units are 150 seconds and show as 2.
    std::snprintf(text, sizeof text, "%lu 分",
                  static_cast<unsigned long>(editTime() / kFileTimePerMinute));
    return text;
}

void SummaryInfo::setInt(uint32_t id, int32_t n) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    section_->setProperty(id, bytes, kVtI4);
}

bool SummaryInfo::setThumbnail(std::span<const uint8_t> metafile) {
    std::vector<uint8_t> value;
    // The count covers the tag and the format, four bytes each, plus the picture, but not itself.
    // A 100-byte metafile gives 108, -1, 14 and then the bits, 112 bytes in all; an empty one
    // gives 8, -5, 14. No length is passed to setProperty, so this count is what states the size.
    appendSummaryU32(value, static_cast<uint32_t>(metafile.size() + 8));
    appendSummaryU32(value,
                     static_cast<uint32_t>(metafile.empty() ? kThumbnailNone : kThumbnailPicture));
    appendSummaryU32(value, kClipboardEnhancedMetafile);
    value.insert(value.end(), metafile.begin(), metafile.end());
    return section_->setProperty(kPidThumbnail, value.data(), kVtCf);
}

// Template, page, word and character counts, security and thumbnail are not copied and keep their
// values here.
void SummaryInfo::copyFrom(const SummaryInfo& other) {
    setAppName(other.appName());
    setTitle(other.title());
    setSubject(other.subject());
    setAuthor(other.author());
    setKeywords(other.keywords());
    setComments(other.comments());
    setCreateTime(other.createTime());
    setLastSaveTime(other.lastSaveTime());
    setLastPrintedTime(other.lastPrintedTime());
    setLastAuthor(other.lastAuthor());
    setRevision(other.revisionNumber());
    // other.editTime() includes the period still running there, so the stored total here is a
    // snapshot of this moment.
    setEditTime(other.editTime());
}

std::vector<uint8_t> SummaryInfo::streamBytes() {
    PropertyStream stream;
    set_.writeTo(stream);
    return stream.bytes();
}

bool SummaryInfo::readStreamBytes(std::span<const uint8_t> bytes) {
    PropertyStream stream(bytes);
    CPropertySet read;
    if (!read.readFrom(stream)) return false;
    CPropertySection* found = read.findSection(kFmtidSummaryInformation);
    if (!found) {
        // A section under the value-initialised id is accepted as the summary and relabelled, so
        // that a later write carries the summary id.
        found = read.findSection(Fmtid{});
        if (!found) return false;
        found->setFmtid(kFmtidSummaryInformation);
    }
    // found points at a section of read, so moving a CPropertySet must hand the section objects
    // over without relocating them. editStart_ is left alone: the editing period goes on counting
    // from the last startEditClock.
    set_ = std::move(read);
    section_ = found;
    return true;
}

bool SummaryInfo::writeTo(platform::CompoundWriter& storage) {
    std::unique_ptr<platform::CompoundStreamWriter> stream =
        storage.createStream(kSummaryStreamName);
    if (!stream) return false;
    std::vector<uint8_t> bytes = streamBytes();
    try {
        stream->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    } catch (const std::exception&) {
        return false;
    }
    // The result of close counts as well: a write that did not throw is not yet a success.
    return stream->close();
}

bool SummaryInfo::readFrom(const platform::CompoundReader& storage) {
    std::optional<std::vector<uint8_t>> bytes =
        storage.readStream(kSummaryStreamName, kMaxSummaryStream);
    return bytes && readStreamBytes(*bytes);
}
