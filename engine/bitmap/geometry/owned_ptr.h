#pragma once
// The owning pointer commands and edit actions hold a fresh undo record, outline or path object
// in while they work, so that an exception deletes it (through the object's virtual destructor);
// on success they release it and pass it on.

#include <memory>

namespace JQ {

template <class T>
using OwnedPtr = std::unique_ptr<T>;

}  // namespace JQ
