// The standard IPD bill: settings, bill data, heading and the department and service lines; the
// entry that prints or shows the bill, and its call by name. Totals, payments, balance and the
// closing lines: ipd_standard_bill_totals.cpp.

#include "ipd/print/ipd_standard_bill.h"

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_sections.h"
#include "ipd/print/ipd_standard_bill_run.h"
#include "printing/text_printer.h"
#include "ui/form_runner.h"

#include <QLocale>

namespace vitalora {

namespace standard_bill {

BillScreenShower& billScreen()
{
    static BillScreenShower shower;
    return shower;
}

bool setting(const char* code, const char* defaultValue)
{
    return isYes(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)));
}

QString dayText(const QDateTime& value, const QString& format)
{
    return QLocale::c().toString(value, format);
}

// A bill line's live rows: a cancelled line (status "C") counts in no total of the bill row.
const char* const kLiveBillLine = " and (billtr.status is null or billtr.status <> 'C')";

}  // namespace standard_bill

using namespace standard_bill;

// ---- helpers ------------------------------------------------------------------------------------

void StandardBillRun::put(const depLine& line)
{
    emitBillLine(args.windowsMode ? nullptr : out.text.get(), out.coll_depline, line, out.billLayout,
                 printBoldHeadings);
}

void StandardBillRun::put(qint32 kind, const QString& dname, double footeramt)
{
    depLine line;
    line.deplinetype = kind;
    line.dname = dname;
    line.footeramt = footeramt;
    put(line);
}

QString StandardBillRun::doctorTypeName(const QString& code)
{
    const QString key = code.trimmed().toUpper();
    auto found = doctorTypeNames.constFind(key);
    if (found == doctorTypeNames.constEnd())
        found = doctorTypeNames.insert(
            key, lookupByCode(code, QStringLiteral("DOCTYP"), nullptr, nullptr, QStringLiteral("Name")).trimmed());
    return *found;
}

QString StandardBillRun::consultantDisplayName(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    const QString key = code.trimmed().toUpper();
    auto found = consultantNames.constFind(key);
    if (found == consultantNames.constEnd())
        found = consultantNames.insert(key, getConsultantName(code));
    return *found;
}

SqlFragment StandardBillRun::billQuery() const
{
    // With the names of its two consultants, its case type and its source, read in the same row.
    const QString inCharge = dbConnection().dialect().trimmedCode(QStringLiteral("bills.consinch"));
    const QString consultant = dbConnection().dialect().trimmedCode(QStringLiteral("bills.cons"));
    return SqlFragment(
        QStringLiteral("select inchmast.NAME as inchname, inchmast.PRE as inchpre, consmast.NAME as consname, "
                       "consmast.PRE as conspre, ") +
            lookupByCodeColumn(QStringLiteral("surgerytyp"), QStringLiteral("bills.casetype"),
                               QStringLiteral("casetypename")) +
            QStringLiteral(", ") +
            lookupByCodeColumn(QStringLiteral("sourcemast"), QStringLiteral("bills.source"),
                               QStringLiteral("sourcename")) +
            QStringLiteral(
                ", bills.hsno, bills.InsCompCode, bills.disby, bills.patstatus, bills.cons, bills.consinch, "
                "bills.packcode, bills.packdateto, bills.nodays, bills.dptcons, bills.admission, bills.pcode, "
                "bills.TYP, "
                "bills.amt as netamt, bills.rectno, bills.patno, bills.consp, bills.consa, bills.billdate, bills.paid, "
                "bills.totalamt, bills.discharge, bills.disdate, bills.billno, bills.Taxableamt, bills.taxablep, "
                "bills.servicetaxamt, bills.panel, bills.casetype, bills.source, bills.COMMBILL, bills.refertype, "
                "prefixgardianname.heading, Vela_taxcategory.name as taxname, patient.PRE as PPRE, patient.fpre, "
                "patient.GNAME as PGNAME, patient.AGE as PAGE, patient.MONS as PMONS, patient.DAYS as PDAYS, "
                "patient.name as pname, patient.sex, patient.addr1, patient.addr2, patient.state, patient.city "
                "from bills left join patient on bills.pcode = patient.code "
                "left join prefixgardianname on patient.fpre = prefixgardianname.code "
                "left join Vela_taxcategory on bills.Taxcategory = Vela_taxcategory.code "
                "left join CONSMAST inchmast on inchmast.code = ") +
            inCharge + QStringLiteral(" left join CONSMAST consmast on consmast.code = ") + consultant +
            QStringLiteral(" where bills.patno = ?"),
        {args.patno.trimmed()});
}

// ---- settings and bill data ------------------------------------------------------------------------

void StandardBillRun::readSettings()
{
    printBoldHeadings = setting("syipblprbld", "N");
    amountAfterConcession = setting("sydamtafcon", "N");
    showUserName = setting("syshowuser", "Y");
    showDate = setting("syShowDate", "N");
    showRate = setting("syShowRate", "N");
    showQty = setting("syShowQty", "N");
    out.leftMargin = toNumber(getTuning(QStringLiteral("sybilllft")));
    out.topMargin = toNumber(getTuning(QStringLiteral("sybilltop")));
    out.pageLength = toNumber(getTuning(QStringLiteral("sybillpgln")));
    approvals = setting("syipapprnob", "N");
    noChemistNumber = setting("syippbsntrf", "N");
    guardianSetting = getTuning(QStringLiteral("gaurdaas"));
    wrapping = setting("syipblwrpp", "");
    concessionColumnsSetting = setting("sydpconsitw", "Y");
    patientClassRooms = setting("syippatclsa", "");
    referredBy = setting("syiprfbyblp", "N");
    mainDepartments = setting("syipblshmdp", "N");
    consultantWithDescription = {setting("syipblsunmd", "N"), setting("syipblannmd", "N"), setting("syipblasnmd", "N")};
}

