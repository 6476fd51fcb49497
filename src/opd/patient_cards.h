#pragma once
// What the two small patient windows show: the contact card of a registration (frminfo: the
// patient's and the consultant's name, address and telephones, and the patient's photo) and a
// patient's previous visits (frmPatientBillDetails: the particulars and one line per
// registration or bill). Read only.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vitalora {

struct ContactCard {
    QString lpatname, lpatadd, lpatcontact;
    QString lconsname, lconsadd, lconscontact;
};

// The card of the registration; empty when it or its consultant (BILLS.cons) has no row; a
// patient without a row shows the code as the name.
ContactCard contactCard(const QString& regnum);
// The patient's stored photo (patphoto), read in the memory only; empty when there is none.
QByteArray patientPhoto(const QString& regnum);

struct PatientParticulars {
    QString lblCode, lblName, lbladdress, lblPhone;
};
// One line of the previous visits: registration, bill, "IPD"/"OPD", date, amount, consultant.
struct PreviousVisit {
    QString regdNo, billNo, type, date, amount, consultant;
};

// Empty when no patient has the code.
PatientParticulars patientParticulars(const QString& pcode);
QList<PreviousVisit> previousVisits(const QString& pcode);

} // namespace vitalora
