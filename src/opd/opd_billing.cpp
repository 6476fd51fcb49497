#include "opd/opd_billing.h"

#include "core/money_acts.h"
#include "opd/opd_lab_link.h"
#include "opd/opd_lab_numbers.h"
#include "opd/second_database_settlement.h"

#include "billing/bill_checks.h"
#include "billing/counters.h"
#include "billing/money_door.h"
#include "billing/payment_writer.h"
#include "billing/room_lookups.h"
#include "billing/second_database_step.h"
#include "billing/service_rate.h"
#include "billing/service_rules.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "printing/print_target.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace vitalora {

namespace {

QString upper(const QString& text)
{
    return text.trimmed().toUpper();
}

QString cell(const OpdRow& row, int column)
{
    return row.value(column);
}

// Through a kept statement: a save asks it of each number it draws.
bool rowExistsOn(const char* table, const char* column, const QString& value, Connection* connection = nullptr)
{
    Connection& c = connection ? *connection : dbConnection();
    return toNumber(c.runCached(SqlFragment(QStringLiteral("select count(*) from %1 where %2 = ?")
                                                .arg(QLatin1String(table), QLatin1String(column)),
                                            {value.trimmed()}))) > 0;
}

QString serviceGroup(const QString& code)
{
    return lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("SERVICE"), QStringLiteral("grp"));
}

const QString kHospitalPanel = QStringLiteral("HOSP");
const QString kMandatoryTable = QStringLiteral("mandatoryflds");
const QString kNoOpdNumber = QStringLiteral("SORRY NO NEW OPDNO CAN BE GENERATED. PLEASE CONSULT SYSTEM ADMINISTRATOR");

// The bill's date and time: the date of tdate, and the kept time of a loaded bill or the server's.
QDateTime billMoment(const OpdBill& b)
{
    QTime time;
    if (!blank(b.billTimeText))
        time = QTime::fromString(b.billTimeText.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid()) {
        const QDateTime now = serverDate();
        time = QTime(now.time().hour(), now.time().minute());
    }
    return localDateTime(b.tdate.date(), time);
}

// The lab checks of the save (lab link on): one lab data source per receipt, and one lab
// department when lab numbers are kept per department.
Refusal labRefusal(const OpdBill& b)
{
    const bool perDepartment = isYes(getTuning(QStringLiteral("sydplabno"), QStringLiteral("N")));
    QString source, department;
    for (const auto& [row, line] : b.lines()) {
        const QString group = upper(serviceGroup(cell(line, opd_col::Service)));
        if (!rowExistsOn("LabDept", "CODE", group))
            continue;
        const QString dsn =
            upper(lookupField(QStringLiteral("CODE"), group, QStringLiteral("LabDept"), QStringLiteral("dsnname")));
        if (source.isEmpty())
            source = dsn;
        if (department.isEmpty())
            department = group;
        if (!dsn.isEmpty() && dsn != source)
            return {QStringLiteral("Only entries of One Lab department can be booked in the single receipt"),
                    MsgIcon::None, QStringLiteral("fg1")};
        if (perDepartment && !group.isEmpty() && group != department)
            return {QStringLiteral("Only entries of One Lab department can be booked when Department wise Labno is "
                                   "required"),
                    MsgIcon::None, QStringLiteral("fg1")};
    }
    return {};
}

Refusal ledgerRefusal(const OpdBill& b)
{
    for (const auto& [row, line] : b.lines()) {
        const QString code = cell(line, opd_col::Service);
        const QString group = serviceGroup(code);
        if (blank(group) || blank(lookupField(QStringLiteral("CODE"), group.trimmed(), QStringLiteral("DMAST"),
                                              QStringLiteral("TargetCode"))))
            return {QStringLiteral("Entry for Service ") + code +
                        QStringLiteral(" cannot be saved since no ledger account is defined against this service in "
                                       "its department ") +
                        group,
                    MsgIcon::None, QStringLiteral("fg1")};
    }
    return {};
}

bool targetLinkOn()
{
    return isYes(getTuning(QStringLiteral("sylinktarget"), QString()));
}

// The bill's BILLS columns, as the money door writes them.
RecordBuffer opdBillRow(const OpdBill& b, const QDateTime& moment, const QString& kind, const QString& linkNo)
{
    static const RecordLayout layout{"typ",      "BDATE",         "pcode",      "patno",       "amt",      "username",
                                     "lastmod",  "visitno",       "totalamt",   "dptcons",     "TYPEOPD",  "billno",
                                     "consinch", "panel",         "cons",       "hsno",        "CONSNAME", "CASHCREDIT",
                                     "Effpanel", "ROOMNO",        "taxcategory", "taxablep",   "Servicetaxamt",
                                     "Taxableamt", "TARGLINKNO",  "CARDNO",     "NewPat"};
    // The consultant in charge: the one consultant of the first line when no other line has one.
    int withConsultant = 1; // the caption row names its column too
    for (const OpdRow& row : b.rows)
        if (!cell(row, opd_col::ConsultantName).isEmpty())
            ++withConsultant;
    // The net payable, total and concession as their boxes show them.
    return layout.row(
        kind, moment, b.tpcode, b.billPatno, b.tnetp.value(), app().currentUser, QDateTime::currentDateTime(), 1,
        b.ttotamt.value(), b.tconsa.value(), b.opdType, b.tbillno,
        withConsultant == 2 && !b.rows.isEmpty() ? cell(b.rows.first(), opd_col::Consultant) : QString(), b.txtpanel,
        b.txtref, b.tpanelid1, b.LREF, b.credit ? QStringLiteral("CREDIT") : QStringLiteral("CASH"), b.teffpanel,
        b.roomNo, b.taxCategory, b.taxablePercent, b.lblservicetaxamount.value(), b.taxableAmount, linkNo, b.topdno,
        b.existingPatient || !blank(b.topdno) ? QStringLiteral("N") : QStringLiteral("Y"));
}

