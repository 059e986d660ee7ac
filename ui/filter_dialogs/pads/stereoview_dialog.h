#pragma once
// The stereogram dialog: random dots or a pattern picture, the period and depth on sliders,
// the viewing aids, and the pattern's path (CP932 bytes in the record, shown through iconv).
// Its record is the four numbers after the tag plus the path: the numbers are edited here as
// int fields and written back into the command's record; the path goes to that record at once.
//
// Choosing "ﾌｧｲﾙ" turns the preview off without taking back the picture shown; a path that
// only changes its letter case previews nothing; reset keeps the path.

#include <functional>
#include <string>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

struct StereoviewRecord;

template <>
const FilterDialogTable& FilterTableDialog<301>::dialogTable();

// Which file the "ﾌｧｲﾙ" button takes (UTF-8); false when the user cancelled. Null: the
// application's bitmap-open dialog. Tests set their own.
using StereoviewPathPicker = std::function<bool(std::string& path)>;
void setStereoviewPathPicker(StereoviewPathPicker picker);

class FilterStereoviewDlg : public FilterTableDialog<301> {
  public:
    static constexpr int kPathEditId = 3467;
    static constexpr int kFileButtonId = 3468;

    // `fields` holds tag, period, depth, marks and mode; `record` holds the path and takes the
    // numbers back at every apply and at the close.
    FilterStereoviewDlg(CFilterDialog& command, std::span<int32_t> fields, StereoviewRecord& record,
                        QWidget* parent = nullptr);

    // The path the last preview used (CP932 bytes), shared by every opening.
    static std::string& lastPreviewedPath();
    // The int fields the dialog edits, one set while the program runs.
    static std::span<int32_t> currentFields();

    void done(int result) override;

  protected:
    void previewIfChanged() override;
    void updateEnabling() override;

  private:
    bool previewShown() const;
    void onMode(int32_t mode);
    void onPathEdited();
    void onChooseFile();
    void onOk();
    void showPath();
    void storeFields();

    StereoviewRecord& record_;
};

// The record's numbers as the dialog's int fields (tag first) and back.
void stereoviewFieldsFrom(const StereoviewRecord& record, std::span<int32_t> fields);
void stereoviewFieldsTo(std::span<const int32_t> fields, StereoviewRecord& record);
// Paths compared as the file system of the original does: ASCII letters without regard to
// case, the second byte of a double-byte character as it is.
bool sameStereoviewPath(std::string_view a, std::string_view b);
