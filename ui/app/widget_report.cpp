#include "ui/app/widget_report.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/controls/control_id.h"
#include "platform/files/replacing_file.h"

namespace {

// One line of the list: the id and its rectangle in screen pixels.
struct WidgetReportLine {
    int id;
    QRect rect;
};

// Qt's pixels are the screen's times the window's device pixel ratio (1 without scaling).
QRect widgetReportScreenRect(const QWidget& widget, const QRect& local) {
    const QPoint global = widget.mapToGlobal(local.topLeft());
    const qreal ratio = widget.devicePixelRatioF();
    return {qRound(global.x() * ratio), qRound(global.y() * ratio), qRound(local.width() * ratio),
            qRound(local.height() * ratio)};
}

QString widgetReportFormat(const char* prefix, const WidgetReportLine& line) {
    return QStringLiteral("%1%2 %3 %4 %5 %6\n")
        .arg(QLatin1StringView(prefix))
        .arg(line.id)
        .arg(line.rect.x())
        .arg(line.rect.y())
        .arg(line.rect.width())
        .arg(line.rect.height());
}

bool widgetReportBefore(const WidgetReportLine& a, const WidgetReportLine& b) {
    return std::tuple(a.id, a.rect.y(), a.rect.x()) < std::tuple(b.id, b.rect.y(), b.rect.x());
}

// Watches the whole application: every show, hide, move or resize of a widget asks for one
// rewrite, which runs once the burst is over (a zero timer), and only when the list changed.
class WidgetReporter : public QObject {
  public:
    explicit WidgetReporter(std::filesystem::path target)
        : QObject(QCoreApplication::instance()), target_(std::move(target)) {
        rewrite_.setSingleShot(true);
        rewrite_.setInterval(0);
        QObject::connect(&rewrite_, &QTimer::timeout, this, [this] { rewrite(); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WidgetReporter() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }

    void retarget(std::filesystem::path target) {
        target_ = std::move(target);
        written_.reset();
        rewrite_.start();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                // A child moves with its window without events of its own: any widget counts.
                if (watched->isWidgetType() && !rewrite_.isActive()) rewrite_.start();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void rewrite() {
        const QString text = widgetReportText();
        if (written_ && *written_ == text) return;
        const QByteArray bytes = text.toUtf8();
        platform::ReplacingFile out{target_};
        if (!out.isOpen()) return;
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out.file()) !=
            size_t(bytes.size()))
            return;
        if (out.commit()) written_ = text;
    }

    std::filesystem::path target_;
    QTimer rewrite_;
    std::optional<QString> written_;  // what the file holds, once written
};

QPointer<WidgetReporter>& widgetReporter() {
    static QPointer<WidgetReporter> reporter;
    return reporter;
}

}  // namespace

void installWidgetReport() {
    QPointer<WidgetReporter>& reporter = widgetReporter();
    const char* target = std::getenv("LUMICRAFT_REPORT_WIDGETS");
    if (!target || !*target || !QCoreApplication::instance()) {
        delete reporter.data();
        return;
    }
    if (reporter)
        reporter->retarget(target);
    else
        reporter = new WidgetReporter(target);  // owned by the application object
}

QString widgetReportText() {
    std::vector<WidgetReportLine> controls;
    for (QWidget* widget : QApplication::allWidgets()) {
        const int id = platform::controlIdOf(*widget);
        if (id == 0 || !widget->isVisible()) continue;
        controls.push_back({id, widgetReportScreenRect(*widget, widget->rect())});
    }
    std::sort(controls.begin(), controls.end(), widgetReportBefore);
    // Open menus left to right, so a submenu follows the menu it opened from.
    std::vector<QMenu*> menus;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
            menus.push_back(menu);
    std::sort(menus.begin(), menus.end(), [](const QMenu* a, const QMenu* b) {
        return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
    QString text;
    for (const WidgetReportLine& line : controls) text += widgetReportFormat("", line);
    for (QMenu* menu : menus)
        for (QAction* item : menu->actions()) {
            const int id = platform::controlIdOf(*item);
            const QRect rect = menu->actionGeometry(item);
            if (id == 0 || !item->isVisible() || rect.isEmpty()) continue;
            text += widgetReportFormat("MENU ", {id, widgetReportScreenRect(*menu, rect)});
        }
    return text;
}
