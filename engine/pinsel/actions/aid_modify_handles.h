#pragma once
// The interactive float transforms: scale by the corners, rotate about the centre, free
// transform of each corner, parallelogram by an edge and trapezoid by symmetric corners.

#include <array>
#include <cstdint>

#include "engine/pinsel/actions/aid_modify.h"

namespace JQ::Pinsel {

class AidResize : public AidModify {
  public:
    RectF target;
    int32_t interpolation;
    RectF savedTarget;
    explicit AidResize(DocImageState* doc, int32_t kind = 0)
        : AidModify(doc), interpolation(kind) {}
    const char* title() override { return "拡大縮小"; }
    void initGeometry(Engine&) override { target = source; }
    void handles(TmpPolygon& out) override;
    void saveGeometry() override { savedTarget = target; }
    void restoreGeometry() override { target = savedTarget; }
    bool dragHandle(Engine& engine, int32_t handle, const TmpPoint& delta) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
    void transformRows(Engine& engine, FBitmap& f, FBitmap& src, int32_t first,
                       int32_t last) override;
    void showHandles(Engine& engine) override;

  private:
    // The signed factors from the source rectangle to the target; one pair serves every float's
    // size and place, so the group keeps its arrangement.
    void scaleFactors(float& sx, float& sy) const;
    // The signed size of the transformed float.
    void scaledSize(const FBitmap& src, int32_t& w, int32_t& h) const;
};

class AidRotate : public AidModify {
  public:
    double angle = 0;  // radians
    double savedAngle = 0;
    using AidModify::AidModify;
    const char* title() override { return "自由回転"; }
    void initGeometry(Engine&) override { angle = 0; }
    void handles(TmpPolygon& out) override;
    void saveGeometry() override { savedAngle = angle; }
    void restoreGeometry() override { angle = savedAngle; }
    bool dragHandle(Engine& engine, int32_t handle, const TmpPoint& delta) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
    void transformRows(Engine& engine, FBitmap& f, FBitmap& src, int32_t first,
                       int32_t last) override;

  private:
    TmpPoint centre() const;
    TmpPoint turned(TmpPoint p) const;
};

class AidTransform : public AidModify {
  public:
    using Quad4 =
        std::array<TmpPoint, 4>;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
    Quad4 sourceQuad{};
    Quad4 targetQuad{};
    Quad4 savedQuad{};
    using AidModify::AidModify;
    const char* title() override { return "自由変形"; }
    void initGeometry(Engine&) override;
    void handles(TmpPolygon& out) override;
    void outline(TmpPolygon& out) override;
    void saveGeometry() override { savedQuad = targetQuad; }
    void restoreGeometry() override { targetQuad = savedQuad; }
    bool dragHandle(Engine& engine, int32_t handle, const TmpPoint& delta) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
    void transformRows(Engine& engine, FBitmap& f, FBitmap& src, int32_t first,
                       int32_t last) override;
    // Where a point of the source rectangle lands in the target quadrilateral.
    TmpPoint map(TmpPoint p) const;
};

class AidSlant : public AidTransform {
  public:
    int32_t axisMode = 0;  // 0 undecided, 1 top and bottom edges, 2 left and right edges
    using AidTransform::AidTransform;
    const char* title() override { return "平行四辺形"; }
    // Each move of a drag starts again from the state at its press: the first drag decides the
    // axis from the handle pressed, whose number is of the undecided numbering.
    void saveGeometry() override {
        AidTransform::saveGeometry();
        savedAxisMode = axisMode;
    }
    void restoreGeometry() override {
        AidTransform::restoreGeometry();
        axisMode = savedAxisMode;
    }
    void handles(TmpPolygon& out) override;
    bool dragHandle(Engine& engine, int32_t handle, const TmpPoint& delta) override;

  private:
    int32_t savedAxisMode = 0;
};

class AidTrapezoid : public AidSlant {
  public:
    using AidSlant::AidSlant;
    const char* title() override { return "台形"; }
    void handles(TmpPolygon& out) override;
    bool dragHandle(Engine& engine, int32_t handle, const TmpPoint& delta) override;
};

}  // namespace JQ::Pinsel
