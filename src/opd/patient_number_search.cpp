/*
 * Searches registrations by patient name, patient code, registration number or bill number and
 * leaves the hits in the work table TMPPATSEARCH for a report. runPatientSearch collects the rows
 * in memory through nameRows or numberRows and then replaces the table's contents.
 * patientSearchColumns describes the layout and needs the metIpd flag of that run, while
 * patientSearchRows reads the table afterwards. The table is the shared state: each completed
 * search overwrites the result of the one before.
 */
#include "opd/patient_number_search.h"

#include "billing/room_lookups.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace patient_number_search {

const QString kTable = QStringLiteral("TMPPATSEARCH");

// The range from the first day's start up to the start of the day after the last.
SqlFragment bdateInRange(const QString& column, const PatientSearchRequest& r)
{
    // A search from 1 March to 1 March covers 1 March 00:00 up to, but not including, 2 March
    // 00:00, so a bill of 23:59 counts. The column name goes into the SQL text itself and must be
    // a constant of the code; only the dates are bound.
    return SqlFragment(column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?"),
                       {localDateTime(r.from, QTime(0, 0)), localDateTime(r.to.addDays(1), QTime(0, 0))});
}

// The copy is needed because remove() changes the string in place. Inner blanks go too: "12 345"
// becomes "12345".
QString withoutBlanks(const QString& text)
{
    QString out = text;
    return out.remove(u' ');
}

// The ? marks are positional, so the fragments have to be joined in the order in which their
// values are to be bound.
SqlFragment nameQuery(const PatientSearchRequest& r)
{
    const QString select = QStringLiteral(
        "select BILLS.admission, BILLS.disdate, BILLS.patno, BILLS.pcode, BILLS.typ, PATIENT.name, BILLS.bdate "
        "from BILLS join PATIENT on BILLS.pcode = PATIENT.code where ");
    // A patient code search returns here, so the dates and the visit type of the request have no
    // effect on it. The match is on the beginning of the code: "P 10" searches for "P10%".
    if (r.kind == PatientSearchKind::PatientId)
        return SqlFragment(select + QStringLiteral("BILLS.pcode like ?"), {withoutBlanks(r.text) + u'%'});
    // Starts with " and ", so it can only follow another condition; in each branch below the date
    // range comes before it.
    const SqlFragment name(QStringLiteral(" and PATIENT.name like ?"), {r.text + u'%'});
    if (r.visitType == u"IPD")
        return SqlFragment(select + QStringLiteral("BILLS.typ = 'I' and ")) + bdateInRange(QStringLiteral("BILLS.bdate"), r) +
               name + SqlFragment(QStringLiteral(" order by PATIENT.name"));
    // Outpatients are selected by the dates of their BILLTR lines, not by BILLS.bdate. exists
    // rather than a join keeps a registration with several lines in the range to one row.
    if (r.visitType == u"OPD")
        return SqlFragment(select + QStringLiteral("BILLS.typ in ('O', 'G') and exists (select 1 from BILLTR where "
                                                   "BILLTR.patno = BILLS.patno and ")) +
               bdateInRange(QStringLiteral("BILLTR.bdate"), r) + SqlFragment(QStringLiteral(")")) + name +
               SqlFragment(QStringLiteral(" order by PATIENT.name"));
    // Any other visit type searches all registrations by BILLS.bdate.
    return SqlFragment(select) + bdateInRange(QStringLiteral("BILLS.bdate"), r) + name +
           SqlFragment(QStringLiteral(" order by PATIENT.name"));
}

