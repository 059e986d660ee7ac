/*
 * Holds one flag per thread, which stays raised until clear() runs on that thread.
 */
#include "imgcore/core/load_notes.h"

namespace ImgLoadNotes {

namespace {

thread_local bool damagedFile = false;

}  // namespace

void clear() {
    damagedFile = false;
}

void noteDamaged() {
    damagedFile = true;
}

bool damaged() {
    return damagedFile;
}

}  // namespace ImgLoadNotes
