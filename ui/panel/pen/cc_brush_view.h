#pragma once
// The tip previews beside the preset grids: the current preset's tip drawn large with its
// diameter. The soft and air previews carry the turn and squeeze handles; a handle drag stores
// the record's flatness and angle at the release and tells the page (code 1). A press that
// misses the handles passes through (code 2 for moves, 3 at the release).

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "ui/panel/pen/transform_handles.h"

namespace JQ {
class DataBrushParaBase;
}

class CcTipView : public QWidget {
  public:
    // The record shown (not owned); null shows nothing.
    void setRecord(JQ::DataBrushParaBase* record);
    JQ::DataBrushParaBase* record() const { return record_; }
    int controlId() const { return controlId_; }
    // The picture of the whole client as the next paint draws it (null without a record).
    QImage renderClient();

  protected:
    CcTipView(QWidget* parent, int controlId);
    virtual QImage tipPicture(const JQ::DataBrushParaBase& record, int side) const = 0;
    // Drawn over the tip and its diameter.
    virtual void drawOverlay(QImage&) {}
    void paintEvent(QPaintEvent* event) override;
    // The tip and diameter of the last full paint, copied under a drag's overlay.
    QImage tip_;

  private:
    JQ::DataBrushParaBase* record_ = nullptr;
    int controlId_;
};

class CcHardView : public CcTipView {
  public:
    CcHardView(QWidget* parent, int controlId) : CcTipView(parent, controlId) {}

  protected:
    QImage tipPicture(const JQ::DataBrushParaBase& record, int side) const override;
};

class CcLineView : public CcTipView {
  public:
    CcLineView(QWidget* parent, int controlId) : CcTipView(parent, controlId) {}

  protected:
    QImage tipPicture(const JQ::DataBrushParaBase& record, int side) const override;
};

class CcAirView : public CcTipView {
  public:
    enum : uint32_t { kHandlesReleased = 1, kPassMove = 2, kPassRelease = 3 };

    CcAirView(QWidget* parent, int controlId) : CcTipView(parent, controlId) {}
    void setShowHandles(bool shown);
    bool handlesShown() const { return showHandles_; }
    const TransformHandles& handles() const { return handles_; }
    // The picture of a drag step: the stored tip with the moved handles.
    QImage dragFrame() const;

  protected:
    QImage tipPicture(const JQ::DataBrushParaBase& record, int side) const override;
    void drawOverlay(QImage& target) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void notifyParent(uint32_t code);

    enum DragMode { kDragAngle = 0, kDragFlatness = 1 };
    bool showHandles_ = true;
    bool dragging_ = false;
    bool passing_ = false;
    int dragMode_ = kDragAngle;
    QImage dragImage_;
    TransformHandles handles_;
};

class CcBrushView : public CcAirView {
  public:
    using CcAirView::CcAirView;
};
