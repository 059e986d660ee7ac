/*
 * Gives libtiff its file access through callbacks on a descriptor, so that a TIFF may begin at
 * some offset inside a larger file. The named opens go through openNamed(), which picks the flags
 * and the base and hands the descriptor to TIFFFdOpen(). That builds a LayerFile, which the
 * callbacks receive as client data until layerClose() frees it. The callbacks add the base on
 * absolute seeks and take it off reported positions. The query functions at the end first check
 * that a handle belongs to this layer.
 */
#include "imgcore/formats/tif/tiff_layer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "base/files/regular_file.h"

namespace TIFF_LAYER {

namespace {

// What libtiff gets as its client data: the descriptor and where the TIFF starts in it.
struct LayerFile {
    int fd = -1;
    off_t base = 0;
    bool mapped = false;
    // The errno of a failed write, kept because libtiff passes on only the failure; 0 when there
    // is none to report.
    int writeErrno = 0;
};

LayerFile* layerOf(thandle_t h) {
    return static_cast<LayerFile*>(h);
}

// Repeats short reads until the request is filled or the file ends, so a smaller count means end
// of file. An error answers 0 even after some bytes arrived, and an interrupted call is retried.
tmsize_t layerRead(thandle_t h, void* buf, tmsize_t size) {
    LayerFile* f = layerOf(h);
    auto* p = static_cast<char*>(buf);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(f->fd, p + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 0;
        if (n == 0) break;
        done += n;
    }
    return done;
}

tmsize_t layerWrite(thandle_t h, void* buf, tmsize_t size) {
    LayerFile* f = layerOf(h);
    const auto* p = static_cast<const char*>(buf);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(f->fd, p + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes no bytes sets no errno, so it is recorded as a full disk; going
            // round again could loop forever. The count returned falls short of size, which tells
            // libtiff of the failure.
            f->writeErrno = n < 0 ? errno : ENOSPC;
            return done > 0 ? done : 0;
        }
        done += n;
    }
    return done;
}

// Absolute seeks land base bytes into the file; positions go back relative to the base.
toff_t layerSeek(thandle_t h, toff_t offset, int whence) {
    LayerFile* f = layerOf(h);
    const auto off = static_cast<off_t>(offset);
    off_t pos;
    if (whence == SEEK_CUR)
        pos = ::lseek(f->fd, off, SEEK_CUR);
    else if (whence == SEEK_END)
        pos = ::lseek(f->fd, off, SEEK_END);
    else
        pos = ::lseek(f->fd, off + f->base, SEEK_SET);
    if (pos < 0) return static_cast<toff_t>(-1);
    // With a base of 128, an absolute seek to 8 lands on byte 136 and is reported as 8.
    return static_cast<toff_t>(pos - f->base);
}

int layerClose(thandle_t h) {
    // Takes back the ownership TIFFFdOpen() released, so the record is freed even when close()
    // fails.
    std::unique_ptr<LayerFile> f(layerOf(h));
    return ::close(f->fd) == 0 ? 0 : -1;
}

// The whole file's size: the base is not subtracted.
toff_t layerSize(thandle_t h) {
    struct stat st {};
    if (::fstat(layerOf(h)->fd, &st) != 0) return 0;
    return static_cast<toff_t>(st.st_size);
}

// Maps the file from byte 0, so it suits only a TIFF with base 0. An answer of 0, for an empty
// file or a refused mapping, makes libtiff fall back on layerRead().
int layerMap(thandle_t h, void** base, toff_t* size) {
    LayerFile* f = layerOf(h);
    const toff_t n = layerSize(h);
    if (n == 0) return 0;
    void* view = ::mmap(nullptr, static_cast<size_t>(n), PROT_READ, MAP_SHARED, f->fd, 0);
    if (view == MAP_FAILED) return 0;
    *base = view;
    *size = n;
    f->mapped = true;
    return 1;
}

void layerUnmap(thandle_t h, void* base, toff_t size) {
    ::munmap(base, static_cast<size_t>(size));
    layerOf(h)->mapped = false;
}

// libtiff then reads through the read procedure.
int layerNoMap(thandle_t, void**, toff_t*) {
    return 0;
}
void layerNoUnmap(thandle_t, void*, toff_t) {}

enum class Access { ReadOnly, ReadWrite, Append, Create };

// Looks only at the first letter and a '+' right after 'r'; further letters are left for libtiff
// and the 'u' test. access is set only when the answer is true.
bool parseMode(const char* mode, const char* module, Access& access) {
    if (mode && mode[0] == 'r') {
        access = mode[1] == '+' ? Access::ReadWrite : Access::ReadOnly;
        return true;
    }
    if (mode && mode[0] == 'w') {
        access = Access::Create;
        return true;
    }
    if (mode && mode[0] == 'a') {
        access = Access::Append;
        return true;
    }
    libtiff().TIFFErrorExt(nullptr, module, "\"%s\": Bad mode", mode ? mode : "");
    return false;
}

int openFlags(Access a) {
    switch (a) {
        case Access::ReadOnly:
            return O_RDONLY;
        case Access::ReadWrite:
            // Unlike plain "r", this mode creates a file that does not exist yet.
            return O_RDWR | O_CREAT;
        case Access::Append:
            return O_RDWR | O_CREAT | O_EXCL;  // fails on an existing file
        case Access::Create:
            break;
    }
    return O_RDWR | O_CREAT | O_TRUNC;
}

// Moves the descriptor's position, so the caller must seek again afterwards. A file too short to
// hold two bytes there answers false.
bool signatureAt(int fd, off_t at) {
    char sig[2];
    if (::lseek(fd, at, SEEK_SET) != at || ::read(fd, sig, 2) != 2) return false;
    return (sig[0] == 'I' && sig[1] == 'I') || (sig[0] == 'M' && sig[1] == 'M');
}

TIFF* openNamed(const char* name, const char* mode, const char* module, bool probe, long at) {
    libtiff();  // raises before a descriptor is opened when libtiff cannot be loaded
    Access access;
    if (!parseMode(mode, module, access)) return nullptr;
    const int fd = access == Access::ReadOnly ? files::openRegularFileDescriptor(name)
                                              : ::open(name, openFlags(access) | O_CLOEXEC, 0666);
    if (fd < 0) {
        libtiff().TIFFErrorExt(nullptr, module, "%s: Cannot open", name);
        return nullptr;
    }
    const bool reads = access == Access::ReadOnly || access == Access::ReadWrite;
    // With probing, the base is found from the file and `at` is ignored; without it, the caller's
    // offset is taken as given. Only files opened for reading are probed, since a new one has no
    // signature yet.
    off_t base = probe ? 0 : static_cast<off_t>(at);
    if (probe && reads) base = signatureAt(fd, 0) ? 0 : signatureAt(fd, 128) ? 128 : 0;
    ::lseek(fd, base, SEEK_SET);
    // A mapping would start at byte 0 of the file, not at the TIFF.
    std::string m = mode;
    // TIFFFdOpen() looks for 'u' at index 1 or 2, so "r" becomes "ru" and "r+" becomes "r+u".
    if (reads && base != 0 && m.find('u') == std::string::npos) m += 'u';
    return TIFFFdOpen(fd, name, m.c_str(), static_cast<long>(base));
}

}  // namespace

