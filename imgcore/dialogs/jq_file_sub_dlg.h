#pragma once
// A format's panel as the file dialog sees it (iIMGIO::DLGUI), on one of the panel bases
// (JQOpenOptDlg, JQSaveOptDlg, or plain JQDialog for the generic panels) and on the format's
// option record type.
#include "imgcore/core/imgio.h"
#include "imgcore/dialogs/file_notify.h"
#include "imgcore/dialogs/jq_opt_dlg.h"

template <class Base, class Record>
class JQFileSubDlg : public Base, public iIMGIO::DLGUI {
  public:
    // The file dialog's notification (see file_notify.h); default 1.
    virtual int onFileNotify(uint32_t, const FileNotify*) { return 1; }

    using Base::create;
    HWND create(HWND parent, int param) override {
        const char* name = this->templateName(parent, param);
        return this->W32Dialog::create(parent, name) ? this->window() : nullptr;
    }
    void destroy() override { this->destroyWindow(); }
    int loadInfo(iIMGIO::DLGINFO* info, const void* desc, int param) override {
        Base::loadInfo(info, desc);
        return this->onLoadInfo(param);
    }
    int storeInfo() override {
        Base::storeInfo();
        return this->onStoreInfo();
    }
    LRESULT userMessage(uint32_t m, WPARAM w, LPARAM l) override {
        if (m != WM_FILE_NOTIFY) return 0;
        const uint32_t word = w ? *reinterpret_cast<const uint32_t*>(w) : 0;
        const auto* rec = reinterpret_cast<const FileNotify*>(l);
        Base::onFileInfo(word, rec);
        return onFileNotify(word, rec);
    }

    // The record loadInfo keeps, as the format's type.
    Record* record() const { return reinterpret_cast<Record*>(this->info_); }
};
