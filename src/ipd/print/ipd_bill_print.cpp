/*
 * Lays out one IPD bill as a list of recorded text steps and then plays them onto a printer, a
 * report window or a report the caller already has open. PrintIpdBill makes a reader for a single
 * number and passes it to printIpdBillWith, which first offers the bill to the Windows layouts and
 * otherwise fills an IpdBillRun. The run's steps share its members, so readBill must come first,
 * then layHeader, body, totals and payments, all within one read transaction. A BillRefused thrown
 * on the way ends the run before a target is opened. The registration at the end makes the same
 * entry points callable by name with positional arguments.
 */
#include "ipd/print/ipd_bill_print.h"

#include "billing/bill_checks.h"
#include "billing/room_days.h"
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
#include "ipd/print/ipd_bill_batches.h"
#include "ipd/print/ipd_bill_reads.h"
#include "ipd/print/ipd_bill_run.h"
#include "printing/print_templates.h"
#include "printing/text_printer.h"

#include <QLocale>

namespace vitalora {

namespace {

// The full-width rule of 79 columns. The column headings of head types 2, 3 and 5 are padded to
// add up to the same width, so a change here must be matched there.
const QString kDashes = repeatText(QStringLiteral("-"), 79);

// Holds the one maker that installBillWindowMaker replaces and newBillWindow calls. As a local
// static it is built on first use, so it can be reached whatever the start-up order.
std::function<std::unique_ptr<printTarget>()>& windowMaker()
{
    static std::function<std::unique_ptr<printTarget>()> maker;
    return maker;
}

QString plainNumber(double value)
{
    return nullToText(value);
}

// Parts that are zero or less are left out and each part printed ends in a blank: 2 years with no
// months or days gives "2 Yr ", and an age of all zeros gives an empty text.
QString ageText(int years, double months, double days)
{
    QString age;
    if (years > 0)
        age += QString::number(years) + QStringLiteral(" Yr ");
    if (months > 0)
        age += plainNumber(months) + QStringLiteral(" mon ");
    if (days > 0)
        age += plainNumber(days) + QStringLiteral(" days ");
    return age;
}

// The dashes and column heading that close every header layout.
QStringList columnHeading(const QString& heading)
{
    return {kDashes, heading, kDashes};
}

}  // namespace

QString billDate(const QDateTime& value, const QString& format)
{
    // The comparison is exact, so "dd/MMM/yyyy" with a trailing blank or a time added takes the
    // other way. That way formats with the C locale, which keeps month names English whatever the
    // workstation's language. Without an AM/PM mark in the format, "h" and "H" both print the
    // 24-hour clock.
    if (format == u"dd/MMM/yyyy")
        return dayMonthYearText(value);
    return QLocale::c().toString(value, format);
}

QString billDate(const QVariant& value, const QString& format)
{
    // An unset date prints as blank text; the test comes before the conversion so that no date is
    // made up from an empty value.
    if (isNull(value) || isEmpty(value))
        return {};
    return billDate(toDateValue(value), format);
}

// Replays the steps in the order they were recorded. With continueReport the Start step prints
// only a header part, because the caller's report is already running and must not be started
// again.
void BillText::playInto(printTarget& target, bool continueReport, const QVariant& headerPartArg) const
{
    for (const Step& step : steps) {
        switch (step.op) {
        case Op::CustomHeading:
            target.setcustheader(step.texts);
            break;
        case Op::ReportHeading:
            target.setrepheader(step.texts);
            break;
        case Op::Start:
            if (continueReport)
                target.printheaderpart(headerPartArg);
            else
                target.startreport(nullptr);
            break;
        case Op::Line:
            // value(0) gives an empty text when the step holds none, so such a step prints a blank
            // line instead of reading past the list.
            target.printline(step.texts.value(0));
            break;
        }
    }
}

// Empty unless someone sets it. The reference is to the stored function itself, so assigning
// through it changes what readBill calls.
std::function<void()>& afterBillRowRead()
{
    static std::function<void()> hook;
    return hook;
}

void installBillWindowMaker(std::function<std::unique_ptr<printTarget>()> maker)
{
    windowMaker() = std::move(maker);
}

std::unique_ptr<printTarget> newBillWindow()
{
    // Tested first so that the caller gets the program's own error; calling an empty std::function
    // would throw std::bad_function_call instead.
    if (!windowMaker())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The report window is not available."),
                    QStringLiteral("PrintIpdBill"));
    return windowMaker()();
}

// ---- hand-over, heading and footer lines ---------------------------------------------------------

