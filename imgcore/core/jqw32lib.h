#pragma once
#include "imgcore/core/imgcore_api.h"
// Library start and end, and the caption record they fill.

class IMGCORE_API JQW32LIB {
  public:
    static constexpr int INTERFACE_VERSION = 1043;
    // Keeps the two texts (each cut to 49 bytes; null leaves a field) and answers
    // true only for interface version 1043; otherwise tells the user and answers false.
    static bool Init(const char* appName, const char* appTitle, int version);
    static bool Exit();

    static const char* appName();  // at most 49 bytes, NUL-terminated
    static const char* appTitle();
    static const char* modulePath();  // the library's own file, or ""
};
