#pragma once
// The shake engine: pixels move along a sum of sine waves damped by a radial cosine around the
// area's centre, as if seen through rippling water.

#include <vector>

#include "filters/third/engines/filter_displace.h"

class FilterShake : public FilterDisplace {
  public:
    double amplitude = 16;  // A, 1..50
    double frequency = 8;   // F, the rate 1..100 times 0.2

    FilterShake() : FilterDisplace("揺らぎ") {}
    // The source position of (x, y) in an area of width x height.
    static DisplacePoint shakeMap(double amplitude, double frequency, int32_t width, int32_t height,
                                  int32_t x, int32_t y);

    // The run's form of shakeMap: the sines and cosines of each column, row, diagonal and
    // antidiagonal computed once. Bit for bit the same positions.
    void prepareMap(int32_t width, int32_t height) override;
    void prepareRow(int32_t y) override;
    DisplacePoint mapPoint(int32_t x, int32_t y) const override;

  private:
    int32_t width_ = 1, height_ = 1;
    // Per column x: cos, sin of F x. Per row y: sin F y, cos F y / 2. Per x + y: sin L, cos L,
    // cos 2L, sin s, cos s. Per y - x (from -(W - 1)): sin 2v, cos v.
    std::vector<double> cosAx_, sinAx_, sinBy_, cosHalfBy_;
    std::vector<double> sinL_, cosL_, cos2L_, sinS_, cosS_;
    std::vector<double> sin2V_, cosV_;
    // The damping of row dampingRow_ (-1: none yet) by distance from the centre column.
    std::vector<double> rowDamping_;
    int32_t dampingRow_ = -1;
};

class FilterShakeWithData final : public FilterShake {};
