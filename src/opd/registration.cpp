/*
 * Works out, checks, saves and reloads an OPD registration, with the OpdRegistration passed by
 * reference as the shared state that the steps read and change in place. The figures come from
 * updtallamts, so a change of charge, concession, panel, tax state or credit choice has to be
 * followed by a call to it before a save. A save runs through saveopd: it settles an undecided
 * earlier attempt, runs ValidData, opens the Transaction, draws the missing numbers, writes the
 * patient, and hands bill, line and receipt to MoneyDoor::writeRegistration before committing.
 * Loading goes the other way, from the stored rows into the fields, and ends in updtallamts as
 * well.
 */
#include "opd/registration.h"

#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "core/money_acts.h"

#include "billing/counters.h"
#include "billing/payment_writer.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/db_error.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/whole_tables.h"

#include <QScopeGuard>

namespace vitalora {

namespace {

bool yesSetting(const char* code, const char* defaultValue = "N")
{
    return isYes(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)));
}

// True when no row of the table has the value in the column (compared as text).
bool unused(const QString& value, const char* column, const char* table)
{
    // The lookup gets a local copy, so the caller's text cannot be altered through the call.
    QString v = value;
    return noRecordFound(QStringLiteral("S"), v, QString::fromLatin1(column), QString::fromLatin1(table));
}

// Takes the next number of a counter series; previous only satisfies the call and is not read. The
// series drawn inside saveopd's Transaction go back with its rollback, which is why drawNumbers
// must not be called before that Transaction is open.
QString draw(const char* series)
{
    QString previous;
    return nextCounter(QString::fromLatin1(series), previous);
}

// The concession refused: the message, and the concession back to nothing.
Refusal refuseConcession(OpdRegistration& r, const QString& message)
{
    // Amount and percentage are cleared together, since either one left standing would contradict
    // the other on screen. The recalculation then brings the net back to the full charge plus tax:
    // a concession of 600 refused on a charge of 500 leaves a net of 500 when there is no tax.
    r.tconsa.set(0);
    r.tconsp = QStringLiteral("0");
    updtallamts(r, true);
    return {message, MsgIcon::Exclamation, QString()};
}

// Shared by ValidData and both concession routines, so the same mistake is told in the same words
// while typing and at the save.
const QString kConcessionAboveCharge = QStringLiteral("Concession cannot be more than the Charges");
const QString kConcessionOnZeroCharge = QStringLiteral("Concession cannot be given on a zero Charge");

// GenerateRct: the receipt number, unless nothing is paid and zero receipts are off.
Refusal GenerateRct(OpdRegistration& r)
{
    // This is a success without a number: trectno stays blank, and saveopd later takes the blank
    // as the sign to write no receipt. A credit registration, whose paid amount is 0, takes this
    // way when zero receipts are off.
    if (r.txtpaidamt.value().isZero() && !r.settings.allowZeroReceipt)
        return {};
    const QString number = draw("RCP");
    if (!unused(number, "Rectno", "PAYMENT"))
        return {QStringLiteral("Sorry Receipt Number cannot be duplicated. Please reset the counters")};
    // The field takes the number only after the duplicate check, so a refused number never shows
    // in the registration.
    r.trectno = number;
    return {};
}

// Genratebill: the OPD bill number.
Refusal Genratebill(OpdRegistration& r)
{
    const QString number = draw("OBL");
    if (!unused(number, "Billno", "BILLS"))
        return {QStringLiteral("No unique OPD Billno can be generated. Please reset the counters")};
    r.tbillno = number;
    return {};
}

// The numbers of a new entry, drawn inside the save's transaction.
Refusal drawNumbers(OpdRegistration& r)
{
    // Numbers already in the fields are kept. A returning patient arrives with tpcode filled and
    // gets no new patient code, while a new patient draws from PAT as well.
    if (blank(r.tpatno)) {
        const QString number = draw("OPD");
        if (!unused(number, "patno", "BILLS"))
            return {QStringLiteral("Duplicate OPD No so cannot save data."), MsgIcon::Critical};
        r.tpatno = number;
    }
    if (blank(r.tpcode)) {
        const QString number = draw("PAT");
        if (!unused(number, "CODE", "PATIENT"))
            return {QStringLiteral("Duplicate Patient No. so cannot save data."), MsgIcon::Critical};
        r.tpcode = number;
    }
    if (blank(r.trectno)) {
        Refusal own = GenerateRct(r);
        // The routine's own message travels along as the one shown before, so the user sees the
        // specific cause first and then the general message.
        if (own.refused())
            return {QStringLiteral("No New Receipt Number can be generated. Please reset the counters"), MsgIcon::None,
                    QString(), own.message};
    }
    if (blank(r.tbillno)) {
        Refusal own = Genratebill(r);
        if (own.refused())
            return {QStringLiteral("No New OPD Billno Number can be generated. Please reset the counters"),
                    MsgIcon::None, QString(), own.message};
    }
    return {};
}

