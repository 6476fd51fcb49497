/*
 * Holds the rules and the save of an advance booking, working on a plain AdvanceBooking so that no
 * widget is involved. bookingRefusal judges the entry first; saveAdvanceBooking then draws the
 * numbers still missing and writes patient, booking and advance inside one Transaction, where an
 * exception from any of the three abandons them all. The code in loadedPatient ties the parts
 * together: takeBookingPatient sets it, and foreignPatientRefusal compares it with the typed code,
 * both in the checks and again just before an existing patient is rewritten.
 */
#include "ipd/admission/advance_booking.h"

#include "billing/bill_checks.h"
#include "billing/counters.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_writer.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

// The match is exact and everything else gives M, an empty choice included, so it is the blank
// check in bookingRefusal that keeps an unchosen sex from being stored as male.
QString sexCode(const QString& item)
{
    return item == u"Female" ? QStringLiteral("F") : QStringLiteral("M");
}

// Inserts the patient when the code is not on file and otherwise updates that row; the code itself
// is a written field only on insert, since on update it is the key.
void writePatient(const AdvanceBooking& b)
{
    RecordBuffer r;
    addUpdateField(r, QStringLiteral("name"), b.tpatname);
    addUpdateField(r, QStringLiteral("sex"), sexCode(b.TSEX));
    addUpdateField(r, QStringLiteral("age"), b.tage);
    addUpdateField(r, QStringLiteral("mons"), b.tmon);
    addUpdateField(r, QStringLiteral("days"), b.tday);
    addUpdateField(r, QStringLiteral("addr1"), b.taddr1);
    addUpdateField(r, QStringLiteral("addr2"), b.taddr2);
    addUpdateField(r, QStringLiteral("city"), b.taddr3);
    addUpdateField(r, QStringLiteral("panel"), b.tpanel);
    QString code = b.tpcode.trimmed();
    if (noRecordFound(QStringLiteral("S"), code, QStringLiteral("CODE"), QStringLiteral("PATIENT"))) {
        addUpdateField(r, QStringLiteral("code"), b.tpcode.trimmed());
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), r);
    } else {
        // Asked again although bookingRefusal has asked it: another desk may have put this code on
        // file since, and the update below would then overwrite that patient. Throwing here
        // abandons the whole save.
        const QString refusal = foreignPatientRefusal(b);
        if (!refusal.isEmpty())
            throw Error(err::InvalidProcedureCall, refusal, QStringLiteral("saveAdvanceBooking"));
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), r,
                        SqlFragment(QStringLiteral("code = ?"), {b.tpcode.trimmed()}));
    }
}

// cons takes the referring consultant (trefby) and consinch the consultant in charge. The row
// shares patno and pcode with the payment of writeAdvance, which is how the two are matched.
void writeBooking(const AdvanceBooking& b)
{
    RecordBuffer r;
    addUpdateField(r, QStringLiteral("patno"), b.tpatno);
    addUpdateField(r, QStringLiteral("typ"), QStringLiteral("A"));
    addUpdateField(r, QStringLiteral("pcode"), b.tpcode.trimmed());
    addUpdateField(r, QStringLiteral("panel"), b.tpanel);
    addUpdateField(r, QStringLiteral("admission"), b.tadmission.startOfDay());
    addUpdateField(r, QStringLiteral("cons"), b.trefby);
    addUpdateField(r, QStringLiteral("consinch"), b.tconsin);
    addUpdateField(r, QStringLiteral("bdate"), b.tbdate.startOfDay());
    MoneyDoor::writeRegistrationRow(b.tpatno, r, true);
}

void writeAdvance(const AdvanceBooking& b)
{
    PaymentRow p;
    p.patno = b.tpatno;
    p.date = b.tbdate.startOfDay();
    p.billKind = QStringLiteral("A");
    p.rectno = b.trcptno;
    // The amount is still the typed text here, so it is read again and a refusal is raised rather
    // than returned, because the transaction is already open.
    const TypedAmount typed = Amount::read(b.tamt, QStringLiteral("The advance amount"));
    if (!typed.refusal.isEmpty())
        throw SaveRefused(typed.refusal);
    p.amt = typed.value;
    // The accounts rule is asked before the row is written. Only this check sees the amount as a
    // double; the payment keeps the exact value in p.amt.
    MoneyActFacts facts;
    facts.date = p.date;
    facts.amount = p.amt.toDouble();
    if (const QString refusal = moneyActRefusal(MoneyAct::NewPayment, facts); !refusal.isEmpty())
        throw SaveRefused(refusal);
    p.drcr = QStringLiteral("C");
    p.ptype = QStringLiteral("AD");
    p.pcode = b.tpcode.trimmed();
    p.paymode = b.ttyp;
    p.chqno = b.tchqno;
    p.chqdt = b.tchqdt.startOfDay();
    p.bankname = b.tbank;
    // A false answer has to become an exception: returning quietly would let saveAdvanceBooking
    // commit a booking without its advance.
    if (!MoneyDoor::writePayment(p))
        throw Error(err::StatementFailed, QStringLiteral("The advance could not be written: the booking is not saved."),
                    QStringLiteral("saveAdvanceBooking"));
}

} // namespace

QString drawBookingNumber(const char* series)
{
    QString before;
    const QString name = QString::fromLatin1(series);
    if (name == u"PAT")
        return nextCounter(name, before);
    return incrementCounter(name, before);
}

