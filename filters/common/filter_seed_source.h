#pragma once
// Where effect engines take the wall-clock seconds that seed their random patterns. Tests and
// the probe install a fixed source so a run repeats; without one the system clock serves.

#include <cstdint>

class FilterSeedSource {
  public:
    virtual ~FilterSeedSource() = default;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t timeSeconds() const = 0;
};

// The installed source's time, or the system clock's.
int64_t filterTimeSeconds();
// Installs a source (null restores the system clock). The source must outlive its use.
void setFilterSeedSource(const FilterSeedSource* source);

// A source that always gives the same time.
class FixedFilterSeedSource : public FilterSeedSource {
  public:
    explicit FixedFilterSeedSource(int64_t seconds) : seconds_(seconds) {}
    int64_t timeSeconds() const override { return seconds_; }

  private:
    int64_t seconds_;
};
