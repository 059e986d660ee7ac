#include "ui/panel/book/ele_dlg_bar.h"

#include <QEvent>
#include <algorithm>

namespace {

// The area below the caption; it asks the main frame for room for the child and its margin.
class EleDlgBarClient : public QWidget {
  public:
    explicit EleDlgBarClient(QWidget* parent) : QWidget(parent) {}
    void setWanted(QSize size) {
        wanted_ = size;
        updateGeometry();
    }
    QSize sizeHint() const override { return wanted_; }

  private:
    QSize wanted_{200, 100};
};

}  // namespace

CEleDlgBar::CEleDlgBar(QWidget* parent) : QDockWidget(QStringLiteral("ﾌﾞｯｸﾂｰﾙ"), parent) {
    setObjectName(QString::number(kBarId));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The empty client widget marks the area below the caption; the child lies over it.
    client_ = new EleDlgBarClient(this);
    setWidget(client_);
    resize(200, 100);
}

void CEleDlgBar::setChild(QWidget* child) {
    if (child_) child_->removeEventFilter(this);
    child_ = child;
    if (child_) {
        child_->installEventFilter(this);
        // The bar offers the child its own width when it docks.
        static_cast<EleDlgBarClient*>(client_)->setWanted(
            QSize(child_->width() + 2 * kChildInset, 100));
        placeChild();
    }
}

QRect CEleDlgBar::clientRect() const {
    return client_->geometry();
}

void CEleDlgBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    placeChild();
}

bool CEleDlgBar::eventFilter(QObject* watched, QEvent* event) {
    // Whoever moves the child into the bar sizes it too; the bar's margin wins once it shows.
    if (watched == child_ && event->type() == QEvent::Show) placeChild();
    return QDockWidget::eventFilter(watched, event);
}

void CEleDlgBar::placeChild() {
    // A child that lives elsewhere (inside the command panel) is not the bar's to move.
    if (!child_ || child_->parentWidget() != this) return;
    const QRect client = clientRect();
    child_->setGeometry(client.x() + kChildInset, client.y() + kChildInset,
                        std::max(0, client.width() - 2 * kChildInset),
                        std::max(0, client.height() - 2 * kChildInset));
    child_->raise();
}