void StandardBillRun::readBill()
{
    bill = openRecordset(billQuery());
    if (bill.eof())
        refuse(BillRefusal::Missing, QStringLiteral("IPDNO ") + args.patno.trimmed() + QStringLiteral(" doesnot exist"));
    regNo = fieldText(bill, "patno");

    guardianLabel = QStringLiteral("Guardian Name");
    if (!guardianSetting.trimmed().isEmpty())
        guardianLabel = guardianSetting;
    if (!fieldText(bill, "heading").trimmed().isEmpty())
        guardianLabel = fieldText(bill, "heading");
    const QString fpre = fieldText(bill, "fpre");
    const QString relation = fpre.trimmed().toUpper();
    if (relation == u"W/O")
        guardianLabel = QStringLiteral("Husband Name");
    else if (relation == u"S/O" || relation == u"D/O")
        guardianLabel = QStringLiteral("Father Name");
    guardianName = (fpre.trimmed().isEmpty() ? QString() : fpre + u' ') + fieldText(bill, "PGNAME");

    taxName = fieldText(bill, "taxname");
    serviceTaxAmount = fieldNumber(bill, "servicetaxamt");
    taxableAmount = fieldNumber(bill, "Taxableamt");
    taxablePercent = fieldNumber(bill, "taxablep");

    panelCode = fieldText(bill, "panel");
    const bool hasPanel = !panelCode.trimmed().isEmpty();
    const QString panelTableName =
        hasPanel ? lookupByCode(panelCode, QStringLiteral("panel"), nullptr, nullptr, QStringLiteral("Name")) : QString();
    if (!fieldText(bill, "InsCompCode").trimmed().isEmpty()) {
        insuranceText = lookupByCode(fieldText(bill, "InsCompCode"), QStringLiteral("InsuranceMast"), nullptr, nullptr,
                                     QStringLiteral("Name")) +
                        QStringLiteral(" on A/C of ") + fieldText(bill, "pname");
        if (hasPanel) {
            insuranceText += QStringLiteral(" TPA:-") + panelTableName;
            insuranceTextW = insuranceText;
        }
    }

    dischargedBy = fieldText(bill, "disby");
    isFinalBill = fieldText(bill, "discharge").trimmed().toUpper() == u"Y";
    if (isFinalBill) {
        billDateText = QStringLiteral("Bill Date ") + dayText(fieldDate(bill, "billdate"), QStringLiteral("dd/MM/yyyy"));
        args.dailybill = false;
    }
    showPanelCodeColumn = hasPanel && setting("syipsclpnl", "N");
    panelName = hasPanel ? panelTableName : QStringLiteral("Regular");
    consultantInChargeName = ::vitalora::consultantName(
        fieldText(bill, "consinch"), bill.value(QStringLiteral("inchpre")), bill.value(QStringLiteral("inchname")));
    consultantName = ::vitalora::consultantName(fieldText(bill, "cons"), bill.value(QStringLiteral("conspre")),
                                                bill.value(QStringLiteral("consname")));
    patientStatusCode = fieldText(bill, "patstatus");
    caseType = fieldText(bill, "casetype");
    sourceCode = fieldText(bill, "source");
    panelMemberId = fieldText(bill, "hsno").trimmed();
    commonBillText = fieldText(bill, "COMMBILL");

    billNo = fieldText(bill, "billno");
    billNoText = billNo.trimmed().isEmpty() ? QStringLiteral("Provisional") : padLeft(billNo, 10);
    const QString address = fieldText(bill, "addr1") + u' ' + fieldText(bill, "addr2") + u' ' +
                            fieldText(bill, "city") + u' ' + fieldText(bill, "state");
    addressLine1 = wrapLine(address, 1, 60, true);
    addressLine2 = wrapLine(address, 2, 60, true);

    departmentConcession = departmentConcessionAtStart = fieldNumber(bill, "dptcons");
    showConcessionColumns = concessionColumnsSetting && departmentConcession != 0;
    billNetAmount = fieldNumber(bill, "netamt");
    billTotalAmount = billTotalAmount2 = fieldNumber(bill, "totalamt");
    billConcessionAmount = fieldNumber(bill, "consa");

    const QString blanks = spaces(50);
    patientName = fieldText(bill, "pname") + blanks;
    patientCode = fieldText(bill, "pcode") + blanks;
    patientPrefix = fieldText(bill, "PPRE");
    sex = fieldText(bill, "sex") + blanks;
    ageYears = fieldNumber(bill, "PAGE");
    ageMonths = fieldNumber(bill, "PMONS");
    ageDays = fieldNumber(bill, "PDAYS");

    if (afterBillRowRead())
        afterBillRowRead()();
}

bool StandardBillRun::countsLinesPricedApart() const
{
    // Where such lines are the rule (a running daily bill has a stay still open; a bill that names
    // a package bills its package lines at 0), they are counted before the lines are read, which
    // are then read line by line; on any other bill the grouped read counts them itself and the
    // rare bill that has one is read again line by line (readLines).
    return (args.dailybill && !isFinalBill) || !fieldText(bill, "packcode").trimmed().isEmpty();
}

QString StandardBillRun::linePricedApart() const
{
    // A package line is billed at 0 and priced from packbilltr; a running daily bill counts an open
    // stay to the bill's date. Any line of no amount counts, and any stay not marked closed.
    const bool runningDaily = args.dailybill && !isFinalBill;
    const QString openStay = dbConnection().dialect().flagIs(QStringLiteral("billtr.adate"), u'Y', false);
    return QStringLiteral("(coalesce(billtr.amt, 0) = 0") +
           (runningDaily ? QStringLiteral(" or ") + openStay : QString()) + u')';
}