// Inserts or updates the patient master from the same set of fields. Registering a known patient
// therefore also overwrites the stored name, address, phones and the rest with what the
// registration holds now.
void writePatient(const OpdRegistration& r)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("name"), r.tpatname);
    addUpdateField(b, QStringLiteral("Sex"), r.Cbosex);
    addUpdateField(b, QStringLiteral("age"), r.tage);
    addUpdateField(b, QStringLiteral("monS"), r.tmon);
    addUpdateField(b, QStringLiteral("days"), r.tday);
    addUpdateField(b, QStringLiteral("gname"), r.TxtFname);
    addUpdateField(b, QStringLiteral("occ"), r.Txtocc);
    addUpdateField(b, QStringLiteral("addr1"), r.taddr1);
    addUpdateField(b, QStringLiteral("addr2"), r.taddr2);
    // The third address line lives in the city column; both loaders read it back from there into
    // taddr3.
    addUpdateField(b, QStringLiteral("city"), r.taddr3);
    addUpdateField(b, QStringLiteral("panel"), r.tpanel);
    addUpdateField(b, QStringLiteral("phone1"), r.Txtrphone);
    addUpdateField(b, QStringLiteral("phone2"), r.Txtophone);
    addUpdateField(b, QStringLiteral("pre"), r.pre);
    addUpdateField(b, QStringLiteral("fpre"), r.FCOMBO);
    // The table decides between insert and update, not newentry, because a new registration may
    // belong to a patient already stored. The code is added only for the insert; in the update it
    // is the key and stays as it is.
    if (unused(r.tpcode, "CODE", "PATIENT")) {
        addUpdateField(b, QStringLiteral("code"), r.tpcode);
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), b);
    } else {
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), b,
                        SqlFragment(QStringLiteral("code = ?"), {r.tpcode.trimmed()}));
    }
}

// Builds the BILLS row from the boxes as updtallamts last left them; nothing is recalculated here.
// With a charge of 500, a concession of 50 and a tax of 25 the row holds totalamt 500, dptcons 50,
// Servicetaxamt 25 and amt 475.
RecordBuffer registrationBill(const OpdRegistration& r)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("patno"), r.tpatno);
    addUpdateField(b, QStringLiteral("typ"), QStringLiteral("O"));
    addUpdateField(b, QStringLiteral("pcode"), r.tpcode);
    addUpdateField(b, QStringLiteral("panel"), r.tpanel);
    addUpdateField(b, QStringLiteral("hsno"), r.tpanelidno);
    addUpdateField(b, QStringLiteral("cons"), r.trefby);
    addUpdateField(b, QStringLiteral("consinch"), r.tconsin);
    addUpdateField(b, QStringLiteral("bdate"), r.tadmtime);
    addUpdateField(b, QStringLiteral("userNAME"), app().currentUser);
    addUpdateField(b, QStringLiteral("dept"), r.tdept);
    // The card number is the OPD number itself, so patno and cardno are equal on this row.
    addUpdateField(b, QStringLiteral("cardno"), r.tpatno);
    addUpdateField(b, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    addUpdateField(b, QStringLiteral("visitno"), 1);
    addUpdateField(b, QStringLiteral("totalamt"), r.txtTotal.value());
    addUpdateField(b, QStringLiteral("amt"), r.txtnet.value());
    addUpdateField(b, QStringLiteral("dptcons"), Amount::rounded(r.tconsa.value));
    addUpdateField(b, QStringLiteral("billno"), r.tbillno);
    addUpdateField(b, QStringLiteral("rectno"), r.trectno);
    addUpdateField(b, QStringLiteral("rmks"), r.Text7);
    // With the cash/credit option off the column is left out of the buffer altogether rather than
    // written as CASH.
    if (r.settings.cashCreditOptions)
        addUpdateField(b, QStringLiteral("CASHCREDIT"), r.credit ? QStringLiteral("CREDIT") : QStringLiteral("CASH"));
    addUpdateField(b, QStringLiteral("taxcategory"), r.taxCategory);
    addUpdateField(b, QStringLiteral("taxablep"), r.taxPercent);
    addUpdateField(b, QStringLiteral("Servicetaxamt"), r.lblservicetaxamount.value());
    addUpdateField(b, QStringLiteral("Taxableamt"), r.taxableAmount);
    return b;
}

