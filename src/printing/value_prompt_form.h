#pragma once
// frmstax and FRMVFIT: modal prompts for one code looked up in a table (the search list opens for a
// code not found), and for FRMVFIT a Y/N choice "Valid for Input Tax". "&Ok" sets quit True,
// "&Cancel" (or Tab) False; the opener reads quit, Text1 and Combo1. Nothing opens them yet.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmstax : public QDialog {
    Q_OBJECT
public:
    explicit frmstax(QWidget* parent = nullptr);

    QString prvvalue;
    QString tablename;
    QString chkfldqry;
    bool quit = false;
    QString formcap;
    QString codefld;

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Leaving the code box: the code checked against tablename (the search list for one not found).
    void Text1_Validate();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void loadValues();

private:
    bool loaded_ = false;
};

class FRMVFIT : public frmstax {
    Q_OBJECT
public:
    explicit FRMVFIT(QWidget* parent = nullptr);

    QString prvvfit;
    QComboBox* Combo1;

protected:
    void loadValues() override;
};

}  // namespace vitalora
