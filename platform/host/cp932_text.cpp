/*
 * Converts text between CP932 and UTF-8, opening and closing an iconv descriptor on each call.
 * Failure gives an empty string, which an empty input also gives. The single-code lookup goes
 * through the same conversion.
 */
#include "platform/host/cp932_text.h"

#include <iconv.h>

#include <QList>
#include <QString>

namespace JQ {

std::string utf8FromCp932(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // A half-width katakana byte grows to three UTF-8 bytes, hence the factor.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // Leftover input counts as failure, so no partly converted text is returned.
    if (r == static_cast<size_t>(-1) || inLeft != 0) return {};
    out.resize(out.size() - outLeft);
    return out;
}

std::string cp932FromUtf8(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return {};
    out.resize(out.size() - outLeft);
    return out;
}

char32_t unicodeFromCp932Code(uint32_t code) {
    if (code == 0 || code > 0xFFFF) return 0;
    std::string bytes;
    // The lead byte goes first: 0x82A0 becomes 82 A0, which gives U+3042.
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    const QString text = QString::fromStdString(utf8FromCp932(bytes));
    const auto points = text.toUcs4();
    // A code such as 0x4142 decodes to two characters, "AB", and is refused.
    return points.size() == 1 ? points[0] : 0;
}

bool isUtf8(std::string_view bytes) {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Invalid bytes decode to replacement characters, so they do not come back the same.
    return QString::fromUtf8(raw).toUtf8() == raw;
}

}  // namespace JQ
