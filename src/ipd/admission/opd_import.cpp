/*
 * Turns untransferred registrations of the OPD database into patients and admissions in this one.
 * Listing and importing share one query and one test, rowOf, so the listing shows what an import
 * would do with the same data. The import spans two databases with a Transaction on each: the
 * admissions are committed here first, and only then are the source rows marked.
 */
#include "ipd/admission/opd_import.h"

#include "billing/money_door.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "opd/opd_billing.h"

namespace vitalora {

namespace {

// The one rule for a registration not yet transferred: an OPD row whose mark is null, blank or "N".
const char* const kCandidates = "select * from RegistrationOpd where OPD = 0 and (datatrans is null or "
                                "trim(datatrans) = '' or datatrans = 'N')";

// The consultant of this system for an OPD consultant id: the id itself when it is a consultant
// code, else the mapped code. An id that is blank, no whole number or 0 (the mapping's "no code")
// maps to nothing.
QString resolveConsultant(const QString& opdId)
{
    const QString id = opdId.trimmed();
    if (id.isEmpty())
        return {};
    // A separate copy goes to noRecordFound, so the id returned below stays as trimmed whatever
    // the call does to its argument.
    QString probe = id;
    if (!noRecordFound(QStringLiteral("S"), probe, QStringLiteral("code"), QStringLiteral("CONSMAST")))
        return id;
    return getOPDconsid(id);
}

// Decides whether a registration can be taken: an empty reason means yes. The consultant found on
// the way is handed back through the second parameter, so writeAdmission needs no second lookup.
OpdImportRow rowOf(const Recordset& rs, QString& consultant)
{
    OpdImportRow row{fieldText(rs, "regno").trimmed(), fieldText(rs, "PateintName").trimmed(), {}};
    QString probe = row.regno;
    // The OPD number becomes the admission's patno, so it must not yet be present in BILLS.
    if (!noRecordFound(QStringLiteral("S"), probe, QStringLiteral("patno"), QStringLiteral("BILLS")))
        row.reason = QStringLiteral("Regno already exist");
    consultant = resolveConsultant(fieldText(rs, "consultantId"));
    // This test comes last and overwrites the reason: a registration that fails both is listed as
    // "Consultant Not Defined".
    if (consultant.isEmpty())
        row.reason = QStringLiteral("Consultant Not Defined");
    return row;
}

// Writes the patient first and then the admission that refers to it through pcode. It opens no
// transaction itself; the caller's keeps the two rows together.
void writeAdmission(const Recordset& rs, const QString& regno, const QString& consultant)
{
    // This query is read for the sizes of its two columns, not for a patient; the address is
    // wrapped to them below.
    Recordset widths = openRecordset(SqlFragment(QStringLiteral("select Addr1, Addr2 from PATIENT where code = ?"),
                                                 {QStringLiteral("xxxx")}));
    // A size that is not reported as positive falls back to 35.
    const int width1 = widths.field(0).definedSize > 0 ? widths.field(0).definedSize : 35;
    const int width2 = widths.field(1).definedSize > 0 ? widths.field(1).definedSize : 35;
    QString before;
    // The patient gets a fresh code from this system's PAT counter, while the OPD number is kept
    // as the admission's patno.
    const QString code = nextCounter(QStringLiteral("PAT"), before);
    const QString address = fieldText(rs, "Address");

    RecordBuffer p;
    addUpdateField(p, QStringLiteral("Code"), code);
    addUpdateField(p, QStringLiteral("Name"), fieldText(rs, "PateintName"));
    addUpdateField(p, QStringLiteral("Pre"), fieldText(rs, "patientTitle"));
    addUpdateField(p, QStringLiteral("Addr1"), wrapLine(address, 1, width1, true));
    addUpdateField(p, QStringLiteral("Addr2"), wrapLine(address, 2, width2, true));
    addUpdateField(p, QStringLiteral("City"), fieldText(rs, "city"));
    addUpdateField(p, QStringLiteral("state"), fieldText(rs, "state"));
    addUpdateField(p, QStringLiteral("DOB"), toDateValue(rs.value(QStringLiteral("dob"))));
    addUpdateField(p, QStringLiteral("Age"), toNumber(rs.value(QStringLiteral("age"))));
    addUpdateField(p, QStringLiteral("Sex"), fieldText(rs, "sex"));
    addUpdateField(p, QStringLiteral("phone1"), fieldText(rs, "phoner"));
    addUpdateField(p, QStringLiteral("phone2"), fieldText(rs, "phoneo"));
    addUpdateField(p, QStringLiteral("mobile"), fieldText(rs, "mobile"));
    updatedatatable(QStringLiteral("Patient"), QStringLiteral("I"), p);

    // The OPD registration time serves as both bill date and admission time.
    const QDateTime registered = toDateValue(rs.value(QStringLiteral("DateTi")));
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("patno"), regno);
    addUpdateField(b, QStringLiteral("bdate"), registered);
    addUpdateField(b, QStringLiteral("admission"), registered);
    addUpdateField(b, QStringLiteral("cons"), consultant);
    addUpdateField(b, QStringLiteral("consinch"), consultant);
    addUpdateField(b, QStringLiteral("pcode"), code);
    addUpdateField(b, QStringLiteral("typ"), QStringLiteral("I"));
    addUpdateField(b, QStringLiteral("discharge"), QStringLiteral("N"));
    MoneyDoor::writeRegistrationRow(regno, b, true);
}

} // namespace