SqlFragment StandardBillRun::linesPricedApartQuery() const
{
    return SqlFragment(QStringLiteral("select count(*) from billtr where billtr.patno = ?") +
                           QString::fromLatin1(kLiveBillLine) + QStringLiteral(" and ") + linePricedApart(),
                       {regNo});
}

void StandardBillRun::readRooms()
{
    // The stays with their room's name and type, read in the same rows.
    const QString room = dbConnection().dialect().trimmedCode(QStringLiteral("billtr.icode"));
    // The count of the lines that readLines asks for, where it is counted first, comes in the same rows.
    const bool counted = countsLinesPricedApart();
    Recordset rooms = openRecordset(
        SqlFragment(QStringLiteral("select billtr.icode, billtr.patclass, billtr.fromdate, billtr.todate, ") +
                    lookupByCodeColumn(QStringLiteral("roommast"), QStringLiteral("billtr.icode"),
                                       QStringLiteral("roomname")) +
                    QStringLiteral(", (select rtype from roommast where code = ") + room +
                    QStringLiteral(") as roomtype")) +
        (counted ? SqlFragment(QStringLiteral(", (")) + linesPricedApartQuery() +
                       SqlFragment(QStringLiteral(") as linesapart"))
                 : SqlFragment()) +
        SqlFragment(QStringLiteral(" from billtr where billtr.patno = ? and billtr.icode = billtr.power") +
                        QString::fromLatin1(kLiveBillLine) + QStringLiteral(" order by billtr.fromdate desc"),
                    {regNo}));
    if (counted && !rooms.eof())
        linesPricedApart = toNumber(rooms.value(QStringLiteral("linesapart")));
    const auto category = [this](const Recordset& row) {
        if (patientClassRooms)
            return lookupByCode(fieldText(row, "patclass"), QStringLiteral("zq_patientclass"), nullptr, nullptr,
                                QStringLiteral("Name"));
        return fieldText(row, "roomtype");
    };
    if (!rooms.eof()) {
        currentRoomName = fieldText(rooms, "roomname");
        currentRoomCategory = category(rooms);
        const QVariant to = rooms.value(QStringLiteral("todate"));
        if (args.dailybill && args.dailybilldate > toDateValue(to))
            roomToText = dayText(args.dailybilldate, QStringLiteral("dd/MMM/yyyy "));
        else if (!isNull(to) && !isEmpty(to))   // an open stay has no end to show
            roomToText = formatDateTimeAmPm(toDateValue(to), QString());
        if (!billNo.trimmed().isEmpty() && isFinalBill) {
            const QString status = patientStatusCode.trimmed().toUpper();
            dischargeStatusWord = status == u"EXPIRED"   ? QStringLiteral("Expired")
                                  : status == u"LAMA"    ? QStringLiteral("LAMA")
                                  : status == u"ABSCOND" ? QStringLiteral("Absconding")
                                                         : QStringLiteral("Discharged");
        }
        rooms.moveLast();
        firstRoomName = fieldText(rooms, "roomname");
        firstRoomCategory = category(rooms);
        roomFromText = formatDateTimeAmPm(toDateValue(rooms.value(QStringLiteral("fromdate"))), QString());
    }
    const QString& on = app().printerCodes.prnBoldOn;
    const QString& off = app().printerCodes.prnBoldOff;
    if (!billNo.trimmed().isEmpty() && isFinalBill)
        finalBillHeading = spaces(3) + on + padCentre(QStringLiteral("FINAL BILL"), 75) + off;
    if (sourceCode.trimmed().toUpper() == u"REFERED")
        referredLine = spaces(3) + on + padLeft(consultantName, 30) + off;
}

