/*
 * Splits package prices into the amounts of their contents and prints the result, and also stores
 * the settings of custom patient letters. A fill function empties the work table TMPPACKPRIN,
 * writes one row per content and returns a run with headings and grouping; printPackageBreakup
 * then reads the table back by that run. The table holds the latest fill only, so a run must be
 * printed before the next fill. The letter functions are separate and share no state with the
 * breakup.
 */
#include "reports/package_breakup.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "reportkit/report_frame.h"

namespace vitalora {

namespace package_breakup {

const QString kWorkTable = QStringLiteral("TMPPACKPRIN");

// The work table of this run, created when missing and emptied.
void startWorkTable()
{
    // The table must exist before it can be emptied. Both fill functions call this inside their
    // transaction, so the old rows go and the new ones come with one commit.
    ensureTable(kWorkTable);
    executeQuery(SqlFragment(QStringLiteral("delete from TMPPACKPRIN")));
}

// The package's contents, each with its share of base: perc × base / 100, or the fixed amount
// where the percentage is 0. The name is the service's, or the content's code when no service has it.
void addContents(const QString& packcode, double base, const QString& packageName, QList<RecordBuffer>& rows)
{
    // The left join keeps a content whose code has no service; an inner join would drop it and the
    // shares would no longer add up to the whole package.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select PACKTR.dcode, PACKTR.perc, PACKTR.amount, SERVICE.name from PACKTR left join SERVICE "
                       "on SERVICE.code = PACKTR.dcode where PACKTR.packcode = ?"),
        {packcode}));
    for (; !rs.eof(); rs.moveNext()) {
        const double perc = toNumber(rs.value(1));
        // With a base of 5000, a content at 20 percent gets 1000. One with percentage 0 and amount
        // 300 gets 300 whatever the base is.
        const double share = perc != 0 ? perc * base / 100 : toNumber(rs.value(2));
        const QString name = isNull(rs.value(3)) ? nullToText(rs.value(0)).trimmed() : nullToText(rs.value(3)).trimmed();
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("name2"), name);
        addUpdateField(row, QStringLiteral("rate"), share);
        // A null name, as QString() gives, means a breakup without groups, and packdescr is then
        // not written. The test is for null and not for empty, so an empty name still fills the
        // field.
        if (!packageName.isNull())
            addUpdateField(row, QStringLiteral("packdescr"), packageName);
        rows.append(row);
    }
}

void insertRows(QList<RecordBuffer>& rows)
{
    // Without contents nothing is inserted and the work table stays empty from the clearing
    // before.
    if (!rows.isEmpty())
        insertRecords(kWorkTable, rows);
}


}  // namespace package_breakup

PackageBreakupRun fillRegistrationBreakup(const QString& patno)
{
    PackageBreakupRun run;
    run.grouped = true;
    run.options = usualReportOptions();
    run.options.group = QStringLiteral("packdescr");
    const QString key = patno.trimmed();
    run.options.headings[0] = QStringLiteral("Package Breakup details for ") + key;
    // The name is found in two steps: the bill gives the patient's code for this number, and the
    // code gives the name.
    const QString pcode = lookupField(QStringLiteral("patno"), key, QStringLiteral("bills"), QStringLiteral("pcode"));
    run.options.headings[1] = lookupField(QStringLiteral("code"), pcode.trimmed(), QStringLiteral("PATIENT"),
                                          QStringLiteral("Name"))
                                  .trimmed();
    Transaction transaction;
    package_breakup::startWorkTable();
    QList<RecordBuffer> rows;
    // Only lines whose item code equals their package code are read, that is, the line of the
    // package itself and not those of the items billed under it.
    Recordset lines = openRecordset(SqlFragment(
        QStringLiteral("select BILLTR.icode, BILLTR.amt, BILLTR.consp, SERVICE.name from BILLTR left join SERVICE on "
                       "SERVICE.code = BILLTR.icode where BILLTR.patno = ? and BILLTR.icode = BILLTR.packcode"),
        {key}));
    for (; !lines.eof(); lines.moveNext()) {
        const QString icode = nullToText(lines.value(0)).trimmed();
        const QString name = isNull(lines.value(3)) ? icode : nullToText(lines.value(3)).trimmed();
        // The concession is taken off before the split: 10000 with 10 percent gives 9000, and a
        // content at 25 percent then gets 2250. A package on two lines is split twice, both under
        // the same group name.
        const double net = toNumber(lines.value(1)) * (100 - toNumber(lines.value(2))) / 100;
        package_breakup::addContents(icode, net, name, rows);
    }
    package_breakup::insertRows(rows);
    transaction.commit();
    return run;
}

// Splits a single package over a given base, without groups. Unlike the registration breakup,
// which returns its run even when no row was found, this one returns nullopt for a package without
// contents.
std::optional<PackageBreakupRun> fillPackageBreakup(const QString& packcode, double base)
{
    PackageBreakupRun run;
    run.options = usualReportOptions();
    const QString key = packcode.trimmed();
    run.options.headings[0] = QStringLiteral("Breakup details of ") + lookupByCode(key, QStringLiteral("PACKMAST"));
    Transaction transaction;
    package_breakup::startWorkTable();
    QList<RecordBuffer> rows;
    package_breakup::addContents(key, base, QString(), rows);
    package_breakup::insertRows(rows);
    transaction.commit();
    // Tested after the commit, so the rows of an earlier run are gone from the work table even
    // when there is nothing to print.
    if (rows.isEmpty())
        return std::nullopt;
    return run;
}

