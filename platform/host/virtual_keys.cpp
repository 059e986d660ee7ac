/*
 * Translates keys in two lookups over constant data: a Qt key becomes a virtual-key number, and
 * that number becomes a library code. Neither step keeps state, and 0 stands for no match in both,
 * so a key unknown to the first step also comes out of the second as 0.
 */
#include "platform/host/virtual_keys.h"

#include <Qt>

namespace JQ {

namespace {

struct KeyPair {
    int from;
    int32_t to;
};

// Only the keys the library or the program's shortcuts read; letters and digits follow below.
constexpr KeyPair kQtToVirtual[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
};

// Not a plain offset from 37: Right (39) gives 2004 while Up (38) gives 2005.
constexpr KeyPair kVirtualToLibrary[] = {
    {9, 9},     {16, 2000}, {17, 2001}, {37, 2003}, {39, 2004},
    {38, 2005}, {40, 2006}, {33, 2007}, {34, 2008},
};

}  // namespace

int32_t virtualKeyFromQt(int qtKey) {
    // Letters, digits and function keys run without gaps in Qt's enumeration, so an offset is
    // enough: Key_F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& pair : kQtToVirtual)
        if (pair.from == qtKey) return pair.to;
    return 0;
}

int32_t libraryKeyFromVirtual(int32_t virtualKey) {
    for (const auto& pair : kVirtualToLibrary)
        if (pair.from == virtualKey) return pair.to;
    return 0;
}

}  // namespace JQ
