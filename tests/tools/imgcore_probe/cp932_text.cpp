/*
 * Converts CP932 text to UTF-8 with iconv, through a 256-byte buffer emptied into the result on
 * every pass; without a converter the text comes back unchanged.
 */
#include "tests/tools/imgcore_probe/cp932_text.h"

#include <iconv.h>

#include <cerrno>

std::string cp932ToUtf8(const std::string& text) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    char buf[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        // E2BIG only means buf is full, and the next pass carries on from in.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back(*in++);  // not CP932: the byte as it is
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
