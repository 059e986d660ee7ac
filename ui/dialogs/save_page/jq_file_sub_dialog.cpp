/*
 * Hosts a panel as a child widget of a window supplied by the caller. create builds the widget and
 * its controls, panel messages reach userMessage through the widget's event, and the widget's
 * destructor calls windowClosing, which runs onStoreInfo. loadInfo hands the panel the block it
 * works on.
 */
#include "ui/dialogs/save_page/jq_file_sub_dialog.h"

#include <QEvent>

#include "imgcore/dialogs/dialog_widget.h"
#include "platform/controls/control_id.h"

namespace {

// The panel's window: forwards the library's panel message and its own end to the panel.
class FileSubDialogWindow : public QWidget {
  public:
    FileSubDialogWindow(JQFileSubDialog& panel, QWidget* parent) : QWidget(parent), panel_(panel) {}
    // Runs before QWidget deletes the children, so the controls still exist when the panel stores
    // its values.
    ~FileSubDialogWindow() override { panel_.windowClosing(); }

    bool event(QEvent* e) override {
        if (e->type() == DialogMessageEvent::eventType()) {
            auto* m = static_cast<DialogMessageEvent*>(e);
            if (m->message == JQFileSubDialog::kPanelNotifyMessage)
                m->result = panel_.userMessage(uintptr_t(m->wParam), intptr_t(m->lParam));
            return true;
        }
        return QWidget::event(e);
    }

  private:
    JQFileSubDialog& panel_;
};

}  // namespace

JQFileSubDialog::~JQFileSubDialog() {
    destroy();
}

HWND JQFileSubDialog::create(HWND parent, int param) {
    if (templateId_ == 0) return nullptr;
    // Ends an earlier window first, so its values are stored before param_ changes.
    destroy();
    param_ = param;
    auto* window = new FileSubDialogWindow(*this, static_cast<QWidget*>(parent));
    platform::setControlId(*window, templateId_, QString());
    window_ = window;
    buildControls(*window);
    onInit();
    window->show();
    return window;
}

void JQFileSubDialog::destroy() {
    // Deleting the window stores the panel's values (windowClosing).
    delete window_.data();
    window_ = nullptr;
}

void JQFileSubDialog::windowClosing() {
    if (!window_) return;
    onStoreInfo();
    window_ = nullptr;
}

int JQFileSubDialog::loadInfo(iIMGIO::DLGINFO* info, const void*, int param) {
    info_ = info;
    param_ = param;
    // The option bytes follow the DLGINFO directly, so the caller must pass both in one block and
    // keep it alive while the panel uses it.
    if (info) optionBytes_ = reinterpret_cast<uint8_t*>(info) + sizeof(*info);
    return onLoadInfo(info, param);
}

int JQFileSubDialog::storeInfo() {
    return onStoreInfo();
}