Recordset packageBreakupRows(bool grouped)
{
    // The grouped report needs the rows of one package next to each other, hence the order by the
    // group field.
    return openRecordset(SqlFragment(grouped ? QStringLiteral("select * from TMPPACKPRIN  order by packdescr")
                                             : QStringLiteral("select * from TMPPACKPRIN")));
}

reportColumnList packageBreakupColumns(bool grouped)
{
    reportColumnList columns;
    ReportColumnOptions description;
    ReportColumnOptions rate;
    rate.totalled = true;
    // The group field is named on both columns and must be the one fillRegistrationBreakup sets in
    // the options, packdescr. Only the rate is totalled.
    if (grouped) {
        description.grpfl = QStringLiteral("packdescr");
        rate.grpfl = QStringLiteral("packdescr");
    }
    addReportColumn(columns, QStringLiteral("Description"), QStringLiteral("Name2"), 50, description);
    addReportColumn(columns, QStringLiteral("Rate"), QStringLiteral("Rate"), 15, rate);
    return columns;
}

void printPackageBreakup(PackageBreakupRun& run, const QStringList& footers, bool preview)
{
    // At most four footers are taken and further ones are ignored; with fewer, the remaining lines
    // keep what the options hold. They are written into the caller's run.
    for (int i = 0; i < 4 && i < footers.size(); ++i)
        run.options.footers[i] = footers[i];
    // The footer boxes hold lines as the clerk typed them ("Checked by accounts"), not print codes.
    run.options.footersAsTyped = true;
    reportColumnList columns = packageBreakupColumns(run.grouped);
    // Reads whatever the last fill left in the work table, so run must come from that fill; its
    // grouped flag chooses both the columns and the row order.
    Recordset rows = packageBreakupRows(run.grouped);
    runReport(preview ? reportKind::Viewer : reportKind::TextPrint, columns, rows, run.options);
}

// ---- Custom patient letter settings ----

LetterSettings loadLetterSettings(const QString& code)
{
    LetterSettings s;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select Dtl, hdr, ftr, Lmargin, Tmargin, Bmargin from ZqCustReportSet where code = ?"), {code.trimmed()}));
    // A code without stored settings gives the defaults of LetterSettings, not an error.
    if (rs.eof())
        return s;
    s.detail = nullToText(rs.value(0));
    s.header = nullToText(rs.value(1));
    s.footer = nullToText(rs.value(2));
    s.left = toNumber(rs.value(3));
    s.top = toNumber(rs.value(4));
    s.bottom = toNumber(rs.value(5));
    return s;
}

void saveLetterSettings(const QString& code, const LetterSettings& s)
{
    Transaction transaction;
    // Deleting first makes one path serve new and existing codes and leaves a single row per code.
    // The code is trimmed here as in loadLetterSettings, so that what is saved is found again.
    executeQuery(SqlFragment(QStringLiteral("delete from ZqCustReportSet where code = ?"), {code.trimmed()}));
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("code"), code.trimmed());
    addUpdateField(row, QStringLiteral("Dtl"), s.detail);
    addUpdateField(row, QStringLiteral("hdr"), s.header);
    addUpdateField(row, QStringLiteral("ftr"), s.footer);
    addUpdateField(row, QStringLiteral("Lmargin"), s.left);
    addUpdateField(row, QStringLiteral("Tmargin"), s.top);
    addUpdateField(row, QStringLiteral("Bmargin"), s.bottom);
    updatedatatable(QStringLiteral("ZqCustReportSet"), QStringLiteral("I"), row);
    transaction.commit();
}

QList<std::pair<QString, QString>> letterPlaceholders()
{
    // Each pair is the placeholder with its brackets, then its description. A list and not a map,
    // so the entries keep the order written here.
    return {{QStringLiteral("[xpatname]"), QStringLiteral("Patient Name")},
            {QStringLiteral("[xbillamt]"), QStringLiteral("Bill Amount as on date")},
            {QStringLiteral("[xpaid]"), QStringLiteral("CurrentDeposit")},
            {QStringLiteral("[xpatno]"), QStringLiteral("IPD No.")},
            {QStringLiteral("[xcreditnote]"), QStringLiteral("Credit Note")},
            {QStringLiteral("[xdebitnote]"), QStringLiteral("Debit Note")},
            {QStringLiteral("[xrefund]"), QStringLiteral("Refund Amount ")},
            {QStringLiteral("[xbalance]"), QStringLiteral("Balance as on Date")},
            {QStringLiteral("[xapprovalamt]"), QStringLiteral("Approval Amount ")},
            {QStringLiteral("[xroomno]"), QStringLiteral("Room No.")},
            {QStringLiteral("[xroomname]"), QStringLiteral("Room Name")},
            {QStringLiteral("[xcons]"), QStringLiteral("Consultant Incharge")},
            {QStringLiteral("[xpanel]"), QStringLiteral("Panel")},
            {QStringLiteral("[xdoa]"), QStringLiteral("Admission Date")},
            {QStringLiteral("[xasondate]"), QStringLiteral("As on Date")},
            {QStringLiteral("[xintimation]"), QStringLiteral("Intimation Amount")}};
}

}  // namespace vitalora
