/*
 * Turns the fields of one hospital event into finished message text by filling a template's
 * placeholders. A public method lists, in a table, the placeholder names it knows, the field
 * behind each and how that field is written. The shared function fill makes the values from that
 * table, puts them into a Placeholders lookup and has it expand the template in one pass. The
 * object is only read, so the caller must set the fields a method uses before calling it.
 */
#include "messages/instant_message.h"

#include "data/conversions.h"
#include "data/formatting.h"

#include <QHash>
#include <QLocale>

namespace vitalora {

namespace instant_message {

// A field of spaces counts as blank, the same as an empty one; fill relies on this to drop a lead
// text that would have nothing after it.
bool isBlank(const QString& field)
{
    return field.trimmed().isEmpty();
}

// The C locale keeps the month names in English whatever the workstation's language. Blank fields
// are not caught here; a caller that wants the empty text for them gets it from the test in fill.
QString dateTimeText(const QString& field)
{
    return QLocale::c().toString(toDateValue(field, zeroDate()), QStringLiteral("dd/MMM/yyyy HH:mm"));
}

QString dateText(const QString& field)
{
    return QLocale::c().toString(toDateValue(field, zeroDate()), QStringLiteral("dd/MMM/yyyy"));
}

// Works on the number read from the field, not on its text, so the result follows formatAmount and
// not the way the clerk typed it. A method chooses between this and plainNumber through
// Shown::Amount and Shown::Number.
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
        // QHash::insert would replace an earlier value, so this test is what makes the first one
        // win.
        if (!values_.contains(key))
            values_.insert(key, value);
        return *this;
    }

    // One pass over the template: each "<<name>>" known here is replaced by its value; values are
    // not looked at again.
    QString expand(const QString& text) const
    {
        // For the text "No <<Patno>>." and the value 17, open is 3 and close is 10, the name is
        // the 5 characters from 5, and pos moves to 12; the output is "No 17.". The name is
        // lowercased but not trimmed, so "<< Patno >>" with inner spaces is not found.
        QString out;
        out.reserve(text.size());
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype open = text.indexOf(QStringLiteral("<<"), pos);
            if (open < 0)
                break;
            // The search starts after the opening brackets. Without closing brackets nothing
            // further can be a placeholder, so the loop ends and the rest of the text, brackets
            // included, is copied below.
            const qsizetype close = text.indexOf(QStringLiteral(">>"), open + 2);
            if (close < 0)
                break;
            const auto found = values_.constFind(text.mid(open + 2, close - open - 2).toLower());
            if (found == values_.constEnd()) {
                // Not a placeholder here: keep one character and look again from the next one,
                // so "<<<Patno>>" still finds "<<Patno>>".
                out += text.mid(pos, open + 1 - pos);
                // Moving on by one character guarantees progress. In "<<<Patno>>" the first name
                // read is "<patno", which is unknown; one "<" is copied and the next round starts
                // at 1 and finds the name.
                pos = open + 1;
                continue;
            }
            out += text.mid(pos, open - pos);
            out += found.value();
            pos = close + 2;
        }
        // Copies what follows the last replaced placeholder; for a template without placeholders
        // this is the whole text.
        out += text.mid(pos);
        return out;
    }

private:
    // Keyed by the lowercased name without brackets; set and expand must lowercase alike or
    // lookups fail.
    QHash<QString, QString> values_;
};

// How a field shows in a message.
enum class Shown { AsTyped, Trimmed, DateTime, Date, Amount, Number };

// One placeholder of a method: its name, the field it shows and how; a lead text ("Floor is ")
// stands before the value. A field with a lead text gives the empty text when it is blank, and so
// does every field of a method that blanks empty fields.
struct Placeholder {
    // Written without the angle brackets, and in Latin-1, as fill decodes it that way; the same
    // holds for lead.
    const char* name;
    // A pointer to member, so the table names a field and fill reads it from the object it is
    // given.
    QString ClsInstantMessage::*field;
    Shown shown = Shown::Trimmed;
    const char* lead = nullptr;
};