// Builds the single BILLTR line of the registration. It needs the line number that ValidData draws
// and, for a new entry, the numbers from drawNumbers, so it can be built only after both have run.
RecordBuffer consultationLine(const OpdRegistration& r)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("patno"), r.tpatno);
    addUpdateField(b, QStringLiteral("qty"), 1);
    addUpdateField(b, QStringLiteral("fromdate"), r.tadmtime);
    addUpdateField(b, QStringLiteral("bdate"), r.tadmtime);
    addUpdateField(b, QStringLiteral("todate"), r.tadmtime);
    // The quantity is 1, so rate and amount are the same full charge. The concession is not taken
    // off here; it stands beside them in consp and consa.
    addUpdateField(b, QStringLiteral("rate"), r.txtConsCharge.value());
    addUpdateField(b, QStringLiteral("amt"), r.txtConsCharge.value());
    addUpdateField(b, QStringLiteral("descr"), lookupByCode(r.tconsin, QStringLiteral("CONSMAST")));
    addUpdateField(b, QStringLiteral("icode"), r.tconsin);
    addUpdateField(b, QStringLiteral("cons"), r.tconsin);
    addUpdateField(b, QStringLiteral("consp"), toNumber(r.tconsp));
    addUpdateField(b, QStringLiteral("consa"), r.tconsa.value);
    addUpdateField(b, QStringLiteral("visitno"), 1);
    addUpdateField(b, QStringLiteral("status"), QStringLiteral("Y"));
    addUpdateField(b, QStringLiteral("cancel"), QStringLiteral(" "));
    addUpdateField(b, QStringLiteral("username"), app().currentUser);
    addUpdateField(b, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    addUpdateField(b, QStringLiteral("billno"), r.tbillno);
    addUpdateField(b, QStringLiteral("desk"), QStringLiteral("ACC"));
    addUpdateField(b, QStringLiteral("drcr"), QStringLiteral("C"));
    addUpdateField(b, QStringLiteral("rectno"), r.trectno);
    addUpdateField(b, QStringLiteral("consdetl"), r.tconsdescr);
    addUpdateField(b, QStringLiteral("consBY"), r.txtconsauth);
    addUpdateField(b, QStringLiteral("labno"), QString());
    addUpdateField(b, QStringLiteral("rmks"), r.Text7);
    addUpdateField(b, QStringLiteral("PSNO"), 1);
    addUpdateField(b, QStringLiteral("SNO"), 1);
    addUpdateField(b, QStringLiteral("TABVAL"), 0);
    addUpdateField(b, QStringLiteral("SURGERYCODE"), QString());
    addUpdateField(b, QStringLiteral("Doctype"), QString());
    addUpdateField(b, QStringLiteral("TRID"), r.consultationLineId);
    return b;
}

// Builds the receipt from the amount paid, not from the net, so a part payment is stored as what
// was received. saveopd calls it only when there is a receipt number.
PaymentRow registrationReceipt(const OpdRegistration& r)
{
    PaymentRow p;
    p.patno = r.tpatno;
    p.date = r.tadmtime;
    p.billKind = QStringLiteral("O");
    p.rectno = r.trectno;
    p.amt = r.txtpaidamt.value();
    p.drcr = QStringLiteral("C");
    p.ptype = QStringLiteral("PA");
    p.pcode = r.tpcode;
    p.paymode = r.TXT1;
    p.chqno = r.Text2;
    p.chqdt = r.TEXT3;
    p.bankname = r.Text4;
    return p;
}

} // namespace

MandatoryFields loadMandatoryFields()
{
    MandatoryFields m;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from mandatoryopdflds")));
    if (rs.eof())
        return m;
    // Rounding is half to even: a stored 0.5 reads as 0 and 1.5 as 2, both optional, because
    // ValidData asks for exactly 1.
    const auto state = [&](const char* column) {
        return int(roundHalfEven(toNumber(rs.value(QString::fromLatin1(column)))));
    };
    m.age = state("age");
    m.phone1 = state("phone1");
    m.panel = state("panel");
    m.panelid = state("panelid");
    m.address = state("address");
    m.guardian = state("guardian");
    m.deptund = state("deptund");
    return m;
}

void saveMandatoryFields(const MandatoryFields& m)
{
    // The table holds the rules in exactly one row: the old row goes only when the new one is in.
    RecordBuffer b;
    // The column names must match those in loadMandatoryFields; a rule added to one of the two has
    // to be added to the other, or it is lost when the row is replaced.
    addUpdateField(b, QStringLiteral("age"), m.age);
    addUpdateField(b, QStringLiteral("phone1"), m.phone1);
    addUpdateField(b, QStringLiteral("panel"), m.panel);
    addUpdateField(b, QStringLiteral("panelid"), m.panelid);
    addUpdateField(b, QStringLiteral("address"), m.address);
    addUpdateField(b, QStringLiteral("guardian"), m.guardian);
    addUpdateField(b, QStringLiteral("deptund"), m.deptund);
    replaceTableRows(QStringLiteral("MANDATORYOPDFLDS"), {b});
}

OpdSettings loadOpdSettings()
{
    OpdSettings s;
    s.panelRequiredForCredit = yesSetting("syoppnmancr");
    s.allowChargeChange = yesSetting("syopchnamt");
    s.newOpdNumberEveryVisit = yesSetting("synewopdvis");
    s.cashCreditOptions = yesSetting("syrqcashcred");
    s.allowZeroReceipt = yesSetting("SYZEROVALRCT");
    s.roundConcession = yesSetting("syrndcons", "Y");
    return s;
}

