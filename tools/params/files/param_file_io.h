#pragma once
// Loading, saving and deleting parameter preset files by name, without the window: the
// listing of a folder, the button rule and the three flows with their messages and questions
// (through an asking interface) and result codes. The dialog window shows this model.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/params/files/param_file.h"

// Message boxes of the flows: message has an OK button, ask Yes and No (true: Yes).
class ParamFileAsker {
  public:
    virtual ~ParamFileAsker() = default;
    virtual void message(const char* text) = 0;
    virtual bool ask(const char* text) = 0;
};

class CParamFileIODlg {
  public:
    // Result codes of the dialog; kStay keeps it open.
    enum Result : int32_t {
        kStay = -1,
        kFailed = 0,
        kCancelled = 2,
        kLoaded = 100,
        kSaved = 101,
        kDeleted = 102,
        kAppended = 103,
    };
    static constexpr const char* kNoName = "名前を指定してください";
    static constexpr const char* kNotFound = "ﾌｧｲﾙが見つかりません";
    static constexpr const char* kSystemNoOverwrite = "ｼｽﾃﾑ定義のﾌｧｲﾙに上書きはできません";
    static constexpr const char* kAskOverwrite =
        "ﾌｧｲﾙが既に存在しています。\n上書きしてもよろしいですか？";
    static constexpr const char* kSaveFailed = "ﾌｧｲﾙの保存に失敗しました";
    static constexpr const char* kSystemNoDelete = "ｼｽﾃﾑ定義のﾌｧｲﾙは削除できません";
    static constexpr const char* kAskDelete = "ﾌｧｲﾙを削除します。\nよろしいですか？";
    static constexpr const char* kDeleteFailed = "ﾌｧｲﾙの削除に失敗しました";
    static constexpr const char* kReadFailed = "ﾌｧｲﾙの読み込みに失敗しました";
    static constexpr int32_t kMaxNameLength = 260;

    int32_t mode = 0;
    std::string extension;  // with its dot, ".YGR"
    std::string folder;     // ending with '/'
    std::string name;
    ParamFileData data;
    const CParamCheck* check = nullptr;  // not owned

    // folder + name + extension read into the data: kLoaded, else kFailed.
    int32_t loadFile();
    // The data written to folder + name + extension: kSaved, else kFailed.
    int32_t saveFile();

    // The names the dialog lists: files of the extension (any ASCII case) that are not hidden
    // and, with a check, read and match it; titles in capitals, sorted.
    std::vector<std::string> listNames() const;
    // What the dialog does when it opens: the list, and the name in capitals (at most 260).
    void start();
    const std::vector<std::string>& listed() const { return listed_; }

    struct Buttons {
        bool load = false, save = false, remove = false, append = false, cancel = true;
    };
    // With an empty name only cancel; save with any name; the others for a listed name.
    Buttons buttonStates() const;

    int32_t save(ParamFileAsker& asker);
    // Load (1) or load for appending (3723).
    int32_t load(ParamFileAsker& asker, bool append);
    int32_t remove(ParamFileAsker& asker);

  private:
    // The file at folder + fileName, found without regard to ASCII case when no file has
    // exactly that name (the listed names are capitals).
    std::string resolve(const std::string& fileName) const;
    std::vector<std::string> listed_;
};
