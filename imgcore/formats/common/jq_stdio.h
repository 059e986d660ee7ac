// JQstdio: the byte stream of every format handler, over a C FILE stream. StreamReader: a
// small buffered reader/writer on top of a stream. MemBuf: an owned heap block that shrinks
// its request when memory is short. fileExists / fileStat: path helpers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "imgcore/core/fsio.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixel_types.h"
#include "imgcore/formats/common/save_target.h"

class JQstdio : public iFSIO {
  public:
    JQstdio() = default;
    ~JQstdio() override;
    JQstdio(const JQstdio&) = delete;
    JQstdio& operator=(const JQstdio&) = delete;

    int reserved(int, int) override { return 0; }
    int remove(const char* name) override;  // null: the open file's name
    long fileSize(const char* name) override;
    int open(const char* name, const char* mode) override;
    // Opens a save of `target`: the bytes go to a new file beside it (SaveTarget) until
    // commit(). 0 when no file can be made; openErrorCode() then tells why.
    int create(const char* target);
    int openErrorCode() const { return m_target.openErrorCode(); }
    // A save is open (its stream may be suspended).
    bool saving() const { return m_target.active(); }
    // Ends a save: flushes, syncs and closes the stream and puts the new file in the target's
    // place. 0 when any of it failed; the new file is then gone, the target untouched, and
    // error(0) names the failure.
    int commit();
    // Ends a save that failed: the stream closed, the new file removed, the target untouched.
    void abandon();
    // Closes the stream of a save and keeps the save open, so that another writer (libtiff)
    // may write the file at savePath(); resume() opens the stream on it again. 0 when output
    // was lost.
    int suspend();
    int resume(const char* mode);
    const char* savePath() const { return m_target.path(); }
    // 0 when output written to the stream could not all be stored (a failed flush, seek or
    // close of a stream opened for writing); errno and lastErrno() then tell why. A save not
    // yet committed is abandoned.
    int close() override;
    int flush() override;  // 0 when the buffered output could not be written
    int setBuffer(void* buf, unsigned size) override;
    // Code from errno: ENOSPC IXERR_DISK_FULL, EACCES IXERR_OPEN_PROTECTED, else IXERR_IO;
    // raise throws iFSIO::Err.
    int error(int raise) override;
    long seek(long offset, int origin) override;
    long tell() override;
    int eof() override;
    int getByte(int least) override;
    int putByte(int byte, int least) override;
    // position >= 0 seeks from the start first; fewer than `least` bytes raises.
    long read(void* buf, unsigned long count, unsigned long least, long position) override;
    long write(const void* buf, unsigned long count, unsigned long least, long position) override;

    FILE* file() const { return m_fp; }
    const char* name() const { return m_name.c_str(); }
    int lastErrno() const { return m_errno; }

  private:
    // Keeps the reason of the first output the stream lost, for close() to report.
    void noteLostOutput();
    // fseek that notes output lost by the flush it makes first.
    void seekTo(long offset, int whence);
    // Closes the stream; the errno of output that never reached the file, or 0.
    int closeStream();

    std::string m_name;  // the open file's whole path
    FILE* m_fp = nullptr;
    int m_errno = 0;
    bool m_writing = false;  // opened for output: a lost flush makes close() fail
    int m_lostErrno = 0;
    SaveTarget m_target;
};

// Buffered reading (mode 1) or writing (mode 2) over a stream; 512 bytes of its own.
class StreamReader {
  public:
    explicit StreamReader(iFSIO& stream);
    virtual ~StreamReader() = default;

    void begin(int mode, long position);
    void setBuffer(uint8_t* block, int size);  // null or 0: the own buffer
    int end();
    int fill(int take);
    int sync(int byte);
    int read(void* dst, int count);
    int write(const void* src, int count);
    long seek(long offset, int origin);
    long position() const;  // the logical position

  protected:
    void resetBuffer();

    iFSIO& m_stream;
    long m_base = 0;  // file position of the first buffered byte
    int m_mode = 0;
    int m_end = 0;
    uint8_t m_own[512] = {};
    uint8_t* m_buf = m_own;
    int m_size = 512;
    int m_left = 0;  // reading: unread bytes; writing: free places
    int m_cur = 0;   // cursor into the buffer
    int m_filled = 0;
};

// An owned heap block and its size.
class MemBuf {
  public:
    MemBuf() = default;
    ~MemBuf() { release(); }
    MemBuf(const MemBuf&) = delete;
    MemBuf& operator=(const MemBuf&) = delete;

    // Keeps an existing block of exactly `size`; else tries size, size - step, ...
    long alloc(long size, long step);
    long release();
    uint8_t* data() const { return m_block.get(); }
    long size() const { return m_size; }

  private:
    std::unique_ptr<uint8_t[]> m_block;
    long m_size = 0;
};

int fileExists(const char* path);
IMGCORE_API int fileStat(const char* path, FileInfo_t* info);
