#pragma once
// The base of an option panel the image library embeds in its file dialog. The panel object
// belongs to its format handler and outlives the windows the library creates and destroys
// through create and destroy; a derived panel builds its controls into each new window and
// answers the four hooks. The window stores its values whenever it is destroyed.

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "imgcore/core/imgio.h"

class JQFileSubDialog : public iIMGIO::DLGUI {
  public:
    // The library's message to its panels (WM_USER + 200).
    static constexpr uint32_t kPanelNotifyMessage = 0x0400 + 200;

    // templateId 0: no panel (create answers null).
    explicit JQFileSubDialog(int32_t templateId) : templateId_(templateId) {}
    ~JQFileSubDialog() override;

    HWND create(HWND parent, int param) override;
    void destroy() override;
    // Remembers the record, its option bytes and the library's value, then onLoadInfo.
    int loadInfo(iIMGIO::DLGINFO* info, const void* imageDesc, int param) override;
    int storeInfo() override;

    // The window while it exists.
    QWidget* window() const { return window_; }
    int32_t templateId() const { return templateId_; }
    iIMGIO::DLGINFO* info() const { return info_; }
    // The record's bytes behind its 10-byte header (null before the first load).
    uint8_t* optionBytes() const { return optionBytes_; }
    int loadParam() const { return param_; }

    virtual int onLoadInfo(iIMGIO::DLGINFO* /*info*/, int /*param*/) { return 1; }
    virtual int onInit() { return 1; }
    virtual int onStoreInfo() { return 1; }
    virtual int onUserMessage(uintptr_t /*wParam*/, intptr_t /*lParam*/) { return 1; }

    // Routes the library's message to onUserMessage; answers its result.
    int userMessage(uintptr_t wParam, intptr_t lParam) { return onUserMessage(wParam, lParam); }
    // The window going away: its values are stored first.
    void windowClosing();

  protected:
    // Fills a new window with the panel's controls.
    virtual void buildControls(QWidget& window) = 0;

  private:
    int32_t templateId_;
    QPointer<QWidget> window_;
    int param_ = 0;
    iIMGIO::DLGINFO* info_ = nullptr;
    uint8_t* optionBytes_ = nullptr;
};
