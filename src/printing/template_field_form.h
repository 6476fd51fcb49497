#pragma once
// FRMSET, "Customized Bill Print Setting": the field picker of the template editor. Double-click a
// category (FG1H) to list its fields (FG2H); double-click a field to insert its token into the
// editor's text box (calltext), wrapped by the alignment dialog when the user asks for it. "OK"
// hides the picker.
//
// frmalign, "Setting for " + cval: wraps a token for a field of fixed width, left, right or centre,
// with an optional caption; "Ok" hands the wrapped token back in cval, "Cancel" leaves it.
//
// The tokens and the wrapping are in template_fields.h.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class FRMSET : public QDialog {
    Q_OBJECT
public:
    explicit FRMSET(QWidget* parent = nullptr);

    QWidget* callform = nullptr;
    QPlainTextEdit* calltext = nullptr;

    QTableWidget* FG1H;
    QTableWidget* FG2H;
    QPushButton* Command1;

    void FG1HLOAD();
    void addFg2Hvalue(const QString& caption, const QString& syntax, const QString& type = {});
    // Lists the fields of the current category.
    void FG1H_DblClick();
    // Inserts the current field's token.
    void FG2H_DblClick();
};

class frmalign : public QDialog {
    Q_OBJECT
public:
    explicit frmalign(QWidget* parent = nullptr);

    QString cval;
    QString VarType;

    QLineEdit* kvlen;
    QLineEdit* Text1;
    QRadioButton* Option1_0;   // "Left"
    QRadioButton* Option1_1;   // "Right"
    QRadioButton* Option1_2;   // "Center"
    QPushButton* Command1;     // "Ok"
    QPushButton* Command2;     // "Cancel"

    void ok();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vitalora
