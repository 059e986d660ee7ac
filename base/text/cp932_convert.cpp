#include "base/text/cp932_convert.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One iconv conversion, closed with its owner.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can onto `out`; false at a sequence it cannot convert
    // (EILSEQ or EINVAL), `in` then pointing at it.
    bool run(std::string_view& in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        bool converted = true;
        while (left > 0) {
            char buffer[256];
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                converted = false;
                break;
            }
        }
        in = std::string_view(src, left);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return converted;
    }

  private:
    iconv_t cd_;
};

std::optional<std::string> convertWhole(const char* to, const char* from, std::string_view text) {
    Iconv cd(to, from);
    if (!cd.ok()) return std::nullopt;
    std::string out;
    if (!cd.run(text, out)) return std::nullopt;
    return out;
}

// The byte length of the UTF-8 sequence starting `text`; 0 when it starts none.
size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t n = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
    if (n == 0 || n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    return n;
}

// ASCII has the same bytes in both: the many plain names the record writers pass need no
// conversion.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> cp932FromUtf8(std::string_view utf8) {
    return convertWhole("CP932", "UTF-8", utf8);
}

std::optional<std::string> utf8FromCp932Text(std::string_view cp932) {
    return convertWhole("UTF-8", "CP932", cp932);
}

namespace {

// Converts what it can; each piece the target cannot hold becomes the marker, and skipOf says how
// many source bytes that piece took.
template <class SkipOf>
std::string convertMarking(const char* to, const char* from, std::string_view text,
                           std::string_view marker, SkipOf skipOf) {
    if (isAscii(text)) return std::string(text);
    Iconv cd(to, from);
    std::string out;
    if (!cd.ok()) return out;
    while (!cd.run(text, out)) {
        out += marker;
        text.remove_prefix(skipOf(text));
    }
    return out;
}

}  // namespace

std::string cp932FromUtf8Marked(std::string_view utf8) {
    return convertMarking("CP932", "UTF-8", utf8, "?", [](std::string_view rest) {
        const size_t n = utf8SequenceLength(rest);
        return n == 0 ? size_t{1} : n;
    });
}

std::string utf8FromCp932Shown(std::string_view cp932) {
    return convertMarking("UTF-8", "CP932", cp932, kReplacement,
                          [](std::string_view) { return size_t{1}; });
}

std::string cp932Unrepresentable(std::string_view utf8) {
    Iconv cd("CP932", "UTF-8");
    std::string refused;
    std::string ignored;
    const auto refuse = [&refused](std::string_view character) {
        if (refused.find(character) == std::string::npos) refused.append(character);
    };
    while (!utf8.empty()) {
        const size_t n = utf8SequenceLength(utf8);
        if (n == 0) {
            refuse(kReplacement);
            utf8.remove_prefix(1);
            continue;
        }
        std::string_view character = utf8.substr(0, n);
        if (!cd.ok() || !cd.run(character, ignored)) refuse(utf8.substr(0, n));
        ignored.clear();
        utf8.remove_prefix(n);
    }
    return refused;
}