bool TryWindowsBillLayout(const QString& regNo, bool toWindow, bool summarised, bool useCallerTarget,
                          printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                          const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList)
{
    // The result tells the caller whether the bill is dealt with: false means go on with the text
    // layouts, true means stop, even where only the message below was shown. The setting counts as
    // W when it is not set, and blanks and case are ignored, so " s " is taken as S.
    const QString layout = getTuning(QStringLiteral("sybilltyp"), QStringLiteral("W")).trimmed().toUpper();
    if (layout != u"W" && layout != u"S")
        return false;
    const bool windowsLayout = layout == u"W";
    QStringList list;
    if (windowsLayout) {
        // billList is the caller's own list, so the number added here is seen by the caller too.
        // Only W fills and passes it; for S the routine gets an empty list.
        if (billList.isEmpty())
            billList = QStringList{regNo};
        list = billList;
    }
    const QString routine = QStringLiteral("printStandardIpdBill");
    if (!mainProcedures().has(routine)) {
        msgBox(QStringLiteral("Printing of IPD bills in the Windows layouts (bill type W or S) is not built yet: "
                              "nothing was printed for ") +
               regNo.trimmed() + QStringLiteral("."));
        return true;
    }
    // The routine reads these by position, so their order must stay as it is. A missing caller
    // target goes as an invalid variant, and dailybill goes as a copy, so a change made to it by
    // the routine does not come back.
    mainProcedures().call(routine, {regNo, toWindow, summarised, useCallerTarget,
                                    callerTarget ? QVariant::fromValue(callerTarget) : QVariant(), headerPartArg,
                                    dailybill, dailybilldate, showRectDetailswithBill, windowsLayout,
                                    QVariant(list)});
    return true;
}

BillHeaderFooterLines LoadBillHeaderFooterLines(bool finalBill)
{
    BillHeaderFooterLines lines;
    // The setting names count from 1 and the array from 0: heading[0] comes from sybillh1 and
    // heading[9] from sybillh10.
    for (int n = 0; n < 10; ++n)
        lines.heading[n] = getTuning(QStringLiteral("sybillh%1").arg(n + 1));
    for (int n = 0; n < 5; ++n)
        lines.footer[n] =
            getTuning(QStringLiteral("sybillf%1").arg(n + 1)).replace(QStringLiteral("[USERNAME]"), app().currentUser);
    if (finalBill)
        return lines;
    // A bill that is not final may take its footer from the PBL template. A missing template and a
    // blank foot are treated alike: the footer lines of the settings stay.
    const std::optional<PrintTemplate> provisional = loadPrintTemplate(QStringLiteral("PBL"));
    const QString foot = provisional ? provisional->descfoot : QString();
    if (foot.trimmed().isEmpty())
        return lines;
    // Only as many lines as the template has are replaced, and at most the five that footer holds.
    // A foot of two lines overwrites footer[0] and footer[1] and leaves footer[2] to footer[4]
    // from the settings. The [USERNAME] mark is filled in only in the settings' lines, not in
    // these.
    const int count = std::min(lineCount(foot), 5);
    for (int n = 1; n <= count; ++n)
        lines.footer[n - 1] = nthLine(foot, n);
    return lines;
}

int BillLayoutNumber(qint16 code)
{
    // Codes 1 to 3 pass through unchanged; anything else, such as 4 or a negative code, becomes 0.
    return code >= 1 && code <= 3 ? code : 0;
}

// ---- bill data --------------------------------------------------------------------------------

QString ipdBillSelection()
{
    // The left joins keep the bill row when its patient, prefix or tax category is not found;
    // those columns then come back Null. The aliases (netamt, taxname, PPRE, PAGE, pname and so
    // on) are the names readBill asks for, so both must change together. There is no where clause:
    // whoever uses the text adds one.
    return QStringLiteral(
            "select bills.hsno, bills.InsCompCode, bills.disby, bills.patstatus, bills.cons, bills.consinch, "
            "bills.packcode, bills.packdateto, bills.nodays, bills.dptcons, bills.admission, bills.pcode, bills.TYP, "
            "bills.amt as netamt, bills.rectno, bills.patno, bills.consp, bills.consa, bills.billdate, bills.paid, "
            "bills.totalamt, bills.discharge, bills.disdate, bills.billno, bills.Taxableamt, bills.taxablep, "
            "bills.servicetaxamt, bills.panel, bills.casetype, bills.source, bills.COMMBILL, "
            "Vela_taxcategory.name as taxname, patient.PRE as PPRE, patient.GNAME as PGNAME, patient.fpre, "
            "patient.AGE as PAGE, patient.MONS as PMONS, patient.DAYS as PDAYS, patient.name as pname, patient.sex, "
            "patient.addr1, patient.addr2, patient.state, patient.city, prefixgardianname.heading "
            "from bills left join patient on bills.pcode = patient.code "
            "left join prefixgardianname on patient.fpre = prefixgardianname.code "
            "left join Vela_taxcategory on bills.Taxcategory = Vela_taxcategory.code");
}