TypedAmount readConsultationCharge(const QString& typed)
{
    TypedAmount read = Amount::read(typed, QStringLiteral("The consultation charge"));
    // Only the value is replaced. The refusal stays in the result, which is what saveopd tests
    // before it writes anything, so the fallback number serves the display and is not stored.
    if (!read.refusal.isEmpty())
        read.value = Amount::of(typed);
    return read;
}

TypedAmount readRegistrationPaid(const QString& typed)
{
    TypedAmount read = Amount::read(typed, QStringLiteral("The amount paid"));
    if (!read.refusal.isEmpty())
        read.value = Amount::of(typed);
    return read;
}

// Works in one direction, total, tax, net, paid, balance, where later figures use the earlier
// ones, so the order of the steps matters. With a charge of 500, a concession of 50 and a tax of 5
// percent it gives tax 25, net 475, paid 475 on a new cash entry, and balance 0.
void updtallamts(OpdRegistration& r, bool updtpaidamt)
{
    const Amount total = r.txtConsCharge.value();
    r.txtTotal.set(total);
    Amount tax;
    // Cleared before the test, so that a panel or category taken away does not leave the earlier
    // taxable amount behind.
    r.taxableAmount = Amount();
    // Both are needed: a category still held from an earlier panel brings no tax once the panel
    // field is blank.
    if (!blank(r.taxCategory) && !blank(r.tpanel)) {
        // The tax is taken on the full charge, before the concession, and rounded to whole rupees:
        // 5 percent of 500 is 25 even when 50 is conceded.
        tax = Amount::rounded(r.taxPercent * total.toDouble() / 100, Amount::Places::WholeRupees);
        r.taxableAmount = total;
    }
    r.lblservicetaxamount.set(tax);
    // The unrounded concession taken off, the net rounded once.
    const Amount net = Amount::rounded(total.toDouble() - r.tconsa.value + tax.toDouble());
    r.txtnet.set(net);
    // A stored registration keeps the amount really paid; a change of its charge or concession
    // shows up in the balance instead.
    if (r.newentry && updtpaidamt)
        r.txtpaidamt.set(net);
    // This has to follow the step above, which would otherwise fill in the net. It also applies
    // when updtpaidamt is false, so a new credit entry shows the whole net as balance.
    if (r.settings.cashCreditOptions && r.newentry && r.credit)
        r.txtpaidamt.set(Amount());
    // Read back from the box after both steps, so the balance rests on the final paid amount,
    // whether typed, filled in or zeroed.
    const Amount paid = r.txtpaidamt.value();
    r.lblPaidAmt.set(paid);
    r.txtBalAmt.set(net - paid);
}

Refusal ValidData(OpdRegistration& r)
{
    const auto warn = [](const char* message, const char* field) {
        return Refusal{QString::fromLatin1(message), MsgIcon::Exclamation, QString::fromLatin1(field)};
    };
    const MandatoryFields& m = r.mandatory;
    if (blank(r.tpatname))
        return warn("Please enter Patient Name", "tpatname");
    if (blank(r.Cbosex))
        return warn("Please enter Patient Sex", "Cbosex");
    if (blank(r.tconsin))
        return warn("Please enter Consultant Incharge", "tconsin");
    // Any one of years, months or days satisfies the rule, so an infant entered with only 5 days
    // passes.
    if (m.age == 1 && blank(r.tage) && blank(r.tmon) && blank(r.tday))
        return warn("Please enter Age", "tage");
    if (m.phone1 == 1 && blank(r.Txtrphone) && blank(r.Txtophone))
        return warn("Please enter Phone No", "Txtrphone");
    if (m.panel == 1 && blank(r.tpanel))
        return warn("Please enter Panel", "tpanel");
    // The ID is asked for only when a panel is given; without this a patient who pays privately
    // could never be saved under the panel ID rule.
    if (m.panelid == 1 && !blank(r.tpanel) && blank(r.tpanelidno))
        return warn("Please enter Panel ID", "tpanelidno");
    if (m.guardian == 1 && blank(r.TxtFname))
        return warn("Please enter Guardian Name", "TxtFname");
    if (m.address == 1 && blank(r.taddr1))
        return warn("Please enter Patient Address", "taddr1");
    if (m.deptund == 1 && blank(r.tdept))
        return warn("Please enter Department under", "tdept");

    const bool targetLink = isYes(getTuning(QStringLiteral("sylinktarget"), QString()));
    // The consultant's code is looked up as a service: SERVICE gives its group, and DMAST must
    // hold a TargetCode for that group. A service without a group is not stopped here.
    if (targetLink && !blank(r.tconsin)) {
        const QString department =
            lookupField(QStringLiteral("CODE"), r.tconsin, QStringLiteral("SERVICE"), QStringLiteral("GRP"));
        if (!blank(department) && blank(lookupField(QStringLiteral("code"), department, QStringLiteral("DMAST"),
                                                    QStringLiteral("TargetCode"))))
            return {QStringLiteral("Entry for Service ") + r.tconsin +
                    QStringLiteral(" cannot be saved since no ledger account is defined against this service in "
                                   "its department ") +
                    department};
    }
    // This combination stops new entries as well as edits, unlike the next check, which concerns
    // stored cards only.
    if (targetLink && !r.settings.newOpdNumberEveryVisit)
        return {QStringLiteral("The OPD cannot be saved for the case when New OPD number required on every visit is "
                               "checked to false and Link with Target financial is set to True")};
    if (!r.newentry && !r.settings.newOpdNumberEveryVisit)
        return {QStringLiteral("OPD Card cannot be edited if generate New OPD Number on every visit is not selected")};

    // A concession may not exceed the charge (the net would go below nothing).
    const double charge = r.txtConsCharge.value().toDouble();
    const double concession = r.tconsa.value;
    // The concession routines test this while typing, but the charge can change afterwards: 300
    // conceded on 500 is fine until the charge becomes 200, and is caught here. A charge of 0 gets
    // its own message.
    if (concession > 0 && concession > charge)
        return {charge == 0 ? kConcessionOnZeroCharge : kConcessionAboveCharge, MsgIcon::Exclamation,
                QStringLiteral("tconsa")};

    // Placed after the field checks, so an incomplete form uses up no line number. The number
    // stays in the registration if the save is refused later, and a retry uses it again. A stored
    // line keeps its own.
    if (blank(r.consultationLineId))
        r.consultationLineId = draw("TRI");
    // On a stored entry updtallamts leaves the paid amount alone whatever the flag says, so this
    // refreshes only the total, tax, net and balance.
    if (!r.newentry && r.settings.cashCreditOptions && r.credit)
        updtallamts(r, true);
    if (r.credit && r.settings.panelRequiredForCredit && blank(r.tpanel))
        return {QStringLiteral("Please provide Panel Name in Credit OPD ")};
    return {};
}