void StandardBillRun::readLines()
{
    // The lines in the bill's order. The lines that share every key the order puts before a
    // line's date (department, service name, code, doctor type, consultant and rate) print as one
    // line (or join the department's total), so the engine sums them into one row that carries
    // their last line's columns and their department's code (one for the group); the program
    // joins neighbouring rows whose codes agree trimmed and in any case, as it would their lines.
    // A bill with a line whose amount the bill works out itself (a package line, of no amount,
    // and on a running daily bill a stay not yet closed) is read line by line instead, found by a
    // count read first where such lines are the rule, else by the groups' own count. The text
    // keys are sorted as the columns sort them, in the form the engine sorts fastest, a text with
    // Null taken as blank too (coalesce() gives up the column's case rule on SQLite).
    // The service and department are joined outward, so that a line without them still comes
    // (with no department) and the bill is refused for it; the department's own columns are read
    // once for all its lines (readDepartments), and the stay columns only for a running daily bill.
    const Dialect& dialect = dbConnection().dialect();
    const auto key = [&dialect](const char* column) { return dialect.caseBlindSortKey(QString::fromLatin1(column)); };
    const bool runningDaily = args.dailybill && !isFinalBill;
    // The department's and service's keys stand for the line's code, which finds both.
    const QStringList masterKeys{QStringLiteral("case when dmast.ordno is null then 0 else 1 end"),
                                 QStringLiteral("dmast.ordno"), key("dmast.code"),
                                 dialect.blankNullSortKey(QStringLiteral("service.name"))};
    const QStringList lineKeys{key("billtr.icode"), dialect.blankNullSortKey(QStringLiteral("billtr.doctype")),
                               dialect.blankNullSortKey(QStringLiteral("billtr.cons")),
                               QStringLiteral("coalesce(billtr.rate, 0)")};
    const QString groupKeys = (masterKeys + lineKeys).join(QStringLiteral(", "));
    const QStringList lineOrder{QStringLiteral("case when billtr.fromdate is null then 0 else 1 end"),
                                QStringLiteral("billtr.fromdate"), key("billtr.sno")};
    const QString from = QStringLiteral(" from billtr left join service on service.code = billtr.icode "
                                        "left join dmast on dmast.code = service.grp where billtr.patno = ?") +
                         QString::fromLatin1(kLiveBillLine);
    if (linesPricedApart < 0 && countsLinesPricedApart())   // no stay to read it with
        linesPricedApart = toNumber(openRecordset(linesPricedApartQuery()).value(0));
    // Not counted first: the groups count them (-1 until then).
    linesGrouped = linesPricedApart <= 0;
    if (linesGrouped) {
        billLinesRs = openRecordset(SqlFragment(
            QStringLiteral("select ") +
                dialect.groupLastRowColumns(
                    {{QStringLiteral("billtr.BDATE"), QStringLiteral("BDATE")},
                     {QStringLiteral("billtr.icode"), QStringLiteral("icode")},
                     {QStringLiteral("billtr.descr"), QStringLiteral("servname")},
                     {QStringLiteral("billtr.rate"), QStringLiteral("rate")},
                     {QStringLiteral("billtr.doctype"), QStringLiteral("doctype")},
                     {QStringLiteral("billtr.TABVAL"), QStringLiteral("TABVAL")},
                     {QStringLiteral("billtr.CONS"), QStringLiteral("UNDERCONS")},
                     {QStringLiteral("billtr.CHEMSNO"), QStringLiteral("CHEMSNO")}},
                    lineOrder) +
                QStringLiteral(", ") + dialect.groupTextValue(QStringLiteral("dmast.code")) +
                QStringLiteral(" as dcode, sum(coalesce(billtr.qty, 0)) as groupqty, sum(coalesce(billtr.amt, 0)) as groupamt, "
                               "sum(coalesce(billtr.amt, 0) * coalesce(billtr.consp, 0) / 100) as groupcons, "
                               "sum((100 - coalesce(billtr.consp, 0)) * coalesce(billtr.amt, 0) / 100) as groupnet, "
                               "sum(case when ") +
                linePricedApart() + QStringLiteral(" then 1 else 0 end) as linesapart") + from +
                QStringLiteral(" group by ") + dialect.groupByKeys(masterKeys, lineKeys) +
                QStringLiteral(" order by ") + groupKeys,
            {regNo}));
        const int apart = billLinesRs.fieldIndex(QStringLiteral("linesapart"));
        for (billLinesRs.moveFirst(); linesGrouped && !billLinesRs.eof(); billLinesRs.moveNext())
            linesGrouped = toNumber(billLinesRs.value(apart)) == 0;
        billLinesRs.moveFirst();
    }
    if (!linesGrouped)
        billLinesRs = openRecordset(SqlFragment(
            QStringLiteral("select billtr.packcode, billtr.BDATE, billtr.consp, billtr.icode, billtr.descr as servname, "
                           "billtr.fromdate, billtr.qty, billtr.rate, billtr.amt, billtr.doctype, billtr.TABVAL, "
                           "billtr.CONS as UNDERCONS, billtr.CHEMSNO, dmast.code as dcode") +
                (runningDaily ? QStringLiteral(", billtr.packstdate, billtr.packendate, billtr.adate") : QString()) +
                from + QStringLiteral(" order by ") + groupKeys + QStringLiteral(", ") +
                lineOrder.join(QStringLiteral(", ")),
            {regNo}));
    readDepartments();
    bool detailed = false;
    for (const Department& d : std::as_const(departments))
        detailed = detailed || d.showDetail;

    standBillPrint& l = out.billLayout;
    l.showBothAmtConsamt = showConcessionColumns;
    l.reqdate = detailed && showDate;
    l.reqqty = detailed && showQty;
    l.reqrate = detailed && showRate;
    l.AmountafrConcessioninService = amountAfterConcession;
    if (showConcessionColumns) {
        l.namelen = 45;
        l.GrossAmtstartpos = 46;
        l.GrossAmtLen = 11;
        l.ConsAmtstartpos = 58;
        l.ConsAmtLen = 8;
    } else {
        l.namelen = 65;
    }
    if (showPanelCodeColumn) {
        l.panelcodelen = 8;
        l.reqPanelCodeSeprately = true;
    }
    l.netAmtstartpos = 67;
    l.netAmtLen = 11;
    l.printType = 0;
    l.reqWrapping = wrapping;
    l.datelen = l.reqdate ? 11 : 0;
    l.rateLen = l.reqrate ? 6 : 0;
    l.qtyLen = l.reqqty ? 3 : 0;
    l.NetConcessionAmt = departmentConcession;
    columnHeaderLine = buildColumnHeader(l, printBoldHeadings);
}

void StandardBillRun::readDepartments()
{
    // Every line must have its service and department, or the bill would leave it out.
    const int dcode = billLinesRs.fieldIndex(QStringLiteral("dcode"));
    for (billLinesRs.moveFirst(); !billLinesRs.eof(); billLinesRs.moveNext()) {
        const QVariant code = billLinesRs.value(dcode);
        if (isNull(code))
            refuse(BillRefusal::LineMismatch,
                   QStringLiteral("Sorry There is Mismatch Error,There Might Be a problem in Defination of Codes in "
                                  "Service, So Can't Print this Bill ") +
                       regNo + QStringLiteral(", Do You Want to Diagnose The Problem"));
        departments.insert(nullToText(code), Department());
    }
    billLinesRs.moveFirst();
    if (departments.isEmpty())
        return;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select code, name, reqnmbill, reqdetl, reqconsname, type, SuperMainDept from "
                                        "dmast where code in ")) +
             sqlInList(departments.keys(), false, false, QString(), true));
         !rs.eof(); rs.moveNext()) {
        Department& d = departments[fieldText(rs, "code")];
        d.name = fieldText(rs, "name");
        d.type = fieldText(rs, "type");
        d.superMain = fieldText(rs, "SuperMainDept");
        d.showName = isYes(fieldText(rs, "reqnmbill"));
        d.showDetail = isYes(fieldText(rs, "reqdetl"));
        d.showConsName = isYes(fieldText(rs, "reqconsname"));
    }
}

