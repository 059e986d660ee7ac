// Writes the default colour-matching table file: make_default_cmm OUT.ycm
#include <cstdio>

#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_cmm OUT.ycm\n");
        return 1;
    }
    // Starts with unallocated tables; the fill below sizes them before it writes.
    JQ::ColorMatchTables tables;
    JQ::fillDefaultColorMatchTables(tables);
    // A failed write exits with 1, like wrong usage, so callers can tell it from success.
    if (!tables.write(argv[1])) {
        std::fprintf(stderr, "make_default_cmm: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
