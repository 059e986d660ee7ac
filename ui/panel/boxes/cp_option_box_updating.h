#pragma once
// The option box's updating flag held for a scope: set on entry, the value found restored on
// exit, so nested set operations leave the outer one's flag as it was.

#include "ui/panel/boxes/cp_option_box.h"

class CpOptionBox::Updating {
  public:
    explicit Updating(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Updating() { flag_ = saved_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

  private:
    bool& flag_;
    bool saved_;
};