QString ipdBillLinesSelection(bool layout5, bool roomDays)
{
    // Layout 5 prints neither the lines' dates nor department headings: it leaves out the serial
    // and the end date that only the other layouts print, and the codes of the line's room and
    // service, which it compares only to show a room's days. A department's columns are read once
    // with its code (IpdBillReads::department).
    const QString others = layout5 ? QString() : QStringLiteral("billtr.sno, billtr.todate, ");
    // The codes are dropped only for layout 5 without room days. Layout 5 with room days keeps
    // power and icode but still goes without sno and todate.
    const QString codes = layout5 && !roomDays ? QString() : QStringLiteral("billtr.power, billtr.icode, ");
    return QStringLiteral("select ") + others + codes +
           QStringLiteral(
               "billtr.packcode, billtr.packstdate, billtr.packendate, billtr.consp, billtr.adate, "
               "dmast.code as dcode, billtr.descr as servname, billtr.fromdate, billtr.qty, billtr.rate, billtr.amt, "
               "billtr.doctype, billtr.TABVAL, billtr.CONS as UNDERCONS, billtr.CHEMSNO as CHEMSNO, billtr.patno "
               "from billtr left join service on service.code = billtr.icode "
               "left join dmast on dmast.code = service.grp");
}

QString ipdBillLinesOrder()
{
    // The text keys sorted as the columns sort them, in the form the engine sorts fastest; the code
    // with Null taken as blank by its lowered text, as coalesce() gives up the column's case rule
    // on SQLite (it would sort by the bytes).
    const Dialect& dialect = dbConnection().dialect();
    // The case terms put departments without an order number, and lines without a start date,
    // first on every engine, since engines differ in where they sort Null. Within a department
    // lines run by start date and then by serial.
    return QStringLiteral("case when dmast.ordno is null then 0 else 1 end, dmast.ordno, ") +
           dialect.caseBlindSortKey(QStringLiteral("lower(coalesce(dmast.code, ''))")) +
           QStringLiteral(", case when billtr.fromdate is null then 0 else 1 end, billtr.fromdate, ") +
           dialect.caseBlindSortKey(QStringLiteral("billtr.sno"));
}

SqlFragment IpdBillRun::billQuery() const
{
    // The number is bound as a parameter, so quotes in it cannot break the statement.
    return SqlFragment(ipdBillSelection() + QStringLiteral(" where bills.patno = ?"), {regNo});
}

double IpdBillRun::stayDaysOf(const RoomStay& stay, bool& halfday, bool multiroom)
{
    // The stay context is handed over as a callable, not read here. halfday is a reference that
    // roomDays may set, so callers pass a variable of their own.
    return roomDays(regNo, stay, halfday, multiroom, reads->checkoutRules(), [this] { return reads->stayContext(regNo); });
}

QVariant IpdBillRun::billValue(const char* name) const
{
    // A name the bill row lacks raises the recordset's own error.
    const int at = reads->billField(name);
    return at < 0 ? bill.value(QString::fromLatin1(name)) : bill.value(at);
}

QString IpdBillRun::billText(const char* name) const
{
    const int at = reads->billField(name);
    return at < 0 ? bill.text(QString::fromLatin1(name)) : bill.text(at);
}

double IpdBillRun::billNumber(const char* name) const
{
    return toNumber(billValue(name));
}

// The moment up to which a stay that is still open is counted: the day of a daily bill, otherwise
// the server's present time, which keeps workstations with different clocks in agreement.
QDateTime IpdBillRun::asOf() const
{
    return dailybill ? dailybilldate : serverDate();
}

QString IpdBillRun::currentUserText() const
{
    return app().currentUser;
}