// ---- heading ----------------------------------------------------------------------------------------

void StandardBillRun::layHeading()
{
    const QString& prnOn = app().printerCodes.prnBoldOn;
    const QString& prnOff = app().printerCodes.prnBoldOff;
    const QString on = printBoldHeadings ? prnOn : QString();
    const QString off = printBoldHeadings ? prnOff : QString();
    const bool hasPanel = !panelCode.trimmed().isEmpty();

    const QString panelLine = hasPanel ? on + QStringLiteral("Panel      : ") + off + prnOn +
                                             padLeft(panelName, 50).trimmed() + prnOff
                                       : QString();
    const QString panelSuffix = hasPanel ? QString() : on + u'(' + panelName.trimmed() + u')' + off;
    const QString guardianLine =
        guardianName.trimmed().isEmpty() ? QString() : on + guardianLabel.trimmed() + QStringLiteral(": ") + guardianName + off;
    QStringList approvalList;
    if (approvals)
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select appno from ApCrLimit where patno = ? and appamt > 0 order by adate"), {regNo}));
             !rs.eof(); rs.moveNext())
            approvalList << fieldText(rs, "appno").trimmed();
    const QString approvalNumbers = approvalList.join(u',');
    const QString approvalLine =
        approvalNumbers.trimmed().isEmpty() ? QString() : on + QStringLiteral("Approval No: ") + approvalNumbers + off;
    const bool referredShown =
        referredBy && BillLayoutNumber(static_cast<qint16>(roundHalfEven(fieldNumber(bill, "refertype")))) != 0;
    const QString referredByLine = referredShown ? on + QStringLiteral("Referred By: ") + consultantName + off : QString();
    const QString panelIdLine = panelMemberId.isEmpty() ? QString() : on + QStringLiteral("Panel ID   : ") + panelMemberId + off;
    QString insuranceLine, insuranceLine2;
    if (!insuranceText.isEmpty()) {
        const bool wraps = wrapLineCount(insuranceText.size(), 57, insuranceText, true) > 1;
        insuranceLine = prnOn + padLeft(QStringLiteral("Insurance Company"), 17) + u':' +
                        (wraps ? wrapLine(insuranceText, 1, 57, true) : insuranceText) + prnOff;
        if (wraps)
            insuranceLine2 = prnOn + spaces(18) + wrapLine(insuranceText, 2, 57, true) + prnOff;
    }
    QString ageText;
    if (ageYears > 0)
        ageText += nullToText(ageYears) + QStringLiteral(" Yr ");
    if (ageMonths > 0)
        ageText += nullToText(ageMonths) + QStringLiteral(" mon ");
    if (ageDays > 0)
        ageText += nullToText(ageDays) + QStringLiteral(" days ");
    const QString caseTypeName = fieldText(bill, "casetypename");
    const QString sourceName = fieldText(bill, "sourcename");
    const QString prefixed =
        (patientPrefix.trimmed().isEmpty() ? QString() : patientPrefix.trimmed() + u' ') + patientName;
    const QString dashes = repeatText(QStringLiteral("-"), 79);

    BillText& text = *out.text;
    if (!args.windowsMode) {
        text.setcustheader(QStringList(billHeaderLines.begin(), billHeaderLines.end()));
        text.setReportHeading(QStringList{
            finalBillHeading,
            insuranceLine,
            insuranceLine2,
            panelLine,
            on + QStringLiteral("Bill No    : ") + off + prnOn + padLeft(billNoText, 11) + spaces(10) + billDateText + prnOff,
            on + QStringLiteral("IPD. No.   : ") + off + prnOn + padLeft(regNo + spaces(50), 10) + prnOff + spaces(10) + on +
                padLeft(padLeft(panelSuffix.trimmed(), 18), 20) + QStringLiteral(" Pt Code:") + patientCode.left(10) + off,
            on + QStringLiteral("Name       : ") + off + prnOn + padLeft(prefixed, 40) + prnOff + on +
                QStringLiteral("Sex : ") + sex.left(1) + off,
            guardianLine,
            on + QStringLiteral("Age        : ") + padLeft(ageText, 36) + off + off,
            on + QStringLiteral("Address    : ") + addressLine1 + off,
            spaces(13) + addressLine2,
            on + QStringLiteral("Consultant : ") + off + prnOn + padLeft(consultantInChargeName, 60) + prnOff,
            referredByLine,
            QString(),
            QString(),
            on + QStringLiteral("Case Type  : ") + caseTypeName + off,
            on + QStringLiteral("Source     : ") + sourceName.trimmed() + u' ' + referredLine + off,
            panelIdLine,
            approvalLine,
            on + QStringLiteral("Catg.      Bed No.    <- Admission/Discharge  -> ") + off,
            on + padLeft(firstRoomCategory, 10) + padLeft(firstRoomName, 20) + u' ' + roomFromText +
                QStringLiteral("  Admitted") + off,
            on + padLeft(currentRoomCategory, 10) + padLeft(currentRoomName, 20) + u' ' + roomToText + spaces(2) +
                dischargeStatusWord + off,
            dashes,
            columnHeaderLine,
            dashes,
        });
    }

    // The heading of the drawn bill.
    QList<clsCrystalIPDBillHeader>& h = out.headerLines;
    qint16& n = headerLineNo;
    addHeaderLine(h, n, QString(), finalBillHeading, {}, {}, true, false, false, 2, true, true);
    if (!insuranceTextW.trimmed().isEmpty())
        addHeaderLine(h, n, QStringLiteral("Insurance Com.:"), insuranceTextW, {}, {}, true);
    if (hasPanel)
        addHeaderLine(h, n, QStringLiteral("Panel"), panelName, {}, {}, true, false, false, 1, false, true);
    addHeaderLine(h, n, QStringLiteral("Bill No    "), billNoText, isFinalBill ? QStringLiteral("Bill Date") : QString(),
                  isFinalBill ? dayText(fieldDate(bill, "billdate"), QStringLiteral("dd/MM/yyyy")) : QString(), true,
                  true, true, 1, false, true);
    addHeaderLine(h, n, QStringLiteral("IPD. No."), regNo + spaces(50) + spaces(3) + panelSuffix,
                  QStringLiteral("Pt. Code."), patientCode, true, false, false, 1, false, true);
    addHeaderLine(h, n, QStringLiteral("Name"), padLeft(prefixed, 40), QStringLiteral("Sex"), sex, true, false, false,
                  1, false, true);
    if (!guardianName.trimmed().isEmpty())
        addHeaderLine(h, n, guardianLabel, guardianName, {}, {});
    addHeaderLine(h, n, QStringLiteral("Age"), ageText, {}, {});
    addHeaderLine(h, n, QStringLiteral("Address"), addressLine1, {}, {});
    if (!addressLine2.trimmed().isEmpty())
        addHeaderLine(h, n, QString(), addressLine2, {}, {});
    addHeaderLine(h, n, QStringLiteral("Consultant"), consultantInChargeName + spaces(50), {}, {}, true);
    if (referredShown)
        addHeaderLine(h, n, QStringLiteral("Referred By "), consultantName, {}, {});
    addHeaderLine(h, n, QStringLiteral("Case Type"), caseTypeName, {}, {}, true);
    addHeaderLine(h, n, QStringLiteral("Source"), sourceName.trimmed() + u' ' + referredLine, {}, {});
    if (!panelMemberId.isEmpty())
        addHeaderLine(h, n, QStringLiteral("Panel ID"), panelMemberId, {}, {});
    if (!approvalLine.trimmed().isEmpty())
        addHeaderLine(h, n, QStringLiteral("Approval No(s)"), approvalNumbers, {}, {});
    addRoomHeaderRow(h, n, QStringLiteral("Category"), QStringLiteral("Bed No."), QStringLiteral("<-Admission/Discharge->"),
                     QString(), true, true, true, true);
    addRoomHeaderRow(h, n, firstRoomCategory, firstRoomName, roomFromText, QStringLiteral("Admitted"));
    addRoomHeaderRow(h, n, currentRoomCategory, currentRoomName, roomToText, dischargeStatusWord);

    if (!args.windowsMode)
        text.startreport(nullptr);
}