Refusal saveopd(OpdRegistration& r)
{
    // A card whose save went out while the server stopped answering is looked up first: saved, it
    // is not saved again; not there, its numbers went back with its rollback and new ones are drawn.
    if (r.undecided.pending()) {
        const QString undecided = r.undecided.number();
        QString told;
        const SaveOutcome outcome = r.undecided.settle(told);
        // Nothing may be written while the outcome is unknown: if the earlier save did reach the
        // database, a second one would register the patient twice.
        if (outcome == SaveOutcome::Unknown)
            return {told, MsgIcon::Critical};
        if (outcome == SaveOutcome::Saved) {
            msgBox(told, MsgButtons::Ok, MsgIcon::Information);
            // The earlier attempt may have put its numbers back out of the fields, so they are
            // taken from the stored rows, found by the OPD number the undecided save remembers.
            r.tpatno = undecided;
            r.tpcode = lookupField(QStringLiteral("patno"), undecided, QStringLiteral("BILLS"), QStringLiteral("pcode")).trimmed();
            r.trectno = lookupField(QStringLiteral("patno"), undecided, QStringLiteral("PAYMENT"), QStringLiteral("rectno")).trimmed();
            return {};
        }
    }
    Refusal refusal = ValidData(r);
    if (refusal.refused())
        return refusal;

    // Numbers drawn by this attempt go back with its transaction; the fields let go of them too.
    const OpdRegistration before = r;
    bool committed = false;
    // Declared before the Transaction and therefore run after the Transaction is destroyed,
    // whether by a return or by an exception. If the fields kept their numbers, drawNumbers would
    // skip them on the retry and reuse numbers whose draw had been rolled back. For a stored
    // registration the restore changes nothing, as none were drawn.
    auto giveBack = qScopeGuard([&] {
        if (committed)
            return;
        r.tpatno = before.tpatno;
        r.tpcode = before.tpcode;
        r.trectno = before.trectno;
        r.tbillno = before.tbillno;
    });

    Transaction transaction;
    if (r.newentry) {
        refusal = drawNumbers(r);
        if (refusal.refused())
            return refusal;
    }
    // These two checks matter most for a stored registration, which does not pass through
    // drawNumbers. A blank receipt number is allowed.
    if (blank(r.tpatno))
        return {QStringLiteral("The Registration Number cannot be Blank")};
    if (blank(r.tpcode))
        return {QStringLiteral("The Patient code cannot be left blank")};

    // The charge as typed (two decimals at most) and, off the master's, only for whom the rate rule
    // lets change it.
    const TypedAmount& charge = r.txtConsCharge.reading;
    if (!charge.refusal.isEmpty())
        return {charge.refusal, MsgIcon::Exclamation, QStringLiteral("txtConsCharge")};
    MoneyActFacts facts;
    // The master's charge is worked out afresh from consultant, panel and date, so the comparison
    // does not depend on what the window showed earlier.
    facts.masterRate = consultationCharge(r);
    facts.typedRate = charge.value.toDouble();
    if (const QString refusal = moneyActRefusal(MoneyAct::TypeConsultationCharge, facts); !refusal.isEmpty())
        return {refusal, MsgIcon::Exclamation, QStringLiteral("txtConsCharge")};
    RegistrationWrite money;
    money.patno = r.tpatno.trimmed();
    money.newRegistration = r.newentry;
    money.entryDate = r.tadmtime;
    // Three cases arise. With a receipt number, both the number to replace and the receipt itself
    // are filled. A stored entry without one names its line instead. A new entry without one names
    // neither, having no receipt to write and nothing stored to replace.
    if (!blank(r.trectno))
        money.replacedReceipt = r.trectno.trimmed();
    else if (!r.newentry)
        // A stored registration without a receipt: its line is found by the line number instead.
        money.replacedLineId = r.consultationLineId.trimmed();
    if (!blank(r.trectno)) {
        money.receipt = registrationReceipt(r);
        money.newReceipt = r.newentry;
    }
    // A stored receipt saved again is a change of a stored payment: MODIRCT and the date window
    // around its stored date, as every routine that changes one.
    if (!r.newentry && money.receipt) {
        // The facts carry both sides of the change: date and amount as stored in PAYMENT, and
        // those now in the fields. Without a stored row the stored side keeps its defaults.
        MoneyActFacts change;
        change.billKind = QStringLiteral("O");
        change.rectno = money.receipt->rectno;
        Recordset stored = openRecordset(
            SqlFragment(QStringLiteral("select bdate, amt from PAYMENT where rectno = ?"), {change.rectno}));
        if (!stored.eof()) {
            change.storedDate = toDateValue(stored.value(0));
            change.storedAmount = toNumber(stored.value(1));
        }
        change.date = money.receipt->date;
        change.amount = money.receipt->amt.toDouble();
        // A refunded receipt is named as such first: whoever saves it, its refund must go first.
        QString refusal = MoneyDoor::refundLinkRefusal(change.rectno, money.receipt->amt, change.date,
                                                       money.receipt->patno, money.receipt->ptype);
        if (refusal.isEmpty())
            refusal = moneyActRefusal(MoneyAct::ChangeStoredPayment, change);
        if (!refusal.isEmpty())
            return {refusal, MsgIcon::Exclamation};
    }

    // Writing starts only here, after the money checks above. The patient row shares the
    // Transaction with the bill, so a failure further down undoes it too.
    writePatient(r);
    money.bill = registrationBill(r);
    money.lines = {consultationLine(r)};
    // Only a new entry gets a token; saving a stored card again must not put the patient in the
    // consultant's queue twice.
    if (r.newentry)
        addOpdToken(r.tconsin, r.tpatno, r.tadmtime);
    // Only the money write is turned into messages. An error raised by writePatient or addOpdToken
    // above passes on to the caller, and the Transaction and the guard are unwound on the way.
    try {
        if (!MoneyDoor::writeRegistration(money))
            return {QStringLiteral("Payment entry not saved")};
    } catch (const Error& e) {
        // The order goes from specific to general: a refusal is told in its own words, a full disk
        // in its own line, and what remains as a save error with its number.
        if (isRefusal(e))
            return {e.description(), MsgIcon::Exclamation};
        if (const QString full = diskFullLine(e); !full.isEmpty())
            return {full};
        return {QStringLiteral("error in saving card ") + e.description() + QStringLiteral("[") +
                QString::number(e.number()) + QStringLiteral("]")};
    }
    // The OPD number goes along so that a commit without an answer can be looked up by it at the
    // next save.
    r.undecided.commit(transaction, r.tpatno);
    // Set only once the commit has returned. If the commit leaves by an exception, the flag is
    // still false and the guard takes the numbers out of the fields.
    committed = true;
    return {};
}

