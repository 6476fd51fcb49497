#pragma once
// Small windows around the IPD bill: FRMFINALIZE (marking discharged bills finalised),
// frmnarrbill (the narration of who granted a concession) and summarisebill (printing a bill
// summarised by department).

#include "ipd/bill/bill_finalize.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class FRMFINALIZE : public QWidget {
    Q_OBJECT
public:
    explicit FRMFINALIZE(QWidget* parent = nullptr);

    void cmdOK_Click();
    void toggle(int row);
    void cmdsave_Click();

    QDateEdit* fromdte;
    QDateEdit* todte;
    QPushButton* cmdOK;
    QPushButton* cmdsave;
    QPushButton* Command2;
    QTableWidget* fg1;

private:
    void showRow(int row);
    QList<FinalizeRow> rows_;
    bool listed_ = false;
};

class frmnarrbill : public QWidget {
    Q_OBJECT
public:
    explicit frmnarrbill(QWidget* parent = nullptr);
    void load();

    QString narr;
    QLineEdit* Text1;
    QPushButton* Command1;
};

class summarisebill : public QWidget {
    Q_OBJECT
public:
    explicit summarisebill(QWidget* parent = nullptr);

    QString btype = QStringLiteral("O");
    void Text1_Validate();
    void print(bool preview);

    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command2;
};

void registerFinalizeAndSummaryForms();

} // namespace vitalora
