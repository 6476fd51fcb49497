#pragma once
// frmchnscode, "Change Service Code": the old code (looked up or picked as it is left, its name
// shown beside it) and a new code that no row holds yet; "&Change" renames the code everywhere
// through the rename cascade, "E&xit" and Escape close. typform "D" works on department codes
// instead of service codes. The modes are in masters/code_change.h, the cascades in
// admin/code_changes.h.

#include "masters/code_change.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmchnscode : public QWidget {
    Q_OBJECT
public:
    explicit frmchnscode(QWidget* parent = nullptr);

    // Set before the form is shown; read when it loads.
    QString typform = QStringLiteral("S");
    QString orgservcode;

    QLabel* Label1_0;   // the old code's label
    QLineEdit* Text1;   // the old code
    QLabel* Label1_1;   // the new code's label
    QLineEdit* Text2;   // the new code
    QLabel* Label1_2;   // the old code's name
    QPushButton* btnchn;
    QPushButton* Command1;

    // True only while Text2 holds a code that passed the new-code check.
    bool newCodeAccepted = false;

    // The form's loading: the mode's labels and the proposed old code.
    void load();
    void checkOldCode();
    void checkNewCode();
    void change();
    void closeForm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeChangeMode mode_;
    bool loaded_ = false;
    bool checking_ = false;
};

}  // namespace vitalora