// The patient's name: the details frame's when it was filled, else the one typed at the top of the
// bill (a "General" bill is often made with only that one).
QString opdPatientName(const OpdBill& b)
{
    return blank(b.tname) ? b.tpatname.trimmed() : b.tname;
}

// newCode: the patient's code was drawn by this save and found on no patient row.
void writePatient(const OpdBill& b, bool newCode)
{
    static const RecordLayout layout{"PRE",    "name",   "age",   "Mons",  "Days",  "sex",  "addr1",
                                     "addr2",  "state",  "phone1", "phone2", "panel", "hsno"};
    RecordBuffer f = layout.row(b.cmbpre, opdPatientName(b), toNumber(b.tage), toNumber(b.tmons), toNumber(b.tdays),
                                b.TSEX, b.taddr1, b.taddr2, b.taddr3, b.tphone1, b.tphone2, b.txtpanel, b.tpanelid1);
    if (!newCode && rowExistsOn("PATIENT", "code", b.tpcode)) {
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), f,
                        SqlFragment(QStringLiteral("CODE = ?"), {b.tpcode.trimmed()}));
    } else {
        addUpdateField(f, QStringLiteral("code"), b.tpcode);
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), f);
    }
}

void writePackageBreakup(const OpdBill& b, const QString& code, double amount)
{
    Recordset parts = openRecordset(SqlFragment(
        QStringLiteral("select typ, dcode, perc, amount from packtr where packcode = ?"), {code.trimmed()}));
    for (; !parts.eof(); parts.moveNext()) {
        const QString typ = nullToText(parts.value(QStringLiteral("typ")));
        const QString dcode = nullToText(parts.value(QStringLiteral("dcode")));
        RecordBuffer f;
        addUpdateField(f, QStringLiteral("patno"), b.billPatno);
        addUpdateField(f, QStringLiteral("packcode"), code);
        addUpdateField(f, QStringLiteral("packamt"), amount);
        addUpdateField(f, QStringLiteral("packdate"), serverDate());
        addUpdateField(f, QStringLiteral("typ"), typ);
        addUpdateField(f, QStringLiteral("dcode"), dcode);
        addUpdateField(f, QStringLiteral("perc"), toNumber(parts.value(QStringLiteral("perc"))));
        addUpdateField(f, QStringLiteral("amount"), toNumber(parts.value(QStringLiteral("amount"))));
        if (upper(typ) == u"S")
            addUpdateField(f, QStringLiteral("name"), lookupByCode(dcode.trimmed(), QStringLiteral("SERVICE")));
        else if (upper(typ) == u"D")
            addUpdateField(f, QStringLiteral("name"), lookupByCode(dcode.trimmed(), QStringLiteral("DMAST")));
        updatedatatable(QStringLiteral("packbilltr"), QStringLiteral("I"), f);
    }
}

// The bill's lines, as the money door writes them; their package break-up and the consultants'
// tokens are written here. A correction replaces its lines (the door) and their break-up.
QList<RecordBuffer> opdBillLines(const OpdBill& b, const QDateTime& moment, const ServiceKinds& services)
{
    if (b.oldentry)
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM packbilltr WHERE patno = ?"), {b.billPatno.trimmed()}));
    QList<RecordBuffer> written;
    const QString patientName = padLeft(b.tpatname, 50);
    // Every line names the same columns: named once, each line's values set by place.
    static const RecordLayout layout{"patno",  "qty",      "fromdate", "bdate",   "todate",      "rate",
                                     "amt",    "patname",  "descr",    "icode",   "cons",        "consp",
                                     "consa",  "visitno",  "status",   "cancel",  "username",    "lastmod",
                                     "billno", "desk",     "drcr",     "rectno",  "consdetl",    "consBY",
                                     "labno",  "rmks",     "PSNO",     "SNO",     "TABVAL",      "SURGERYCODE",
                                     "Doctype", "ispackage"};
    const QString kYes = QStringLiteral("Y"), kNo = QStringLiteral("N"), kBlank = QStringLiteral(" "),
                  kDesk = QStringLiteral("ACC"), kCredit = QStringLiteral("C");
    const QString user = app().currentUser;
    // The lines' last change is the save's one moment, as written: to the minute.
    const QDateTime lastChange = toMinute(QDateTime::currentDateTime());
    b.forEachLine([&](int row, const OpdRow& line) {
        const QString code = cell(line, opd_col::Service);
        const double qty = toNumber(cell(line, opd_col::Qty));
        const Amount rate = line.rateOr0();
        const double consp = toNumber(cell(line, opd_col::Concession));
        QString consultant = cell(line, opd_col::Consultant);
        if (blank(consultant))
            consultant = upper(services.type(code)) == u"3" ? code : QString();
        const bool package = services.isPackage(code);
        // The line's amount rounded once to paise; the concession on the whole line, as the totals on
        // the screen give it, unrounded.
        RecordBuffer f = layout.row(
            b.billPatno, qty, moment, moment, moment, rate, rate.times(qty), patientName, cell(line, opd_col::Name),
            code, consultant, consp, rate.toDouble() * qty * consp / 100, 1, kYes, kBlank, user,
            lastChange, b.tbillno, kDesk, kCredit, b.trcptno, b.tconsdescr, b.Text6, cell(line, opd_col::LabNo),
            b.Text7, row, QString::number(row), toNumber(cell(line, opd_col::TabVal)), b.tsurgery,
            cell(line, opd_col::DocType), package ? kYes : kNo);
        if (package)
            addUpdateField(f, QStringLiteral("packcode"), code);
        if (!blank(cell(line, opd_col::Consultant)) && upper(code) == upper(cell(line, opd_col::Consultant)))
            addOpdToken(code.trimmed(), b.billPatno.trimmed(), b.tdate);
        written.append(std::move(f));
        if (package)
            writePackageBreakup(b, code, rate.toDouble() * qty);
    });
    return written;
}

