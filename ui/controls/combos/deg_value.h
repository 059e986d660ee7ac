#pragma once
// A serialisable value of two 32-bit words. Nothing in the program creates or writes one; an
// archive that names the class gets one through create() and reads it with Serialize().

#include <cstdint>
#include <memory>

namespace JQ {
class ARCBase;
}

class CDEG {
  public:
    static constexpr const char* kClassName = "CDEG";
    static constexpr int32_t kSchema = 1;

    static std::unique_ptr<CDEG> create() { return std::make_unique<CDEG>(); }

    // Writes the two words in order when storing, else reads them back in the same order (an
    // archive that ends early throws JQ::Err 100005 and leaves the value as it was).
    void Serialize(JQ::ARCBase& archive, bool storing);

    uint32_t word[2] = {0, 0};
};
