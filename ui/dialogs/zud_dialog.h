#pragma once
// The base of the program's ordinary dialogs. Without code in the dialog itself it reopens
// where the user last left it, gets back the values last confirmed (setUp), and keeps them when
// it closes confirmed; its template id keys both in the dialog-data store.
//
// A derived dialog fills its controls in its own OnInitDialog after calling this one, keeps
// its confirmed values in members by the end of OnOK, and implements the block operations on
// those members only (loadParams runs before the window exists, saveParams after it closed).

#include <QDialog>
#include <cstdint>

#include "app/env/dialog_memory.h"

class CZudDialog : public QDialog, public DialogMemory {
  public:
    // What DoModal answers.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit CZudDialog(int32_t templateId, QWidget* parent = nullptr);

    // Hooks in the two slots after the block operations; empty, and nothing calls them.
    virtual void hook() {}
    virtual void hook(int32_t /*arg*/) {}

    // With restoreLast, hands the block kept for the template id to loadParams; then clears
    // the OK flag and takes the remember flag. Always true.
    bool setUp(bool restoreLast, bool rememberOnClose);
    // Runs the dialog modally: kIdOk after OK, kIdCancel after Cancel (or the close box),
    // otherwise the code the dialog ended with.
    int DoModal();

    // The store the dialog remembers in: the one given, else the application's (none outside
    // the program: nothing is then kept).
    void setDialogStore(DialogDataList* store) { store_ = store; }
    DialogDataList* dialogStore() const;

    void setVisible(bool visible) override;
    // OK and Cancel (Enter, Esc, the close box) go through OnOK and OnCancel.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    // Every end of the dialog keeps its position, and its block when remembered and confirmed.
    void done(int result) override;

  protected:
    // Once, before the window is first shown, with its first size settled.
    virtual void OnCreate() {}
    // Places the window at its kept position (or centred); a derived dialog calls it first.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    bool created() const { return created_; }

  private:
    DialogDataList* store_ = nullptr;
    bool created_ = false;
};