// The name and patient code searches: one row per registration found.
QList<RecordBuffer> nameRows(const PatientSearchRequest& r, bool& metIpd,
                             const std::function<void(const QString&)>& progress)
{
    QList<RecordBuffer> rows;
    const SqlFragment sql = nameQuery(r);
    logQuery(sql, QString());
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString patno = fieldText(rs, "patno");
        // progress may be left empty, and calling an empty std::function throws, hence the test.
        if (progress)
            progress(QStringLiteral("checking For The Regn No. ") + patno);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("REGNNO"), patno);
        addUpdateField(row, QStringLiteral("PCODE"), fieldText(rs, "pcode"));
        addUpdateField(row, QStringLiteral("NAME"), fieldText(rs, "name"));
        // DOA holds the admission for an inpatient and the bill date for the rest, who get no
        // dodis. A single inpatient is enough to set metIpd, which later selects the two-date
        // layout for the whole list.
        if (fieldText(rs, "typ").trimmed().toUpper() == u"I") {
            addUpdateField(row, QStringLiteral("DOA"), rs.value(QStringLiteral("admission")));
            addUpdateField(row, QStringLiteral("dodis"), rs.value(QStringLiteral("disdate")));
            metIpd = true;
        } else {
            addUpdateField(row, QStringLiteral("DOA"), rs.value(QStringLiteral("bdate")));
        }
        rows.append(row);
    }
    return rows;
}

// The registration and bill number searches: one row per registration found, its patient's name,
// age and sex when the patient row is there (blank otherwise: the registration is still listed).
QList<RecordBuffer> numberRows(const PatientSearchRequest& r, const std::function<void(const QString&)>& progress)
{
    QList<RecordBuffer> rows;
    // The column is one of two literals, so no text of the request gets into the SQL outside the
    // bound values.
    const QString column = r.kind == PatientSearchKind::Bill ? QStringLiteral("BILLS.billno") : QStringLiteral("BILLS.patno");
    // The number may stand anywhere in the column: "45" finds "1450". Unlike the patient code
    // search, this one is limited to the date range.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select BILLS.patno, BILLS.typ, BILLS.billno, BILLS.bdate, BILLS.discharge, "
                                   "BILLS.disdate, PATIENT.name, PATIENT.age, PATIENT.sex from BILLS left join PATIENT "
                                   "on PATIENT.code = BILLS.pcode where ") +
                    column + QStringLiteral(" like ? and "),
                    {u'%' + withoutBlanks(r.text) + u'%'}) +
        bdateInRange(QStringLiteral("BILLS.bdate"), r);
    logQuery(sql, QString());
    // The room, and for outpatients the bill number, are looked up separately for each hit, so a
    // wide search costs extra lookups per row.
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString patno = fieldText(rs, "patno");
        if (progress)
            progress(QStringLiteral("CHEKING FOR ") + patno);
        // An inpatient shows the bill number of BILLS; for other types the RECTNO found in BILLTR
        // under the registration is used.
        const QString bill = fieldText(rs, "typ").trimmed().toUpper() == u"I"
                                 ? fieldText(rs, "billno")
                                 : lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLTR"), QStringLiteral("RECTNO"));
        const QString status = fieldText(rs, "discharge").trimmed().toUpper() == u"Y"
                                   ? QStringLiteral("DISCHARGED ON ") + nullToText(rs.value(QStringLiteral("disdate")))
                                   : QStringLiteral("NOT DISCHARGED");
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("NAME"), fieldText(rs, "name"));
        addUpdateField(row, QStringLiteral("AGE"), fieldNumber(rs, "age"));
        addUpdateField(row, QStringLiteral("SEX"), fieldText(rs, "sex"));
        addUpdateField(row, QStringLiteral("ROOM"), getCurrentRoom(patno));
        addUpdateField(row, QStringLiteral("DOA"), rs.value(QStringLiteral("bdate")));
        addUpdateField(row, QStringLiteral("DIS"), status);
        addUpdateField(row, QStringLiteral("REGNNO"), patno);
        addUpdateField(row, QStringLiteral("BILLNO"), bill);
        rows.append(row);
    }
    return rows;
}

}  // namespace patient_number_search

