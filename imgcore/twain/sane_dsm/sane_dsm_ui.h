#pragma once
// The source's own dialogs: the modeless scan window (ｽｷｬﾝ, 閉じる) and the device list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SaneSourceWindow {
  public:
    SaneSourceWindow(const std::string& device, void* parent, std::function<void()> onScan,
                     std::function<void()> onClose);
    ~SaneSourceWindow();
    void show();
    void hide();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// True when a widget application runs, so the dialogs can be shown.
bool saneDialogsPossible();
// The device the user picks (index into names), or -1 for cancel.
int saneChooseDevice(const std::vector<std::string>& names, int current);
