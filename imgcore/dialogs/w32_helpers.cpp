/*
 * Stands in for two Windows services, fonts by face name and shortcut targets, using Qt and the
 * standard file system library.
 */
#include "imgcore/dialogs/w32_helpers.h"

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
    // The match is byte for byte; a name not in the table goes to Qt unchanged.
    for (const Substitute& s : substitutes)
        if (std::strcmp(family, s.face) == 0) family = s.family;
    QFont f(QString::fromUtf8(family));
    f.setPointSize(points);
    return f;
}

std::string resolveShortcut(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return {};
    // canonical reports a missing target through ec instead of throwing.
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) return {};
    return target.string();
}
