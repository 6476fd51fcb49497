#include "messages/instant_message.h"

#include "data/conversions.h"
#include "data/formatting.h"

#include <QHash>
#include <QLocale>

namespace vitalora {

namespace instant_message {

bool isBlank(const QString& field)
{
    return field.trimmed().isEmpty();
}

QString dateTimeText(const QString& field)
{
    return QLocale::c().toString(toDateValue(field, zeroDate()), QStringLiteral("dd/MMM/yyyy HH:mm"));
}

QString dateText(const QString& field)
{
    return QLocale::c().toString(toDateValue(field, zeroDate()), QStringLiteral("dd/MMM/yyyy"));
}

QString amountText(const QString& field)
{
    return formatAmount(toNumber(field));
}

QString plainNumber(const QString& field)
{
    return numberText(toNumber(field));
}

// The placeholders of one method with their values. The first value given for a name (letter
// case ignored) is the one used, as the first of a run of replacements would have taken every
// occurrence.
class Placeholders {
public:
    Placeholders& set(const QString& name, const QString& value)
    {
        const QString key = name.toLower();
        if (!values_.contains(key))
            values_.insert(key, value);
        return *this;
    }

    // One pass over the template: each "<<name>>" known here is replaced by its value; values are
    // not looked at again.
    QString expand(const QString& text) const
    {
        QString out;
        out.reserve(text.size());
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype open = text.indexOf(QStringLiteral("<<"), pos);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(QStringLiteral(">>"), open + 2);
            if (close < 0)
                break;
            const auto found = values_.constFind(text.mid(open + 2, close - open - 2).toLower());
            if (found == values_.constEnd()) {
                // Not a placeholder here: keep one character and look again from the next one,
                // so "<<<Patno>>" still finds "<<Patno>>".
                out += text.mid(pos, open + 1 - pos);
                pos = open + 1;
                continue;
            }
            out += text.mid(pos, open - pos);
            out += found.value();
            pos = close + 2;
        }
        out += text.mid(pos);
        return out;
    }

private:
    QHash<QString, QString> values_;
};

// The general method's rule: the value when the field is not blank, else the empty text.
QString unlessBlank(const QString& field, const QString& value)
{
    return isBlank(field) ? QString() : value;
}

}  // namespace instant_message

using instant_message::amountText;
using instant_message::dateText;
using instant_message::dateTimeText;
using instant_message::Placeholders;
using instant_message::plainNumber;
using instant_message::unlessBlank;

