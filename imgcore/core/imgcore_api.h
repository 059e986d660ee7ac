#pragma once
// Imgcore's interface. Both libraries of Imgcore (libimgcore.so and its GUI part) are built with
// hidden visibility: what a program, a tool or the other part calls carries IMGCORE_API and is
// exported; everything else stays inside its library, which binds its own calls at link time,
// so no definition of the same name elsewhere in a process can replace one of Imgcore's.
#define IMGCORE_API __attribute__((visibility("default")))
