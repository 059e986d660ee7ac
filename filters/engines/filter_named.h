#pragma once
// A library engine carrying a filter command's undo label as its display name.

template <class Base>
class FilterNamed : public Base {
  public:
    template <class... Args>
    explicit FilterNamed(const char* name, Args... args) : Base(args...), name_(name) {}
    const char* displayName() override { return name_; }

  private:
    const char* name_;
};
