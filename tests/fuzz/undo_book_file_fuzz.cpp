// Fuzz target of the undo book's snapshot reader: any bytes either give a snapshot with an image
// or none, never a crash; a snapshot's text fields never read past their 260 bytes, and a name
// set from them keeps its terminator.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/bitmap/node/fbitmap.h"
#include "ui/books/undo/undo_book_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::optional<undobook::Snapshot> s = undobook::parseSnapshot(std::span(data, size));
    if (!s) return 0;
    if (!s->image) std::abort();
    for (const std::string& text :
         {s->header.storedPath(), s->header.second(), s->header.third(), s->header.displayName()})
        if (text.size() > undobook::kTextFieldSize) std::abort();
    undobook::Header renamed = s->header;
    renamed.setDisplayName(s->header.displayName() + s->header.second());
    if (renamed.bytes[undobook::kNameOffset + undobook::kTextFieldSize - 1] != 0) std::abort();
    if (renamed.second() != s->header.second()) std::abort();
    return 0;
}
