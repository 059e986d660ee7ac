/*
 * Holds one read-only mapping at a time. map drops the previous one first, so a failed call leaves
 * the object empty, and pointers from data() end with the next map or unmap.
 */
#include "imgcore/formats/pcd/pcd_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/regular_file.h"

namespace PCD_FILE {

bool PcdMappedFile::map(const char* path) {
    unmap();
    const int fd = files::openRegularFileDescriptor(path);
    if (fd < 0) return false;
    struct stat st {};
    void* view = MAP_FAILED;
    // mmap refuses a zero length, so an empty file counts as a failure.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (view == MAP_FAILED) return false;
    m_data = static_cast<const uint8_t*>(view);
    m_size = static_cast<size_t>(st.st_size);
    return true;
}

void PcdMappedFile::unmap() {
    if (m_data) ::munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

}  // namespace PCD_FILE
