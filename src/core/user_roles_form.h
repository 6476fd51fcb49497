#pragma once
// frmuserroletrans, "Define Users and Roles": a manager adds users and edits them one at a time.
// Browse mode shows "&Add" ... "E&xit"; edit mode shows "&OK" and "&Cancel". The rules and the save
// are in core/user_roles.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

struct UserEntry;

class frmuserroletrans : public QWidget {
    Q_OBJECT
public:
    explicit frmuserroletrans(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QLineEdit* txtCode;
    QComboBox* txtRole;
    QLineEdit* txtDep;
    QPushButton* cmdSeldept;
    QLineEdit* txtRecep;
    QLineEdit* txtpass;
    QLineEdit* txtretypepass;
    QCheckBox* chkhide;
    QFrame* frameAdd;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdList;
    QPushButton* cmdNext;
    QPushButton* cmdBack;
    QPushButton* cmdExit;
    QFrame* frameOk;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Loads the user (read-only); a name without a row leaves the fields as they are.
    void loddata(const QString& name);
    // The single-choice list of users; loads the chosen one.
    void getList();
    void makeBlank();
    void nextrec();
    void backrec();
    void displayokFrmae(bool editMode);
    void enablestate(bool editable);
    // The checks, each refusal said; True when the entry may be saved.
    bool isvaliddata();
    // Checks and writes the user; False (after "Data not saved") when a check refused. A failure
    // of the write is raised.
    bool Savedata();

    // The buttons' work.
    void addClicked();
    void editClicked();
    void okClicked();
    void cancelClicked();
    void selectDepartments();

    bool isNewRecord() const { return newRecord_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserEntry entry() const;
    void checkUserName();

    bool newRecord_ = false;
    bool checkingName_ = false;
};

// Opens a new users form modally and returns when it is closed.
void showUserRoles();

}  // namespace vitalora
