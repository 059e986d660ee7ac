/*
 * Gives each fixture a directory of its own on disk and lets tests read a control's text by id or
 * act out a combo choice, without knowing the widget class behind the id.
 */
#include "tests/ui/panel/option_box_support.h"

#include <unistd.h>
#include <QLabel>
#include <atomic>
#include <fstream>

namespace optionboxtest {

OptionTestFolder::OptionTestFolder() {
    // The process id separates test runs going on side by side, and the atomic counter separates
    // fixtures within one process.
    static std::atomic<int> serial{0};
    path = std::filesystem::temp_directory_path() /
           ("lumicraft-optionbox-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // A directory left by an earlier process with the same id would add its files to the lists.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

OptionTestFolder::~OptionTestFolder() {
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void OptionTestFolder::touchFile(const std::string& sub, const std::string& name) const {
    std::filesystem::create_directories(path / sub);
    std::ofstream(path / sub / name) << "";
}

QString OptionBoxFixture::text(int32_t id) const {
    // The text comes from whichever of three classes matches; other controls give a null string.
    QWidget* w = box->control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

void OptionBoxFixture::choose(int32_t comboId, int index) const {
    QComboBox* c = combo(comboId);
    // setCurrentIndex does not emit activated, so it is emitted by hand, after the selection so
    // that the handler reads the new item.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

}  // namespace optionboxtest
