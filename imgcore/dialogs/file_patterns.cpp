/*
 * Splits the file-name field into names in one left-to-right pass, sizes the buffer for several
 * names and fills the remembered extension field; the functions share no state.
 */
#include "imgcore/dialogs/file_patterns.h"

#include <climits>
#include <cstring>

int parseSpecs(const char* names, int index, std::string* name) {
    if (name) name->clear();
    if (!names) return 0;
    int count = 0;
    const char* p = names;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* begin;
        const char* end;
        if (*p == '"') {
            begin = p + 1;
            end = std::strchr(begin, '"');
            if (!end) return -1;
            p = end + 1;
        } else {
            begin = p;
            end = p + std::strlen(p);
            p = end;
        }
        const size_t len = static_cast<size_t>(end - begin);
        if (len == 0) continue;
        if (count == index && name) name->assign(begin, len);
        ++count;
    }
    return count;
}

int fileBufferSize(int maximum) {
    // INT_MAX / 260 is 8259552, so the largest count let through is 8259551, which gives
    // 2147483520 bytes and still fits an int.
    if (maximum <= 0 || maximum >= INT_MAX / MAX_PATH_BYTES) return 0;
    return (maximum + 1) * MAX_PATH_BYTES;
}

void storeRememberedExtension(char (&field)[4], const char* extension) {
    std::memset(field, 0, sizeof field);
    if (extension) std::strncpy(field, extension, sizeof field - 1);
}
