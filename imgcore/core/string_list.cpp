/*
 * Handles lists of strings stored back to back, each ended by a zero byte, with an empty string
 * closing the list; an entry can therefore not be empty itself. The walks step by string length
 * plus one until they meet that closing zero. Copying and appending write into buffers the caller
 * must have made large enough. Two helpers at the end work on single strings.
 */
#include "imgcore/core/string_list.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstring>

unsigned _tcszzlen(const char* list) {
    // n ends as the offset of the closing zero: "ab", "c" gives 3 + 2 = 5.
    unsigned n = 0;
    while (list[n]) n += static_cast<unsigned>(std::strlen(list + n)) + 1;
    return n;
}

namespace {

// Compares two lists string by string; a shorter list orders first.
template <typename Cmp>
int compareLists(const char* a, const char* b, Cmp cmp) {
    for (;;) {
        if (!*a) return *b ? -1 : 0;
        if (!*b) return 1;
        if (const int c = cmp(a, b)) return c;
        a += std::strlen(a) + 1;
        b += std::strlen(b) + 1;
    }
}

}  // namespace

int _tcszzcmp(const char* a, const char* b) {
    return compareLists(a, b, [](const char* x, const char* y) {
        const int c = std::strcmp(x, y);
        return (c > 0) - (c < 0);
    });
}

int _tcszzicmp(const char* a, const char* b) {
    return compareLists(a, b, strcasecmp);
}

char* _tcszzstr(const char* list, const char* key) {
    if (!key || !*key) return nullptr;
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        if (strcasecmp(p, key) == 0) return const_cast<char*>(p);
    return nullptr;
}

char* _tcszzcpy(char* dst, const char* src) {
    unsigned n = _tcszzlen(src);
    std::memmove(dst, src, n);
    dst[n] = 0;
    // An empty list is written as two zeros, so dst needs two bytes even then; otherwise it needs
    // n + 1.
    if (n == 0) dst[1] = 0;
    return dst;
}

char* _tcszzcat(char* dst, const char* src) {
    char* end = dst + _tcszzlen(dst);
    _tcszzcpy(end, src);
    // Answers where the appended part begins, not dst.
    return end;
}

unsigned _tcszznum(const char* list) {
    unsigned n = 0;
    for (const char* p = list; *p; p += std::strlen(p) + 1) ++n;
    return n;
}

char* _tcszzpos(const char* list, int n) {
    const char* p = list;
    // An n past the end yields the closing zero, not null.
    for (int i = 0; i < n && *p; ++i) p += std::strlen(p) + 1;
    return const_cast<char*>(p);
}

char* _tcsistr(const char* text, const char* key) {
    if (!*key) return const_cast<char*>(text);
    size_t k = std::strlen(key);
    for (const char* p = text; *p; ++p)
        if (strncasecmp(p, key, k) == 0) return const_cast<char*>(p);
    return nullptr;
}

char* _tcscomma(int value, char* buffer) {
    char digits[16];
    int len = std::snprintf(digits, sizeof digits, "%d", value);
    const char* d = digits;
    char* out = buffer;
    if (*d == '-') {
        *out++ = *d++;
        --len;
    }
    // Length of the leading group, with the sign already taken off: 1234567 has 7 digits, so first
    // is 1 and commas precede digits 1 and 4, giving 1,234,567.
    int first = len % 3 ? len % 3 : 3;
    for (int i = 0; i < len; ++i) {
        if (i >= first && (i - first) % 3 == 0) *out++ = ',';
        *out++ = d[i];
    }
    *out = 0;
    return buffer;
}