TIFF* TIFFOpen(const char* name, const char* mode) {
    return openNamed(name, mode, "TIFFOpen", true, 0);
}

TIFF* TIFFOpenEx(const char* name, const char* mode, long offset) {
    return openNamed(name, mode, "TIFFOpenEx", false, offset);
}

// Owns fd from the call on: it is closed on failure here, and by layerClose() after success. base
// is where the TIFF header lies in the file.
TIFF* TIFFFdOpen(int fd, const char* name, const char* mode, long base) {
    try {
        libtiff();
    } catch (...) {
        ::close(fd);  // the handle owned it from the call on
        throw;
    }
    auto f = std::make_unique<LayerFile>();
    f->fd = fd;
    f->base = static_cast<off_t>(base);
    const size_t len = std::strlen(mode);
    const bool noMap = (len > 1 && mode[1] == 'u') || (len > 2 && mode[2] == 'u');
    // The record stays owned here during the open, because the callbacks already use it while
    // libtiff may still fail.
    TIFF* tif = libtiff().TIFFClientOpen(name, mode, f.get(), layerRead, layerWrite, layerSeek,
                                         layerClose, layerSize, noMap ? layerNoMap : layerMap,
                                         noMap ? layerNoUnmap : layerUnmap);
    if (!tif) {
        // A header that found the disk full says so through errno.
        const int lost = f->writeErrno;
        ::close(fd);
        // Set after close(), which may change errno itself; TiffFile::create() reads it to tell a
        // full disk from other failures.
        if (lost) errno = lost;
        return nullptr;
    }
    f.release();  // the handle's close procedure frees it
    // Stored so that TIFFFileno() gives the real descriptor, which TiffFile::commit() needs for
    // its sync.
    libtiff().TIFFSetFileno(tif, fd);
    return tif;
}

long baseOffsetOf(TIFF* tif) {
    // The close procedure identifies handles made by this layer. Client data of any other handle
    // is not a LayerFile, so the cast must not come before this test.
    if (!tif || libtiff().TIFFGetCloseProc(tif) != layerClose) return 0;
    return static_cast<long>(layerOf(libtiff().TIFFClientdata(tif))->base);
}

bool isMapped(TIFF* tif) {
    return tif && libtiff().TIFFGetCloseProc(tif) == layerClose &&
           layerOf(libtiff().TIFFClientdata(tif))->mapped;
}

// Reads and clears the recorded error, so each failure is reported once. It must be called before
// TIFFClose, which frees the record; null or foreign handles give 0.
int takeWriteErrno(TIFF* tif) {
    if (!tif || libtiff().TIFFGetCloseProc(tif) != layerClose) return 0;
    LayerFile* f = layerOf(libtiff().TIFFClientdata(tif));
    const int e = f->writeErrno;
    f->writeErrno = 0;
    return e;
}

}  // namespace TIFF_LAYER
