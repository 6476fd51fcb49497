/*
 * Copies a registration's lab results from the lab databases into labzq and lays them out as grid
 * lines. The import collects the lab numbers from the bill lines, finds and opens the lab database
 * for each, and gathers the result lines in memory. Once the last number has been read, it
 * replaces the registration's labzq rows in one transaction. The grid is then built from labzq
 * alone, without a lab connection.
 */
#include "clinical/discharge_lab_import.h"

#include "clinical/discharge_summary.h"
#include "clinical/rich_text_documents.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "lab/lab_link.h"

#include <QLocale>

namespace vitalora {

namespace discharge_lab_import {

// The lab database that serves a lab number: the department of the service on its first bill line.
QString labDataSource(const QString& labno)
{
    // Three steps lead to the data source: the first bill line gives the service, SERVICE gives
    // its group, and LabDept gives the dsnname of that group. The ordering makes "first" the same
    // line on each run.
    const Recordset first = openRecordset(
        SqlFragment(QStringLiteral("select icode from BILLTR where labno = ? order by patno, icode"), {labno}));
    const QString service = fieldText(first, "icode");
    const QString group = lookupByCode(service, QStringLiteral("SERVICE"), nullptr, nullptr, QStringLiteral("GRP"));
    return lookupByCode(group, QStringLiteral("LabDept"), nullptr, nullptr, QStringLiteral("dsnname")).trimmed();
}

// The lab system keeps results and comments as rich text; the summary keeps their plain text.
QString plainText(const QVariant& value)
{
    return rtfToPlainText(nullToText(value));
}

// The result lines of one lab number, read on the open lab link, as labzq rows.
void readLabNumber(Connection& lab, const QString& labno, const LabImportRequest& request, bool ranges,
                   bool comments, QList<RecordBuffer>& rows)
{
    // With the display set to CODE the raw codes are stored as the names, which also saves the two
    // name lookups on each line.
    const bool byCode = request.display.trimmed().toUpper() == u"CODE";
    // The lab connection is passed explicitly here and in the lookups below; the queries on BILLTR
    // and labzq name no connection.
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select LABTEST.tcode, TESTLIB.dcode, LABTEST.labno, LABTEST.tdate, LABTEST.tval, "
                                   "TESTLIB.lcode, LABTEST.comments, TESTLIB.sno from LABTEST inner join TESTLIB "
                                   "on TESTLIB.code = LABTEST.tcode where LABTEST.labno = ? order by LABTEST.tdate, "
                                   "TESTLIB.sno"),
                    {labno}),
        adOpenStatic, adLockReadOnly, &lab);
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        const QString value = plainText(r.value(QStringLiteral("tval")));
        // Tested after the conversion to plain text, so a rich text value that holds formatting
        // but no words is skipped as well.
        if (blank(value))
            continue;
        const QString test = fieldText(r, "tcode");
        const QString head = fieldText(r, "lcode");
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), request.patno);
        addUpdateField(row, QStringLiteral("labno"), fieldText(r, "labno"));
        addUpdateField(row, QStringLiteral("tdate"), toDateValue(r.value(QStringLiteral("tdate"))));
        addUpdateField(row, QStringLiteral("tval"), value);
        addUpdateField(row, QStringLiteral("codename"),
                       (byCode ? test : lookupByCode(test, QStringLiteral("TESTLIB"), &lab, nullptr,
                                                     QStringLiteral("Name")))
                           .trimmed());
        addUpdateField(row, QStringLiteral("headname"),
                       (byCode ? head : lookupByCode(head, QStringLiteral("testlibhead"), &lab, nullptr,
                                                     QStringLiteral("Name")))
                           .trimmed());
        addUpdateField(row, QStringLiteral("dcode"), fieldText(r, "dcode"));
        addUpdateField(row, QStringLiteral("sno"), fieldNumber(r, "sno"));
        // The head's own sequence number is stored with the line because labGridRows sorts by it
        // before the test's sno.
        addUpdateField(row, QStringLiteral("hdsno"),
                       toNumber(lookupField(QStringLiteral("code"), head, QStringLiteral("testlibhead"),
                                            QStringLiteral("sno"), {}, {}, &lab)));
        // The bounds are read for each result line, and only when the page setup asks for them,
        // since each one costs a further query on the lab database.
        if (ranges) {
            const NormalRange range = getNormalRange(lab, test, request.sex, request.age);
            // The upper bound is called hbound in labzq but ubound in TESTLIB.
            addUpdateField(row, QStringLiteral("hbound"), range.upper);
            addUpdateField(row, QStringLiteral("lbound"), range.lower);
        }
        const QString comment = plainText(r.value(QStringLiteral("comments")));
        // A comment is stored only when the page setup asks for it and some text is left after the
        // conversion.
        if (comments && !blank(comment))
            addUpdateField(row, QStringLiteral("comments"), comment);
        rows.append(row);
    }
}

void replaceLabRows(const QString& patno, QList<RecordBuffer>& rows)
{
    // The registration's rows are replaced whole: the delete and the inserts stand or fall together.
    Transaction t;
    // An empty list still runs the delete, which is how a registration without lab numbers loses
    // its earlier lines.
    executeQuery(SqlFragment(QStringLiteral("delete from labzq where patno = ?"), {patno}));
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("labzq"), rows);
    t.commit();
}

}  // namespace discharge_lab_import

