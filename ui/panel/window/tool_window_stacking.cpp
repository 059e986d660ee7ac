#include "ui/panel/window/tool_window_stacking.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// The watch's object name: the owner finds its tool windows' watches by it.
constexpr char kOwnerWatchName[] = "toolWindowOwnerWatch";

class OwnerWatch final : public QObject {
  public:
    OwnerWatch(QWidget& tool, QWidget& owner) : QObject(&tool), tool_(&tool), owner_(&owner) {
        setObjectName(QLatin1String(kOwnerWatchName));
        owner.installEventFilter(this);
    }

    bool watches(const QWidget& owner) const { return owner_ == &owner; }

    void raiseTool() {
        if (tool_ && tool_->isVisible()) tool_->raise();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != owner_ || !tool_) return false;
        switch (event->type()) {
            case QEvent::Show:
                // The owner's show event comes before its window is mapped: map the tool window
                // again once the owner's map request has gone out, so the window manager sees
                // the owner first.
                QMetaObject::invokeMethod(
                    this, [this] { remap(); }, Qt::QueuedConnection);
                break;
            case QEvent::WindowActivate:
                raiseTool();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void remap() {
        if (!tool_ || !owner_ || !tool_->isVisible() || !owner_->isVisible()) return;
        // Hidden and shown at once: the tool keeps its place, its enabled state and its focus
        // policy; only its native window is unmapped and mapped again.
        const bool activating = !tool_->testAttribute(Qt::WA_ShowWithoutActivating);
        tool_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        tool_->hide();
        tool_->show();
        tool_->setAttribute(Qt::WA_ShowWithoutActivating, !activating);
        tool_->raise();
    }

    QPointer<QWidget> tool_;
    QPointer<QWidget> owner_;
};

}  // namespace

void keepAboveOwner(QWidget& tool) {
    // Only an X window manager stacks by the transient hint it read as the window was mapped;
    // elsewhere (offscreen, Wayland) a hidden and shown tool window would only take the focus.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QWidget* parent = tool.parentWidget();
    if (!parent) return;
    new OwnerWatch(tool, *parent->window());
}

void raiseToolWindows(QWidget& owner) {
    for (QObject* found : owner.findChildren<QObject*>(QLatin1String(kOwnerWatchName)))
        if (auto* watch = dynamic_cast<OwnerWatch*>(found); watch && watch->watches(owner))
            watch->raiseTool();
}
