#pragma once
// A parameter dialog with a square picture pane in which the left button places a point: a
// press in the pane starts tracking and moves the point, moves while tracking move it and
// redraw, and the release moves it a last time and refreshes the controls from the record,
// which previews once (moving alone never previews). The pane is a back buffer: the face
// colour, the picture's rectangle in white, then the dialog's schematic clipped to that
// rectangle.

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_table_dialog.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/picture_pane.h"

template <int32_t Template>
class PicturePaneDialog : public FilterTableDialog<Template> {
  public:
    PicturePaneDialog(CFilterDialog& command, std::span<int32_t> record, int paneId,
                      QWidget* parent)
        : FilterTableDialog<Template>(command, record, parent) {
        if (QWidget* frame = dialogItem(*this, paneId)) {
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            pane_.place(frame->geometry());
        }
        // A move without the button ends a drag whose release went elsewhere.
        this->setMouseTracking(true);
    }

    const PicturePane& pane() const { return pane_; }
    bool tracking() const { return tracking_; }
    // Refits the picture's rectangle to a picture of this size.
    void setPictureSize(int32_t width, int32_t height) {
        pane_.fit(width, height);
        this->update();
    }
    // The back buffer as it is painted now.
    QImage paneImage() const {
        QImage buffer = padBuffer(pane_.side());
        QPainter p(&buffer);
        p.fillRect(pane_.picture, Qt::white);
        p.setClipRect(pane_.picture);
        drawSchematic(p);
        return buffer;
    }

  protected:
    // Draws into the buffer, clipped to the picture's rectangle (pane().picture).
    virtual void drawSchematic(QPainter& painter) const = 0;
    // Moves the point to the pointer (dialog pixels).
    virtual void pointTo(QPoint at) = 0;
    // After the last move of a drag, before the controls are refreshed.
    virtual void trackingEnded() {}

    PicturePane& paneGeometry() { return pane_; }

    void paintEvent(QPaintEvent* event) override {
        FilterTableDialog<Template>::paintEvent(event);
        QPainter p(this);
        drawPaneFrame(p, pane_.control);
        p.drawImage(pane_.drawing.topLeft(), paneImage());
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (event->button() != Qt::LeftButton || !pane_.control.contains(at)) {
            FilterTableDialog<Template>::mousePressEvent(event);
            return;
        }
        tracking_ = true;
        pointTo(at);
        this->update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!tracking_) return;
        if (!(event->buttons() & Qt::LeftButton)) {
            endTracking(event->position().toPoint());
            return;
        }
        pointTo(event->position().toPoint());
        this->update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !tracking_) return;
        endTracking(event->position().toPoint());
    }

  private:
    void endTracking(QPoint at) {
        tracking_ = false;
        FilterTableDialog<Template>::lastPreviewed()[0] = 0;
        pointTo(at);
        trackingEnded();
        this->update();
        // The edits' change handlers preview the new point once.
        this->refreshControls();
    }

    PicturePane pane_;
    bool tracking_ = false;
};
