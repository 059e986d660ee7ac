/*
 * Forwards free function calls to the traits class, with the tile type deduced from the argument,
 * so the plane templates need not name it. setDirty is the exception: it sets the tile's own
 * field.
 */
#pragma once
// The planes' unqualified spelling of the tile operations they use; each is TileTraits<Tile>
// (tile_traits.h), where the three tile types are told apart.

#include <cstdint>

#include "engine/bitmap/tiles/tile_traits.h"

namespace JQ::plane_ops {

// False means value stands for the whole tile, unless the super-tile holds a packed record for it.
template <class T>
bool hasMemory(const T& t) {
    return TileTraits<T>::hasMemory(t);
}
template <class T>
uint16_t get(const T& t, int x, int y) {
    return TileTraits<T>::get(t, x, y);
}
template <class T>
void getSpan(const T& t, int x, int y, int n, uint16_t* out) {
    TileTraits<T>::getSpan(t, x, y, n, out);
}
// Call before changing samples, as setPixel does before put.
template <class T>
void prepare(T& t) {
    TileTraits<T>::prepare(t);
}
template <class T>
void put(T& t, int x, int y, uint16_t v) {
    TileTraits<T>::put(t, x, y, v);
}
template <class T>
void putSpan(T& t, int x, int y, int n, const uint16_t* v) {
    TileTraits<T>::putSpan(t, x, y, n, v);
}
template <class T>
void fillSpan(T& t, int x, int y, int n, uint16_t v) {
    TileTraits<T>::fillSpan(t, x, y, n, v);
}
template <class T>
void invertTile(T& t) {
    TileTraits<T>::invert(t);
}
template <class T>
int64_t tileBytes(const T& t) {
    return TileTraits<T>::memoryBytes(t);
}
// w and h limit the work to the part inside the plane.
template <class T>
bool compactArea(T& t, int w, int h) {
    return TileTraits<T>::compactArea(t, w, h);
}
template <class T>
void setDirty(T& t) {
    t.dirty = 1;
}

}  // namespace JQ::plane_ops