// Fills the members that the layout steps read. The settings come first because billType and
// roomDaysShown decide which columns and lines are loaded, and the load comes before the bill row
// and the lines are asked for.
void IpdBillRun::readBill()
{
    const BillSettings& settings = reads->settings();
    showUser = settings.showUser;
    billType = settings.billType;
    headType = settings.headType;
    leftMargin = settings.leftMargin;
    topMargin = settings.topMargin;
    pageLength = settings.pageLength;
    sexLabel = settings.sexLabel;

    // The lines. A line whose service or department is gone still prints, with its own description.
    if (billType != u"5")
        linesFilter = QStringLiteral(" and (") + sqlTrimLength(SqlFragment(QStringLiteral("billtr.power"))).text +
                      QStringLiteral(" = 0 or billtr.power = billtr.icode)");
    roomDaysShown = settings.roomDaysShown;
    reads->load(regNo, ipdBillLinesSelection(billType == u"5", roomDaysShown), linesFilter);
    bill = reads->bill(regNo);
    // No row means no bill with this number. The user is told here, and the exception then takes
    // printIpdBillWith out quietly, without a printed page.
    if (bill.eof()) {
        msgBox(QStringLiteral("IPDNO ") + regNo + QStringLiteral(" doesnot exist"));
        throw BillRefused{};
    }
    // The label is settled in rising order of weight: this default, the settings, the heading of
    // the patient's prefix, and last the relation further down. A prefix of W/O therefore prints
    // "Husband Name" whatever the first three gave.
    guardianLabel = QStringLiteral("Guardian Name");
    if (!settings.guardianLabel.trimmed().isEmpty())
        guardianLabel = settings.guardianLabel;
    if (!billText("heading").trimmed().isEmpty())
        guardianLabel = billText("heading");

    taxname = billText("taxname");
    servicetaxamt = billNumber("servicetaxamt");
    taxableamt = billNumber("Taxableamt");
    taxablep = billNumber("taxablep");

    if (!billText("InsCompCode").trimmed().isEmpty()) {
        QString insurance = reads->lookup(billText("InsCompCode"), QStringLiteral("InsuranceMast"), QStringLiteral("Name")) +
                            QStringLiteral(" on A/C of ") + billText("pname");
        if (!billText("panel").trimmed().isEmpty())
            insurance += QStringLiteral(" TPA:-") + reads->lookup(billText("panel"), QStringLiteral("Panel"), QStringLiteral("Name"));
        const QString& on = app().printerCodes.prnBoldOn;
        const QString& off = app().printerCodes.prnBoldOff;
        const QString label = on + QStringLiteral("Insurance Company") + u':';
        // Up to 57 characters fit beside the label. Longer text goes on to a second line, indented
        // by 18 blanks, the width of "Insurance Company:", and bold is switched off and on again
        // between the two. Anything past the second line is not printed.
        if (wrapLineCount(insurance.size(), 57, insurance, true) > 1) {
            insurance1 = label + wrapLine(insurance, 1, 57, true) + off;
            insurance2 = on + spaces(18) + wrapLine(insurance, 2, 57, true) + off;
        } else {
            insurance1 = label + insurance + off;
        }
    }

    disby = billText("disby");
    showRunDate = settings.showRunDate;
    showReceiptNo = settings.showReceiptNo;
    // Only Y, in either case, counts as discharged. This flag decides whether a bill date is
    // shown, how the stay is counted and which discharge texts the headers print.
    discharged = billText("discharge").toUpper() == u"Y";
    if (discharged)
        billDateText = QStringLiteral("Bill Date ") +
                       billDate(toDateValue(billValue("billdate")), QStringLiteral("dd/MM/yyyy"));
    panelId = billText("hsno").trimmed();
    const QString consultant = reads->consultantName(billText("consinch"));
    if (!consultant.trimmed().isEmpty())
        consultantText = consultant + spaces(50);
    referrerName = reads->lookup(billText("cons"), QStringLiteral("consmast"), QStringLiteral("Name"));
    patStatus = billText("patstatus");

    // Runs after the bill row is taken and before the lines are asked for, while the transaction
    // opened by printIpdBillWith is still open.
    if (afterBillRowRead())
        afterBillRowRead()();

    lines = reads->lines(regNo);
    billNo = billText("billno");
    // billNoText is never blank, so code that must know whether the bill has a number has to test
    // billNo, as the type 5 header does.
    billNoText = billNo.trimmed().isEmpty() ? QStringLiteral("Provisional") : padLeft(billNo, 10);
    casetype = billText("casetype");
    source = billText("source");
    comment = billText("COMMBILL");
    const QString address = billText("addr1").trimmed() + u' ' + billText("addr2").trimmed() + u' ' +
                            billText("city") + u' ' + billText("state");
    // The joined address is wrapped at 60 columns and only its first two lines are kept.
    address1 = wrapLine(address, 1, 60, true);
    address2 = wrapLine(address, 2, 60, true);

    // The member holds the panel's code first and its name afterwards. Both a bill without a panel
    // and a code whose name is not found end up as "Regular", so the name is not blank from here
    // on.
    panelName = billText("panel");
    if (!panelName.trimmed().isEmpty())
        panelName = reads->lookup(panelName, QStringLiteral("panel"), QStringLiteral("name"));
    if (panelName.trimmed().isEmpty())
        panelName = QStringLiteral("Regular");

    dptcons = billNumber("dptcons");
    namePrefix = billText("PPRE").trimmed();
    // The cast cuts off a fraction of a year: 7.9 becomes 7, and 0.5 becomes 0, which ageText
    // leaves out. Months and days keep their fractions.
    ageYears = static_cast<int>(billNumber("PAGE"));
    ageMonths = billNumber("PMONS");
    ageDays = billNumber("PDAYS");
    const QString fpre = billText("fpre");
    guardianText = (fpre.trimmed().isEmpty() ? QString() : fpre + u' ') + billText("PGNAME");
    const QString relation = fpre.trimmed().toUpper();
    if (relation == u"W/O")
        guardianLabel = QStringLiteral("Husband Name");
    else if (relation == u"S/O" || relation == u"D/O")
        guardianLabel = QStringLiteral("Father Name");
    // Trailing blanks let the headers cut fixed columns with left(): a code "P12" cut to 10 gives
    // "P12" and seven blanks. The padded members therefore never test as empty and must be trimmed
    // first.
    blanks = spaces(50);
    pname = billText("pname") + blanks;
    pcode = billText("pcode") + blanks;
    patno = billText("patno") + blanks;
    sex = billText("sex") + blanks;
    // The package fields are taken from the bill row only for a daily bill; on other runs they
    // stay as the run was created.
    if (dailybill) {
        packcode = billText("packcode");
        packdateto = toDateValue(billValue("packdateto"));
    }
    netamt = billNumber("netamt");
    // Both start from the stored figure, so storedTotal, like storedDptcons below, still holds
    // what the bill row said if the working value is changed later.
    totalamt = storedTotal = billNumber("totalamt");
    consa = billNumber("consa");
    storedDptcons = dptcons;

    // The rows come latest first, so the first one is the present room. Without any room both
    // members stay empty and the header prints a blank there.
    Recordset room = reads->roomsLatestFirst(regNo);
    if (!room.eof()) {
        latestRoomCode = fieldText(room, "icode");
        latestRoomName = fieldText(room, "descr");
    }
}