// Each entry gives a column name and, after the comma, its SQL definition. All columns allow null
// because the two kinds of search fill different ones: name searches leave AGE, SEX, ROOM, BILLNO
// and DIS empty, number searches PCODE and dodis.
TableDef patientSearchTable()
{
    return TableDef::make(patient_number_search::kTable,
                          {QStringLiteral("REGNNO,REGNNO char(30) null"), QStringLiteral("AGE,AGE float null"),
                           QStringLiteral("BILLNO,BILLNO char(30) null"), QStringLiteral("PCODE,PCODE char(10) null"),
                           QStringLiteral("NAME,NAME varchar(255) null"), QStringLiteral("SEX,SEX varchar(255) null"),
                           QStringLiteral("ROOM,ROOM varchar(255) null"), QStringLiteral("DOA,DOA datetime null"),
                           QStringLiteral("DIS,DIS varchar(255) null"), QStringLiteral("dodis,dodis datetime null")},
                          {}, true);
}

PatientSearchOutcome runPatientSearch(const PatientSearchRequest& request,
                                      const std::function<void(const QString&)>& progress)
{
    using namespace patient_number_search;
    checkSearchText(request.text);
    ensureTable(patientSearchTable());
    PatientSearchOutcome outcome;
    // The rows are gathered before the transaction opens, so the lookups and progress calls do not
    // run inside it. If the search throws, the table still holds the previous result.
    QList<RecordBuffer> rows = request.kind == PatientSearchKind::Name || request.kind == PatientSearchKind::PatientId
                                   ? nameRows(request, outcome.metIpd, progress)
                                   : numberRows(request, progress);
    // Delete and insert share one transaction, so the old rows do not vanish without the new ones
    // being stored.
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from ") + kTable));
    // With no hits the insert is skipped but the delete still counts: the table ends up empty and
    // outcome.rows is 0.
    if (!rows.isEmpty())
        insertRecords(kTable, rows);
    transaction.commit();
    outcome.rows = int(rows.size());
    return outcome;
}

// The field names must match the columns of patientSearchTable. metIpd matters only for the name
// and patient code searches; the number searches use one fixed layout.
reportColumnList patientSearchColumns(PatientSearchKind kind, bool metIpd, const PatientSearchWidths& w)
{
    reportColumnList columns;
    if (kind == PatientSearchKind::Name || kind == PatientSearchKind::PatientId) {
        addReportColumn(columns, QStringLiteral("REGN.NO"), QStringLiteral("REGNNO"), w.regno);
        addReportColumn(columns, QStringLiteral("PCODE"), QStringLiteral("pcode"), w.regno);
        addReportColumn(columns, QStringLiteral("NAME"), QStringLiteral("NAME"), w.name);
        // In a mixed list every row gets both date columns, and the discharge date stays blank for
        // outpatients.
        if (metIpd) {
            addReportColumn(columns, QStringLiteral("ADMISSION DATE"), QStringLiteral("DOA"), w.adm);
            addReportColumn(columns, QStringLiteral("DISCHARGE DATE"), QStringLiteral("dodis"), w.adm);
        } else {
            addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("DOA"), w.adm);
        }
        return columns;
    }
    addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("regnno"), w.regno);
    addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), w.bill);
    addReportColumn(columns, QStringLiteral("NAME"), QStringLiteral("NAME"), w.name);
    addReportColumn(columns, QStringLiteral("AGE"), QStringLiteral("AGE"), w.age);
    addReportColumn(columns, QStringLiteral("SEX"), QStringLiteral("SEX"), w.sex);
    addReportColumn(columns, QStringLiteral("VISIT DATE"), QStringLiteral("DOA"), w.adm);
    return columns;
}

// Shows the result of the latest run. REGNNO is a char column, so the order is that of text, with
// "10" before "9", and the name order of the search query is not kept.
Recordset patientSearchRows()
{
    return openRecordset(SqlFragment(QStringLiteral("select * from ") + patient_number_search::kTable +
                                     QStringLiteral(" order by REGNNO")));
}

}  // namespace vitalora