void saveSurgeryEntry(const OpdBill& b)
{
    const QString code = b.tsurgery.trimmed();
    RecordBuffer f;
    addUpdateField(f, QStringLiteral("surgerycode"), code);
    addUpdateField(f, QStringLiteral("patno"), b.billPatno);
    addUpdateField(f, QStringLiteral("bdate"), b.tdate);
    if (rowExistsOn("Surgery", "surgerycode", code)) {
        updatedatatable(QStringLiteral("Surgery"), QStringLiteral("U"), f,
                        SqlFragment(QStringLiteral("surgerycode = ?"), {code}));
    } else {
        addUpdateField(f, QStringLiteral("SURGTYP"), QString());
        addUpdateField(f, QStringLiteral("TOTAL"), 0);
        updatedatatable(QStringLiteral("Surgery"), QStringLiteral("I"), f);
    }
}

// The amount the bill's receipt carries: nothing on a credit bill, the net amount when no pay mode
// was chosen, else the amount typed as paid. The save decides on this figure whether a receipt is
// made at all, so that a bill with nothing paid never gets a receipt of 0.00 unasked.
Amount receiptAmount(const OpdBill& b)
{
    if (b.credit)
        return {};
    return blank(b.Text1) ? b.tnetp.value() : b.Text5.value();
}

// Why the amount paid in the box cannot be saved: the clerk's text refused, or a worked-out amount
// below 0 (a concession above the total), in the words the payment boxes give their text.
QString paidRefusal(const AmountBox& box)
{
    if (!box.reading.refusal.isEmpty())
        return box.reading.refusal;
    return paymentAmountRefusal(box.value().text());
}

// The bill's receipt, as the money door writes it.
PaymentRow opdBillReceipt(OpdBill& b, const QDateTime& moment)
{
    if (b.credit) {
        b.Text1 = QStringLiteral("C");
        b.Text5.set(Amount());
    }
    PaymentRow p;
    p.patno = b.billPatno;
    p.date = moment;
    p.billKind = QStringLiteral("G");
    p.rectno = b.trcptno;
    p.drcr = QStringLiteral("C");
    p.ptype = QStringLiteral("PA");
    p.pcode = b.tpcode;
    if (blank(b.Text1)) {
        p.amt = b.tnetp.value();
        p.paymode = QStringLiteral("C");
    } else {
        p.amt = b.Text5.value();
        p.paymode = b.Text1;
        p.chqno = b.Text2;
        p.chqdt = b.TEXT3;
        p.bankname = b.Text4;
    }
    return p;
}

}  // namespace

QStringList opdGridCaptions(bool quantityEntry)
{
    return {QStringLiteral("Service"),
            QStringLiteral("Name"),
            quantityEntry ? QStringLiteral("Rate") : QStringLiteral("Amount"),
            QStringLiteral("Qty."),
            QStringLiteral("Consultant Code"),
            QStringLiteral("Consultant Name"),
            QStringLiteral("Concession(%)"),
            QStringLiteral("Lab No."),
            QStringLiteral("LabCode"),
            QStringLiteral("TABVAL"),
            QStringLiteral("Doctyp")};
}

QList<int> opdGridWidths()
{
    return {1500, 2500, 1200, 1000, 1000, 2000, 1500, 1500, 0, 0, 0};
}

QString OpdRow::value(int column) const
{
    if (column == opd_col::Rate)
        return rate ? rate->text() : QString();
    return cells.value(column);
}

bool fillServiceRow(OpdRow& row, const QString& code, const QString& name, const QString& typ, double rate)
{
    QStringList& cells = row.cells;
    while (cells.size() < opd_col::Count)
        cells.append(QString());
    cells[opd_col::Service] = code;
    cells[opd_col::Name] = name;
    // The cell shows the rate in the amount style, and the line takes it as its cell shows it.
    row.rate = Amount::asShown(rate);
    cells[opd_col::LabCode] =
        lookupField(QStringLiteral("acode"), code.trimmed(), QStringLiteral("MAPLAB"), QStringLiteral("lcode"));
    if (toNumber(cells[opd_col::Qty]) == 0)
        cells[opd_col::Qty] = QStringLiteral("1");
    const bool consultant = typ.trimmed() == u"3";
    cells[opd_col::Consultant] = consultant ? code : QString();
    cells[opd_col::ConsultantName] = consultant ? name : QString();
    return row.rate->isZero();
}

ServiceGridRow serviceGridRow(const OpdRow& row)
{
    return {row.value(opd_col::Service), row.rate ? QVariant(*row.rate) : QVariant()};
}

TypedAmount readRateCell(const QString& typed, const QString& serviceName)
{
    const QString name = serviceName.trimmed();
    return Amount::read(typed, name.isEmpty() ? QStringLiteral("The rate") : QStringLiteral("The rate of ") + name);
}

QString taxLabelText(const OpdBill& b)
{
    if (b.taxAsLoaded)
        return b.lblservicetaxamount.value().text();
    return QString::number(b.lblservicetaxamount.value().paise() / 100);
}

