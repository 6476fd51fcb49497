#pragma once
// frmpatsearch, "Patient Search": the search kind (optName "Name", optNumber "OPD/IPD No.", optBill
// "Bill  No.", optPatientId "Patient ID"), the search text Text4, the visit type (optIpd "IPD",
// optOpd "OPD", optAny "ANY", name search only), the dates kvdate1 "From  Date" and kvdate2 "To ",
// "&Search" (cmdSearch) and "E&xit" (cmdExit); F5 shows the hidden "Adjust Widths" panel with the
// printed widths. The found registrations go to the report viewer under "PATIENT SEARCH". Opened
// by the procedure patientSearch. The rules are in opd/patient_number_search.h.

#include "opd/patient_number_search.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmpatsearch : public QWidget {
    Q_OBJECT
public:
    explicit frmpatsearch(QWidget* parent = nullptr);
    ~frmpatsearch() override;

    QRadioButton* optName;
    QRadioButton* optNumber;
    QRadioButton* optBill;
    QRadioButton* optPatientId;
    QLabel* lblText;
    QLineEdit* Text4;
    QLabel* lblVisit;
    QRadioButton* optIpd;
    QRadioButton* optOpd;
    QRadioButton* optAny;
    QDateEdit* kvdate1;
    QDateEdit* kvdate2;
    QPushButton* cmdSearch;
    QPushButton* cmdExit;
    QFrame* frameWidths;
    QLineEdit* tregno;
    QLineEdit* tbill;
    QLineEdit* tname;
    QLineEdit* tage;
    QLineEdit* TSEX;
    QLineEdit* troom;
    QLineEdit* tadm;
    QLineEdit* tstatus;

    void search();
    PatientSearchKind kind() const;
    PatientSearchWidths widths() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void kindChosen();
};

void registerPatientNumberSearchForm();

}  // namespace vitalora
