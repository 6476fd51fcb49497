#pragma once
// The masters behind the TPA entries, on the entry form: diseases (DISEASE: code, name, details),
// proposed treatments (PropTreatM, with their departments in PropTreatTr) and proposed expense
// heads (PropExpM, with their departments in PropexpTr); and FRMTPAMASTERS, "TPA MASTERS", whose
// buttons "&Proposed Treatment Master", "&Expense Head Masters" and "&Disease Master" open them
// (each a new modeless form, this window staying open) and "E&xit" closes it.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

// Each opens a new entry form over its master without waiting; newEntry starts it on a new record.
void OpenDiseaseMaster(bool newEntry);
void OpenProposedTreatmentMaster(bool newEntry);
void OpenProposedExpenseMaster(bool newEntry);

class FRMTPAMASTERS : public QWidget {
    Q_OBJECT
public:
    explicit FRMTPAMASTERS(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* xitbtn;

};

void registerTpaMastersForm();

}  // namespace vitalora