// ---- page set-up and header layouts -----------------------------------------------------------------

QString IpdBillRun::runDateLine(int layout) const
{
    if (!showRunDate)
        return {};
    const QDateTime now = serverDate();
    // The day is that of the daily bill but the time is always the server's present time: a daily
    // bill for the 3rd, printed on the 4th at 9:05, shows the 3rd with 9:05.
    const QDateTime day = dailybill ? dailybilldate : serverDate();
    if (layout == 5)
        return padRight(QStringLiteral("Run Date : "), 45) + billDate(day, QStringLiteral("dd/MMM/yyyy")) +
               QStringLiteral(" Time ") + billDate(now, QStringLiteral("h:mm")) + QStringLiteral(" hrs ");
    return spaces(25) + QStringLiteral("Run Date : ") + billDate(day, QStringLiteral("dd/MMM/yyyy")) +
           QStringLiteral("     Time    ") + billDate(now, QStringLiteral("H:mm")) + QStringLiteral(" hrs ");
}

// Records the heading for the chosen headType and prints nothing itself. It needs the members
// readBill filled, and it leaves footer and days behind for the run.
void IpdBillRun::layHeader()
{
    // The text layouts print the footer lines of the settings on every bill.
    const BillHeaderFooterLines& settingsLines = reads->settingsLines();
    text.setcustheader(QStringList(settingsLines.heading.begin(), settingsLines.heading.end()));
    footer = settingsLines.footer;

    const QVariant admissionValue = billValue("admission");
    const QVariant dischargeValue = billValue("disdate");
    const QDateTime admission = toDateValue(admissionValue);
    bool halfday = false;
    double stayDays = 0;
    // A discharged bill uses its stored day count, so a stored 3 prints as 3; a stored 0 means the
    // days are worked out from admission to discharge. A patient still in is counted up to asOf(),
    // and the stored count is not looked at.
    if (discharged)
        stayDays = billNumber("nodays") == 0 ? stayDaysOf(RoomStay{admission, toDateValue(dischargeValue), {}, {}, {}, 0}, halfday)
                                               : billNumber("nodays");
    else
        stayDays = stayDaysOf(RoomStay{admission, asOf(), {}, {}, {}, 0}, halfday);
    days = plainNumber(stayDays);

    const QString prefixPart = namePrefix.isEmpty() ? QString() : namePrefix + u' ';
    // sex carries trailing blanks from readBill, so it is trimmed for the test; otherwise an
    // unknown sex would print as a blank taken for an initial.
    const QString sexInitial = sex.trimmed().isEmpty() ? QString() : sex.left(1);
    const QString nameLine = QStringLiteral("Name       : ") + bold(padLeft(prefixPart + pname, 40)) + sexLabel +
                             QStringLiteral(" : ") + sexInitial;
    const QString ageLine = QStringLiteral("Age        : ") + padLeft(ageText(ageYears, ageMonths, ageDays), 40);
    const QString consultantLine = QStringLiteral("Consultant : ") + bold(padLeft(consultantText, 60));
    const QString boldBillNo =
        billType == u"3" ? bold(padLeft(billNoText, 11)) : padLeft(billNoText, 11);

    // Refused like an unknown bill: the message is shown and the steps recorded so far are dropped
    // with the run.
    if (headType == u"4") {
        msgBox(QStringLiteral("Type 4 not supported "));
        throw BillRefused{};
    }
    if (headType == u"5") {
        QString firstType, firstName, firstStart, currentType, currentName, currentEnd, statusWord;
        // This header shows the first and the present room. As the rows run latest first, the
        // current row is the present room and moveLast() reaches the first one. With a single stay
        // both lines name the same room.
        Recordset rooms = reads->roomsLatestFirst(regNo);
        if (!rooms.eof()) {
            const auto roomOf = [this](const QString& code, QString& name, QString& type) {
                name = reads->lookup(code, QStringLiteral("roommast"), QStringLiteral("Name"));
                type = reads->field(QStringLiteral("code"), code, QStringLiteral("roommast"), QStringLiteral("rtype"));
            };
            roomOf(fieldText(rooms, "icode"), currentName, currentType);
            const QVariant to = rooms.value(QStringLiteral("todate"));
            // A daily bill dated after the room's recorded end shows its own date, without a time;
            // otherwise the recorded end is shown with its time.
            if (dailybill && dailybilldate > toDateValue(to))
                currentEnd = billDate(dailybilldate, QStringLiteral("dd/MMM/yyyy "));
            else
                currentEnd = billDate(to, QStringLiteral("dd/MMM/yyyy h:mm"));
            // Once the bill has a number and the patient is discharged, the discharge date
            // replaces the room's end. Any status other than the three named here prints as
            // "Discharged"; before discharge the word stays blank.
            if (!billNo.trimmed().isEmpty() && discharged) {
                currentEnd = billDate(billValue("disdate"), QStringLiteral("dd/MMM/yyyy h:mm"));
                const QString status = patStatus.trimmed().toUpper();
                statusWord = status == u"EXPIRED"   ? QStringLiteral("Expired")
                             : status == u"LAMA"    ? QStringLiteral("LAMA")
                             : status == u"ABSCOND" ? QStringLiteral("Absconding")
                                                    : QStringLiteral("Discharged");
            }
            // Moves the cursor, so everything needed from the latest row must have been copied out
            // before this.
            rooms.moveLast();
            roomOf(fieldText(rooms, "icode"), firstName, firstType);
            firstStart = billDate(rooms.value(QStringLiteral("fromdate")), QStringLiteral("dd/MMM/yyyy h:mm"));
        }
        const QString title = !billNo.trimmed().isEmpty() && discharged
                                  ? spaces(3) + bold(padCentre(QStringLiteral("FINAL BILL"), 75))
                                  : QString();
        // The code stored on the bill is compared, not the name looked up from sourcemast, and it
        // has to match this spelling. Other sources print without a referrer.
        const QString referral = source.trimmed().toUpper() == u"REFERED"
                                     ? spaces(3) + bold(padLeft(referrerName, 30))
                                     : QString();
        // Both forms add up to 79 columns: 5+35+1+12+1+12+1+12 with the consultant's share, and
        // 5+50+1+11+12 without it.
        const QString heading =
            dptcons > 0 ? QStringLiteral("Sno. ") + padLeft(QStringLiteral("Description"), 35) + u' ' +
                              padRight(QStringLiteral("Total Amt"), 12) + u' ' + padRight(QStringLiteral("Cons."), 12) +
                              u' ' + padRight(QStringLiteral("Net Amt"), 12)
                        : QStringLiteral("Sno. ") + padLeft(QStringLiteral("Description"), 50) + u' ' + spaces(11) +
                              padRight(QStringLiteral("Amount"), 12);
        // The 13 blanks before address2 equal the width of "Address    : ", which sets the second
        // address line under the first.
        text.setReportHeading(
            QStringList{title, insurance1, insurance2,
                        QStringLiteral("Bill No    : ") + bold(padLeft(billNoText, 11) + spaces(10) + billDateText),
                        QStringLiteral("IPD. No.   : ") + bold(padLeft(patno, 10)) + spaces(10) +
                            padLeft(u'(' + padLeft(panelName, 18) + u')', 20) + QStringLiteral("Pt Code :") +
                            pcode.left(10),
                        nameLine, ageLine, QStringLiteral("Address    : ") + address1, spaces(13) + address2,
                        consultantLine,
                        QStringLiteral("Case Type  : ") + reads->lookup(casetype, QStringLiteral("surgerytyp"), QStringLiteral("Name")),
                        QStringLiteral("Source     : ") +
                            reads->lookup(source, QStringLiteral("sourcemast"), QStringLiteral("Name"))
                                .trimmed() +
                            u' ' + referral,
                        QStringLiteral("Catg.      Bed No.    <- Admission/Discharge  -> "),
                        padLeft(firstType, 10) + padLeft(firstName, 20) + u' ' + firstStart + QStringLiteral("  Admitted"),
                        padLeft(currentType, 10) + padLeft(currentName, 20) + u' ' + currentEnd + spaces(2) + statusWord} +
            columnHeading(heading));
    } else if (headType == u"2" || headType == u"3") {
        const QString admissionText = QStringLiteral("Dt. of Adm.: ") +
                                      billDate(admissionValue, QStringLiteral("dd/MMM/yyyy")) +
                                      QStringLiteral("    Time  ") + billDate(admissionValue, QStringLiteral("H:mm")) +
                                      QStringLiteral(" hrs ");
        const QString dischargeText =
            discharged ? QStringLiteral("Dt. of Dis : ") + billDate(dischargeValue, QStringLiteral("dd/MMM/yyyy")) +
                             QStringLiteral("    Time  ") + billDate(dischargeValue, QStringLiteral("H:mm")) +
                             QStringLiteral(" hrs ")
                       : QStringLiteral("Dt. of Dis : /  / ");
        // Either form is 79 wide: 12+38+11+1+4+1+12 for bill type 2, which has a date column, and
        // 50+1+11+1+3+1+12 for the others.
        const QString heading =
            billType == u"2"
                ? padLeft(QStringLiteral("Date"), 12) + padLeft(QStringLiteral("Description"), 38) +
                      padRight(QStringLiteral("Rate"), 11) + u' ' + padRight(QStringLiteral("Nos"), 4) + u' ' +
                      padRight(QStringLiteral("Amount"), 12)
                : padLeft(QStringLiteral("Description"), 50) + u' ' + padRight(QStringLiteral("Rate"), 11) + u' ' +
                      padRight(QStringLiteral("Nos"), 3) + u' ' + padRight(QStringLiteral("Amount"), 12);
        const QString panelPart =
            panelName.trimmed().isEmpty() ? QString() : QStringLiteral("Panel      : ") + padLeft(panelName, 39);
        const QString panelIdPart = panelId.isEmpty() ? QString() : QStringLiteral("Panel Id :") + panelId;
        text.setReportHeading(
            QStringList{runDateLine(2), insurance1, insurance2, QStringLiteral("Bill No    : ") + padLeft(boldBillNo, 40),
                        kDashes,
                        QStringLiteral("Reg. No.   : ") + bold(padLeft(patno, 10)) + spaces(30) +
                            QStringLiteral("Pt Code :") + pcode.left(10),
                        nameLine, ageLine, QStringLiteral("Address    : ") + address1, spaces(13) + address2,
                        panelPart + u' ' + panelIdPart, consultantLine,
                        padLeft(admissionText, 53) + QStringLiteral("Room : ") + padLeft(latestRoomCode, 10),
                        padLeft(dischargeText, 53) + QStringLiteral("No. of Days: ") + days} +
            columnHeading(heading));
    } else if (headType == u"1") {
        // The hex escape ends at G because G is not a hex digit; a letter from A to F in that
        // place would be read as part of the number.
        const QString on = QStringLiteral("\x1bG");
        const QString off = QStringLiteral("\x1bH");
        // The date and time of this header come from the workstation's clock, whereas runDateLine
        // takes the server's.
        const QDateTime now = QDateTime::currentDateTime();
        const QString admissionTime =
            discharged ? QStringLiteral("Admission Time : ") + billDate(admissionValue, QStringLiteral("dd-MMM-yyyy H:mm")) +
                             QStringLiteral(" Discharge: ") + billDate(dischargeValue, QStringLiteral("dd/MMM/yyyy H:mm"))
                       : QStringLiteral("Admission Time : ") + billDate(admissionValue, QStringLiteral("dd/MMM/yyyy H:mm"));
        const QString dashes77 = repeatText(QStringLiteral("-"), 77);
        text.setReportHeading(QStringList{
            on + spaces(40) + QStringLiteral("Bill ") + off, QStringLiteral("Billno : ") + billNoText,
            spaces(26) + QStringLiteral("Date : ") + billDate(now, QStringLiteral("dd/MMM/yyyy")) +
                QStringLiteral("           Time    :") + billDate(now, QStringLiteral("HH:mm:ss")),
            QStringLiteral("Name :") + on + padLeft(prefixPart + pname, 30) + off + spaces(15) +
                QStringLiteral("Reg. no.:") + padLeft(patno, 10),
            guardianLabel + u':' + on + padLeft(guardianText, 30) + off + QStringLiteral("PatCode :") + pcode.left(10),
            sexLabel + QStringLiteral(" : ") + sexInitial + spaces(10) + QStringLiteral("Age: ") +
                ageText(ageYears, ageMonths, ageDays),
            QStringLiteral("Examined By :") + consultantText.left(20) + spaces(15), admissionTime, dashes77,
            QStringLiteral("Date") + spaces(21) + QStringLiteral("Description") + spaces(14) + QStringLiteral("Rate") +
                spaces(8) + QStringLiteral("Nos.") + spaces(4) + QStringLiteral("Amount"),
            dashes77});
    }

    // The recorded order matters: a heading set before this step is in place when the report
    // starts, and one set after it takes over from then on. Head type 2 with bill type 2 uses this
    // to go on with a shorter heading, without address, age, insurance and room.
    text.startreport(nullptr);
    if (headType == u"2" && billType == u"2")
        text.setReportHeading(QStringList{
            runDateLine(2), QStringLiteral("Bill No    : ") + padLeft(boldBillNo, 40), kDashes,
            QStringLiteral("Reg. No.   : ") + bold(padLeft(patno, 10)) + spaces(10) +
                padLeft(u'(' + panelName + u')', 20) + QStringLiteral("Pt Code :") + pcode.left(10),
            nameLine, kDashes,
            padLeft(QStringLiteral("Date"), 12) + padLeft(QStringLiteral("Description"), 38) + u' ' +
                padRight(QStringLiteral("Rate"), 11) + u' ' + padRight(QStringLiteral("Nos"), 3) + u' ' +
                padRight(QStringLiteral("Amount"), 12),
            kDashes});
}