// Picks the conversion for one field. AsTyped is the one choice that keeps the spaces around a
// text. A new Shown value needs its own case here, otherwise it falls through to the raw field.
QString shownValue(const QString& field, Shown shown)
{
    switch (shown) {
    case Shown::AsTyped:
        return field;
    case Shown::Trimmed:
        return field.trimmed();
    case Shown::DateTime:
        return dateTimeText(field);
    case Shown::Date:
        return dateText(field);
    case Shown::Amount:
        return amountText(field);
    case Shown::Number:
        return plainNumber(field);
    }
    return field;
}

// AsShown sends a blank field through its conversion like any other, so a blank amount or date is
// still converted; Empty gives the empty text instead. Fields with a lead text are emptied when
// blank under both.
enum class Blanks { AsShown, Empty };

// Builds the lookup afresh for each call, then expands the template t once. With the lead "Floor
// is ", a FloorName of " 3 " gives "Floor is 3", and a blank one gives the empty text, not a lone
// "Floor is ".
QString fill(const ClsInstantMessage& m, std::initializer_list<Placeholder> placeholders, const QString& t,
             Blanks blanks = Blanks::AsShown)
{
    Placeholders p;
    for (const Placeholder& each : placeholders) {
        const QString& field = m.*each.field;
        const bool empty = isBlank(field) && (each.lead || blanks == Blanks::Empty);
        p.set(QString::fromLatin1(each.name),
              empty ? QString() : QString::fromLatin1(each.lead ? each.lead : "") + shownValue(field, each.shown));
    }
    return p.expand(t);
}

}  // namespace instant_message

using instant_message::Blanks;
using instant_message::fill;
using M = ClsInstantMessage;
using S = instant_message::Shown;

// The tags offered by FrmCreateMessage are all handled here, so a tag added there needs an entry
// in this table too. One field can serve several names: amount is formatted for Amount but only
// trimmed for AdmissionAmount, and dischargedate shows as a date for DischargeDate and with the
// time for DischargeTime. The names must stay spelt as they are, since stored templates that use
// them would otherwise show the raw placeholder.
QString ClsInstantMessage::ReplaceMessageString(const QString& t) const
{
    return fill(*this,
                {{"PatientName", &M::patname},
                 {"Patno", &M::patno},
                 {"AdmissionDate", &M::admissiondate, S::DateTime},
                 {"PatientAge", &M::pattientage, S::AsTyped},
                 {"PatientMobileNoString", &M::PatientMobileNo, S::Trimmed, "Patient Mobile No is "},
                 {"Consultant Incharge", &M::ConsinchCode},
                 {"Consultant Incharge Name", &M::ConsinchName},
                 {"PanelString", &M::panel, S::Trimmed, " With Panel "},
                 {"RoomNo", &M::Roomno},
                 {"FloorString", &M::FloorName, S::Trimmed, "Floor is "},
                 {"ExtensionString", &M::Extension, S::Trimmed, "Floor Extension No is "},
                 {"ExtensionNmberOnly", &M::Extension},
                 {"Amount", &M::amount, S::Amount},
                 {"AdmissionAmount", &M::amount},
                 {"BalanceAmount", &M::Balance, S::Amount},
                 {"Concession Authority", &M::ConcessionAuthority},
                 {"ModifyBy", &M::ModeUser},
                 {"PRONo", &M::PRONo},
                 {"RoomType", &M::RoomType},
                 {"CancelRedundNo", &M::linkno},
                 {"PayMode", &M::PAYMODE},
                 {"Concession Amount", &M::concessionamt},
                 {"Credit Note No", &M::creditnote},
                 {"DischargeDate", &M::dischargedate, S::Date},
                 {"DischargeOrderIssueDate", &M::dischargeorderdate, S::Date},
                 {"DischargeTime", &M::dischargedate, S::DateTime},
                 {"IPDNo", &M::ipdno},
                 {"NewClass", &M::Newclass},
                 {"NewName", &M::newname},
                 {"NewRoomNo", &M::newroomno},
                 {"OldName", &M::oldname},
                 {"OPDNo", &M::opdno},
                 {"PaidAmount", &M::PaidAmt, S::Amount},
                 {"PatientCode", &M::pcode},
                 {"PreviosClass", &M::oldclass},
                 {"PreviousRoomNo", &M::oldroomno},
                 {"Receipt Amount", &M::Rectamt, S::Amount},
                 {"Receipt No", &M::rectno},
                 {"ReceiptDate", &M::rectdate, S::DateTime},
                 {"Refund Amount", &M::refundamt, S::Number},
                 {"Refund No", &M::Refundno},
                 {"RefundDate", &M::refunddate, S::Date},
                 {"Registation No", &M::opdno},
                 {"Remark", &M::remark},
                 {"RoomtrasferTime", &M::roomtrasferdate, S::DateTime},
                 {"User", &M::username, S::AsTyped}},
                t, Blanks::Empty);
}

