#pragma once
// The part of a filter command object that the factory and the recorder's player need: it is
// deleted through this base and answers the recorder code its command records.

#include <cstdint>

class CFilterBase {
  public:
    virtual ~CFilterBase() = default;
    virtual int32_t macroId() const { return 0; }
};
