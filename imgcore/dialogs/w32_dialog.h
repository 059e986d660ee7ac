#pragma once
// Dialog objects made from the library's templates. The dialog's widget forwards what happens
// on it as the messages below to dialogProc, which dispatches them to the virtual handlers:
// clicks reach onCommand with BN_CLICKED, combo selections with CBN_SELCHANGE, an edit losing
// the focus with EN_KILLFOCUS; WM_USER..WM_USER+1000 arrive as posted or sent events.
#include <cstdint>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/dialogs/dialog_template.h"
#include "imgcore/dialogs/w32_window.h"
#include "imgcore/dialogs/win_messages.h"

class DialogWidget;

// The dialog's own window: set afresh to the dialog's handle and client area before every
// message the object handles.
class W32Dlg : public W32Window {};

// A dialog template looked up by name.
class W32DlgRes {
  public:
    // Looks the name up when nothing is held yet; whether a template is held.
    bool load(const char* name);
    const DialogTemplate* dialogTemplate() const { return template_; }

  private:
    const DialogTemplate* template_ = nullptr;
};

class IMGCORE_API W32Dialog : public W32Dlg, public W32DlgRes {
  public:
    W32Dialog() = default;
    explicit W32Dialog(const char* templateName) { load(templateName); }
    W32Dialog(const W32Dialog&) = delete;
    W32Dialog& operator=(const W32Dialog&) = delete;

    virtual LRESULT dialogProc(uint32_t message, WPARAM wParam, LPARAM lParam);
    virtual intptr_t onCtlColor(void* dc, HWND control, int kind);
    virtual LRESULT onVKeyToItem(int key, HWND listBox, int caret);
    virtual LRESULT onCharToItem(int ch, HWND listBox, int caret);
    virtual intptr_t onQueryDragIcon();
    virtual int onInitDialog(HWND focus, LPARAM lParam);
    virtual void onDestroy();
    virtual void onCommand(int id, HWND control, int code);
    virtual LRESULT onUserMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    virtual bool onMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual void onMeasureItem(MEASUREITEMSTRUCT* mi);
    virtual int onCompareItem(COMPAREITEMSTRUCT* ci);
    virtual void onDrawItem(DRAWITEMSTRUCT* di);
    virtual void onDeleteItem(DELETEITEMSTRUCT* di);
    virtual LRESULT onNotify(int id, NMHDR* hdr);
    // Unlinks the window (which stays until its parent goes or destroyWindow).
    virtual ~W32Dialog();

    // Builds the named template's window under parent (a top-level window when null) and
    // runs onInitDialog; false for an unknown template.
    virtual bool create(HWND parent, const char* templateName);
    // The same as a window of its own (a dialog box owned by `owner`), shown at once.
    bool createWindow(HWND owner, const char* templateName);
    // 1 when a window was destroyed (onDestroy runs first), 0 when there was none.
    int destroyWindow();

    // The window's user messages: posted ones run from the event loop, sent ones at once.
    void postMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    LRESULT sendMessage(uint32_t message, WPARAM wParam, LPARAM lParam);

    HWND window() const;
    // The result a handler left for the sender (DWL_MSGRESULT).
    LRESULT messageResult() const { return msgResult_; }

  private:
    friend class DialogWidget;
    // The dialog procedure shared by all dialogs: refreshes the window part, then dialogProc.
    LRESULT dispatch(uint32_t message, WPARAM wParam, LPARAM lParam);
    bool build(HWND parent, const char* templateName, bool ownWindow);

    DialogWidget* widget_ = nullptr;
    LRESULT msgResult_ = 0;
};

// Posts or sends a user message to whichever library dialog owns window h.
void postDlgMessage(HWND h, uint32_t message, WPARAM wParam, LPARAM lParam);
IMGCORE_API LRESULT sendDlgMessage(HWND h, uint32_t message, WPARAM wParam, LPARAM lParam);
