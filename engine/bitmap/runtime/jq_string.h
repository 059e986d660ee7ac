#pragma once
// Counted string: text with its NUL, or null for the empty string. length = strlen + 1 (0 when
// empty) and capacity always equals length.

#include <cstdint>

namespace JQ {

class String {
  public:
    char* text = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;

    String() = default;
    String(const char* s);  // NOLINT: implicit like the text it holds
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String();

    // Replaces the text (null empties it); returns the new length.
    int32_t set(const char* s);
    // The text, or "" when empty.
    const char* c_str() const { return text ? text : ""; }
    bool empty() const { return text == nullptr; }
};

bool operator==(const String& a, const String& b);

}  // namespace JQ
