// The preset-file window: the listing it shows, the button rule as the name changes, the
// hidden button of mode 0, and the flows' result codes and messages through its buttons.
#include <QListWidget>
#include <QPushButton>

#include "gradation_rig.h"
#include "ui/dialogs/param_file/param_file_io_window.h"

namespace {

using Window = ParamFileIOWindow;

// Works the preset-file window through its name field, list and buttons, over small files written
// into the test's own temporary folder. A test writes its files, points a model at the folder and
// builds a window on that model; the window writes loaded data back into it, so the model must be
// declared first and outlive the window. Outcomes are read from the window's result code, the
// files on disk, and the messages and questions that GradationRig collects in place of message
// boxes.
class ParamFileWindow : public GradationRig {
  protected:
    CParamFileIODlg model() {
        CParamFileIODlg m;
        m.folder = env.string() + "/";
        m.extension = ".YFR";
        return m;
    }
    static std::string presetFile(bool hidden, bool system = false) {
        std::string out = "[Header]\r\nDescription=tree\r\n";
        // Both flags are keys without a value: their presence in the header is what counts.
        if (system) out += "System=\r\n";
        if (hidden) out += "NoDisp=\r\n";
        // One set with one key of value 7. Check holds one character for each key, so its length
        // has to agree with KeyNum.
        return out + "SecNum=1\r\n[Section0000]\r\nKeyNum=1\r\nCheck=0\r\nKey0000=7\r\n";
    }
    static QPushButton* button(Window& w, int id) {
        return static_cast<QPushButton*>(dialogItem(w, id));
    }
};

// Of the four files two are listed: secret.YFR is marked NoDisp and other.YGR has another
// extension, while Alpha.yfr matches in spite of its small letters.
TEST_F(ParamFileWindow, ListsVisibleFilesInCapitalsSortedAndAppliesTheButtonRule) {
    writeFile("tree.YFR", presetFile(false));
    writeFile("Alpha.yfr", presetFile(false));
    writeFile("secret.YFR", presetFile(true));
    writeFile("other.YGR", presetFile(false));
    CParamFileIODlg m = model();
    m.name = "tr";
    Window w(m);
    QStringList listed;
    for (int i = 0; i < w.nameList()->count(); ++i) listed << w.nameList()->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"ALPHA", "TREE"}));
    EXPECT_EQ(w.nameEdit()->text(), "TR");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("ﾌｧｲﾙ"));
    // isVisibleTo() tells whether the button would appear if the window did, which is needed
    // because the window is never shown here.
    EXPECT_FALSE(button(w, Window::kIdAppend)->isVisibleTo(&w));

    struct Case {
        const char* name;
        // An empty name allows nothing. "TR" matches no whole file name, so it can only be saved
        // as a new file. "tree" finds TREE whatever the case, so it can be loaded, overwritten or
        // deleted.
        bool load, save, remove;
    } cases[] = {{"", false, false, false}, {"TR", false, true, false}, {"tree", true, true, true}};
    for (const Case& c : cases) {
        w.nameEdit()->setText(c.name);
        EXPECT_EQ(button(w, 1)->isEnabled(), c.load) << c.name;
        EXPECT_EQ(button(w, Window::kIdSave)->isEnabled(), c.save) << c.name;
        EXPECT_EQ(button(w, Window::kIdDelete)->isEnabled(), c.remove) << c.name;
        EXPECT_TRUE(button(w, 2)->isEnabled());
    }
    // Choosing from the list writes the name.
    w.nameList()->setCurrentRow(0);
    EXPECT_EQ(w.nameEdit()->text(), "ALPHA");
}

TEST_F(ParamFileWindow, ButtonsEndWithTheFlowsResultCodes) {
    writeFile("tree.YFR", presetFile(false));
    writeFile("sys.YFR", presetFile(false, true));
    {
        // Each block has a model and window of its own, so a result code left by one flow cannot
        // pass for that of the next.
        CParamFileIODlg m = model();
        Window w(m);
        w.nameEdit()->setText("tree");
        button(w, 1)->click();
        EXPECT_EQ(w.result(), CParamFileIODlg::kLoaded);
        // The loaded set arrives in the caller's model, not in a copy held by the window.
        EXPECT_EQ(m.data.sets.count(), 1);
    }
    {
        CParamFileIODlg m = model();
        Window w(m);
        w.nameEdit()->setText("SYS");
        button(w, Window::kIdDelete)->click();
        EXPECT_EQ(w.result(), CParamFileIODlg::kCancelled);  // stays open after the message
        // The list covers the whole test so far, so a count of one also shows that the load above
        // gave no message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QString::fromUtf8("ｼｽﾃﾑ定義のﾌｧｲﾙは削除できません"));
    }
    {
        CParamFileIODlg m = model();
        m.data.description = "new";
        Window w(m);
        w.nameEdit()->setText("fresh");
        button(w, Window::kIdSave)->click();
        EXPECT_EQ(w.result(), CParamFileIODlg::kSaved);
        // The file keeps the name as it was entered; the capitals belong to the list.
        EXPECT_TRUE(std::filesystem::exists(env / "fresh.YFR"));
    }
    {
        // Answering no leaves the file and the window as they were, so the same window can be
        // asked again with yes.
        answerYes = false;
        CParamFileIODlg m = model();
        Window w(m);
        w.nameEdit()->setText("tree");
        button(w, Window::kIdDelete)->click();
        EXPECT_EQ(questions.back(), QString::fromUtf8("ﾌｧｲﾙを削除します。\nよろしいですか？"));
        EXPECT_TRUE(std::filesystem::exists(env / "tree.YFR"));
        answerYes = true;
        button(w, Window::kIdDelete)->click();
        EXPECT_EQ(w.result(), CParamFileIODlg::kDeleted);
        EXPECT_FALSE(std::filesystem::exists(env / "tree.YFR"));
    }
}

TEST_F(ParamFileWindow, AnotherModeShowsAppendInSavesPlace) {
    writeFile("tree.YFR", presetFile(false));
    CParamFileIODlg m = model();
    // Set before the window is built, since the window is built from the model.
    m.mode = 1;
    Window w(m);
    EXPECT_TRUE(button(w, Window::kIdAppend)->isVisibleTo(&w));
    // A smaller y is higher up, so Append stands above Save.
    EXPECT_LT(button(w, Window::kIdAppend)->y(), button(w, Window::kIdSave)->y());
    w.nameEdit()->setText("tree");
    button(w, Window::kIdAppend)->click();
    EXPECT_EQ(w.result(), CParamFileIODlg::kAppended);
}

TEST_F(ParamFileWindow, ADamagedFileIsRefusedWithItsMessage) {
    // Check has one type fewer than KeyNum: the file cannot be read completely.
    writeFile("bad.YFR", "[Header]\r\nSecNum=1\r\n[Section0000]\r\nKeyNum=2\r\nCheck=0\r\n");
    CParamFileIODlg m = model();
    Window w(m);
    w.nameEdit()->setText("bad");
    button(w, 1)->click();
    EXPECT_EQ(w.result(), CParamFileIODlg::kFailed);
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QString::fromUtf8("ﾌｧｲﾙの読み込みに失敗しました"));
}

}  // namespace
