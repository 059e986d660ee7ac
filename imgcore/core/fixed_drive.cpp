#include "imgcore/core/fixed_drive.h"

#include <linux/magic.h>
#include <sys/statfs.h>

bool isFixedDrive(const char* path) {
    if (!path || path[0] != '/') return false;
    struct statfs fs {};
    if (statfs(path, &fs) != 0) return false;
    // Network and removable-media file systems do not count as fixed.
    switch (static_cast<unsigned long>(fs.f_type)) {
        case NFS_SUPER_MAGIC:
        case SMB_SUPER_MAGIC:
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x65735546:  // FUSE
        case MSDOS_SUPER_MAGIC:
        case ISOFS_SUPER_MAGIC:
        case 0x15013346:  // UDF
        case 0x2011BAB0:  // exFAT
            return false;
        default:
            return true;
    }
}