OpdBillSettings loadOpdBillSettings()
{
    OpdBillSettings s;
    s.canChangeServiceName = upperY("syipchnserv", "N");
    s.askVisitType = upperY("syopaskvsty", "N");
    s.roundConcession = upperY("syrndcons", "Y");
    s.panelEntryAllowed = moneyActFree(MoneyAct::OpdPanelEntry);
    s.askCashCredit = upperY("syrqcashcred", "N");
    s.zeroReceiptAllowed = upperY("SYZEROVALRCT", "N");
    s.syopchnamt = upperY("syopchnamt", "N");
    s.cashCreditEnabled = upperY("syencashcred", "N");
    s.mustConsultant = upper(getTuning(QStringLiteral("syopcons"), QString()));
    s.syopconsusr = upperY("syopconsusr", "N");
    s.quantityEntry = upperY("syopqty", "N");
    s.receiptNoEditable = upperY("syiprcpchn", "");
    return s;
}

std::optional<OpdMandatoryFields> loadOpdMandatoryFields(const QString& cashCredit)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from mandatoryflds where ptype = ?"), {cashCredit.trimmed()}));
    if (rs.eof())
        return std::nullopt;
    const auto on = [&](const char* column) { return toNumber(rs.value(QString::fromLatin1(column))) != 0; };
    return OpdMandatoryFields{on("pname"), on("age"),     on("phone1"),  on("phone2"),
                              on("panel"), on("panelid"), on("service"), on("address")};
}

void saveOpdMandatoryFields(const QString& cashCredit, const OpdMandatoryFields& m)
{
    RecordBuffer f;
    addUpdateField(f, QStringLiteral("pname"), int(m.pname));
    addUpdateField(f, QStringLiteral("age"), int(m.age));
    addUpdateField(f, QStringLiteral("phone1"), int(m.phone1));
    addUpdateField(f, QStringLiteral("phone2"), int(m.phone2));
    addUpdateField(f, QStringLiteral("panel"), int(m.panel));
    addUpdateField(f, QStringLiteral("panelid"), int(m.panelid));
    addUpdateField(f, QStringLiteral("service"), int(m.service));
    addUpdateField(f, QStringLiteral("address"), int(m.address));
    if (rowExistsOn("mandatoryflds", "ptype", cashCredit)) {
        updatedatatable(kMandatoryTable, QStringLiteral("U"), f,
                        SqlFragment(QStringLiteral("ptype = ?"), {cashCredit.trimmed()}));
    } else {
        addUpdateField(f, QStringLiteral("ptype"), cashCredit);
        updatedatatable(kMandatoryTable, QStringLiteral("I"), f);
    }
}

QList<std::pair<int, OpdRow>> OpdBill::lines() const
{
    QList<std::pair<int, OpdRow>> found;
    forEachLine([&](int row, const OpdRow& line) { found.append({row, line}); });
    return found;
}

bool OpdBill::isLine(const OpdRow& row)
{
    return !blank(cell(row, opd_col::Service));
}

bool OpdBill::hasLines() const
{
    return std::any_of(rows.cbegin(), rows.cend(), isLine);
}

void updtamt(OpdBill& b)
{
    // The lines' amounts and nets are summed unrounded, each rounded once where its box shows it.
    double total = 0;
    double lineNet = 0;
    for (const auto& [row, line] : b.lines()) {
        const double amount = toNumber(cell(line, opd_col::Qty)) * line.rateOr0().toDouble();
        total += amount;
        lineNet += amount * (100 - toNumber(cell(line, opd_col::Concession))) / 100;
    }
    // The concession is rounded first (to whole units with syrndcons, else to paise) and the net is
    // what it leaves, so that total, concession and net as shown and stored add up.
    const Amount concession = Amount::rounded(
        total - lineNet, b.settings.roundConcession ? Amount::Places::WholeRupees : Amount::Places::Paise);
    const double net = total - concession.toDouble();
    b.ttotamt.set(Amount::asShown(total));
    Amount tax;
    b.taxableAmount = Amount();
    if (!blank(b.tpanel) && !blank(b.taxCategory)) {
        tax = Amount::rounded(b.taxablePercent * net / 100, Amount::Places::WholeRupees);
        b.taxableAmount = Amount::rounded(net);
    }
    b.lblservicetaxamount.set(tax);
    b.taxAsLoaded = false;
    b.tconsa.set(concession);
    b.tnetp.set(Amount::asShown(tax.toDouble() + net));
    if (b.credit)
        b.PaidAmt.set(Amount());
    else if (b.oldentry)
        b.PaidAmt.set(b.Text5.value());
    else
        b.PaidAmt.set(b.tnetp.value());
    b.Text5.set(b.PaidAmt.value());
    applyPaidAmount(b);
}

void applyPaidAmount(OpdBill& b)
{
    b.PaidAmt.set(b.credit ? Amount() : b.Text5.value());
    b.Balcap.set(b.tnetp.value() - b.PaidAmt.value());
}

void chooseCredit(OpdBill& b)
{
    b.credit = true;
    b.Text5.set(Amount());
    applyPaidAmount(b);
}

namespace {

// The concession as a percentage of the total (of 1 when the total is 0), given to every line.
void giveLinesConcession(OpdBill& b, double amount)
{
    const double total = b.ttotamt.value().toDouble();
    b.tconsp = nullToText(QVariant(amount / (total == 0 ? 1 : total) * 100));
    const QString percent = numberText(toNumber(b.tconsp));
    for (OpdRow& row : b.rows)
        if (!blank(cell(row, opd_col::Service)))
            row.cells[opd_col::Concession] = percent;
    updtamt(b);
}

} // namespace

void concessionFromBillAmount(OpdBill& b, double typed)
{
    giveLinesConcession(b, typed);
    // With the concession rounded to whole rupees the lines take the rounded amount's percentage, as
    // when it is typed as a percentage, so that they carry the bill's concession.
    if (b.settings.roundConcession)
        giveLinesConcession(b, b.tconsa.value().toDouble());
}