// ---- the run ------------------------------------------------------------------------------------

void PrintIpdBill(const QString& typedRegNo, bool toWindow, bool summarised, bool useCallerTarget,
                  printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                  const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList)
{
    // The reader lives on this stack frame and the run keeps only a pointer to it, which is enough
    // because the whole bill is printed before the call returns.
    IpdBillReads reads(QStringList{typedRegNo});
    printIpdBillWith(reads, typedRegNo, toWindow, summarised, useCallerTarget, callerTarget, headerPartArg, dailybill,
                     dailybilldate, showRectDetailswithBill, billList);
}

void printIpdBillWith(IpdBillReads& reads, const QString& typedRegNo, bool toWindow, bool summarised,
                      bool useCallerTarget, printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                      const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList)
{
    // The number as a window's box holds it may carry blanks; the bill is found by the number.
    const QString regNo = typedRegNo.trimmed();
    if (TryWindowsBillLayout(regNo, toWindow, summarised, useCallerTarget, callerTarget, headerPartArg, dailybill,
                             dailybilldate, showRectDetailswithBill, billList))
        return;
    // Checked only after the Windows layouts have declined the bill, and before anything is read,
    // so a missing target costs no database work.
    if (useCallerTarget && !callerTarget)
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("PrintIpdBill"));

    IpdBillRun run;
    run.regNo = regNo;
    run.reads = &reads;
    run.summarised = summarised;
    // The run works on its own copy, so the caller's dailybill is left as it was.
    run.dailybill = dailybill;
    run.dailybilldate = dailybilldate;
    try {
        // The bill row, its lines and its payments are read from one snapshot: a save made meanwhile
        // on another workstation shows on the next print, never half on this one.
        ReadTransaction snapshot;
        // readBill fills what the later steps use, and layHeader sets the footer and the days, so
        // these calls cannot change places. The steps only record text; no paper or window is
        // involved yet.
        run.readBill();
        run.layHeader();
        run.layBody();
        run.layTotals();
        run.layPayments();
    } catch (const BillRefused&) {
        return;
    }

    // Reached after the snapshot's block has ended, so opening a window or waiting for a printer
    // does not hold the read transaction open.
    std::unique_ptr<printTarget> own;
    printTarget* target = callerTarget;
    if (!useCallerTarget) {
        // Margins and page length are kept as fractions but set as whole numbers; halves go to the
        // even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
        const auto whole = [](double value) { return static_cast<int>(roundHalfEven(value)); };
        if (toWindow || app().printMode == 2) {
            own = newBillWindow();
            own->sytop = whole(run.topMargin);
            own->syleft = whole(run.leftMargin);
            // A page length of zero or less is not passed on, and the target keeps its own.
            if (run.pageLength > 0)
                own->setpagelen(whole(run.pageLength));
        } else {
            own = std::make_unique<printclass>();
            if (run.pageLength > 0)
                own->setpagelen(whole(run.pageLength));
            own->sytop = whole(run.topMargin);
            own->syleft = whole(run.leftMargin);
        }
        own->PRINHEADER = false;
        // own keeps the ownership and target only points to it, so own has to live until endrepo()
        // has run.
        target = own.get();
    }
    // On a caller's target the report is continued and neither its margins nor its page length is
    // touched. Ending it is left to the caller, which lets several bills follow each other in one
    // report.
    run.text.playInto(*target, useCallerTarget, headerPartArg);
    if (!useCallerTarget)
        target->endrepo();
}

