#pragma once
// The event message builder: fills a message template (an e-mail subject or body, an SMS text)
// with the values of one hospital event. Placeholders are names between double angle brackets
// ("<<PatientName>>"), matched without regard to letter case. No database access: every value
// comes from the object's fields, which the caller sets; the finished text is only returned.
//
// Each method expands the template in one pass: a value that itself holds a placeholder
// ("<<BalanceAmount>>" typed into a remark) is inserted as typed and never expanded. A placeholder
// the method does not handle stays in the text as written.

#include <QString>

namespace vitalora {

class ClsInstantMessage {
public:
    QString patno;
    QString pcode;
    QString patname;
    QString pattientage;
    QString admissiondate;
    QString dischargedate;
    QString dischargeorderdate;
    QString ConsinchCode;
    QString ConsinchName;
    QString PatientMobileNo;
    QString panel;
    QString Roomno;
    QString FloorName;
    QString Extension;
    QString amount;
    QString username;
    QString rectno;
    QString creditnote;
    QString Refundno;
    QString remark;
    QString oldname;
    QString newname;
    QString opdno;
    QString ipdno;
    QString concessionamt;
    QString Rectamt;
    QString refundamt;
    QString rectdate;
    QString refunddate;
    QString bdate;
    QString linkno;
    QString roomtrasferdate;
    QString oldroomno;
    QString newroomno;
    QString oldclass;
    QString Newclass;
    QString PaidAmt;
    QString Balance;
    QString ConcessionAuthority;
    QString ModeUser;
    QString PRONo;
    QString RoomType;
    QString PAYMODE;

    // Every placeholder of the vocabulary; a blank field gives the empty text.
    QString ReplaceMessageString(const QString& templateText) const;
    QString ForIPDRegistation(const QString& templateText) const;
    QString ForDischargePatient(const QString& templateText) const;
    QString ForRefundExternalTest(const QString& templateText) const;
    QString ForRoomTransfer(const QString& templateText) const;
    QString ForChangePatientName(const QString& templateText) const;
    QString ForIPDConcession(const QString& templateText) const;
    QString ForCancelAdmission(const QString& templateText) const;
    QString ForTransferService(const QString& templateText) const;
    QString ForOPDConcession(const QString& templateText) const;
    QString ForOPDRefundNo(const QString& templateText) const;
    QString ForIPDRefundNo(const QString& templateText) const;
    QString ForReceiptCancel(const QString& templateText) const;
    QString ForDischargeWithoutRegisattion(const QString& templateText) const;
    QString ForDischargeOrderIssue(const QString& templateText) const;
    QString ForCancelRefundExternalTest(const QString& templateText) const;
    QString ForCreditLimitCross(const QString& templateText) const;
    QString ForAdvanceRegistation(const QString& templateText) const;
};

}  // namespace vitalora