void concessionFromBillPercent(OpdBill& b)
{
    const QString percent = numberText(toNumber(b.tconsp));
    for (OpdRow& row : b.rows)
        if (!blank(cell(row, opd_col::Service)))
            row.cells[opd_col::Concession] = percent;
    updtamt(b);
    if (b.settings.roundConcession)
        giveLinesConcession(b, b.tconsa.value().toDouble());
}

QString sexOfPrefix(const QString& prefix)
{
    static const QStringList female{QStringLiteral("MRS"), QStringLiteral("MRS."), QStringLiteral("MS"),
                                    QStringLiteral("MS."), QStringLiteral("MISS"), QStringLiteral("MISS.")};
    return female.contains(upper(prefix)) ? QStringLiteral("F") : QStringLiteral("M");
}

void applyBillPanel(OpdBill& b)
{
    b.taxCategory.clear();
    b.taxablePercent = 0;
    if (!blank(b.tpanel)) {
        const PanelTax tax = readPanelTax(b.tpanel);
        if (tax.found) {
            b.reqServiceTax = tax.required;
            b.taxCategory = tax.category;
            b.taxablePercent = tax.percent;
        }
    }
    updtamt(b);
}

namespace {

// The service codes of the bill's rows, as its checks and lines look them up.
QStringList serviceCodes(const OpdBill& b)
{
    QStringList codes;
    for (const OpdRow& row : b.rows)
        codes.append(cell(row, opd_col::Service));
    return codes;
}

// The entry checks, with the consultant rules of the bill's services when the caller read them
// already (else read here, when the checks come to them).
std::optional<Refusal> entryError(OpdBill& b, OtherHospitalLink& link, bool patientCodeToCome,
                                  const ConsultantRules* readRules)
{
    const auto warn = [](const char* text) { return Refusal{QString::fromLatin1(text), MsgIcon::Exclamation}; };
    // The bill's date (its bound and day close, and a correction's stored lines' day) is the door's
    // to check, inside the save's transaction.
    const OpdMandatoryFields& m = b.mandatory;
    if (blank(b.tpcode) && !patientCodeToCome)
        return warn("Patient code cannot be blank");
    if (!b.credit)
        for (const AmountBox* paid : {&b.PaidAmt, &b.Text5})
            if (const QString refusal = paidRefusal(*paid); !refusal.isEmpty())
                return Refusal{refusal, MsgIcon::Exclamation, paid == &b.Text5 ? QStringLiteral("Text5") : QStringLiteral("PaidAmt")};
    if (m.pname && blank(opdPatientName(b)))
        return warn("Please Enter The Patient Name By Pressing F5");
    if (m.phone1 && blank(b.tphone1))
        return warn("Please Enter The Patient Phone no By Pressing F5");
    if (m.phone2 && blank(b.tphone2))
        return warn("Please Enter The Patient Second Phone no By Pressing F5");
    if (m.address && blank(b.taddr1))
        return warn("Please Enter The Patient Address by pressing F5");
    if (m.age && toNumber(b.tage) == 0 && toNumber(b.tmons) == 0 && toNumber(b.tdays) == 0)
        return warn("Please Enter The Patient Age By Pressing F5");
    if (m.panel && b.credit && blank(b.txtpanel))
        return warn("Please Enter The Panel Code");
    if (upper(b.txtpanel) == kHospitalPanel) {
        // The lock is the other hospital's: read there, connecting when no check has yet.
        const QString lockedBy = otherHospitalLock(link, b.tpanelid);
        if (!lockedBy.isEmpty())
            return Refusal{QStringLiteral("This bill is currently edited by ") + lockedBy + QStringLiteral(" IN ZQ"),
                           MsgIcon::Critical};
        if (b.oldentry)
            return Refusal{QStringLiteral("YOU CAN'T CHANGE OR SAVE THIS OPD AS IT IS LINKED TO ZQ"),
                           MsgIcon::Critical};
    }
    if (m.service && !b.hasLines())
        return warn("You Have not Entered a single service so there is nothing to save");
    std::optional<ConsultantRules> ownRules;
    if (!readRules)
        ownRules.emplace(serviceCodes(b));
    const ConsultantRules& rules = readRules ? *readRules : *ownRules;
    for (const OpdRow& row : b.rows) {
        const QString code = cell(row, opd_col::Service).trimmed();
        if (code.isEmpty())
            continue; // a blank code has no department, so needs no consultant
        if (isYes(rules.flag(code, 0)) && blank(cell(row, opd_col::Consultant)))
            return Refusal{QStringLiteral("The Service ") + cell(row, opd_col::Name).trimmed() +
                               QStringLiteral(" Requires a Consultant, First Enter Consultant Code"),
                           MsgIcon::None, QStringLiteral("fg1")};
        if (isYes(rules.flag(code, 1)) && blank(b.txtref))
            return warn("PLEASE ENTER THE NAME OF REF BY CONSULTANT");
    }
    if (b.settings.mustConsultant == u"Y")
        for (const OpdRow& line : b.rows)
            if (OpdBill::isLine(line) && blank(cell(line, opd_col::Consultant)))
                return Refusal{QStringLiteral("Cannot leave consultant code blank in  entrt")};
    if (isYes(getTuning(QStringLiteral("sydailrsop"), QStringLiteral("N"))) && b.hasLines()) {
        const auto lines = b.lines();
        const QString first = upper(serviceGroup(cell(lines.first().second, opd_col::Service)));
        for (const auto& [row, line] : lines)
            if (upper(serviceGroup(cell(line, opd_col::Service))) != first)
                return Refusal{QStringLiteral("Cannot save the services from different Departments")};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> hasEntryError(OpdBill& b, OtherHospitalLink& link, bool patientCodeToCome)
{
    return entryError(b, link, patientCodeToCome, nullptr);
}

Refusal GenerateRct(OpdBill& b)
{
    if ((b.PaidAmt.value().isZero() || receiptAmount(b) <= Amount()) && !b.settings.zeroReceiptAllowed)
        return {};
    const QString number = nextCounter(QStringLiteral("RCP"), b.rcpCounterPrev);
    b.reservedReceiptNo = number;
    if (blank(number))
        return {QStringLiteral("Sorry Receipt Number cannot be blank. Please reset the counters")};
    if (rowExistsOn("PAYMENT", "rectno", number))
        return {QStringLiteral("Sorry Receipt Number cannot be duplicated. Please reset the counters")};
    b.trcptno = number;
    return {};
}

void Genratebill(OpdBill& b)
{
    b.reservedBillNo = nextCounter(QStringLiteral("OBL"), b.oblCounterPrev);
    b.tbillno = b.reservedBillNo;
}

Refusal getopdno(OpdBill& b, QString& number, const QString* readDepartment)
{
    number.clear();
    if (!b.hasLines())
        return {QStringLiteral("Please enter atleast one item in grid.")};
    const QString department =
        readDepartment ? *readDepartment : serviceGroup(cell(b.lines().first().second, opd_col::Service));
    b.genCounterPrev.clear();
    number = nextCounter(QStringLiteral("GEN"), b.genCounterPrev, 0, nullptr, b.tdate, department);
    b.reservedRegistration = number;
    return {};
}

Refusal drawBillNumbers(OpdBill& b, const BillDraws& draws, BillDraws& drawn)
{
    if (draws.patient) {
        const QString code = nextCounter(QStringLiteral("PAT"), b.patCounterPrev);
        b.reservedPatientCode = code;
        if (rowExistsOn("PATIENT", "code", code))
            return {QStringLiteral("Patient code cannot be blank"), MsgIcon::Exclamation, QString(),
                    QStringLiteral("Sorry the new patient no can not be generated")};
        b.tpcode = code;
        drawn.patient = true;
    }
    if (draws.registration) {
        QString number;
        const Refusal own = getopdno(b, number, &draws.department);
        if (own.refused() || blank(number) || rowExistsOn("BILLS", "PATNO", number))
            return {kNoOpdNumber, MsgIcon::None, QString(), own.message};
        b.billPatno = number;
        drawn.registration = true;
    }
    if (draws.receipt) {
        const Refusal own = GenerateRct(b);
        if (own.refused())
            return {QStringLiteral("entry not saved"), MsgIcon::None, QString(), own.message};
        drawn.receipt = !blank(b.trcptno);
    }
    return {};
}

namespace {

// The department of the bill's first line, from the services' rows the save read (as a look-up
// of its code finds it: the first row of the code; none without a line or a service).
QString firstLineDepartment(const OpdBill& b, const QList<ServiceMasterRow>& masters)
{
    for (const OpdRow& line : b.rows) {
        if (!OpdBill::isLine(line))
            continue;
        const QString code = upper(cell(line, opd_col::Service));
        for (const ServiceMasterRow& row : masters)
            if (upper(row.code) == code)
                return row.department;
        return {};
    }
    return {};
}

// The captions of a saved bill.
void sayBillSaved(OpdBill& b, const QString& startedFromCard)
{
    b.topdno = b.billPatno;
    b.RCTNO = QStringLiteral("RECEIPT NO. ") + b.trcptno + QStringLiteral(" AND BILL NO. ") + b.tbillno +
              (b.oldentry ? QStringLiteral("  UPDATED ") : QStringLiteral(" SAVED "));
    b.PATNOCAPT = QStringLiteral("PATIENT CODE :: ") + b.tpcode + QStringLiteral(" AND REGN NO. :: ") + b.billPatno;
    if (!startedFromCard.isEmpty())
        b.PATNOCAPT += QStringLiteral(" (A NEW REGISTRATION; OPD CARD ") + startedFromCard + QLatin1Char(')');
}

// The bill as its save names it: by its bill number, with its registration and net amount.
SavedDocument billDocument(const OpdBill& b)
{
    const bool numbered = !b.tbillno.trimmed().isEmpty();
    return SavedDocument{.table = QStringLiteral("BILLS"),
                         .column = numbered ? QStringLiteral("billno") : QStringLiteral("patno"),
                         .number = numbered ? b.tbillno.trimmed() : b.billPatno.trimmed(),
                         .what = QStringLiteral("bill"),
                         .registration = b.billPatno.trimmed(),
                         .registrationColumn = QStringLiteral("patno"),
                         .amount = b.tnetp.value().toDouble(),
                         .amountColumn = QStringLiteral("amt"),
                         .printedFrom = QStringLiteral("Reprint OPD")};
}

}  // namespace

OpdSaveResult savebill(OpdBill& b, OtherHospitalLink& link)
{
    OpdSaveResult result;
    // A bill whose save went out while the server stopped answering is looked up first: saved, it
    // is not written again; not there, that attempt's numbers went back with its rollback (another
    // workstation may hold them now) and this save draws new ones.
    if (b.undecided) {
        const std::shared_ptr<const OpdBill> attempt = b.undecided;
        QString told;
        const SaveOutcome outcome = UndecidedSave(QStringLiteral("BILLS"), billDocument(*attempt).number).settle(told);
        if (outcome == SaveOutcome::Saved) {
            b = *attempt;
            result.saved = true;
            result.told = told;
            // Its lab order was committed before it; the other hospital's line is made now.
            result.afterCommitMessage = finishSecondDatabaseSaves(b.billPatno.trimmed());
            return result;
        }
        if (outcome == SaveOutcome::Unknown) {
            result.refusal = {QStringLiteral("Error:\n") + told, MsgIcon::Critical};
            return result;
        }
        b.undecided.reset();
    }
    const bool drawPatient = b.patientKind != u"O" && !b.tpcodeEnabled && blank(b.tpcode);
    // The services are read once: the entry checks' consultant rules and the lines' kinds.
    const BillServiceRules services(serviceCodes(b));
    if (const auto refusal = entryError(b, link, drawPatient, &services.consultants)) {
        result.refusal = *refusal;
        return result;
    }
    if (app().labLinkOn) {
        result.refusal = labRefusal(b);
        if (result.refusal.refused())
            return result;
    }
    if (targetLinkOn()) {
        result.refusal = ledgerRefusal(b);
        if (result.refusal.refused())
            return result;
    }

    // Numbers drawn by this attempt go back with its transaction, or (a lab order's, drawn before
    // it) to their series while the lab's COMMIT has not gone out; the fields let go of them too.
    const OpdBill before = b;
    bool committed = false;
    bool labKept = false;
    bool labHoldsNumbers = false;
    BillDraws drawnBefore;
    auto giveBack = qScopeGuard([&] {
        if (committed)
            return;
        if (labHoldsNumbers) {
            // The lab's order carries them: the next Ok saves under them.
            b.numbersHeldByLab = true;
        } else {
            giveBackLabOrderNumbers(b, drawnBefore);
            b.tpcode = before.tpcode;
            b.patCounterPrev = before.patCounterPrev;
            b.reservedPatientCode = before.reservedPatientCode;
            b.billPatno = before.billPatno;
            b.genCounterPrev = before.genCounterPrev;
            b.reservedRegistration = before.reservedRegistration;
            b.trcptno = before.trcptno;
            b.rcpCounterPrev = before.rcpCounterPrev;
            b.reservedReceiptNo = before.reservedReceiptNo;
        }
        b.tbillno = before.tbillno;
        b.oblCounterPrev = before.oblCounterPrev;
        b.reservedBillNo = before.reservedBillNo;
        b.Text1 = before.Text1;
        b.Text5 = before.Text5;
        // A lab order that went back with the lab transaction: the lines let go of its number.
        if (!labKept) {
            b.rows = before.rows;
            b.LABCAP = before.LABCAP;
        }
    });
    PendingLabBooking labBooking;

    if (!b.settings.zeroReceiptAllowed && (b.PaidAmt.value() <= Amount() || receiptAmount(b) <= Amount()))
        b.trcptno.clear();
    // A new bill is a registration of its own, of kind "G"; a correction keeps the kind it had.
    const QString kind = b.oldentry && b.patientKind == u"O" ? QStringLiteral("O") : QStringLiteral("G");
    // A bill started from an OPD card is filed under that new registration, the card kept in CARDNO:
    // the caption says so.
    const QString startedFromCard = !b.oldentry && b.patientKind == u"O" ? b.topdno.trimmed() : QString();
    BillDraws draws;
    draws.patient = drawPatient;
    draws.registration = !b.oldentry && blank(b.billPatno);
    draws.receipt = !b.oldentry && blank(b.trcptno);
    if (draws.registration)
        draws.department = firstLineDepartment(b, services.masters);
    // The numbers a lab order carries are handed out before the save, so that no rollback of it
    // after the lab's COMMIT gives them to the next patient.
    const bool drawnForLab = draws.any() && app().labLinkOn && booksLabOrder(b);
    if (drawnForLab) {
        result.refusal = drawLabOrderNumbers(b, draws, drawnBefore);
        if (result.refusal.refused())
            return result;
    }

    Transaction transaction;
    // A number this save drew and found on no row has no row yet: the writes need not ask again.
    BillDraws drawnInside;
    if (!drawnForLab) {
        result.refusal = drawBillNumbers(b, draws, drawnInside);
        if (result.refusal.refused())
            return result;
    }
    const bool patientDrawn = drawnBefore.patient || drawnInside.patient;
    const bool registrationDrawn = drawnBefore.registration || drawnInside.registration;
    if (!b.oldentry) {
        b.patientKind = QStringLiteral("G");
        if (blank(b.tbillno))
            Genratebill(b);
    }
    const QDateTime moment = billMoment(b);
    QString linkNo = registrationDrawn ? QString()
                                       : lookupField(QStringLiteral("PATNO"), b.billPatno.trimmed(),
                                                     QStringLiteral("BILLS"), QStringLiteral("TARGLINKNO"));
    if (blank(linkNo)) {
        QString previous;
        linkNo = nextCounter(QStringLiteral("LNO"), previous);
    }
    if (const QString changed = changedRateRefusal(b, &services.masters); !changed.isEmpty()) {
        result.refusal = {changed, MsgIcon::Exclamation, QStringLiteral("fg1")};
        return result;
    }
    RegistrationWrite money;
    money.patno = b.billPatno.trimmed();
    money.newRegistration = !b.oldentry;
    money.entryDate = moment;
    money.replacesEveryLine = b.oldentry;
    money.bill = opdBillRow(b, moment, kind, linkNo);
    writePatient(b, patientDrawn);
    if (app().labLinkOn)
        LINKWITHZOVODEDUD(b, labBooking, b.LABCAP);
    money.lines = opdBillLines(b, moment, services.kinds);
    if (!blank(b.tsurgery))
        saveSurgeryEntry(b);
    if (!blank(b.trcptno)) {
        money.receipt = opdBillReceipt(b, moment);
        money.newReceipt = !b.oldentry;
    }
    if (!MoneyDoor::writeRegistration(money)) {
        result.refusal = {QStringLiteral("Error:"), MsgIcon::Critical};
        return result;
    }
    if (!b.oldentry && !blank(b.reservedReceiptNo)) {
        // A number typed above the reserved one moves the series on; one below gives it back.
        const QString typed = upper(b.trcptno);
        const QString reserved = upper(b.reservedReceiptNo);
        if (typed > reserved)
            releaseCounter(QStringLiteral("RCP"), b.trcptno.trimmed(), b.reservedReceiptNo.trimmed());
        else if (typed < reserved && !blank(b.rcpCounterPrev))
            releaseCounter(QStringLiteral("RCP"), b.rcpCounterPrev, b.reservedReceiptNo.trimmed());
    }
    if (targetLinkOn()) {
        bool outcome = true;
        const Collection<ZqVoucher> vouchers = opdBillVouchers(b, linkNo, outcome);
        postVouchers(QVariant(), vouchers, Collection<QVariant>(), QString(), QString(), QStringLiteral("CLIENT"), 0);
        if (!outcome) {
            result.refusal = {QStringLiteral("Error:"), MsgIcon::Critical};
            return result;
        }
    }
    if (!b.oldentry)
        transaction.setDocument(billDocument(b));
    // The lab order and the other hospital's line are a second database's: one step commits the
    // lab's first, then ours, and writes the other hospital's line after.
    SecondDatabaseSave two;
    two.what = QStringLiteral("OPD bill");
    two.registration = b.billPatno.trimmed();
    two.newRegistration = !b.oldentry;
    two.date = moment;
    if (labBooking.active()) {
        two.labSource = labBooking.labSource;
        two.labNo = labBooking.labNo;
        for (const RecordBuffer& line : money.lines)
            if (const updateData* lab = line.find(QStringLiteral("LABNO")); lab && lab->colval.toString() == two.labNo)
                two.lines.append(line);
    }
    const bool lineDue = !b.oldentry && upper(b.tpanel) == kHospitalPanel && link.attempted;
    if (lineDue) {
        two.lineRegistration = b.tpanelid.trimmed();
        two.line = otherHospitalLine(b);
        two.lineDate = b.tdate;
    }
    const bool twoDatabases = two.hasLab() || two.hasLine();
    SecondDatabaseStep step(std::move(two));
    try {
        if (twoDatabases)
            step.commit([&] { labBooking.commit(); }, transaction);
        else
            transaction.commit();
    } catch (const DbError& e) {
        // A lab number the lab committed stays on the lines: the next Ok books under it.
        labKept = step.labCommitted();
        labHoldsNumbers = step.labMayHaveCommitted();
        if (e.kind() == DbErrorKind::OutcomeUnknown && (!step.save().hasLab() || step.labCommitted())) {
            // The bill may be saved: the form keeps this attempt until the server says.
            auto attempt = std::make_shared<OpdBill>(b);
            attempt->undecided.reset();
            sayBillSaved(*attempt, startedFromCard);
            b.undecided = attempt;
        }
        throw;
    } catch (const Error&) {
        labKept = step.labCommitted();
        labHoldsNumbers = step.labMayHaveCommitted();
        throw;
    }
    committed = true;
    result.saved = true;
    sayBillSaved(b, startedFromCard);

    // The other hospital's line goes over its own connection, after ours has committed.
    if (lineDue) {
        const QString failure = step.writeLine([&] {
            return addOtherHospitalLine(step.save().lineRegistration, step.save().line, step.save().lineDate, link);
        });
        if (!failure.isEmpty())
            result.afterCommitMessage =
                QStringLiteral("The bill is saved, but its entry could not be written into the other hospital's "
                               "database: ") +
                failure + QStringLiteral(". It is written when this workstation next connects.");
    }
    return result;
}

QString releaseReservedNumbers(OpdBill& b, bool expatEnabled)
{
    if (b.oldentry || b.keepNumbers)
        return {};
    // A save whose outcome the server has not told yet may have stored the bill with these
    // numbers: it is asked after first, and the numbers go back only when it was not saved.
    const std::shared_ptr<const OpdBill> attempt = std::exchange(b.undecided, nullptr);
    const auto giveNumbersBack = [&] {
        QStringList told;
        const auto giveBack = [&](const char* what, const char* series, const QString& previous,
                                  const QString& reserved) {
            try {
                if (!releaseCounter(QString::fromLatin1(series), previous, reserved))
                    told.append(numberKeptText(QString::fromLatin1(what), reserved.trimmed(), NumberKept::DrawnSince));
            } catch (const Error& e) {
                if (serverAwayLine(e).isEmpty())
                    throw;
                told.append(numberKeptText(QString::fromLatin1(what), reserved.trimmed(), NumberKept::ServerAway));
            }
        };
        // A lab order's numbers stay holes: its COMMIT went out with them.
        if (!blank(b.patCounterPrev) && !blank(b.reservedPatientCode) && expatEnabled && !b.numbersHeldByLab)
            giveBack("Patient code", "PAT", b.patCounterPrev, b.reservedPatientCode);
        if (!blank(b.rcpCounterPrev) && !blank(b.reservedReceiptNo) && !b.numbersHeldByLab)
            giveBack("Receipt", "RCP", b.rcpCounterPrev, b.reservedReceiptNo);
        if (!blank(b.oblCounterPrev) && !blank(b.reservedBillNo))
            giveBack("Bill", "OBL", b.oblCounterPrev, b.reservedBillNo);
        return told;
    };
    const QString told = closeWindowOfSave(QStringLiteral("BILLS"), attempt ? billDocument(*attempt).number : QString(),
                                           giveNumbersBack);
    b.patCounterPrev.clear();
    b.reservedPatientCode.clear();
    b.rcpCounterPrev.clear();
    b.reservedReceiptNo.clear();
    b.oblCounterPrev.clear();
    b.reservedBillNo.clear();
    b.genCounterPrev.clear();
    b.reservedRegistration.clear();
    return told;
}

} // namespace vitalora
