#pragma once
// The base of every option panel: a W32Dialog whose handlers lead to hooks a panel fills.
#include "imgcore/core/imgio.h"
#include "imgcore/dialogs/file_notify.h"
#include "imgcore/dialogs/w32_dialog.h"

class JQDialog : public W32Dialog {
  public:
    int onInitDialog(HWND focus, LPARAM lParam) override { return onInit(focus, lParam); }
    void onDestroy() override {
        onStoreInfo();
        onClosed();
    }
    void onCommand(int id, HWND control, int code) override { command(id, control, code); }
    LRESULT onUserMessage(uint32_t m, WPARAM w, LPARAM l) override { return userMessage(m, w, l); }
    void onMeasureItem(MEASUREITEMSTRUCT* mi) override { measureItem(mi); }
    int onCompareItem(COMPAREITEMSTRUCT* ci) override { return compareItem(ci); }
    void onDrawItem(DRAWITEMSTRUCT* di) override { drawItem(di); }

    virtual const char* templateName(HWND, int) { return nullptr; }
    virtual void onClosed() {}
    virtual int onLoadInfo(int) { return 1; }
    virtual int onInit(HWND, LPARAM) { return 1; }
    virtual int onStoreInfo() { return 1; }
    virtual void drawItem(DRAWITEMSTRUCT*) {}
    virtual void measureItem(MEASUREITEMSTRUCT*) {}
    virtual int compareItem(COMPAREITEMSTRUCT*) { return 0; }
    virtual void command(int, HWND, int) {}
    virtual LRESULT userMessage(uint32_t, WPARAM, LPARAM) { return 0; }

    // The panel bases' record handling; the plain base keeps the record and description only.
    void loadInfo(iIMGIO::DLGINFO* info, const void* desc) {
        info_ = info;
        desc_ = desc;
    }
    void storeInfo() {}
    void onFileInfo(uint32_t, const FileNotify*) {}

    iIMGIO::DLGINFO* info() const { return info_; }
    // The panel's control of that id, or null (no window, or no such control).
    QWidget* panelWidget(int id) const { return findControl(widgetOf(window()), id); }
    const void* imageDesc() const { return desc_; }
    bool shown = false;

  protected:
    iIMGIO::DLGINFO* info_ = nullptr;
    const void* desc_ = nullptr;
};
