/*
 * Turns rows of bills, consmast, PATIENT and patphoto into the display strings of the patient
 * windows. Every public function here opens its own recordset with the key bound as a parameter,
 * and hands back an empty value or list when no row is found. Nothing is written and no state is
 * kept between calls, so they can run in any order.
 */
#include "opd/patient_cards.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"

namespace vitalora {

namespace {

// The first text, then ",<next>" for each next text that is not blank.
QString joined(const QString& first, const QStringList& more)
{
    QString text = first;
    // Blankness is tested on a trimmed copy, but the text is added as stored. "555" with {"",
    // "777"} gives "555,777", with no doubled comma for the gap.
    for (const QString& next : more)
        if (!next.trimmed().isEmpty())
            text += u',' + next;
    return text;
}

} // namespace

// The consultant's half comes from the joined row. The patient's half is looked up in PATIENT by
// the pcode of that row, so a missing patient row does not blank the consultant.
ContactCard contactCard(const QString& regnum)
{
    ContactCard card;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.pcode, consmast.name, consmast.addr1, consmast.addr2, consmast.phone1, "
                       "consmast.phone2, consmast.cell from bills inner join consmast on consmast.code = bills.cons "
                       "where bills.patno = ?"),
        {regnum.trimmed()}));
    if (rs.eof())
        return card;
    const auto text = [&](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    const QString pcode = text("pcode");
    const auto patient = [&](const char* column) {
        return lookupField(QStringLiteral("code"), pcode, QStringLiteral("PATIENT"), QString::fromLatin1(column));
    };
    card.lpatname = lookupByCode(pcode, QStringLiteral("PATIENT"), nullptr, nullptr, QStringLiteral("Name"));
    card.lpatadd = joined(patient("addr1"), {patient("addr2")});
    card.lpatcontact = joined(patient("phone1"), {patient("phone2")});
    card.lconsname = text("name");
    card.lconsadd = joined(text("addr1"), {text("addr2")});
    card.lconscontact = joined(text("phone1"), {text("phone2"), text("cell")});
    return card;
}

QByteArray patientPhoto(const QString& regnum)
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select photo from patphoto where patno = ?"), {regnum.trimmed()}));
    // A row whose photo is null also yields an empty array, so callers need only one test for "no
    // photo".
    return rs.eof() ? QByteArray() : rs.value(0).toByteArray();
}

PatientParticulars patientParticulars(const QString& pcode)
{
    PatientParticulars p;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral(
            "select code, pre, name, addr1, addr2, city, phone1, phone2, mobile from PATIENT where code = ?"),
        {pcode}));
    if (rs.eof())
        return p;
    const auto text = [&](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    p.lblCode = text("code");
    p.lblName = text("pre").trimmed() + u' ' + text("name");
    p.lbladdress = text("addr1").trimmed();
    // Blank lines are skipped, so "12 Hill Road", "" and a city make two lines, not three with a
    // gap.
    for (const char* line : {"addr2", "city"})
        if (!text(line).trimmed().isEmpty())
            p.lbladdress += QStringLiteral("\r\n") + text(line).trimmed();
    p.lblPhone = text("phone1").trimmed();
    for (const char* phone : {"phone2", "mobile"})
        if (!text(phone).trimmed().isEmpty())
            p.lblPhone += u',' + text(phone).trimmed();
    return p;
}

QList<PreviousVisit> previousVisits(const QString& pcode)
{
    QList<PreviousVisit> visits;
    // Both names are scalar subqueries with max(), so a registration with several billtr lines
    // still gives one row. There is no order by: the visits come in whatever order the database
    // returns them.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral(
            "select Patno, Admission, typ, Billno, bdate, discharge, amt, "
            "(select max(name) from consmast where bills.consinch = consmast.code) as consinchname, "
            "(select max(consmast.name) from billtr left outer join consmast on billtr.icode = consmast.code "
            "where billtr.patno = bills.patno) as BilltrCons from bills where pcode = ?"),
        {pcode}));
    for (; !rs.eof(); rs.moveNext()) {
        const auto text = [&](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
        PreviousVisit v;
        v.regdNo = text("Patno");
        v.billNo = text("Billno");
        const bool ipd = text("typ").trimmed().toUpper() == u"I";
        v.type = ipd ? QStringLiteral("IPD") : QStringLiteral("OPD");
        const QVariant date = rs.value(ipd ? QStringLiteral("Admission") : QStringLiteral("bdate"));
        // A null date is caught before toDateValue and shows as an empty cell.
        v.date = isNull(date) ? QString() : toDateValue(date).toString(QStringLiteral("dd/MMM/yyyy"));
        v.amount = formatAmount(rs.value(QStringLiteral("amt")));
        // The consultant in bills.consinch wins; the name found through billtr is used only when
        // that one is blank.
        v.consultant = text("consinchname").trimmed().isEmpty() ? text("BilltrCons") : text("consinchname");
        visits.append(v);
    }
    return visits;
}

} // namespace vitalora