// Handles only this table's names; a "<<Remark>>" in the template would stay as written.
// Blanks::AsShown applies, so a blank admissiondate is still converted, while blank mobile, panel,
// floor and extension fields vanish with their lead texts.
QString ClsInstantMessage::ForIPDRegistation(const QString& t) const
{
    return fill(*this, {{"PatientName", &M::patname},
                        {"Patno", &M::patno},
                        {"AdmissionDate", &M::admissiondate, S::DateTime},
                        {"PatientMobileNoString", &M::PatientMobileNo, S::Trimmed, "Patient Mobile No is "},
                        {"Consultant Incharge", &M::ConsinchCode},
                        {"Consultant Incharge Name", &M::ConsinchName},
                        {"PanelString", &M::panel, S::Trimmed, " With Panel "},
                        {"RoomNo", &M::Roomno},
                        {"FloorString", &M::FloorName, S::Trimmed, "Floor is "},
                        {"ExtensionString", &M::Extension, S::Trimmed, "Floor Extension No is "}},
                t);
}

// The text fields are shown with their spaces kept, unlike in most of the other methods, and the
// three sums go through formatAmount.
QString ClsInstantMessage::ForDischargePatient(const QString& t) const
{
    return fill(*this, {{"PatientName", &M::patname, S::AsTyped},
                        {"Patno", &M::patno, S::AsTyped},
                        {"RoomNo", &M::Roomno, S::AsTyped},
                        {"User", &M::username, S::AsTyped},
                        {"DischargeTime", &M::dischargedate, S::DateTime},
                        {"Amount", &M::amount, S::Amount},
                        {"PaidAmount", &M::PaidAmt, S::Amount},
                        {"BalanceAmount", &M::Balance, S::Amount}},
                t);
}

// The amount is written by numberText here, while ForDischargePatient writes the same field with
// formatAmount.
QString ClsInstantMessage::ForRefundExternalTest(const QString& t) const
{
    return fill(*this, {{"Receipt No", &M::rectno},
                        {"Patno", &M::patno},
                        {"Credit Note No", &M::creditnote},
                        {"Amount", &M::amount, S::Number},
                        {"Refund No", &M::Refundno},
                        {"Remark", &M::remark},
                        {"User", &M::username}},
                t);
}

// Needs the old and the new side of the move set on the object: room numbers and classes both.
QString ClsInstantMessage::ForRoomTransfer(const QString& t) const
{
    return fill(*this, {{"PatientName", &M::patname},
                        {"Patno", &M::patno},
                        {"NewRoomNo", &M::newroomno},
                        {"PreviousRoomNo", &M::oldroomno},
                        {"PreviosClass", &M::oldclass},
                        {"NewClass", &M::Newclass},
                        {"RoomtrasferTime", &M::roomtrasferdate, S::DateTime},
                        {"User", &M::username}},
                t);
}

QString ClsInstantMessage::ForChangePatientName(const QString& t) const
{
    return fill(*this, {{"NewName", &M::newname}, {"OldName", &M::oldname}, {"Remark", &M::remark},
                        {"User", &M::username}},
                t);
}

// The concession goes through toNumber and numberText; ReplaceMessageString only trims the same
// field.
QString ClsInstantMessage::ForIPDConcession(const QString& t) const
{
    return fill(*this, {{"IPDNo", &M::ipdno}, {"Concession Amount", &M::concessionamt, S::Number},
                        {"User", &M::username}},
                t);
}

