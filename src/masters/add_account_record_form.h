#pragma once
// FRMADDLEDGER and frmadditem ("Form2"), the add-new windows that the party and item lookups open
// (addClient, addItem): a new party's or stock item's code, name and group. The group is looked up
// or picked from the search list as it is left; "&Save" adds the row, hands its code to the return
// control retcont and closes; "E&xit" and Escape close without saving. The rules and the save are
// in masters/new_account_record.h.

#include "masters/new_account_record.h"
#include "ui/widget_declarations.h"

#include <QPointer>
#include <QWidget>

namespace vitalora {

class AddAccountRecordForm : public QWidget {
    Q_OBJECT
public:
    QPointer<QObject> retcont; // receives the new code
    QLineEdit* Text1;          // code
    QLineEdit* Text2;          // name
    QLineEdit* Text3;          // group
    QLabel* Label4;            // the group's name
    QPushButton* Command1;
    QPushButton* Command2;

    void save();

protected:
    AddAccountRecordForm(AccountRecordKind kind, const char* objectName, const QString& heading, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void checkGroup();
    AccountRecordKind kind_;
    bool checking_ = false;
};

class FRMADDLEDGER : public AddAccountRecordForm {
    Q_OBJECT
public:
    explicit FRMADDLEDGER(QWidget* parent = nullptr);
};

class frmadditem : public AddAccountRecordForm {
    Q_OBJECT
public:
    explicit frmadditem(QWidget* parent = nullptr);
};

// Registers FRMADDLEDGER and frmadditem by name; the member retcont is a QObject*.
void registerAddAccountRecordForms();

} // namespace vitalora