using namespace discharge_lab_import;

// Looks for bounds by sex and age first and falls back on the test's general bounds. An unknown
// test gives an empty range.
NormalRange getNormalRange(Connection& lab, const QString& testCode, const QString& sex, double age)
{
    NormalRange range;
    try {
        const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from TESTLIB where code = ?"), {testCode}),
                                           adOpenStatic, adLockReadOnly, &lab);
        if (rs.eof())
            return range;
        const QString general[2] = {fieldText(rs, "lbound"), fieldText(rs, "ubound")};
        // An age of 0 goes straight to the general bounds; it would otherwise fit the first
        // bracket whose limit is 0 or more.
        if (age == 0)
            return {general[0], general[1]};
        const QString s = sex.trimmed().toUpper();
        if (s == u"M" || s == u"F") {
            // The first bracket whose age limit reaches the age wins, so the order of the letters
            // matters. If ageC is 12 and ageA is 60, a male of 35 passes over C and gets lboundMA
            // and uboundMA; at exactly 12 he still gets C.
            for (const char* bracket : {"C", "A", "O", "E", "F"}) {
                const QLatin1String b(bracket);
                if (toNumber(rs.value(QStringLiteral("age%1").arg(b))) >= age) {
                    range.lower = nullToText(rs.value(QStringLiteral("lbound%1%2").arg(s, b)));
                    range.upper = nullToText(rs.value(QStringLiteral("ubound%1%2").arg(s, b)));
                    break;
                }
            }
        }
        // Reached with both bounds blank when the sex is neither M nor F, when the age is above
        // each limit, or when the bracket has no bounds. One filled bound is enough to keep the
        // bracket's range.
        if (blank(range.lower) && blank(range.upper))
            return {general[0], general[1]};
        return range;
    } catch (const Error& e) {
        // The test goes without its normal range; what failed is logged.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("reading the normal range of ") + testCode, false);
        // The empty range lets the import carry on with the remaining tests.
        return {};
    }
}

LabImportOutcome importLabResults(const LabImportRequest& request)
{
    // Without a stored page setup neither ranges nor comments are imported.
    const std::optional<DischargePageSetup> setup = loadDischargePageSetup(QStringLiteral("DS"));
    const bool ranges = setup && setup->reqrange;
    const bool comments = setup && setup->reqcomnt;

    QStringList labNumbers;
    // A lab number can stand on several bill lines; distinct makes sure its results are read once.
    // Null and blank numbers are left out.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select distinct labno from BILLTR where patno = ? "
                                                                 "and labno is not null and labno > ' ' order by labno"),
                                                  {request.patno}));
         !rs.eof(); rs.moveNext())
        labNumbers.append(fieldText(rs, "labno"));
    QList<RecordBuffer> rows;
    if (labNumbers.isEmpty()) {
        replaceLabRows(request.patno, rows);
        return LabImportOutcome::NoLabNumbers;
    }
    // Everything is read first; labzq changes only once every lab database has answered.
    for (const QString& labno : labNumbers) {
        QString source = labDataSource(labno);
        // Leaving here drops what was gathered from earlier lab numbers; labzq still holds the
        // rows of the previous import.
        if (!openLabConnection(source))
            return LabImportOutcome::NotReached;
        // labConnection() has to be asked for after the open above, because each lab number may be
        // served by a different database.
        readLabNumber(labConnection(), labno, request, ranges, comments, rows);
    }
    replaceLabRows(request.patno, rows);
    return LabImportOutcome::Imported;
}

QList<QStringList> labGridRows(const QString& patno)
{
    QList<QStringList> lines;
    QString groupDate;
    bool first = true;
    // The order keeps the lines of one date together within a lab number, which the grouping below
    // relies on, as it compares each row only with the one before.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from labzq where patno = ? "
                                                                 "order by labno, tdate, hdsno, sno, codename"),
                                                  {patno}));
         !rs.eof(); rs.moveNext()) {
        const QVariant stored = rs.value(QStringLiteral("tdate"));
        const QDateTime when = toDateValue(stored);
        // The key holds the time as well as the date, so results taken at 8:00 and 17:00 on one
        // day get separate headings. A null or zero date gives an empty key.
        const QString date = (isNull(stored) || when == zeroDate()) ? QString() : when.toString(Qt::ISODate);
        // The flag is needed for a first row without a date: its key is empty, like the initial
        // groupDate, and it would otherwise get no heading.
        if (first || date != groupDate) {
            first = false;
            groupDate = date;
            // A heading has four cells like a result line, with the last two empty, so that all
            // lines fit the same columns.
            lines.append({fieldText(rs, "labno"),
                          date.isEmpty() ? QString() : QLocale().toString(when.date(), QLocale::ShortFormat),
                          QString(), QString()});
        }
        lines.append({fieldText(rs, "codename"), fieldText(rs, "tval"), fieldText(rs, "lbound"),
                      fieldText(rs, "hbound")});
    }
    return lines;
}

}  // namespace vitalora
