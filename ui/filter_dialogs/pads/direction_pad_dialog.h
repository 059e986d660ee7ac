#pragma once
// A waiting-preview dialog with a direction pad: a disc (or a square picture area) drawn over a
// hidden static's rectangle.
// A press in the rectangle starts a drag that sets the record from the pointer; the preview
// waits for the release (or for a move without the button, when the release went elsewhere)
// and then 250 ms more. Each dialog says how a pointer sets its record and how its pad looks.

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"
#include "ui/filter_dialogs/pads/waiting_preview_dialog.h"

// The pad most dialogs draw: the face, `ticks` marks from `firstTick` and the needle, angles in
// degrees clockwise from straight up.
QImage drawTickedPad(int side, int ticks, double firstTick, double needle);

template <int32_t Template>
class DirectionPadDialog : public WaitingPreviewDialog<Template> {
    using Base = WaitingPreviewDialog<Template>;

  public:
    DirectionPadDialog(CFilterDialog& command, std::span<int32_t> record, int padId,
                       QWidget* parent)
        : Base(command, record, parent) {
        // The static only lends its rectangle; the dialog draws the pad there.
        if (QWidget* frame = dialogItem(*this, padId)) {
            frame->hide();
            padFrame_ = frame->geometry();
            pad_ = padSquareIn(padFrame_);
        }
        // A move without the button ends a drag released outside the dialog.
        this->setMouseTracking(true);
    }

    // The hidden static's rectangle (pointer and centre) and the drawn square.
    QRect padFrameRect() const { return padFrame_; }
    QRect padRect() const { return pad_; }
    QPoint padCentrePoint() const { return padCentre(padFrame_); }
    bool dragging() const { return this->dragging_; }

  protected:
    // Sets the record's pad fields from a pointer in dialog coordinates.
    virtual void pointToDirection(QPoint at) = 0;
    // The pad as it shows the current record, side x side.
    virtual QImage drawPad(int side) const = 0;
    // A disc shows through the ellipse inscribed in the square; an area shows whole.
    virtual bool padIsDisc() const { return true; }

    void updateEnabling() override { this->update(pad_); }

    void paintEvent(QPaintEvent* event) override {
        Base::paintEvent(event);
        if (pad_.isEmpty()) return;
        QPainter painter(this);
        if (padIsDisc())
            paintThroughEllipse(painter, pad_, drawPad(pad_.width()));
        else
            painter.drawImage(pad_.topLeft(), drawPad(pad_.width()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (event->button() != Qt::LeftButton || !padFrame_.contains(at)) {
            Base::mousePressEvent(event);
            return;
        }
        this->dragging_ = true;
        setFrom(at);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!this->dragging_) return;
        if (event->buttons() & Qt::LeftButton) {
            setFrom(event->position().toPoint());
            // The edits follow the drag; their change handlers wait while it lasts.
            this->refreshControls();
            return;
        }
        // The release went elsewhere: the drag ends where the pad stands.
        endDrag();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !this->dragging_) return;
        // Even outside the pad, the release point counts.
        setFrom(event->position().toPoint());
        endDrag();
    }

  private:
    void setFrom(QPoint at) {
        pointToDirection(at);
        this->update(pad_);
    }

    void endDrag() {
        this->dragging_ = false;
        Base::lastPreviewed()[0] = 0;
        this->refreshControls();
        // A pad-only dialog has no edit whose change handler would start the wait.
        this->previewIfChanged();
        this->update(pad_);
    }

    QRect padFrame_, pad_;
};