QString opdSavedText(const QString& opdNo, const QString& receiptNo)
{
    return QStringLiteral("OPD Card saved with OPD No. ") + opdNo + QStringLiteral(" with receipt no ") + receiptNo;
}

bool loadStoredRegistration(OpdRegistration& r, const QString& patno)
{
    r.tpatno = patno;
    Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select * from BILLS where patno = ? and typ = 'O'"), {patno.trimmed()}));
    const bool found = !bill.eof();
    if (found) {
        const auto text = [&](const char* column) { return nullToText(bill.value(QString::fromLatin1(column))); };
        const auto number = [&](const char* column) { return toNumber(bill.value(QString::fromLatin1(column))); };
        r.tadmtime = toDateValue(bill.value(QStringLiteral("bdate")));
        r.tpcode = text("pcode");
        r.tpanel = text("panel");
        r.trefby = text("CONS");
        r.tconsin = text("consinch");
        r.tdept = text("dept");
        r.taxCategory = text("taxcategory");
        r.taxPercent = number("taxablep");
        // The charge is read from totalamt because updtallamts makes the total equal to the
        // charge; the net in amt would already have concession and tax worked in.
        r.txtConsCharge.set(Amount::of(bill.value(QStringLiteral("totalamt"))));
        r.tconsa.set(number("dptcons"));
        r.tbillno = text("billno");
        r.trectno = text("rectno");
        r.tpanelidno = text("hsno").trimmed();

        Recordset patient =
            openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {r.tpcode.trimmed()}));
        if (!patient.eof()) {
            const auto ptext = [&](const char* c) { return nullToText(patient.value(QString::fromLatin1(c))); };
            r.FCOMBO = ptext("fpre");
            r.tpatname = ptext("name");
            r.tage = numberText(toNumber(patient.value(QStringLiteral("age"))));
            const QString sex = ptext("sex");
            // A patient stored without a sex is shown as M, the same default a fresh registration
            // starts with.
            r.Cbosex = blank(sex) ? QStringLiteral("M") : sex.toUpper();
            r.TxtFname = ptext("gname");
            r.Txtocc = ptext("occ");
            r.tmon = numberText(toNumber(patient.value(QStringLiteral("mons"))));
            r.tday = numberText(toNumber(patient.value(QStringLiteral("days"))));
            r.taddr1 = ptext("addr1");
            r.taddr2 = ptext("addr2");
            r.taddr3 = ptext("city");
            r.Txtrphone = ptext("phone1");
            r.Txtophone = ptext("phone2");
            r.pre = ptext("pre");
        }
        // One condition serves both queries below: the payment and the consultation line are found
        // by the receipt number that the bill row has just supplied, so the bill must be read
        // first.
        const SqlFragment byReceipt(QStringLiteral(" where rectno = ?"), {r.trectno.trimmed()});
        Recordset payment = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT")) + byReceipt);
        if (!payment.eof()) {
            r.txtpaidamt.set(Amount::of(payment.value(QStringLiteral("amt"))));
            r.TXT1 = nullToText(payment.value(QStringLiteral("PAYMODE")));
            // Number, date and bank belong to payments other than C; for C the three fields keep
            // what they held before.
            if (r.TXT1.trimmed().toUpper() != QStringLiteral("C")) {
                r.Text2 = nullToText(payment.value(QStringLiteral("CHQNO")));
                r.TEXT3 = toDateValue(payment.value(QStringLiteral("chqdt")));
                r.Text4 = nullToText(payment.value(QStringLiteral("bankname")));
            }
        }
        Recordset line = openRecordset(SqlFragment(QStringLiteral("select * from BILLTR")) + byReceipt);
        if (!line.eof()) {
            r.tconsp = numberText(toNumber(line.value(QStringLiteral("consp"))));
            r.consultationLineId = nullToText(line.value(QStringLiteral("TRID")));
            r.txtconsauth = nullToText(line.value(QStringLiteral("ConsBy")));
            r.tconsdescr = nullToText(line.value(QStringLiteral("consdetl")));
            r.Text7 = nullToText(line.value(QStringLiteral("rmks")));
        }
    }
    // The stored paid amount survives this call only when newentry is false, and this routine does
    // not set it. The caller has to clear it beforehand, or the net replaces the amount just
    // loaded.
    updtallamts(r, true);
    return found;
}

