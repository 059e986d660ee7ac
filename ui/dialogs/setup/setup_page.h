#pragma once
// One page of the preferences dialog: copies the values it edits from the record when it is
// built, shows the copies, returns them to their defaults on request, and writes them back only
// when the dialog is confirmed.

#include <QWidget>

class CZudRegist;
class QAbstractButton;
class QString;

class CSetupPage : public QWidget {
  public:
    CSetupPage(int32_t templateId, const QString& title, QWidget* parent = nullptr);

    int32_t templateId() const { return templateId_; }
    // The page's values back to their defaults, shown at once; the record is not touched.
    virtual void resetDefaults() = 0;
    virtual void writeBack(CZudRegist& regist) const = 0;

  protected:
    // A child control with its id, text and mnemonic.
    QAbstractButton* addCheck(int id, const char* text);
    QAbstractButton* addRadio(int id, const char* text);
    QAbstractButton* addButton(int id, const char* text);
    QWidget* item(int id) const;

  private:
    int32_t templateId_;
};