QString ClsInstantMessage::ReplaceMessageString(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), unlessBlank(patname, patname.trimmed()))
        .set(QStringLiteral("Patno"), unlessBlank(patno, patno.trimmed()))
        .set(QStringLiteral("AdmissionDate"), unlessBlank(admissiondate, dateTimeText(admissiondate)))
        .set(QStringLiteral("PatientAge"), unlessBlank(pattientage, pattientage))
        .set(QStringLiteral("PatientMobileNoString"),
             unlessBlank(PatientMobileNo, QStringLiteral("Patient Mobile No is ") + PatientMobileNo.trimmed()))
        .set(QStringLiteral("Consultant Incharge"), unlessBlank(ConsinchCode, ConsinchCode.trimmed()))
        .set(QStringLiteral("Consultant Incharge Name"), unlessBlank(ConsinchName, ConsinchName.trimmed()))
        .set(QStringLiteral("PanelString"), unlessBlank(panel, QStringLiteral(" With Panel ") + panel.trimmed()))
        .set(QStringLiteral("RoomNo"), unlessBlank(Roomno, Roomno.trimmed()))
        .set(QStringLiteral("FloorString"), unlessBlank(FloorName, QStringLiteral("Floor is ") + FloorName.trimmed()))
        .set(QStringLiteral("ExtensionString"),
             unlessBlank(Extension, QStringLiteral("Floor Extension No is ") + Extension.trimmed()))
        .set(QStringLiteral("ExtensionNmberOnly"), unlessBlank(Extension, Extension.trimmed()))
        .set(QStringLiteral("Amount"), unlessBlank(amount, amountText(amount)))
        .set(QStringLiteral("AdmissionAmount"), unlessBlank(amount, amount.trimmed()))
        .set(QStringLiteral("BalanceAmount"), unlessBlank(Balance, amountText(Balance)))
        .set(QStringLiteral("Concession Authority"), unlessBlank(ConcessionAuthority, ConcessionAuthority.trimmed()))
        .set(QStringLiteral("ModifyBy"), unlessBlank(ModeUser, ModeUser.trimmed()))
        .set(QStringLiteral("PRONo"), unlessBlank(PRONo, PRONo.trimmed()))
        .set(QStringLiteral("RoomType"), unlessBlank(RoomType, RoomType.trimmed()))
        .set(QStringLiteral("CancelRedundNo"), unlessBlank(linkno, linkno.trimmed()))
        .set(QStringLiteral("PayMode"), unlessBlank(PAYMODE, PAYMODE.trimmed()))
        .set(QStringLiteral("Concession Amount"), unlessBlank(concessionamt, concessionamt.trimmed()))
        .set(QStringLiteral("Credit Note No"), unlessBlank(creditnote, creditnote.trimmed()))
        .set(QStringLiteral("DischargeDate"), unlessBlank(dischargedate, dateText(dischargedate)))
        .set(QStringLiteral("DischargeOrderIssueDate"), unlessBlank(dischargeorderdate, dateText(dischargeorderdate)))
        .set(QStringLiteral("DischargeTime"), unlessBlank(dischargedate, dateTimeText(dischargedate)))
        .set(QStringLiteral("IPDNo"), unlessBlank(ipdno, ipdno.trimmed()))
        .set(QStringLiteral("NewClass"), unlessBlank(Newclass, Newclass.trimmed()))
        .set(QStringLiteral("NewName"), unlessBlank(newname, newname.trimmed()))
        .set(QStringLiteral("NewRoomNo"), unlessBlank(newroomno, newroomno.trimmed()))
        .set(QStringLiteral("OldName"), unlessBlank(oldname, oldname.trimmed()))
        .set(QStringLiteral("OPDNo"), unlessBlank(opdno, opdno.trimmed()))
        .set(QStringLiteral("PaidAmount"), unlessBlank(PaidAmt, amountText(PaidAmt)))
        .set(QStringLiteral("PatientCode"), unlessBlank(pcode, pcode.trimmed()))
        .set(QStringLiteral("PreviosClass"), unlessBlank(oldclass, oldclass.trimmed()))
        .set(QStringLiteral("PreviousRoomNo"), unlessBlank(oldroomno, oldroomno.trimmed()))
        .set(QStringLiteral("Receipt Amount"), unlessBlank(Rectamt, amountText(Rectamt)))
        .set(QStringLiteral("Receipt No"), unlessBlank(rectno, rectno.trimmed()))
        .set(QStringLiteral("ReceiptDate"), unlessBlank(rectdate, dateTimeText(rectdate)))
        .set(QStringLiteral("Refund Amount"), unlessBlank(refundamt, plainNumber(refundamt)))
        .set(QStringLiteral("Refund No"), unlessBlank(Refundno, Refundno.trimmed()))
        .set(QStringLiteral("RefundDate"), unlessBlank(refunddate, dateText(refunddate)))
        .set(QStringLiteral("Registation No"), unlessBlank(opdno, opdno.trimmed()))
        .set(QStringLiteral("Remark"), unlessBlank(remark, remark.trimmed()))
        .set(QStringLiteral("RoomtrasferTime"), unlessBlank(roomtrasferdate, dateTimeText(roomtrasferdate)))
        .set(QStringLiteral("User"), unlessBlank(username, username));
    return p.expand(t);
}

QString ClsInstantMessage::ForIPDRegistation(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), patname.trimmed())
        .set(QStringLiteral("Patno"), patno.trimmed())
        .set(QStringLiteral("AdmissionDate"), dateTimeText(admissiondate))
        .set(QStringLiteral("PatientMobileNoString"),
             unlessBlank(PatientMobileNo, QStringLiteral("Patient Mobile No is ") + PatientMobileNo.trimmed()))
        .set(QStringLiteral("Consultant Incharge"), ConsinchCode.trimmed())
        .set(QStringLiteral("Consultant Incharge Name"), ConsinchName.trimmed())
        .set(QStringLiteral("PanelString"), unlessBlank(panel, QStringLiteral(" With Panel ") + panel.trimmed()))
        .set(QStringLiteral("RoomNo"), Roomno.trimmed())
        .set(QStringLiteral("FloorString"), unlessBlank(FloorName, QStringLiteral("Floor is ") + FloorName.trimmed()))
        .set(QStringLiteral("ExtensionString"),
             unlessBlank(Extension, QStringLiteral("Floor Extension No is ") + Extension.trimmed()));
    return p.expand(t);
}

QString ClsInstantMessage::ForDischargePatient(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), patname)
        .set(QStringLiteral("Patno"), patno)
        .set(QStringLiteral("RoomNo"), Roomno)
        .set(QStringLiteral("User"), username)
        .set(QStringLiteral("DischargeTime"), dateTimeText(dischargedate))
        .set(QStringLiteral("Amount"), amountText(amount))
        .set(QStringLiteral("PaidAmount"), amountText(PaidAmt))
        .set(QStringLiteral("BalanceAmount"), amountText(Balance));
    return p.expand(t);
}

