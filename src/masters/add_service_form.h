#pragma once
// frmaddservice, "Add Service": a new item's code, name, department and rate; "&Save" writes the
// item's master row and its SERVICE row and closes, "E&xit" and Escape close without saving. The
// code is checked as it is left (a code SERVICE holds is refused), the department is looked up or
// picked from the search list. The rules and the save are in masters/add_service.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ZevNum;

class frmaddservice : public QWidget {
    Q_OBJECT
public:
    explicit frmaddservice(QWidget* parent = nullptr);

    QLineEdit* Text1;   // "Service Code"
    QLineEdit* Text2;   // "Service Name"
    QLineEdit* Text3;   // "Deptt. Code"
    QLabel* Label5;     // the department's name
    ZevNum* Text4;      // "Rate"
    QPushButton* Command1;
    QPushButton* Command2;

    // The type of the department in Text3 ("1" to "4"), empty when none was found.
    QString departmentType;

    // The leave checks of the code and department boxes.
    void checkCode();
    void checkDepartment();
    // "&Save": refusals are said and the focus goes to the box at fault; a saved item closes the
    // form, a failed save says " can't save" and keeps it open.
    void save();
    void closeForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

}  // namespace vitalora