// Accepts whole numbers other than 0: " 12 " looks up 12, while "12A", a blank and "0" give an
// empty result. The 0 must be stopped here because saveConsultantMappings stores it for each
// consultant without an OPD code, so a lookup would return one of those.
QString getOPDconsid(const QString& opdId)
{
    bool whole = false;
    const qlonglong id = opdId.trimmed().toLongLong(&whole);
    if (!whole || id == 0)
        return {};
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ipdcode from OPDCONSMAP where opdcode = ?"), {id}));
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("ipdcode"))).trimmed();
}

OpdImportResult listOpdRegistrations(Connection& opd)
{
    OpdImportResult result;
    // The candidates are read over the OPD connection, whereas the lookups in rowOf name no
    // connection and do not go through opd.
    Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(kCandidates)), adOpenStatic, adLockReadOnly, &opd);
    for (; !rs.eof(); rs.moveNext()) {
        QString consultant;
        const OpdImportRow row = rowOf(rs, consultant);
        (row.reason.isEmpty() ? result.accepted : result.refused).append(row);
    }
    return result;
}

OpdImportResult importOpdRegistrations(Connection& opd)
{
    OpdImportResult result;
    Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(kCandidates)), adOpenStatic, adLockReadOnly, &opd);
    {
        // The inner block ends this transaction before the one on the OPD side begins. An
        // exception leaves the block before commit, and so before anything is marked.
        Transaction transaction;
        for (; !rs.eof(); rs.moveNext()) {
            QString consultant;
            const OpdImportRow row = rowOf(rs, consultant);
            // A refusal does not stop the import. The row stays unmarked, so it is offered again
            // next time, for example once its consultant has been mapped.
            if (!row.reason.isEmpty()) {
                result.refused.append(row);
                continue;
            }
            writeAdmission(rs, row.regno, consultant);
            result.accepted.append(row);
        }
        transaction.commit();
    }
    // Marked only once the admissions are in: a row left unmarked is offered again and then
    // refused as already existing, never written twice.
    Transaction there(opd);
    // Runs over the accepted rows alone. The number is text in OpdImportRow and is turned back
    // into a number to match regno.
    for (const OpdImportRow& row : result.accepted)
        executeQuery(SqlFragment(QStringLiteral("update RegistrationOpd set datatrans = 'Y' where regno = ?"),
                                 {toNumber(row.regno)}),
                     &opd);
    there.commit();
    return result;
}

} // namespace vitalora