bool fillPatientFields(OpdRegistration& r, const QString& code)
{
    // The guardian's prefix is not among the columns read, so FCOMBO keeps its present value,
    // unlike in loadStoredRegistration.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select name, age, sex, mons, days, addr1, addr2, city, gname, occ, phone1, phone2, pre "
                       "from PATIENT where code = ?"),
        {code.trimmed()}));
    if (rs.eof())
        return false;
    const auto text = [&](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    r.tpcode = code.trimmed();
    r.tpatname = text("name");
    r.tage = text("age");
    const QString sex = text("sex").trimmed().toUpper();
    // Any other stored text leaves the sex already chosen in the registration as it is.
    if (sex == QStringLiteral("M") || sex == QStringLiteral("F"))
        r.Cbosex = sex;
    r.tmon = text("mons");
    r.tday = text("days");
    r.taddr1 = text("addr1");
    r.taddr2 = text("addr2");
    r.taddr3 = text("city");
    r.TxtFname = text("gname");
    r.Txtocc = text("occ");
    r.Txtrphone = text("phone1");
    r.Txtophone = text("phone2");
    r.pre = text("pre");
    return true;
}

std::optional<QString> sexFromPrefix(const QString& prefix, const QStringList& male, const QStringList& female)
{
    // The prefix is trimmed and upper-cased but the lists are not, so their entries must be in
    // capitals: " mr. " becomes "MR." and gives M. A prefix in both lists counts as male, since
    // that list is asked first.
    const QString p = prefix.trimmed().toUpper();
    if (male.contains(p))
        return QStringLiteral("M");
    if (female.contains(p))
        return QStringLiteral("F");
    // A prefix such as "DR" implies no sex; the empty result lets the caller tell that apart from
    // M and F.
    return std::nullopt;
}

