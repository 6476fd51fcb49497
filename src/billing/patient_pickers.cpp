/*
 * Finds the patient behind a typed code or OPD card, asking the user through a search form or list
 * when the typed text matches no row. Both functions work in two steps: first settle on a code,
 * then read the record afresh by that code, so a typed and a picked code are filled in the same
 * way. An empty choice ends the search before the second step and gives an empty record.
 */
#include "billing/patient_pickers.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"

namespace vitalora {

namespace {

// The code chosen in a search form opened by name: its selpcode, unless the user quit it.
QString chosenInForm(const QString& formName)
{
    // The form is opened modally, as its result is read straight after. A result without a quit
    // entry counts as quit, so a form that hands back nothing chooses nothing.
    const QVariantMap result = forms().open(formName, {}, true);
    return result.value(QStringLiteral("quit"), true).toBool() ? QString()
                                                                : result.value(QStringLiteral("selpcode")).toString();
}

}  // namespace

clsZqPatient findPatient(const QString& code)
{
    QString typed = code.trimmed();
    QString chosen = typed;
    if (noRecordFound(QStringLiteral("S"), typed, QStringLiteral("Code"), QStringLiteral("PATIENT")))
        chosen = chosenInForm(QStringLiteral("frmSrchPatient"));
    clsZqPatient patient;
    // Covers both a blank choice and a search form the user quit.
    if (chosen.trimmed().isEmpty())
        return patient;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select code, name, age, sex from PATIENT where code = ?"), {chosen.trimmed()}));
    // The code is the key sought, so one row is enough. If no row has it, the record stays empty,
    // and callers can tell by its empty pcode.
    if (!rs.eof()) {
        patient.pcode = nullToText(rs.value(QStringLiteral("code")));
        patient.patname = nullToText(rs.value(QStringLiteral("name")));
        patient.Patage = QString::number(toNumber(rs.value(QStringLiteral("age"))));
        patient.Patsex = nullToText(rs.value(QStringLiteral("sex")));
    }
    return patient;
}

clsZqPatient searchOpdCardPatient(const QString& cardNumber, bool multipleChoice, Collection<clsZqPatient>* others)
{
    // The same condition limits the check of the typed card and the multiple-select list, so a
    // card found only on another kind of bill counts as not found.
    const SqlFragment opdCards(QStringLiteral(" (typ= 'O')  "));
    QString typed = cardNumber;
    QStringList cards;
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("Cardno"), QStringLiteral("BILLS"), opdCards)) {
        cards.append(typed.trimmed());
    } else if (!multipleChoice) {
        cards.append(chosenInForm(QStringLiteral("frmopdcardsearchform")).trimmed());
    } else {
        // The list shows OPD bills whose entrytype is null or 0. The left join keeps a bill in it
        // even when PATIENT has no row for its pcode.
        CodeLookup lookup;
        lookup.code = typed;
        lookup.keyField = QStringLiteral("CardNo");
        lookup.table = QStringLiteral("Bills");
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select bills.cardno as CardNo, bills.patno as PatNo, patient.name as PatientName, bills.Bdate, bills.cons, "
            "bills.panel, bills.rmks as Remarks, bills.Billno from bills left join patient on patient.code = bills.pcode "
            "where bills.typ = 'O' and (bills.entrytype is null or bills.entrytype = 0)"));
        lookup.orderField = QStringLiteral("CardNo");
        lookup.orderChoices = QStringLiteral("CardNo`PatNo`Patient.Name||PatientName`Billno");
        lookup.condition = opdCards;
        lookup.listCaption = QStringLiteral("Search from OPD Card Patients");
        lookup.multiSelect = true;
        // The collection must exist before validateCode runs, since the further ticked cards are
        // read from it afterwards. The returned code goes in first, because the first card decides
        // which registration is the result.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        cards.append(validateCode(lookup).trimmed());
        for (const auto& entry : *lookup.selectedCodes)
            cards.append(entry.value.trimmed());
    }

    clsZqPatient result;
    // value(0) gives empty text on an empty list. A blank first card ends the search, whatever
    // further cards follow it.
    const QString chosen = cards.value(0).trimmed().toUpper();
    if (chosen.isEmpty())
        return result;
    // One query fetches the rows of all the cards together, so they are told apart by card number
    // in the loop. Bound to typ O, it cannot pick up another kind of bill with the same card.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select bills.cardno, bills.patno, patient.name, patient.age, patient.sex, bills.pcode, "
                                   "bills.Bdate, bills.cons, bills.panel, bills.rmks from bills left join patient on "
                                   "patient.code = bills.pcode where bills.typ = 'O' and bills.cardno in ")) +
        sqlInList(cards, false, false, QString(), true));
    for (; !rs.eof(); rs.moveNext()) {
        clsZqPatient p;
        p.isDischarged = false;
        p.cardno = nullToText(rs.value(QStringLiteral("cardno")));
        p.patname = nullToText(rs.value(QStringLiteral("name")));
        p.patno = nullToText(rs.value(QStringLiteral("patno")));
        p.Patsex = nullToText(rs.value(QStringLiteral("sex")));
        p.pcode = nullToText(rs.value(QStringLiteral("pcode")));
        p.panel = nullToText(rs.value(QStringLiteral("panel")));
        p.admdatetime = toDateValue(rs.value(QStringLiteral("Bdate")));
        p.Patage = QString::number(toNumber(rs.value(QStringLiteral("age"))));
        p.typ = QStringLiteral("O");
        // With cards A1, B2 and C3 picked, the row of A1 becomes the result and those of B2 and C3
        // go to others. Both sides are trimmed and in capitals, so a1 matches A1. Without an
        // others collection the further rows are dropped.
        if (p.cardno.trimmed().toUpper() == chosen)
            result = p;
        else if (others)
            others->add(p);
    }
    return result;
}

}  // namespace vitalora
