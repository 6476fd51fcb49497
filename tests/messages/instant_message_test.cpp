// The event message builder: each method's placeholders with their date, amount and number
// renderings, letter case, placeholders it does not handle, and values holding placeholders.

#include "support/fixture.h"

#include "data/app_state.h"
#include "messages/instant_message.h"

#include <functional>

namespace vitalora::test {
namespace {

using Method = QString (ClsInstantMessage::*)(const QString&) const;

// Builds one sample event that the table of cases below shares. Each case takes a fresh copy,
// changes a few fields if it needs to, calls one builder method through a member pointer and
// compares the whole text. The sample values are chosen so that the result tells which field a
// method read and how it rendered it. A second test feeds a wholly blank event to the general
// method.
ClsInstantMessage filledEvent()
{
    ClsInstantMessage m;
    // The blanks around this and some other values show which methods trim. Registration turns the
    // patient name into "Asha Rao", while discharge keeps "[  Asha Rao ]".
    m.patno = QStringLiteral(" IP00042 ");
    m.pcode = QStringLiteral("P00007");
    m.patname = QStringLiteral("  Asha Rao ");
    m.pattientage = QStringLiteral(" 34 ");
    m.admissiondate = QStringLiteral("05/Mar/2024 14:30");
    m.dischargedate = QStringLiteral("09/Mar/2024 08:05");
    m.dischargeorderdate = QStringLiteral("08/Mar/2024 18:00");
    // One day earlier than dischargeorderdate, so the result shows the source of
    // DischargeOrderIssueDate: ForDischargeOrderIssue gives 07/Mar/2024 from this field, the
    // general method 08/Mar/2024 from the other.
    m.bdate = QStringLiteral("07/Mar/2024");
    m.panel = QStringLiteral("ABC");
    m.Roomno = QStringLiteral(" 204 ");
    m.FloorName = QStringLiteral("Second");
    m.Extension = QStringLiteral("2204");
    // Has no decimals or grouping, so the rendering is visible: discharge gives 2,10,012.00, the
    // external test refund plain 210012.
    m.amount = QStringLiteral("210012");
    m.username = QStringLiteral(" ravi ");
    m.rectno = QStringLiteral("R000012");
    m.Refundno = QStringLiteral("RF00003");
    m.remark = QStringLiteral("late");
    m.opdno = QStringLiteral("OP00011");
    // The same number as patno once that is trimmed. A case that must tell the two fields apart
    // has to change one of them, as the cancel refund case does with "WRONG".
    m.ipdno = QStringLiteral("IP00042");
    // Rendered as a number this loses its decimals and becomes 250; the general method puts it in
    // as it stands, 250.00.
    m.concessionamt = QStringLiteral("250.00");
    m.Rectamt = QStringLiteral("1000");
    m.refundamt = QStringLiteral("1500.50");
    // Text that cannot be read as a date comes out as the zero date, 30/Dec/1899, with 00:00 added
    // where the method also prints a time.
    m.rectdate = QStringLiteral("not a date");
    m.refunddate = QStringLiteral("06/Mar/2024 10:00");
    m.PaidAmt = QStringLiteral("10000");
    // A negative balance keeps its sign and is filled up to two decimals: -512.50.
    m.Balance = QStringLiteral("-512.5");
    m.linkno = QStringLiteral("RF00001");
    return m;
}

// One row of the table: the method to call, what to change in the sample event, the template and
// the full text expected from it.
struct BuilderCase {
    const char* name;
    // All the builder methods share this signature, which is what lets a single loop run them.
    Method method;
    std::function<void(ClsInstantMessage&)> change;   // on top of filledEvent()
    const char* templateText;
    const char* expected;
};

using InstantMessage = VitaloraTest;

TEST_F(InstantMessage, FillsEachMethodsPlaceholders)
{
    // Set before any method is called, since it decides how amounts are grouped: the last three
    // digits, then pairs, as in 2,10,012.00.
    app().thousandsGrouping = false;   // lakh style
    // Stands for "change nothing". The loop calls change for each row without testing it, and
    // calling an empty std::function would throw.
    const auto none = [](ClsInstantMessage&) {};
    // Placeholders match in any letter case, and each occurrence is replaced. One that the called
    // method does not handle stays in the text, even if another method knows it: registration
    // leaves <<User>> alone. Values are not searched again once put in, so a remark containing
    // <<User>> arrives as typed.
    const BuilderCase cases[] = {
        {"no placeholders", &ClsInstantMessage::ForIPDRegistation, none, "Plain text <b>", "Plain text <b>"},
        {"small letters and twice", &ClsInstantMessage::ForIPDRegistation, none,
         "<<patientname>>/<<PATIENTNAME>>/<<PatientName>>", "Asha Rao/Asha Rao/Asha Rao"},
        {"admission date-time and panel", &ClsInstantMessage::ForIPDRegistation, none,
         "<<Patno>> on <<AdmissionDate>><<PanelString>>, <<FloorString>>; <<ExtensionString>>",
         "IP00042 on 05/Mar/2024 14:30 With Panel ABC, Floor is Second; Floor Extension No is 2204"},
        {"blank admission date is the zero date", &ClsInstantMessage::ForIPDRegistation,
         [](ClsInstantMessage& m) { m.admissiondate.clear(); m.panel = QStringLiteral("  "); },
         "<<AdmissionDate>>|<<PanelString>>|", "30/Dec/1899 00:00||"},
        {"unknown and unhandled stay", &ClsInstantMessage::ForIPDRegistation, none,
         "<<Nobody>> <<User>> <<Patno", "<<Nobody>> <<User>> <<Patno"},
        {"discharge keeps blanks, lakh amounts", &ClsInstantMessage::ForDischargePatient, none,
         "[<<PatientName>>][<<RoomNo>>][<<User>>] <<DischargeTime>> <<Amount>> <<PaidAmount>> <<BalanceAmount>>",
         "[  Asha Rao ][ 204 ][ ravi ] 09/Mar/2024 08:05 2,10,012.00 10,000.00 -512.50"},
        {"refund external test: number", &ClsInstantMessage::ForRefundExternalTest, none,
         "<<Receipt No>> <<Amount>> <<Refund No>> <<Remark>> <<User>>", "R000012 210012 RF00003 late ravi"},
        {"OPD concession: number", &ClsInstantMessage::ForOPDConcession,
         [](ClsInstantMessage& m) { m.concessionamt.clear(); }, "<<OPDNo>> <<Concession Amount>>", "OP00011 0"},
        {"IPD concession 250.00 as 250", &ClsInstantMessage::ForIPDConcession, none,
         "<<IPDNo>> <<Concession Amount>> <<User>>", "IP00042 250 ravi"},
        {"IPD refund takes the IPD number", &ClsInstantMessage::ForIPDRefundNo, none, "<<Registation No>>",
         "IP00042"},
        {"OPD refund takes the OPD number", &ClsInstantMessage::ForOPDRefundNo, none, "<<Registation No>>",
         "OP00011"},
        {"receipt cancel dates without time", &ClsInstantMessage::ForReceiptCancel, none,
         "<<Receipt Amount>> <<Refund Amount>> <<RefundDate>> <<ReceiptDate>>", "1000 1500.5 06/Mar/2024 30/Dec/1899"},
        {"discharge order issue from bdate", &ClsInstantMessage::ForDischargeOrderIssue, none,
         "<<Patno>> <<DischargeOrderIssueDate>>", "IP00042 07/Mar/2024"},
        {"cancel refund: IPDNo gets patno", &ClsInstantMessage::ForCancelRefundExternalTest,
         [](ClsInstantMessage& m) { m.ipdno = QStringLiteral("WRONG"); },
         "<<IPDNo>> <<CancelRedundNo>> <<Amount>>", "IP00042 RF00001 210012"},
        {"advance registration date only", &ClsInstantMessage::ForAdvanceRegistation, none,
         "<<PatientCode>> <<AdmissionDate>> <<AdmissionAmount>>", "P00007 05/Mar/2024 210012"},
        {"room transfer", &ClsInstantMessage::ForRoomTransfer,
         [](ClsInstantMessage& m) {
             // filledEvent() leaves the room transfer fields unset, so this case supplies all five
             // itself.
             m.oldroomno = QStringLiteral("101");
             m.newroomno = QStringLiteral("204");
             m.oldclass = QStringLiteral("GEN");
             m.Newclass = QStringLiteral("PVT");
             m.roomtrasferdate = QStringLiteral("06/Mar/2024 09:15");
         },
         "<<PreviousRoomNo>>-><<NewRoomNo>> <<PreviosClass>>-><<NewClass>> <<RoomtrasferTime>>",
         "101->204 GEN->PVT 06/Mar/2024 09:15"},
        {"value holding a placeholder stays as typed", &ClsInstantMessage::ForChangePatientName,
         [](ClsInstantMessage& m) { m.remark = QStringLiteral("see <<User>> <<BalanceAmount>>"); },
         "<<Remark>> by <<User>>", "see <<User>> <<BalanceAmount>> by ravi"},
        {"general: panel and amounts", &ClsInstantMessage::ReplaceMessageString, none,
         "<<Amount>>|<<AdmissionAmount>>|<<Refund Amount>>|<<PanelString>>|<<ReceiptDate>>|<<Concession Amount>>",
         "2,10,012.00|210012|1500.5| With Panel ABC|30/Dec/1899 00:00|250.00"},
        {"general keeps age and user as set", &ClsInstantMessage::ReplaceMessageString, none,
         "[<<PatientAge>>][<<User>>][<<DischargeOrderIssueDate>>]", "[ 34 ][ ravi ][08/Mar/2024]"},
        {"general: value holding a placeholder", &ClsInstantMessage::ReplaceMessageString,
         [](ClsInstantMessage& m) { m.patname = QStringLiteral("<<BalanceAmount>>"); },
         "<<PatientName>> owes <<BalanceAmount>>", "<<BalanceAmount>> owes -512.50"},
    };
    for (const BuilderCase& c : cases) {
        // Adds the case's name to a failure, which would otherwise point at the same line for
        // every row.
        SCOPED_TRACE(c.name);
        // A new event for each row, so that a change such as the cleared admission date does not
        // reach the next case.
        ClsInstantMessage m = filledEvent();
        c.change(m);
        EXPECT_EQ((m.*c.method)(QString::fromUtf8(c.templateText)), QString::fromUtf8(c.expected));
    }
}

// Every placeholder of the vocabulary, in any letter case, goes when every field is blank.
TEST_F(InstantMessage, GeneralMethodWithBlankFieldsRemovesTheVocabulary)
{
    // A placeholder added to the general method is covered by the second test only once its name
    // is listed here. The odd spellings are the ones the templates use and must match letter for
    // letter apart from case.
    const char* const names[] = {
        "AdmissionAmount", "AdmissionDate", "Amount", "BalanceAmount", "CancelRedundNo", "Concession Amount",
        "Consultant Incharge Name", "Consultant Incharge", "Credit Note No", "DischargeDate",
        "DischargeOrderIssueDate", "DischargeTime", "ExtensionString", "FloorString", "IPDNo", "NewClass",
        "NewName", "NewRoomNo", "OldName", "OPDNo", "PaidAmount", "PanelString", "PatientCode",
        "PatientMobileNoString", "PatientName", "Patno", "PreviosClass", "PreviousRoomNo", "Receipt Amount",
        "Receipt No", "ReceiptDate", "Refund Amount", "Refund No", "RefundDate", "Registation No", "Remark",
        "RoomNo", "RoomtrasferTime", "User", "ExtensionNmberOnly", "Concession Authority", "ModifyBy", "PRONo",
        "RoomType", "PatientAge", "PayMode"};
    QString templateText;
    // The dot after each placeholder is what remains of it: "<<AMOUNT>>.<<PAIDAMOUNT>>." must
    // shrink to "..".
    for (const char* n : names)
        templateText += QStringLiteral("<<") + QString::fromLatin1(n).toUpper() + QStringLiteral(">>.");
    // In the general method a blank date or amount gives empty text. That differs from
    // registration, where a blank admission date becomes 30/Dec/1899 00:00, and from the OPD
    // concession, where a blank amount becomes 0.
    const ClsInstantMessage blank;
    // Exactly one dot per name. A placeholder left standing, or a zero date or amount put in its
    // place, makes the text longer and fails the comparison.
    EXPECT_EQ(blank.ReplaceMessageString(templateText), QString(std::size(names), QLatin1Char('.')));
}

}  // namespace
}  // namespace vitalora::test