std::optional<QString> sexFromPrefix(const QString& prefix)
{
    static const QStringList male{QStringLiteral("MR"), QStringLiteral("MR."), QStringLiteral("MASTER"),
                                  QStringLiteral("MASTER.")};
    static const QStringList female{QStringLiteral("MRS"), QStringLiteral("MRS."), QStringLiteral("MISS"),
                                    QStringLiteral("MISS."), QStringLiteral("MS.")};
    return sexFromPrefix(prefix, male, female);
}

void learnPrefix(const QString& table, const QString& prefix)
{
    if (prefix.isEmpty())
        return;
    QString typed = prefix;
    // The check keeps a prefix typed again from being inserted a second time.
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("code"), table))
        return;
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("code"), prefix);
    updatedatatable(table, QStringLiteral("I"), b);
}

QString limitedDays(const QString& days)
{
    // The excess is not carried into the months: 45 days become 0, not one month and 14 days,
    // while 30 stays.
    return toNumber(days) >= 31 ? QStringLiteral("0") : days;
}

QString limitedMonths(const QString& months)
{
    // Months are capped rather than reset: 12 or 20 become 11, and the years are not raised.
    return toNumber(months) >= 12 ? QStringLiteral("11") : months;
}

PanelTax readPanelTax(const QString& panel)
{
    PanelTax tax;
    Recordset row = openRecordset(
        SqlFragment(QStringLiteral("select Reqservicetax, taxCategory, Applicable from PANEL where code = ?"),
                    {panel.trimmed()}));
    if (row.eof())
        return tax;
    tax.found = true;
    tax.required = toNumber(row.value(QStringLiteral("Reqservicetax")));
    tax.category = nullToText(row.value(QStringLiteral("taxCategory")));
    // The percentage is looked up only when the panel requires the tax and names a category. If
    // the category has no row, percent stays 0 and the tax works out as 0.
    if (tax.required > 0 && !blank(tax.category)) {
        Recordset category = openRecordset(
            SqlFragment(QStringLiteral("select taxp from Vela_taxcategory where code = ?"), {tax.category.trimmed()}));
        if (!category.eof())
            tax.percent = toNumber(category.value(QStringLiteral("taxp")));
    }
    // Done after the lookup so that it overrides it. The cleared category is what makes
    // updtallamts skip the tax; found and required keep their values.
    if (toNumber(row.value(QStringLiteral("Applicable"))) == 1) {
        tax.category.clear();
        tax.percent = 0;
    }
    return tax;
}

// Copies the panel's tax state but recalculates nothing, so updtallamts has to follow for the
// amounts to show it. With a blank panel the old state stays, which does no harm because
// updtallamts charges no tax without a panel.
void applyPanelTax(OpdRegistration& r)
{
    if (blank(r.tpanel))
        return;
    const PanelTax tax = readPanelTax(r.tpanel);
    if (!tax.found)
        return;
    r.panelTaxRequired = tax.required;
    r.taxCategory = tax.category;
    r.taxPercent = tax.percent;
}

Refusal concessionFromAmount(OpdRegistration& r)
{
    double amount = r.tconsa.value;
    if (amount > 0) {
        const double charge = r.txtConsCharge.value().toDouble();
        // Beyond the message, this keeps the division by the charge further down from dividing by
        // zero.
        if (charge == 0)
            return refuseConcession(r, kConcessionOnZeroCharge);
        // Rounding comes before the comparison, so the rounded figure is the one judged: on a
        // charge of 99.50 a concession of 99.50 rounds to 100 and is refused.
        if (r.settings.roundConcession) {
            amount = roundHalfEven(amount);
            r.tconsa.set(amount);
        }
        if (amount > charge)
            return refuseConcession(r, kConcessionAboveCharge);
        // The percentage follows the rounded amount: 100.50 typed on a charge of 400 becomes 100,
        // which is 25 percent.
        r.tconsp = numberText(amount * 100 / charge);
    }
    updtallamts(r, true);
    return {};
}

Refusal concessionFromPercent(OpdRegistration& r)
{
    const double percent = toNumber(r.tconsp);
    const double charge = r.txtConsCharge.value().toDouble();
    if (percent > 0 && charge == 0)
        return refuseConcession(r, kConcessionOnZeroCharge);
    if (percent > 100)
        return refuseConcession(r, kConcessionAboveCharge);
    // The typed percentage stays as it is while the amount is rounded: 33 percent of 250 is 82.50,
    // which becomes 82 with rounding on, and tconsp still reads 33.
    double amount = charge * percent / 100;
    if (r.settings.roundConcession)
        amount = roundHalfEven(amount);
    r.tconsa.set(amount);
    updtallamts(r, true);
    return {};
}

// Returns the rate without touching txtConsCharge, so it serves as the independent master rate
// that saveopd holds against the typed charge. The result depends on tconsin, tpanel and tadmtime,
// which must be set first.
double consultationCharge(const OpdRegistration& r)
{
    QDateTime date = r.tadmtime;
    bool opd = true;
    return GetServrate(r.tconsin, QString(), QString(), date, nullptr, nullptr, r.tpanel, opd, QString());
}

} // namespace vitalora
