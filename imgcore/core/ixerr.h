#pragma once
#include "imgcore/core/imgcore_api.h"
// iXERR: the exception base of every Imgcore failure. Thrown by value, caught by
// reference. The text is never owned: it points at a static default text or at the
// thrower's text, which must outlive the exception.

// Error codes the library uses.
enum : int {
    IXERR_MEMORY = 1000,
    IXERR_PROGRAM = 1001,
    IXERR_INTERRUPTED = 1002,
    IXERR_OPEN = 2000,
    IXERR_OPEN_PROTECTED = 2001,
    IXERR_OPEN2 = 2002,
    IXERR_READ = 2003,
    IXERR_WRITE = 2004,
    IXERR_DISK_FULL = 2005,
    IXERR_IO = 2006,
    IXERR_NOT_FORMAT = 4000,
    IXERR_NO_TYPE = 4001,
    IXERR_UNREADABLE = 4002,
    IXERR_DAMAGED = 4003,
    IXERR_TOLD = 6000,  // already reported to the user; no text
    IXERR_TWAIN = 7000,
    IXERR_TWAIN_TOLD = 7001,
};

class IMGCORE_API iXERR {
  public:
    iXERR() = default;
    // A null text takes the default text of codes 1000-1002.
    iXERR(int code, const char* text);
    iXERR(const iXERR&) = default;
    iXERR& operator=(const iXERR&) = default;
    virtual ~iXERR();

    virtual const char* xmsg() const;
    virtual int xerr() const;

    // The shared default text of a code (UTF-8), or null when it has none.
    static const char* defaultText(int code);
    // Code ranges a class fills a missing text from (bit set of the ones below).
    enum : unsigned { RANGE_1000 = 1, RANGE_2000 = 2, RANGE_4000 = 4 };
    static const char* defaultText(int code, unsigned ranges);
    // The TWAIN family's own defaults (1000-1002, 7000), or null.
    static const char* twainText(int code);

  protected:
    // A null text takes the default of the code when the code lies in `ranges`.
    iXERR(int code, const char* text, unsigned ranges)
        : m_code(code), m_text(text ? text : defaultText(code, ranges)) {}

    int m_code = 0;
    const char* m_text = nullptr;
};
