#pragma once
// PreAdmission, "Pre - Admission Form  ": a planned admission recorded before it happens (patient,
// insurance, claim, consultant, clinical notes, medical history and an estimate per department).
// Entering the empty number proposes the next one of the series (reserved); leaving a stored
// number shows its record. "&SAVE" saves in one transaction, "&DELETE" asks and deletes, "&CLEAR"
// empties the texts, "E&XIT" and Esc close. The record's rules are in ipd/admission/pre_admission.h.

#include "ipd/admission/pre_admission.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class PreAdmission : public QWidget {
    Q_OBJECT
public:
    explicit PreAdmission(QWidget* parent = nullptr);

    void load();
    void LoadEstimateGrid();
    void FillPatientFields(const QString& code);
    void ClearPreAdmission();
    void SavePreAdmission();
    void LoadPreAdmission(const QString& number);
    void DeletePreAdmission(const QString& number);

    // The text of a named text box, multi-line box or combo box of the window; and its setter.
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);

    QLineEdit* Txtpadno;
    QDateTimeEdit* DTPpad;
    QPushButton* Command1;
    QPushButton* Command5;
    QPushButton* Command2;
    QPushButton* Command6;
    QTabWidget* SSTab1;
    QLineEdit* txtpcode;
    QComboBox* Cbosex;
    QLineEdit* Txtcname;
    QComboBox* Cboclaim;
    QLineEdit* txtmlcno;
    QLineEdit* TxtLMP;
    QLineEdit* TxtEDD;
    QLineEdit* kvTxtchildno;
    QComboBox* Cbopreocc;
    QWidget* Txtoccdet;
    QRadioButton* Optfst;
    QRadioButton* optreg;
    QRadioButton* Opttaxyes;
    QRadioButton* Opttaxno;
    QDateEdit* kvDtend;
    QDateEdit* kvDtpend;
    QDateEdit* kvDtpadd;
    QTableWidget* fg1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PreAdmissionRecord gather() const;
    void scatter(const PreAdmissionRecord& r);
    void leave(QObject* field);
    void applyClaimStates();
    void applyOccurrenceState();
    void closeForm();

    bool checking_ = false;
    UndecidedSave undecided_{QStringLiteral("prebills")};   // a save whose outcome the server has not told yet
};

void registerPreAdmissionForm();

} // namespace vitalora
