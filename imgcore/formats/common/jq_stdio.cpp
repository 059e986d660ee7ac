/*
 * Wraps stdio files, buffers a stream in either direction and looks up paths. A save writes to a
 * new file held by m_target: create() starts it, suspend() and resume() close and reopen it,
 * commit() puts it in the target's place, and close() or abandon() drops it. Failed output is
 * remembered in m_lostErrno, because a loss can show long before the close that reports it.
 * StreamReader works over a stream in mode 1 (read) or 2 (write), with m_base as the file offset
 * of its buffer's first byte.
 */
#include "imgcore/formats/common/jq_stdio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/files/regular_file.h"

// ---- JQstdio ----

JQstdio::~JQstdio() {
    close();
}

int JQstdio::remove(const char* name) {
    const char* n = name ? name : m_name.c_str();
    if (!n[0] || std::remove(n) != 0) {
        m_errno = errno;
        return 0;
    }
    m_errno = 0;
    return 1;
}

long JQstdio::fileSize(const char* name) {
    FILE* f = files::openRegularFile(name).release();
    if (!f) {
        m_errno = errno;
        return 0;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::fclose(f);
    m_errno = 0;
    return size < 0 ? 0 : size;
}

// Expects no stream to be open: m_fp is overwritten without a close, so FormatIO::openStream()
// calls close() first.
int JQstdio::open(const char* name, const char* mode) {
    m_name.clear();
    // A file opened only for reading must be a regular one: a pipe would block the open.
    const bool readOnly = std::strpbrk(mode, "wa+") == nullptr;
    FILE* f = readOnly ? files::openRegularFile(name).release() : std::fopen(name, mode);
    if (!f) {
        m_errno = errno;
        return 0;
    }
    m_fp = f;
    m_writing = std::strpbrk(mode, "wa+") != nullptr;
    m_lostErrno = 0;
    m_name = name;
    m_errno = 0;
    return 1;
}

int JQstdio::create(const char* target) {
    close();
    m_name.clear();
    if (!m_target.begin(target)) {
        m_errno = errno;
        return 0;
    }
    FILE* f = std::fopen(m_target.path(), "wb");
    if (!f) {
        m_errno = errno;
        m_target.abandon();
        // abandon() may change errno, from which error() derives its code.
        errno = m_errno;
        return 0;
    }
    m_fp = f;
    m_writing = true;
    m_lostErrno = 0;
    m_name = target;
    m_errno = 0;
    return 1;
}

// Returns 0 or the errno of the first lost output; later steps do not overwrite it. The target's
// fate is left to the caller: close() drops it, commit() installs it, suspend() keeps it.
int JQstdio::closeStream() {
    int lost = 0;
    if (m_fp) {
        if (std::ferror(m_fp)) {
            // Output that failed on an earlier flush or seek never reached the file.
            if (m_writing) lost = m_lostErrno ? m_lostErrno : EIO;
            std::clearerr(m_fp);
            std::fseek(m_fp, 0, SEEK_SET);
        }
        // The last buffered bytes are written here: a full disk often shows only now.
        if (std::fflush(m_fp) != 0 && m_writing && !lost) lost = errno ? errno : EIO;
        // A save is complete only once its bytes are on the disk.
        if (!lost && m_target.active() && !m_target.sync(fileno(m_fp))) lost = errno ? errno : EIO;
        if (std::fclose(m_fp) != 0 && m_writing && !lost) lost = errno ? errno : EIO;
        m_fp = nullptr;
    }
    m_lostErrno = 0;
    return lost;
}

int JQstdio::close() {
    const int lost = closeStream();
    m_target.abandon();
    m_errno = lost;
    if (!lost) return 1;
    errno = lost;  // error(0) then names the failure
    return 0;
}

// The stream is closed before the target is replaced, and a loss on the way skips the replacement,
// so a cut-off save does not take the old file's place.
int JQstdio::commit() {
    int lost = closeStream();
    if (!lost && !m_target.commit()) lost = errno ? errno : EIO;
    m_target.abandon();
    m_errno = lost;
    if (!lost) return 1;
    errno = lost;
    return 0;
}

void JQstdio::abandon() {
    closeStream();
    m_target.abandon();
}

int JQstdio::suspend() {
    const int lost = closeStream();
    m_errno = lost;
    if (!lost) return 1;
    errno = lost;
    return 0;
}

// The mode decides whether the bytes written before suspend() survive: r+b keeps them, wb empties
// the file.
int JQstdio::resume(const char* mode) {
    if (!m_target.active()) return 0;
    FILE* f = std::fopen(m_target.path(), mode);
    if (!f) {
        m_errno = errno;
        return 0;
    }
    m_fp = f;
    m_writing = true;
    m_lostErrno = 0;
    m_errno = 0;
    return 1;
}

int JQstdio::flush() {
    if (m_fp && std::fflush(m_fp) != 0) {
        noteLostOutput();
        return 0;
    }
    return 1;
}

// Keeps the first cause, as ferror() tells only that something failed. The ferror() test also
// leaves out seeks refused for a bad offset, which lose no output. Must run straight after the
// failing call, while errno still belongs to it.
void JQstdio::noteLostOutput() {
    if (m_fp && m_writing && std::ferror(m_fp) && !m_lostErrno) m_lostErrno = errno ? errno : EIO;
}

void JQstdio::seekTo(long offset, int whence) {
    if (std::fseek(m_fp, offset, whence) != 0) noteLostOutput();
}

int JQstdio::setBuffer(void* buf, unsigned size) {
    if (!m_fp) return 0;
    return std::setvbuf(m_fp, static_cast<char*>(buf), _IOFBF, size);
}

// Reads the current errno, not m_errno, which is why close() and commit() set errno again before
// they return 0.
int JQstdio::error(int raise) {
    const int e = errno;
    const int code = e == ENOSPC ? IXERR_DISK_FULL : e == EACCES ? IXERR_OPEN_PROTECTED : IXERR_IO;
    if (raise) throw iFSIO::Err(code);
    return code;
}

long JQstdio::seek(long offset, int origin) {
    if (!m_fp) return 0;
    seekTo(offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
    return std::ftell(m_fp);
}

long JQstdio::tell() {
    return m_fp ? std::ftell(m_fp) : -1;
}

// Turns -1 only after a read has run into the end: once exactly the 10 bytes of a 10-byte file are
// read, it is still 0.
int JQstdio::eof() {
    return m_fp && std::feof(m_fp) ? -1 : 0;
}

// With least 0 the end of the file raises, since EOF is negative; least -1 hands it back. Clearing
// errno first keeps an older ENOSPC or EACCES from being reported for a plain end of file.
int JQstdio::getByte(int least) {
    errno = 0;
    const int c = m_fp ? std::fgetc(m_fp) : EOF;
    if (c < least) error(1);
    return c;
}

int JQstdio::putByte(int byte, int least) {
    errno = 0;
    const int c = m_fp ? std::fputc(byte, m_fp) : EOF;
    if (c == EOF) noteLostOutput();
    if (c < least) error(1);
    return c;
}

long JQstdio::read(void* buf, unsigned long count, unsigned long least, long position) {
    if (!m_fp || count == 0) return 0;
    if (position >= 0) seekTo(position, SEEK_SET);
    errno = 0;
    const size_t n = std::fread(buf, 1, count, m_fp);
    if (n < least) error(1);
    return static_cast<long>(n);
}

long JQstdio::write(const void* buf, unsigned long count, unsigned long least, long position) {
    if (!m_fp || count == 0) return 0;
    if (position >= 0) seekTo(position, SEEK_SET);
    errno = 0;
    const size_t n = std::fwrite(buf, 1, count, m_fp);
    // Noted even when least lets a short write pass, so that close() or commit() still reports the
    // loss.
    if (n < count) noteLostOutput();
    if (n < least) error(1);
    return static_cast<long>(n);
}

// ---- StreamReader ----

StreamReader::StreamReader(iFSIO& stream) : m_stream(stream) {
    m_base = stream.tell();
}

void StreamReader::resetBuffer() {
    m_cur = 0;
    m_filled = 0;
    // m_left means free space when writing and unread bytes when reading, so it restarts at m_size
    // or at 0.
    m_left = m_mode == 2 ? m_size : 0;
}

long StreamReader::position() const {
    return m_base + m_cur;
}

// Call end() first if a mode was active: the buffer is reset without writing out what it holds.
void StreamReader::begin(int mode, long position) {
    m_mode = mode;
    m_base = position < 0 ? m_stream.tell() : m_stream.seek(position, 0);
    m_end = 0;
    resetBuffer();
}

void StreamReader::setBuffer(uint8_t* block, int size) {
    end();
    if (block && size > 0) {
        m_buf = block;
        m_size = size;
    } else {
        m_buf = m_own;
        m_size = sizeof m_own;
    }
    resetBuffer();
}

int StreamReader::end() {
    const int n = m_mode == 1 ? m_left : m_mode == 2 ? m_cur : 0;
    sync(-1);
    m_stream.flush();
    return n;
}

// Returns a byte only when take is nonzero. With 0 the answer is -1 even after a good read, and
// read() goes by m_left and m_end instead.
int StreamReader::fill(int take) {
    if (m_mode != 1) return -1;
    m_base += m_cur;
    const long n = m_stream.read(m_buf, static_cast<unsigned long>(m_size), 0, -1);
    if (n <= 0) {
        m_end = -1;
        m_cur = m_filled = m_left = 0;
        return -1;
    }
    m_base = m_stream.tell() - n;
    m_end = 0;
    m_cur = 0;
    m_filled = static_cast<int>(n);
    m_left = m_filled;
    if (!take) return -1;
    --m_left;
    return m_buf[m_cur++];
}

// When writing, sends out m_cur bytes; byte, unless -1, then starts the emptied buffer. When
// reading, moves the stream back to the logical position: with m_base 1000, 512 bytes filled and
// m_cur 100, it goes from 1512 to 1100.
int StreamReader::sync(int byte) {
    if (m_mode == 2) {
        if (m_cur > 0)
            m_stream.write(m_buf, static_cast<unsigned long>(m_cur),
                           static_cast<unsigned long>(m_cur), -1);
        m_base = m_stream.tell();
        m_end = 0;
        resetBuffer();
        if (byte != -1) {
            m_buf[m_cur++] = static_cast<uint8_t>(byte);
            --m_left;
        }
    } else if (m_mode == 1) {
        m_base = m_stream.seek(m_base + m_cur, 0);
        resetBuffer();
    }
    return byte;
}

int StreamReader::read(void* dst, int count) {
    if (count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    int done = 0;
    while (done < count) {
        const int n = std::min(m_left, count - done);
        if (n > 0) {
            std::memcpy(out + done, m_buf + m_cur, static_cast<size_t>(n));
            m_cur += n;
            m_left -= n;
            done += n;
            continue;
        }
        if (m_end == -1) break;
        const int rest = count - done;
        // A rest of at least a whole buffer goes straight to dst: with m_size 512 and 100 bytes
        // held, a read of 700 copies 100 and fetches 600 directly. The direct read demands its
        // full count, while the buffered path may return fewer bytes at the end of the file.
        if (rest >= m_size) {
            m_stream.seek(m_base + m_cur, 0);
            m_stream.read(out + done, static_cast<unsigned long>(rest),
                          static_cast<unsigned long>(rest), -1);
            m_base = m_stream.tell();
            resetBuffer();
            return count;
        }
        fill(0);
    }
    return done;
}

int StreamReader::write(const void* src, int count) {
    if (count <= 0) return 0;
    const auto* in = static_cast<const uint8_t*>(src);
    int done = 0;
    while (done < count) {
        const int rest = count - done;
        // Direct output needs an empty buffer, or it would overtake the bytes held. With m_size
        // 512 and m_cur 500, a write of 1000 puts 12 in the buffer, sync() sends it, and 988 go
        // out directly.
        if (m_cur == 0 && rest >= m_size) {
            m_stream.write(in + done, static_cast<unsigned long>(rest),
                           static_cast<unsigned long>(rest), -1);
            m_base = m_stream.tell();
            resetBuffer();
            return count;
        }
        const int n = std::min(m_left, rest);
        std::memcpy(m_buf + m_cur, in + done, static_cast<size_t>(n));
        m_cur += n;
        m_left -= n;
        done += n;
        if (m_left == 0) sync(-1);
    }
    return done;
}

long StreamReader::seek(long offset, int origin) {
    if (origin == 2) {
        end();
        m_base = m_stream.seek(offset, 2);
        resetBuffer();
        return m_base;
    }
    const long target = origin == 0 ? offset : position() + offset;
    const long hi = m_mode == 1 ? m_base + m_filled : m_base + m_cur;
    if (target >= m_base && target <= hi) {
        if (m_mode == 1) {
            m_cur = static_cast<int>(target - m_base);
            m_left = m_filled - m_cur;
        } else {
            m_cur = static_cast<int>(target - m_base);
            m_left = m_size - m_cur;
        }
        return target;
    }
    // Held output goes to its old place before the stream moves.
    end();
    m_base = m_stream.seek(target, 0);
    m_end = 0;  // data may follow the new position even after the end was seen
    resetBuffer();
    return m_base;
}

// ---- MemBuf ----

long MemBuf::alloc(long size, long step) {
    if (m_block && m_size == size) return m_size;
    release();
    if (step <= 0) step = size;
    // Falls back to smaller blocks: size 1000 with step 300 tries 1000, 700, 400 and 100, then
    // gives up with 0. The caller must go by the returned size, not the one it asked for.
    for (long s = size; s > 0; s -= step) {
        uint8_t* p = new (std::nothrow) uint8_t[static_cast<size_t>(s)];
        if (p) {
            m_block.reset(p);
            m_size = s;
            return s;
        }
    }
    return 0;
}

long MemBuf::release() {
    const long s = m_size;
    m_block.reset();
    m_size = 0;
    return s;
}

// ---- path helpers ----

int fileExists(const char* path) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open. Whatever opens for reading
    // and is not a directory counts as existing, devices and FIFOs included.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return regular ? 1 : 0;
}

int fileStat(const char* path, FileInfo_t* info) {
    *info = FileInfo_t();
    struct stat st {};
    if (::stat(path, &st) != 0) return 0;
    info->size = static_cast<uint32_t>(st.st_size);
    // Windows-style attributes: 0x10 directory, 0x01 read-only, 0x20 archive otherwise.
    info->attrib = S_ISDIR(st.st_mode) ? 0x10u : 0x20u;
    // Looks at the owner's write bit alone, not at whether this process may write: a file with
    // mode 0444 gets 0x21.
    if (!(st.st_mode & S_IWUSR)) info->attrib |= 0x01u;
    // On POSIX systems st_ctime is the last status change, so this is not a creation date.
    info->timeCreate = static_cast<int32_t>(st.st_ctime);
    info->timeAccess = static_cast<int32_t>(st.st_atime);
    info->timeWrite = static_cast<int32_t>(st.st_mtime);
    // A path the record cannot hold whole is one the system cannot open either.
    if (std::strlen(path) >= sizeof info->path) {
        *info = FileInfo_t();
        return 0;
    }
    std::strcpy(info->path, path);
    return 1;
}