// Texts only, all trimmed, so a blank remark leaves nothing in its place.
QString ClsInstantMessage::ForCancelAdmission(const QString& t) const
{
    return fill(*this, {{"IPDNo", &M::ipdno}, {"Remark", &M::remark}, {"User", &M::username}}, t);
}

QString ClsInstantMessage::ForTransferService(const QString& t) const
{
    return fill(*this, {{"IPDNo", &M::ipdno}, {"OPDNo", &M::opdno}, {"Remark", &M::remark}, {"User", &M::username}},
                t);
}

QString ClsInstantMessage::ForOPDConcession(const QString& t) const
{
    return fill(*this, {{"OPDNo", &M::opdno}, {"Concession Amount", &M::concessionamt, S::Number},
                        {"User", &M::username}},
                t);
}

namespace instant_message {

// The refunds on a registration: the OPD and IPD methods differ only in the registration number.
QString refundOnRegistration(const ClsInstantMessage& m, QString ClsInstantMessage::*registration, const QString& t)
{
    // The registration field comes in as a pointer to member, so both callers share one table and
    // a change here reaches the OPD and the IPD message alike.
    return fill(m, {{"Receipt No", &M::rectno},
                    {"Registation No", registration},
                    {"PatientName", &M::patname},
                    {"Amount", &M::amount, S::Number},
                    {"Remark", &M::remark},
                    {"User", &M::username}},
                t);
}

}  // namespace instant_message

QString ClsInstantMessage::ForOPDRefundNo(const QString& t) const
{
    return instant_message::refundOnRegistration(*this, &M::opdno, t);
}

QString ClsInstantMessage::ForIPDRefundNo(const QString& t) const
{
    return instant_message::refundOnRegistration(*this, &M::ipdno, t);
}

// Both dates show without a time, so ReceiptDate is shorter here than in ReplaceMessageString.
QString ClsInstantMessage::ForReceiptCancel(const QString& t) const
{
    return fill(*this, {{"Receipt No", &M::rectno},
                        {"PatientName", &M::patname},
                        {"Refund No", &M::Refundno},
                        {"Receipt Amount", &M::Rectamt, S::Number},
                        {"Refund Amount", &M::refundamt, S::Number},
                        {"Remark", &M::remark},
                        {"User", &M::username},
                        {"RefundDate", &M::refunddate, S::Date},
                        {"ReceiptDate", &M::rectdate, S::Date}},
                t);
}

QString ClsInstantMessage::ForDischargeWithoutRegisattion(const QString& t) const
{
    return fill(*this, {{"PatientName", &M::patname}, {"Patno", &M::patno},
                        {"DischargeDate", &M::dischargedate, S::Date}, {"User", &M::username}},
                t);
}

// The date is taken from bdate, while ReplaceMessageString takes the same placeholder from
// dischargeorderdate; the caller has to set the field of the method it calls.
QString ClsInstantMessage::ForDischargeOrderIssue(const QString& t) const
{
    return fill(*this, {{"Patno", &M::patno}, {"DischargeOrderIssueDate", &M::bdate, S::Date}}, t);
}

// Since names match without regard to case, "<<IPDNo>>" is also found here, and it shows patno.
QString ClsInstantMessage::ForCancelRefundExternalTest(const QString& t) const
{
    return fill(*this, {{"IPDNO", &M::patno},
                        {"CancelRedundNo", &M::linkno},
                        {"Credit Note No", &M::creditnote},
                        {"Amount", &M::amount, S::Number},
                        {"Refund No", &M::Refundno},
                        {"Remark", &M::remark},
                        {"User", &M::username}},
                t);
}

QString ClsInstantMessage::ForCreditLimitCross(const QString& t) const
{
    return fill(*this, {{"Patno", &M::patno}, {"PatientName", &M::patname}}, t);
}

// The amount is inserted as trimmed text without any conversion, and the admission date without
// its time.
QString ClsInstantMessage::ForAdvanceRegistation(const QString& t) const
{
    return fill(*this, {{"PatientName", &M::patname},
                        {"PatientCode", &M::pcode},
                        {"AdmissionDate", &M::admissiondate, S::Date},
                        {"AdmissionAmount", &M::amount}},
                t);
}

}  // namespace vitalora
