/*
 * Converts the text in metafile records to QString and picks the font family to draw it with.
 * Bytes in a character set go through iconv to UTF-8 first, UTF-16LE is assembled unit by unit,
 * and Japanese faces are renamed. The functions share no state.
 */
#include "imgcore/formats/wmf/meta_text.h"

#include <iconv.h>

#include <string>

namespace {
enum : int { kShiftJisCharset = 128 };
}

QString decodeCharsetText(std::span<const uint8_t> bytes, int charset) {
    const char* code = charset == kShiftJisCharset ? "CP932" : "CP1252";
    iconv_t cd = iconv_open("UTF-8", code);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
    // Four output bytes per input byte leave room for the longest UTF-8 sequence: 3 bytes in get a
    // buffer of 16.
    std::string in(bytes.begin(), bytes.end()), out(bytes.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    while (srcLeft > 0) {
        // On failure iconv has moved src and dst past what it converted, so the loop resumes
        // behind the dropped byte.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (dstLeft < 4) break;
        ++src;  // a byte the code page does not map: dropped
        --srcLeft;
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(dst - out.data()));
}

QString decodeUtf16Text(std::span<const uint8_t> bytes) {
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size() / 2));
    // An odd last byte is ignored: 5 bytes give 2 units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        s.append(QChar(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8))));
    return s;
}

QString fontFamilyFor(const QString& face) {
    const bool mincho = face.contains(QStringLiteral("明朝"));
    const bool gothic = face.contains(QStringLiteral("ゴシック"));
    if (!mincho && !gothic) return face;
    // A full-width or plain P counts: "ＭＳ Ｐ明朝" becomes "IPAPMincho".
    const bool proportional = face.contains(QChar(0xFF30)) || face.contains(QLatin1Char('P'));
    return QStringLiteral("IPA") + (proportional ? QStringLiteral("P") : QString()) +
           (mincho ? QStringLiteral("Mincho") : QStringLiteral("Gothic"));
}