// ---- called by name --------------------------------------------------------------------------------

namespace {

// An argument that was not given becomes an empty list, which the W layout then fills with the
// bill's own number.
QStringList textList(const QVariant& value)
{
    QStringList list;
    for (const QVariant& item : value.toList())
        list << nullToText(item);
    return list;
}

QDateTime asOnDate(const QVariant& value)
{
    // A plain date gets the server's present time of day instead of midnight: the 5th passed at
    // 14:20 becomes the 5th, 14:20. The time matters because asOf() uses this value as the end of
    // an open stay.
    if (value.typeId() == QMetaType::QDate)
        return localDateTime(value.toDate(), serverDate().time());
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return toDateValue(value);
}

}  // namespace

void registerIpdBillPrinting()
{
    auto& procedures = mainProcedures();
    // Arguments are taken by position, and value() gives an invalid variant past the end, so
    // trailing ones may be left out and count as false, blank or null. dailybill and billList are
    // locals here because PrintIpdBill takes them by reference; changes to them do not reach the
    // caller by name.
    procedures.add(QStringLiteral("PrintIpdBill"), [](const QVariantList& a) {
        bool dailybill = a.value(6).toBool();
        QStringList billList = textList(a.value(9));
        PrintIpdBill(nullToText(a.value(0)), a.value(1).toBool(), a.value(2).toBool(), a.value(3).toBool(),
                     a.value(4).value<printTarget*>(), a.value(5), dailybill, asOnDate(a.value(7)),
                     a.value(8).toBool(), billList);
    });
    // The date stands at position 6 here, at 7 for PrintIpdBill and at 2 for the daily bills, so
    // an argument list cannot be reused between these names.
    procedures.add(QStringLiteral("printIpdBillRange"), [](const QVariantList& a) {
        printIpdBillRange(nullToText(a.value(0)), nullToText(a.value(1)), a.value(2).toBool(), nullToText(a.value(3)),
                          nullToText(a.value(4)), a.value(5).toBool(), asOnDate(a.value(6)), a.value(7).toBool());
    });
    procedures.add(QStringLiteral("printDailyProvisionalBills"), [](const QVariantList& a) {
        printDailyProvisionalBills(textList(a.value(0)), a.value(1).toBool(), asOnDate(a.value(2)));
    });
}

}  // namespace vitalora