// Spaces and case are ignored in the comparison, so a loaded "P12" still matches a typed "p12 ".
// An empty code passes, as it names nobody; bookingRefusal reports it separately.
QString foreignPatientRefusal(const AdvanceBooking& b)
{
    const QString code = b.tpcode.trimmed();
    if (code.isEmpty() || code.compare(b.loadedPatient.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select name from PATIENT where code = ?"), {code}));
    if (rs.eof())
        return {};
    return QStringLiteral("Patient code ") + code + QStringLiteral(" belongs to ") +
           nullToText(rs.value(0)).trimmed() +
           QStringLiteral(". Press F3 to book for that patient, or clear the code to draw a new one.");
}

// Each field name returned is the object name of a widget, which the window looks up to place the
// focus.
std::optional<Refusal> bookingRefusal(const AdvanceBooking& b)
{
    const auto info = [](const char* message, const char* field) {
        return Refusal{QString::fromLatin1(message), MsgIcon::Information, QString::fromLatin1(field)};
    };
    if (blank(b.tpcode))
        return info("Please Enter Patient Code", "tpcode");
    if (blank(b.tpatname))
        return info("Please Enter Patient Name", "tpatname");
    if (blank(b.TSEX))
        return info("Please Enter Sex", "TSEX");
    if (blank(b.trefby))
        return info("Please Enter Refer By", "trefby");
    if (blank(b.tconsin))
        return info("Please Enter Consultant Incharge", "tconsin");
    if (const QString wrong = Amount::read(b.tamt, QStringLiteral("The advance amount")).refusal; !wrong.isEmpty())
        return Refusal{wrong, MsgIcon::Exclamation, QStringLiteral("tamt")};
    if (isDayClosed(b.tbdate.startOfDay(), true))
        return Refusal{};  // its own message was shown
    // The same day is allowed: booked on the 10th, an admission on the 10th passes and one on the
    // 9th is refused.
    if (b.tbdate > b.tadmission)
        return info("Expected Admission Date is less than the Current Date", "tadmission");
    const QString foreign = foreignPatientRefusal(b);
    if (!foreign.isEmpty())
        return Refusal{foreign, MsgIcon::Exclamation, QStringLiteral("tpcode")};
    return std::nullopt;
}

bool saveAdvanceBooking(AdvanceBooking& b)
{
    // A booking whose save went out while the server stopped answering is looked up first.
    if (b.undecided.pending()) {
        // The numbers may have been drawn inside the save that went unanswered and taken back by
        // the catch below, so the booking number comes from undecided and the receipt number from
        // the PAYMENT row stored under it.
        const QString undecided = b.undecided.number();
        if (b.undecided.askFirst()) {
            b.tpatno = undecided;
            b.trcptno = lookupField(QStringLiteral("patno"), undecided, QStringLiteral("PAYMENT"), QStringLiteral("rectno")).trimmed();
            return false;
        }
    }
    const AdvanceBooking before = b;
    Transaction transaction;
    try {
        // A number the window has already reserved is kept; drawing again would leave the reserved
        // one unused.
        if (blank(b.tpatno))
            b.tpatno = drawBookingNumber("APT");
        if (blank(b.trcptno))
            b.trcptno = drawBookingNumber("ACR");
        writePatient(b);
        writeBooking(b);
        writeAdvance(b);
        transaction.setDocument({.table = QStringLiteral("BILLS"),
                                 .column = QStringLiteral("patno"),
                                 .number = b.tpatno,
                                 .what = QStringLiteral("advance booking"),
                                 .registration = {},
                                 .registrationColumn = {},
                                 .amount = {},
                                 .amountColumn = {},
                                 .printedFrom = QStringLiteral("the advance booking window")});
        // The commit goes through undecided, with the booking number, so that a lost answer can be
        // asked after by the next save.
        b.undecided.commit(transaction, b.tpatno);
    } catch (...) {
        // Only the two numbers are put back, being the fields this block fills in. Restoring all
        // of b from the copy would also wipe what undecided has just recorded about an unanswered
        // commit.
        b.tpatno = before.tpatno;
        b.trcptno = before.trcptno;
        throw;
    }
    return true;
}

// The order is a contract with takeBookingPatient, which reads the answer by position: Name is 1,
// panel is 9.
QStringList bookingPatientFields()
{
    return {QStringLiteral("Name"),  QStringLiteral("Age"),   QStringLiteral("Sex"),
            QStringLiteral("mons"),  QStringLiteral("days"),  QStringLiteral("addr1"),
            QStringLiteral("addr2"), QStringLiteral("city"),  QStringLiteral("panel")};
}

void takeBookingPatient(AdvanceBooking& b, const QString& joined)
{
    // The joined text starts with a back-quote, so its first token is empty and value n is token n
    // + 1: in "`X`34`F", part(2) is token 3, "34".
    const auto part = [&](int n) { return nthToken(n + 1, joined, QStringLiteral("`")); };
    b.tpatname = part(1);
    b.tage = part(2);
    // A stored sex other than M or F leaves the choice in the booking as it was.
    const QString sex = part(3).trimmed().toUpper();
    if (sex == u"M")
        b.TSEX = QStringLiteral("Male");
    else if (sex == u"F")
        b.TSEX = QStringLiteral("Female");
    b.tmon = part(4);
    b.tday = part(5);
    b.taddr1 = part(6);
    b.taddr2 = part(7);
    b.taddr3 = part(8);
    b.tpanel = part(9);
    // From here on foreignPatientRefusal accepts this code, so tpcode must already hold the chosen
    // patient's code when this is called.
    b.loadedPatient = b.tpcode.trimmed();
}

} // namespace vitalora