// ---- department and service lines ---------------------------------------------------------------------

namespace {

// The places of the bill lines' fields, found once for all of a bill's lines; the stay columns
// (-1) are read only for a running daily bill.
struct StandardLineColumns {
    StandardLineColumns(const Recordset& rs, bool grouped)
    {
        const auto at = [&rs](const char* name) {
            const int place = rs.fieldIndex(QString::fromLatin1(name));
            if (place < 0)
                (void)rs.value(QString::fromLatin1(name));   // the recordset's own error
            return place;
        };
        // Read only from a bill's own lines, or only from its groups.
        const auto lineOnly = [&](const char* name) { return grouped ? -1 : at(name); };
        const auto groupOnly = [&](const char* name) { return grouped ? at(name) : -1; };
        packcode = lineOnly("packcode");
        bdate = at("BDATE");
        consp = lineOnly("consp");
        icode = at("icode");
        servname = at("servname");
        fromdate = lineOnly("fromdate");
        qty = lineOnly("qty");
        rate = at("rate");
        amt = lineOnly("amt");
        doctype = at("doctype");
        tabval = at("TABVAL");
        undercons = at("UNDERCONS");
        chemsno = at("CHEMSNO");
        dcode = at("dcode");
        packstdate = rs.fieldIndex(QStringLiteral("packstdate"));
        packendate = rs.fieldIndex(QStringLiteral("packendate"));
        adate = rs.fieldIndex(QStringLiteral("adate"));
        groupqty = groupOnly("groupqty");
        groupamt = groupOnly("groupamt");
        groupcons = groupOnly("groupcons");
        groupnet = groupOnly("groupnet");
    }
    int packcode, bdate, consp, icode, servname, fromdate, qty, rate, amt, doctype, tabval, undercons, chemsno, dcode,
        packstdate, packendate, adate, groupqty, groupamt, groupcons, groupnet;
};

}  // namespace

