#pragma once
// The two patient search windows, modal, answering through quit and selpcode:
// - frmSrchPatient, "Search for Existing Patient": patients by code, name, address, telephone,
//   sex, age band, kind of visit and last visit; hands back the patient code.
// - frmopdcardsearchform, "Search OPD Card Patient": OPD registrations by card and OPD number, the
//   same particulars, date and panel; hands back the OPD card number.
// "F2: &Show" (F2) searches, "Esc: &Cancel" (Esc) cancels; Enter or a double-click on a result
// chooses it; a double-click on the blank row under the header sorts by that column. The queries
// are in opd/patient_search.h.

#include "opd/patient_search.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class Recordset;

// What the two windows share: the search fields of a patient, the buttons and the result grid.
class PatientSearchWindow : public QWidget {
    Q_OBJECT
public:
    QString selpcode;
    bool quit = false;

    QLineEdit* txtCode;
    QLineEdit* txtname;
    QLineEdit* taddr1;
    QLineEdit* tphone;
    QComboBox* cmbsex;
    QComboBox* cmbage;
    QRadioButton* optalldates;
    QRadioButton* optweek;
    QRadioButton* optmonth;
    QRadioButton* optyear;
    QRadioButton* optspecificdis;
    QDateEdit* tdatefrom;
    QDateEdit* tdateto;
    QComboBox* sortcombo;
    QPushButton* cmdshow;
    QPushButton* cmdCancel;
    QTableWidget* fg1;

    // Chooses the current row when its key column is not blank: quit false, selpcode, hidden.
    void selectedPcode();
    // Runs the search and shows its rows; "No Data found" keeps the rows shown.
    void search();

protected:
    PatientSearchWindow(const char* name, const QString& title, const QString& heading, int keyColumn);
    // The patient filter of the fields.
    PatientFilter filter() const;
    virtual SqlFragment query() const = 0;
    // The grid's headers and widths (twips), and each row's cells from the record.
    virtual void fillRow(int row, const Recordset& rs) = 0;
    void setColumns(const QStringList& headers, const QList<int>& twips);
    void setCell(int row, int column, const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // F7 in the grid: the previous visits of the current row's patient (the patient search only).
    virtual void showPreviousVisits() {}
    QWidget* visitFrame; // the frame that holds the visit-date options

private:
    void highlight(int row, int column, bool on);
    int keyColumn_;
};

class frmSrchPatient : public PatientSearchWindow {
    Q_OBJECT
public:
    explicit frmSrchPatient(QWidget* parent = nullptr);

    QRadioButton* optopd;
    QRadioButton* optipd;
    QRadioButton* optAny;

protected:
    SqlFragment query() const override;
    void fillRow(int row, const Recordset& rs) override;
    void showPreviousVisits() override;
};

class frmopdcardsearchform : public PatientSearchWindow {
    Q_OBJECT
public:
    explicit frmopdcardsearchform(QWidget* parent = nullptr);

    bool showCancel = false;
    QLineEdit* txtopdcardno;
    QRadioButton* optToday;
    QRadioButton* optregular;
    QRadioButton* optpanel;
    QRadioButton* optpanelany;

protected:
    SqlFragment query() const override;
    void fillRow(int row, const Recordset& rs) override;
};

// Registers frmSrchPatient and frmopdcardsearchform (read back: quit, selpcode).
void registerPatientSearchForms();

} // namespace vitalora
