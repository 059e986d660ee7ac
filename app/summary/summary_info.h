#pragma once
// The document summary information of an image: one section (FMTID_SummaryInformation) of a
// property set, stored in the stream "\005SummaryInformation" of the native compound file.
// Texts are CP932 bytes; times are FILETIMEs (100-nanosecond units since 1601).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/summary/property_set.h"

namespace platform {
class CompoundReader;
class CompoundWriter;
}  // namespace platform

// F29F85E0-4FF9-1068-AB91-08002B27B3D9 in its memory layout.
extern const Fmtid kFmtidSummaryInformation;
inline constexpr char kSummaryStreamName[] = "\005SummaryInformation";
inline constexpr char kSummaryAppName[] = "Corvane Lumicraft version 1.00";

// Property ids of the summary section.
enum SummaryProperty : uint32_t {
    kPidCodePage = 1,
    kPidTitle = 2,
    kPidSubject = 3,
    kPidAuthor = 4,
    kPidKeywords = 5,
    kPidComments = 6,
    kPidTemplate = 7,
    kPidLastAuthor = 8,
    kPidRevision = 9,
    kPidEditTime = 10,
    kPidLastPrinted = 11,
    kPidCreated = 12,
    kPidLastSaved = 13,
    kPidPageCount = 14,
    kPidWordCount = 15,
    kPidCharCount = 16,
    kPidThumbnail = 17,
    kPidAppName = 18,
    kPidSecurity = 0x80000002u,
};

// Seams: the current time as a FILETIME, and the user's name (CP932) for author and last
// author. Tests replace them.
struct SummaryEnvironment {
    uint64_t (*fileTimeNow)() = nullptr;  // null: the system clock
    std::string (*userName)() = nullptr;  // null: "Lumicraft"
};
SummaryEnvironment& summaryEnvironment();

class SummaryInfo {
  public:
    SummaryInfo();
    SummaryInfo(const SummaryInfo&) = delete;
    SummaryInfo& operator=(const SummaryInfo&) = delete;

    void setTitle(std::string_view text) { setText(kPidTitle, text); }
    void setSubject(std::string_view text) { setText(kPidSubject, text); }
    void setAuthor(std::string_view text) { setText(kPidAuthor, text); }
    void setKeywords(std::string_view text) { setText(kPidKeywords, text); }
    void setComments(std::string_view text) { setText(kPidComments, text); }
    void setTemplate(std::string_view text) { setText(kPidTemplate, text); }
    void setLastAuthor(std::string_view text) { setText(kPidLastAuthor, text); }
    void setAppName(std::string_view text) { setText(kPidAppName, text); }
    std::string title() const { return text(kPidTitle); }
    std::string subject() const { return text(kPidSubject); }
    std::string author() const { return text(kPidAuthor); }
    std::string keywords() const { return text(kPidKeywords); }
    std::string comments() const { return text(kPidComments); }
    std::string lastAuthor() const { return text(kPidLastAuthor); }
    std::string revision() const { return text(kPidRevision); }
    std::string appName() const { return text(kPidAppName); }

    void setRevision(unsigned long number);
    unsigned long revisionNumber() const;

    void setEditTime(uint64_t fileTime) { setTime(kPidEditTime, fileTime); }
    void setLastPrintedTime(uint64_t fileTime) { setTime(kPidLastPrinted, fileTime); }
    void setLastSaveTime(uint64_t fileTime) { setTime(kPidLastSaved, fileTime); }
    void setCreateTime(uint64_t fileTime) { setTime(kPidCreated, fileTime); }
    void setLastSaveTimeNow();
    void setCreateTimeNow();
    uint64_t lastPrintedTime() const { return time(kPidLastPrinted); }
    uint64_t lastSaveTime() const { return time(kPidLastSaved); }
    uint64_t createTime() const { return time(kPidCreated); }
    // Local date and time; empty for an absent or zero time.
    std::string lastPrintedText() const { return timeText(kPidLastPrinted); }
    std::string lastSaveText() const { return timeText(kPidLastSaved); }
    std::string createTimeText() const { return timeText(kPidCreated); }

    void startEditClock();
    // The stored total plus the current editing period.
    uint64_t editTime() const;
    // Whole minutes of editTime, "N 分".
    std::string editTimeText() const;

    void setPageCount(int32_t n) { setInt(kPidPageCount, n); }
    void setWordCount(int32_t n) { setInt(kPidWordCount, n); }
    void setCharCount(int32_t n) { setInt(kPidCharCount, n); }
    void setSecurity(int32_t n) { setInt(kPidSecurity, n); }
    // An enhanced metafile's bits, or empty for no picture.
    bool setThumbnail(std::span<const uint8_t> metafile);

    void copyFrom(const SummaryInfo& other);

    // The set's stream bytes.
    std::vector<uint8_t> streamBytes();
    // Replaces the set from stream bytes; false (and nothing changed) when they are malformed or
    // hold no summary section.
    bool readStreamBytes(std::span<const uint8_t> bytes);
    bool writeTo(platform::CompoundWriter& storage);
    bool readFrom(const platform::CompoundReader& storage);

    const CPropertySet& propertySet() const { return set_; }
    CPropertySection* section() const { return section_; }

  private:
    void setText(uint32_t id, std::string_view text);
    std::string text(uint32_t id) const;
    void setTime(uint32_t id, uint64_t fileTime);
    uint64_t time(uint32_t id) const;
    std::string timeText(uint32_t id) const;
    void setInt(uint32_t id, int32_t n);

    CPropertySet set_;
    CPropertySection* section_;
    uint64_t editStart_ = 0;
};