void StandardBillRun::layBody()
{
    Recordset& rs = billLinesRs;
    const StandardLineColumns col(rs, linesGrouped);
    const auto text = [&rs](int column) { return nullToText(rs.value(column)); };
    const auto number = [&rs](int column) { return toNumber(rs.value(column)); };
    const auto dateAt = [&rs](int column) { return toDateValue(rs.value(column)); };
    // A code as the lines are grouped by it: trimmed, in capitals.
    const auto code = [&text](int column) { return text(column).trimmed().toUpper(); };
    const auto departmentOf = [&] { return departments.value(text(col.dcode)); };
    const auto departmentKey = [&] { return mainDepartments ? departmentOf().superMain : text(col.dcode); };
    const bool runningDaily = args.dailybill && !isFinalBill;
    qint16 serial = 0;
    bool breakUp = false;
    while (!rs.eof()) {
        const Department first = departmentOf();
        QString key = text(col.dcode);
        QString name = first.name;
        bool showName = first.showName;
        bool showDetail = first.showDetail;
        const bool showConsName = first.showConsName;
        if (mainDepartments) {
            key = first.superMain;
            if (key.trimmed().isEmpty())
                refuse(BillRefusal::NoMainDept,
                       QStringLiteral("This Bill cannot be Printed. Please first refresh main department code for "
                                      "Department ") +
                           text(col.dcode) + QStringLiteral("  ") + name +
                           QStringLiteral("\nPlease goto deparment master and update this department"));
            const Recordset main = openRecordset(SqlFragment(
                QStringLiteral("select name, reqnmbill, reqdetl, reqsrbkbill from dmast where code = ?"), {key.trimmed()}));
            if (!main.eof()) {
                name = fieldText(main, "name");
                showName = isYes(fieldText(main, "reqnmbill"));
                showDetail = isYes(fieldText(main, "reqdetl"));
                breakUp = isYes(fieldText(main, "reqsrbkbill"));
            }
        }
        const QString department = key.trimmed().toUpper();
        bool headingPending = showName && showDetail;
        double deptGross = 0, deptCons = 0, deptNet = 0;
        QString rowDepartment = department;
        while (!rs.eof() && rowDepartment == department) {
            const QString icode = code(col.icode);
            const QString doctype = code(col.doctype);
            const QString consultant = code(col.undercons);
            double groupRate = number(col.rate);
            double gross = 0, cons = 0, net = 0, qty = 0;
            double packageRate = 0;
            bool lastIsPackage = false;
            // Only the amounts are read from every row of a group; the rest of what it prints
            // comes from its last line, read once the group ends.
            bool sameGroup = true;
            while (sameGroup) {
                lastIsPackage = false;
                if (linesGrouped) {
                    // Lines of their own amounts, summed by the engine.
                    const double groupGross = number(col.groupamt);
                    const double groupNet = number(col.groupnet);
                    qty += number(col.groupqty);
                    gross += groupGross;
                    cons += number(col.groupcons);
                    net += groupNet;
                    serviceTotal += groupGross;
                    serviceNetTotal += groupNet;
                } else {
                    double rowQty = number(col.qty);
                    double a = number(col.amt);
                    const double consp = number(col.consp);
                    if (a == 0 && !icode.isEmpty() && code(col.packcode) == icode) {
                        a = packageAmount(regNo, dateAt(col.fromdate), text(col.packcode));
                        groupRate = a;
                        packageRate = a;
                        lastIsPackage = true;
                    }
                    const double c0 = a * consp / 100;
                    const double before = a;
                    if (runningDaily && code(col.adate) == u"N") {
                        const double d = openStayDaysAsOf(regNo,
                                                          RoomStay{dateAt(col.fromdate),
                                                                   {},
                                                                   text(col.packcode),
                                                                   dateAt(col.packstdate),
                                                                   dateAt(col.packendate),
                                                                   number(col.rate)},
                                                          0, args.dailybilldate, [&] { return readStayContext(regNo); });
                        if (rowQty < d) {
                            rowQty = d;
                            a = number(col.rate) * d;
                        }
                    }
                    qty += rowQty;
                    gross += a;
                    cons += consp * a / 100;
                    net += (100 - consp) * a / 100;
                    billTotalAmount += a - before;
                    departmentConcession += consp * a / 100 - c0;
                    serviceTotal += a;
                    serviceNetTotal += (100 - consp) * a / 100;
                }
                rs.moveNext();
                if (rs.eof())
                    break;
                rowDepartment = departmentKey().trimmed().toUpper();
                sameGroup = rowDepartment == department && code(col.icode) == icode && code(col.doctype) == doctype &&
                            number(col.rate) == groupRate && code(col.undercons) == consultant;
            }
            deptGross += gross;
            deptCons += cons;
            deptNet += net;

            // The description, from the group's last line.
            rs.movePrevious();
            const QString deptype = departmentOf().type;
            const QString chemsno = text(col.chemsno);
            QString description = text(col.servname);
            const qint32 tabval = static_cast<qint32>(number(col.tabval));
            const QString undercons = text(col.undercons);
            const QString doctypeCode = text(col.doctype);
            const QDate date = dateAt(col.bdate).date();
            const double rate = lastIsPackage ? packageRate : number(col.rate);
            rs.moveNext();
            if (deptype.trimmed() == u"3")
                description = consultantDisplayName(icode);
            if (!noChemistNumber && !chemsno.trimmed().isEmpty())
                description += u'(' + chemsno.trimmed() + u')';
            QString panelServiceCode;
            if (!panelCode.trimmed().isEmpty()) {
                auto found = panelServiceCodes.constFind(icode);
                if (found == panelServiceCodes.constEnd())
                    found = panelServiceCodes.insert(icode, lookupField(QStringLiteral("icode"), icode,
                                                                        QStringLiteral("PANELSERVRATE"),
                                                                        QStringLiteral("pcode"), QStringLiteral("panel"),
                                                                        panelCode.trimmed()));
                if (!found->trimmed().isEmpty()) {
                    if (showPanelCodeColumn)
                        panelServiceCode = *found;
                    else
                        description += QStringLiteral(" (") + found->trimmed() + u')';
                }
            }
            const qsizetype tabIndex = tabval == 1 ? 0 : tabval == 3 ? 1 : tabval == 9 ? 2 : -1;
            if (tabIndex >= 0) {
                if (!undercons.trimmed().isEmpty()) {
                    // A line without a doctor type (the surgery itself) keeps its own text with the
                    // doctor beside it, as when the consultant is asked for with the description.
                    const QString typeName = doctorTypeName(doctypeCode);
                    if (consultantWithDescription[tabIndex] || typeName.isEmpty())
                        description = description.trimmed() + u'(' + consultantDisplayName(undercons).trimmed() + u')';
                    else
                        description = consultantDisplayName(undercons) + u'(' + typeName + u')';
                }
            } else if (!doctypeCode.trimmed().isEmpty()) {
                description = description.trimmed();
                const QString typeName = doctorTypeName(doctypeCode);
                if (!typeName.isEmpty())
                    description += u'(' + typeName + u')';
            }
            if (breakUp)
                description += u'(' + numberText(qty) + QStringLiteral(" * ") + numberText(groupRate) + u')';

            if (showDetail && gross != 0) {
                if (headingPending) {
                    put(bill_line::deptHeading, name);
                    headingPending = false;
                }
                ++serial;
                if (showConsName)
                    description += QStringLiteral(" ( ") + consultantDisplayName(undercons) + QStringLiteral(" )");
                depLine line;
                line.deplinetype = bill_line::serviceLine;
                line.sno = serial;
                line.servDate = date;
                line.servdesc = description;
                line.servrate = rate;
                line.servqty = qty;
                line.servamt = gross;
                line.serconc = cons;
                line.seramtafterconc = net;
                line.panelserviceCode = panelServiceCode;
                put(line);
            }
        }
        if (!showDetail && deptGross != 0) {
            ++serial;
            depLine line;
            line.deplinetype = bill_line::deptTotal;
            line.sno = serial;
            line.dname = name;
            line.damtbfrconc = deptGross;
            line.damtconc = deptCons;
            line.damtafrconc = deptNet;
            put(line);
        }
    }
}

