/*
 * Converts text between CP932 and UTF-8 through iconv, with one loop serving both directions. The
 * result is all or nothing: invalid or cut-off input gives nullopt, not the part converted so far,
 * while empty input gives an empty string.
 */
#include "app/text/cp932_convert.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

std::optional<std::string> convertWithIconv(const char* to, const char* from,
                                            std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        // E2BIG only means that the 256-byte buffer is full. Its contents are already appended and
        // in has advanced, so the loop continues from there.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> cp932FromUtf8(std::string_view utf8) {
    return convertWithIconv("CP932", "UTF-8", utf8);
}

std::optional<std::string> utf8FromCp932Text(std::string_view cp932) {
    return convertWithIconv("UTF-8", "CP932", cp932);
}
