#include "imgcore/dialogs/w32_helpers.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include <QFont>
#include <cstring>
#include <filesystem>

QFont createPointFont(const char* face, int points) {
    struct Substitute {
        const char* face;
        const char* family;
    } static const substitutes[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    const char* family = face ? face : "";
    for (const Substitute& s : substitutes)
        if (std::strcmp(family, s.face) == 0) family = s.family;
    QFont f(QString::fromUtf8(family));
    f.setPointSize(points);
    return f;
}

std::string resolveShortcut(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return {};
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) return {};
    return target.string();
}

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
