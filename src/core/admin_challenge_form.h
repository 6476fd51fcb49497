#pragma once
// FRMCHKRUN, "Authenticating running command": asks for the code that only the system
// administrator gives out before a wholesale change runs. The caller sets reqRandunnikNumber for
// the number mode, shows it modal and reads allowrun.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class FRMCHKRUN : public QDialog {
    Q_OBJECT
public:
    explicit FRMCHKRUN(QWidget* parent = nullptr);

    bool reqRandunnikNumber = false;
    bool allowrun = false;

    QLabel* Label1;    // the shown number (number mode)
    QLabel* Label2;
    QLabel* Label3;    // the hint about the administrator (number mode)
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

    // The number to show, drawn afresh at every loading.
    QString getUniqueNo() const;
    // Checks the typed code; a wrong one is said and answers False.
    bool chkrun();

    void ok();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    bool loaded_ = false;
};

}  // namespace vitalora
