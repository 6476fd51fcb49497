#pragma once
// Small shared dialogs, each opened by name: the search-text prompt frmsrchstr, the remarks
// dialog frmGetTextRemarks, the cash or credit choice frmcashcredit, the short-cut key card
// frmshortcut and frmbarsale. The ones that answer hide themselves; their opener reads the members
// back.

#include "ui/widget_declarations.h"

#include <QDialog>
#include <QVariant>

namespace vitalora {

// "Please enter value to search". Enter moves on as Tab does; "&Ok" hides the window; Escape
// closes it with an empty text. Read back: Text1.
class frmsrchstr : public QDialog {
    Q_OBJECT
public:
    explicit frmsrchstr(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QPushButton* Command1;

    void reject() override;
};

// "Remarks": the opener sets strRemarks and strHeaderCaption. "F2: &Ok" (or F2) takes the typed
// text into strRemarks; "Esc: Cancel" (or Escape) leaves strRemarks as it was. Read back: strRemarks.
class frmGetTextRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmGetTextRemarks(QWidget* parent = nullptr);

    QString strRemarks;
    QString strHeaderCaption;

    QLabel* lblcap;
    QPlainTextEdit* txtMultiline;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void ok();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loaded_ = false;
};

// "Cash/Credit": "&Cash" answers "C", "C&redit" "R", "E&xit" "X", each closing the window. Read
// back: retval.
class frmcashcredit : public QDialog {
    Q_OBJECT
public:
    explicit frmcashcredit(QWidget* parent = nullptr);

    QString retval;

    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
};

// "Short Cut Keys": the date and calculator keys of the input controls; "&Ok" closes it.
class frmshortcut : public QDialog {
    Q_OBJECT
public:
    explicit frmshortcut(QWidget* parent = nullptr);

    QLabel* Label1[8];   // Label1_0 (the heading) to Label1_7
    QPushButton* Command1;
};

// "frmbarsale": members for a bar-sale bill and one text box; billinit does nothing.
class frmbarsale : public QDialog {
    Q_OBJECT
public:
    explicit frmbarsale(QWidget* parent = nullptr);

    QVariant tc;
    QVariant billno;
    QVariant ftype;
    QVariant fromledger;
    QVariant chkrec;
    QVariant Remarks;
    QVariant LASTBILL;
    QVariant LASTBILLREMARKS;

    QLineEdit* bno;

    void billinit();
};

// Registers frmsrchstr, frmGetTextRemarks (members strRemarks, strHeaderCaption), frmcashcredit,
// frmshortcut and frmbarsale (its eight members) for opening by name.
void registerSmallDialogs();

}  // namespace vitalora
