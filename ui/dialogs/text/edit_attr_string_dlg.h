#pragma once
// The path-text tool's dialog: edits the texts along paths that the caller lists. With one text
// (or none, for a new one) the styled box shows its characters and the controls style the
// selected ones; with several only their common attributes are edited, the box disabled. On OK
// the list holds new texts (the caller owns old and new); Cancel leaves it alone.

#include <QPointer>
#include <cstdint>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "platform/controls/control_notify.h"
#include "ui/controls/text/edit_text_chip.h"
#include "ui/dialogs/resize_dialog.h"
#include "ui/dialogs/text/attr_string_params.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class CRGBButton;
class FCustomSimpleSlider;

class EditAttrStringDlg : public FResizeDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplateId = 856;
    enum ControlId : int {
        idHorizontal = 1031,
        idVertical = 1013,
        idLeft = 1022,
        idCentre = 1023,
        idRight = 1024,
        idJustify = 1025,
        idFont = 1018,
        idSize = 1016,
        idSpacing = 1017,
        idItalic = 1014,
        idColour = 1020,
        idOpacity = 1032,
        idOpacitySlider = 1027,
        idWhite = 1028,
        idBlack = 1029,
        idShowActual = 1283,
        idInitial = 1030,
        idEditor = 1026,
        idLine = 1707,
    };
    using TextList = JQ::Array<JQ::FStroke::Attr*>;
    using TextChar = JQ::FStroke::CharStyle;

    // The editor box, which tells the dialog of its selection changes.
    class MyCEditTextChip : public CEditTextChip {
      public:
        explicit MyCEditTextChip(QWidget* parent) : CEditTextChip(parent, idEditor) {}
        void selectionChanged(int start, int end) override;
        EditAttrStringDlg* owner = nullptr;
    };

    explicit EditAttrStringDlg(QWidget* parent = nullptr);
    ~EditAttrStringDlg() override;

    // Runs the dialog on the list without a parent; true when confirmed.
    static bool run(TextList& list);

    void setTargets(TextList* list) { targets_ = list; }
    // Asks the colour seam, starting from the colour; true and the colour set when chosen.
    virtual bool chooseColor(JQ::FColor16& colour);

    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override { return AttrStringParams::kSize; }
    bool saveParams(uint8_t* block, int32_t size) override;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void onEditorSelection();

    const TextChar& shownStyle() const { return params_.shown; }
    MyCEditTextChip& editor() { return *editor_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void buildControls();
    void loadTargets();
    void showStyle(const TextChar& style);
    void offer(const TextChar& candidate);
    void onColour();
    void onItalic();
    void onFont();
    void onSize();
    void onSpacing();
    void onOpacityField();
    void onInitial();
    int checkedAlignment() const;
    int checkedDirection() const;

    AttrStringParams params_;
    TextChar initial_;
    TextList* targets_ = nullptr;
    bool ready_ = false;

    QPointer<MyCEditTextChip> editor_;
    QComboBox* font_ = nullptr;
    QLineEdit* size_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QLineEdit* opacity_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* showActual_ = nullptr;
    CRGBButton* colour_ = nullptr;
    FCustomSimpleSlider* slider_ = nullptr;
    QButtonGroup* align_ = nullptr;
    QButtonGroup* direction_ = nullptr;
    QRadioButton* white_ = nullptr;
    QRadioButton* black_ = nullptr;
};

// The whole number a field holds: an optional sign and its leading digits, 0 without any;
// large values are held at +-1000000 (outside every field's range).
int fieldNumber(const QString& text);