// ---- the bill ----------------------------------------------------------------------------------------

StandardBill buildStandardIpdBill(StandardBillArgs& args)
{
    StandardBill bill;
    bill.patno = args.patno;
    bill.text = std::make_shared<BillText>();
    StandardBillRun run(args, bill);
    try {
        // The bill row, its lines and its payments come from one snapshot: a save made meanwhile on
        // another workstation shows on the next print, never half on this one.
        ReadTransaction snapshot;
        run.readSettings();
        run.readBill();
        const BillHeaderFooterLines lines = LoadBillHeaderFooterLines(run.isFinalBill);
        run.billHeaderLines = lines.heading;
        run.billFooterLines = lines.footer;
        run.readRooms();
        run.readLines();
        run.layHeading();
        run.layBody();
        run.layTotals();
        run.layBalanceAndClosing();
    } catch (const StandardBillRefused& refused) {
        StandardBill refusedBill;
        refusedBill.patno = args.patno;
        refusedBill.refusal = refused.kind;
        refusedBill.refusalText = refused.text;
        refusedBill.text = std::make_shared<BillText>();
        return refusedBill;
    }
    bill.isFinalBill = run.isFinalBill;
    return bill;
}

void tellBillRefusal(const StandardBill& bill)
{
    switch (bill.refusal) {
    case BillRefusal::None:
        return;
    case BillRefusal::LineMismatch:
        if (msgBox(bill.refusalText, MsgButtons::YesNo, MsgIcon::Critical) != MsgResult::Yes)
            return;
        if (mainProcedures().has(QStringLiteral("mnuslfdiagnose_Click")))
            mainProcedures().call(QStringLiteral("mnuslfdiagnose_Click"), {});
        else
            msgBox(QStringLiteral("The Self Diagnosis is not built yet."));
        return;
    default:
        msgBox(bill.refusalText);
        return;
    }
}

void installBillScreen(BillScreenShower shower)
{
    billScreen() = std::move(shower);
}

void printStandardIpdBill(StandardBillArgs& args)
{
    StandardBill bill = buildStandardIpdBill(args);
    if (bill.refusal != BillRefusal::None) {
        tellBillRefusal(bill);
        return;
    }
    if (args.windowsMode) {
        const bool pageSet =
            !openRecordset(SqlFragment(QStringLiteral("select code from pageset where code = ?"), {QStringLiteral("IB")}))
                 .eof();
        if (!pageSet) {
            if (msgBox(QStringLiteral("Please define the print settings first. Do you want to define the print settings"),
                       MsgButtons::YesNo) != MsgResult::Yes)
                return;
            forms().open(QStringLiteral("frmIPDBillSttings"), {{QStringLiteral("code"), QStringLiteral("IB")}}, true);
        }
        if (!billScreen())
            throw Error(err::InvalidProcedureCall, QStringLiteral("The IPD bill screen is not available."),
                        QStringLiteral("printStandardIpdBill"));
        billScreen()(bill, args);
        return;
    }

    std::unique_ptr<printTarget> own;
    printTarget* target = args.printTargetIn;
    if (!args.FROMMULTI) {
        const auto whole = [](double value) { return static_cast<int>(roundHalfEven(value)); };
        if (args.prev || app().printMode == 2) {
            own = newBillWindow();
            own->sytop = whole(bill.topMargin);
            own->syleft = whole(bill.leftMargin);
            if (bill.pageLength > 0)
                own->setpagelen(whole(bill.pageLength));
        } else {
            own = std::make_unique<printclass>();
            if (bill.pageLength > 0)
                own->setpagelen(whole(bill.pageLength));
            own->sytop = whole(bill.topMargin);
            own->syleft = whole(bill.leftMargin);
        }
        own->PRINHEADER = false;
        target = own.get();
    } else if (!target) {
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("printStandardIpdBill"));
    }
    bill.text->playInto(*target, args.FROMMULTI, args.callFormIn);
    if (!args.FROMMULTI)
        target->endrepo();
}

// ---- called by name --------------------------------------------------------------------------------

void registerStandardIpdBill()
{
    mainProcedures().add(QStringLiteral("printStandardIpdBill"), [](const QVariantList& a) {
        StandardBillArgs args;
        args.patno = nullToText(a.value(0));
        args.prev = a.value(1).toBool();
        args.SUMMBILL = a.value(2).toBool();
        args.FROMMULTI = a.value(3).toBool();
        args.printTargetIn = a.value(4).value<printTarget*>();
        args.callFormIn = a.value(5);
        args.dailybill = a.value(6).toBool();
        args.dailybilldate = toDateValue(a.value(7));
        args.showRectDetailswithBill = a.value(8).toBool();
        args.windowsMode = a.value(9).toBool();
        for (const QVariant& item : a.value(10).toList())
            args.collectionofBills << nullToText(item);
        printStandardIpdBill(args);
    });
}

}  // namespace vitalora
