#pragma once
// frmCancelIPDRegistration, "Cancel IPD Registration": the user types an admission's number (or
// picks it from the admitted patients), sees the patient, gives a reason and presses "&Cancel IPD
// Registration"; "&Exit" and Esc close. The checks and the writes are cancelIpdRegistration
// (billing/cancellations.h), in one transaction.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmCancelIPDRegistration : public QWidget {
    Q_OBJECT
public:
    explicit frmCancelIPDRegistration(QWidget* parent = nullptr);

    QLineEdit* txtipdno;
    QPushButton* Command3;
    QGroupBox* Frame1;
    QLabel* lblName;
    QLabel* lblagesex;
    QLabel* lbladmission;
    QLabel* lblpanel;
    QLabel* lblWard;
    QPlainTextEdit* txreason;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void checkNumber();
    void cancelRegistration();
    bool checking_ = false;
};

void registerCancelAdmissionForm();

} // namespace vitalora
