#pragma once
// iFSIO: the byte stream through which every handler reads and writes its file.
// The base answers every operation with its "not done" default; JQstdio (formats)
// is the real stream.
#include <cstdint>

#include "imgcore/core/ixerr.h"

class iFSIO {
  public:
    // Stream failures: a null text takes the defaults of codes 2000-2006.
    class Err : public iXERR {
      public:
        Err(int code, const char* text = nullptr);
        Err(const Err&) = default;
        Err& operator=(const Err&) = default;
        ~Err() override;
    };

    virtual ~iFSIO();
    virtual int reserved(int, int) { return 0; }
    virtual int remove(const char*) { return 0; }
    virtual long fileSize(const char*) { return 0; }
    virtual int open(const char*, const char*) { return 0; }
    virtual int close() { return 0; }
    virtual int flush() { return 0; }
    virtual int setBuffer(void*, unsigned) { return 0; }
    virtual int error(int) { return 0; }
    virtual long seek(long, int) { return -1; }
    virtual long tell() { return -1; }
    virtual int eof() { return -1; }
    virtual int getByte(int) { return -1; }
    virtual int putByte(int, int) { return -1; }
    virtual long read(void*, unsigned long, unsigned long, long) { return -1; }
    virtual long write(const void*, unsigned long, unsigned long, long) { return -1; }
};
