#pragma once
// What the gradation dialog tests share: a fresh Env folder and fresh family state per test,
// the dialogs' messages collected, a scripted colour chooser, and small readers of the
// dialogs' controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/tool_dialogs/gradation/gradation_dialog.h"

class GradationRig : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        env = std::filesystem::temp_directory_path() /
              (std::string("lc_grad_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(env);
        std::filesystem::create_directories(env);
        setenv("LUMICRAFT_ENV", env.c_str(), 1);
        resetGradationFamilies();
        setDialogAnswerer({[this](QWidget*, const QString& text) { messages.push_back(text); },
                           [this](QWidget*, const QString& text) {
                               questions.push_back(text);
                               return answerYes;
                           }});
    }
    void TearDown() override {
        setDialogAnswerer({});
        resetGradationFamilies();
        std::filesystem::remove_all(env);
    }

    // Scripted colour choices: each call takes the next answer (nothing = cancelled).
    void scriptColours(GradationDialog& dialog) {
        dialog.setColourChooser([this](QWidget*, GradationColour start) {
            chooserStarts.push_back(start);
            if (answers.empty()) return std::optional<GradationColour>{};
            const std::optional<GradationColour> next = answers.front();
            answers.erase(answers.begin());
            return next;
        });
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(env / name, std::ios::binary) << bytes;
    }

    static QLineEdit* edit(QWidget& dialog, int id) {
        return qobject_cast<QLineEdit*>(dialogItem(dialog, id));
    }
    static QPoint centreOf(QWidget& dialog, int id) {
        return dialogItem(dialog, id)->geometry().center();
    }
    // Right-clicks at the point and reads the popup's action with the id (enabled state, and
    // triggers it when asked).
    static std::optional<bool> menuItemEnabled(QWidget& dialog, QPoint at, int actionId,
                                               bool trigger = false) {
        std::optional<bool> enabled;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->objectName() == QString::number(actionId)) {
                    enabled = a->isEnabled();
                    if (trigger && a->isEnabled()) a->trigger();
                }
            menu->close();
        });
        QTest::mouseClick(&dialog, Qt::RightButton, {}, at);
        QCoreApplication::processEvents();  // a chosen command runs once the menu has closed
        return enabled;
    }

    std::filesystem::path env;
    std::vector<QString> messages, questions;
    bool answerYes = true;
    std::vector<std::optional<GradationColour>> answers;
    std::vector<GradationColour> chooserStarts;
};

// A palette file of one family in the preset form, written by hand: each set is a list of
// whole numbers.
inline std::string gradationPaletteFile(const std::vector<std::vector<int>>& sets) {
    std::string out =
        "[Header]\r\nDescription=\xC2\xB0\xD9 \xB8\xDE\xD7\xC3\xDE\xB0\xBC\xAE\xDD ver 1.0\r\n";
    out += "SecNum=" + std::to_string(sets.size()) + "\r\n";
    for (size_t i = 0; i < sets.size(); ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "[Section%04zu]\r\n", i);
        out += section;
        out += "KeyNum=" + std::to_string(sets[i].size()) + "\r\n";
        out += "Check=" + std::string(sets[i].size(), '0') + "\r\n";
        for (size_t j = 0; j < sets[i].size(); ++j) {
            char key[32];
            std::snprintf(key, sizeof key, "Key%04zu=", j);
            out += key + std::to_string(sets[i][j]) + "\r\n";
        }
    }
    return out;
}