QString ClsInstantMessage::ForRefundExternalTest(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("Receipt No"), rectno.trimmed())
        .set(QStringLiteral("Patno"), patno.trimmed())
        .set(QStringLiteral("Credit Note No"), creditnote.trimmed())
        .set(QStringLiteral("Amount"), plainNumber(amount))
        .set(QStringLiteral("Refund No"), Refundno.trimmed())
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForRoomTransfer(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), patname.trimmed())
        .set(QStringLiteral("Patno"), patno.trimmed())
        .set(QStringLiteral("NewRoomNo"), newroomno.trimmed())
        .set(QStringLiteral("PreviousRoomNo"), oldroomno.trimmed())
        .set(QStringLiteral("PreviosClass"), oldclass.trimmed())
        .set(QStringLiteral("NewClass"), Newclass.trimmed())
        .set(QStringLiteral("RoomtrasferTime"), dateTimeText(roomtrasferdate))
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForChangePatientName(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("NewName"), newname.trimmed())
        .set(QStringLiteral("OldName"), oldname.trimmed())
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForIPDConcession(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("IPDNo"), ipdno.trimmed())
        .set(QStringLiteral("Concession Amount"), plainNumber(concessionamt))
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForCancelAdmission(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("IPDNo"), ipdno.trimmed())
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForTransferService(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("IPDNo"), ipdno.trimmed())
        .set(QStringLiteral("OPDNo"), opdno.trimmed())
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForOPDConcession(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("OPDNo"), opdno.trimmed())
        .set(QStringLiteral("Concession Amount"), plainNumber(concessionamt))
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

namespace instant_message {

// The refunds on a registration: the OPD and IPD methods differ only in the registration number.
QString refundOnRegistration(const ClsInstantMessage& m, const QString& registration, const QString& t)
{
    Placeholders p;
    p.set(QStringLiteral("Receipt No"), m.rectno.trimmed())
        .set(QStringLiteral("Registation No"), registration.trimmed())
        .set(QStringLiteral("PatientName"), m.patname.trimmed())
        .set(QStringLiteral("Amount"), plainNumber(m.amount))
        .set(QStringLiteral("Remark"), m.remark.trimmed())
        .set(QStringLiteral("User"), m.username.trimmed());
    return p.expand(t);
}

}  // namespace instant_message

QString ClsInstantMessage::ForOPDRefundNo(const QString& t) const
{
    return instant_message::refundOnRegistration(*this, opdno, t);
}

QString ClsInstantMessage::ForIPDRefundNo(const QString& t) const
{
    return instant_message::refundOnRegistration(*this, ipdno, t);
}

QString ClsInstantMessage::ForReceiptCancel(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("Receipt No"), rectno.trimmed())
        .set(QStringLiteral("PatientName"), patname.trimmed())
        .set(QStringLiteral("Refund No"), Refundno.trimmed())
        .set(QStringLiteral("Receipt Amount"), plainNumber(Rectamt))
        .set(QStringLiteral("Refund Amount"), plainNumber(refundamt))
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed())
        .set(QStringLiteral("RefundDate"), dateText(refunddate))
        .set(QStringLiteral("ReceiptDate"), dateText(rectdate));
    return p.expand(t);
}

QString ClsInstantMessage::ForDischargeWithoutRegisattion(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), patname.trimmed())
        .set(QStringLiteral("Patno"), patno.trimmed())
        .set(QStringLiteral("DischargeDate"), dateText(dischargedate))
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForDischargeOrderIssue(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("Patno"), patno.trimmed()).set(QStringLiteral("DischargeOrderIssueDate"), dateText(bdate));
    return p.expand(t);
}

QString ClsInstantMessage::ForCancelRefundExternalTest(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("IPDNO"), patno.trimmed())
        .set(QStringLiteral("CancelRedundNo"), linkno.trimmed())
        .set(QStringLiteral("Credit Note No"), creditnote.trimmed())
        .set(QStringLiteral("Amount"), plainNumber(amount))
        .set(QStringLiteral("Refund No"), Refundno.trimmed())
        .set(QStringLiteral("Remark"), remark.trimmed())
        .set(QStringLiteral("User"), username.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForCreditLimitCross(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("Patno"), patno.trimmed()).set(QStringLiteral("PatientName"), patname.trimmed());
    return p.expand(t);
}

QString ClsInstantMessage::ForAdvanceRegistation(const QString& t) const
{
    Placeholders p;
    p.set(QStringLiteral("PatientName"), patname.trimmed())
        .set(QStringLiteral("PatientCode"), pcode.trimmed())
        .set(QStringLiteral("AdmissionDate"), dateText(admissiondate))
        .set(QStringLiteral("AdmissionAmount"), amount.trimmed());
    return p.expand(t);
}

}  // namespace vitalora
