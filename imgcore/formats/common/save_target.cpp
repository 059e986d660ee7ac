#include "imgcore/formats/common/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/files/save_temporaries.h"
#include "imgcore/core/ixerr.h"

namespace {

int openCodeOf(int err) {
    return err == ENOSPC || err == EDQUOT ? IXERR_DISK_FULL : IXERR_OPEN;
}

// The folder of `path` and its file name.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool SaveTarget::begin(const char* target) {
    abandon();
    m_openCode = 0;
    m_inPlace = false;
    m_target = target;
    // A link is followed: the file it names is the one replaced, the link stays a link.
    struct stat st {};
    const bool exists = ::stat(target, &st) == 0;
    if (exists) {
        char real[PATH_MAX];
        if (::realpath(target, real)) m_target = real;
        if (!S_ISREG(st.st_mode)) {
            m_inPlace = true;
            m_path = m_target;
            m_active = true;
            return true;
        }
        // A write-protected file is refused as it was when saves wrote over it.
        if (::access(m_target.c_str(), W_OK) != 0) {
            const int e = errno;
            m_openCode = e == EACCES || e == EPERM ? IXERR_OPEN_PROTECTED : openCodeOf(e);
            errno = e;
            return false;
        }
    }
    // Made with the usual permissions of a new file (the umask applies), then given the
    // target's own. It stays locked, through m_lockFd, until it is renamed or removed.
    files::SaveTemporary made = files::makeSaveTemporary(m_target);
    if (made.fd < 0) {
        const int e = errno;
        m_openCode = openCodeOf(e);
        errno = e;
        return false;
    }
    if (exists) {
        // The owner can only be kept by a privileged process; the mode always.
        if (::fchown(made.fd, st.st_uid, st.st_gid) != 0) errno = 0;
        ::fchmod(made.fd, st.st_mode & 07777);
    }
    m_lockFd = made.fd;
    m_made = made.made;
    m_path = made.path.string();
    m_active = true;
    return true;
}

bool SaveTarget::sync(int fd) const {
    if (::fsync(fd) == 0) return true;
    // A pipe or a terminal written in place cannot be synced, and need not be.
    return m_inPlace && (errno == EINVAL || errno == EROFS);
}

bool SaveTarget::commit() {
    if (!m_active) return false;
    if (m_inPlace) {
        m_active = false;
        return true;
    }
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) {
        const int e = errno;
        abandon();
        errno = e;
        return false;
    }
    m_active = false;
    releaseLock();
    // The rename itself reaches the disk with the folder.
    std::string folder, name;
    splitPath(m_target, folder, name);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Temporaries of earlier saves of this file that were killed midway.
    files::removeLeftoverSaveTemporaries(m_target, m_made);
    return true;
}

void SaveTarget::abandon() {
    if (!m_active) return;
    m_active = false;
    if (!m_inPlace) {
        const int e = errno;
        ::unlink(m_path.c_str());
        releaseLock();
        errno = e;
    }
}

void SaveTarget::releaseLock() {
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
}
