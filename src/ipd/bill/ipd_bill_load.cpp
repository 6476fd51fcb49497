#include "ipd/bill/ipd_bill_load.h"

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/service_rate.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "ipd/bill/room_charges.h"

#include <QHash>
#include <QLocale>

#include <optional>
#include <utility>

namespace vitalora {

namespace {

// Ordinary service lines: power of blanks, and lines of no kind at all (power null), which would
// otherwise vanish at the next save.
const QString kOrdinaryLine = QStringLiteral("(power is null or trim(power) = '')");

QString text(const Recordset& rs, const char* column)
{
    return nullToText(rs.value(QString::fromLatin1(column)));
}

QDateTime date(const Recordset& rs, const char* column)
{
    return toDateValue(rs.value(QString::fromLatin1(column)));
}

// A stored amount as the window shows it (and as the save then stores it again).
Amount storedAsShown(const QVariant& stored)
{
    return Amount::asShown(toNumber(stored));
}

// A column's last value and the text written for it: a bill's lines repeat their rates,
// quantities and days, and a repeated value then costs no writing and no new text.
template <typename Value>
class LastText {
public:
    template <typename Write>
    const QString& of(const Value& value, Write write)
    {
        if (!last_ || !(*last_ == value)) {
            last_ = value;
            text_ = write(value);
        }
        return text_;
    }

private:
    std::optional<Value> last_;
    QString text_;
};

} // namespace

namespace {

// A master's name read beside the row that names it: the first row of the code (matched as the
// key matches it, in any case; the code trimmed, or only its trailing blanks cut), its name never
// null, so that a null answer means there is no such row.
enum class CodeCut { Both, Trailing };
QString billLoadJoinedName(const char* table, const char* codeColumn, const char* alias, CodeCut cut = CodeCut::Both,
                           const char* field = "name")
{
    const Dialect& dialect = dbConnection().dialect();
    const QString column = QStringLiteral("BILLS.") + QString::fromLatin1(codeColumn);
    return QStringLiteral("(select coalesce(%1, '') from %2 where code = %3 limit 1) as %4")
        .arg(QString::fromLatin1(field), QString::fromLatin1(table),
             cut == CodeCut::Both ? dialect.trimmedCode(column) : dialect.rightTrimmedCode(column),
             QString::fromLatin1(alias));
}

// The joined name, or the fallback when no master row has the code.
QString billLoadNameOr(const Recordset& rs, const char* alias, const QString& fallback)
{
    const QVariant value = rs.value(QString::fromLatin1(alias));
    return isNull(value) ? fallback : nullToText(value);
}

} // namespace

bool loadBillHeader(IpdBill& b, bool& discharged, const QDateTime& openedAt)
{
    // The header and every name it shows in one statement.
    const QStringList names = {
        billLoadJoinedName("sourcemast", "Source", "zz_sourcename", CodeCut::Trailing),
        billLoadJoinedName("PATIENT", "pcode", "zz_patientpre", CodeCut::Both, "pre"),
        billLoadJoinedName("PATIENT", "pcode", "zz_patientname"),
        billLoadJoinedName("CONSMAST", "cons", "zz_consname"),
        billLoadJoinedName("CONSMAST", "consinch", "zz_inchargename"),
        billLoadJoinedName("CONSMAST", "surgeon", "zz_surgeonname"),
        billLoadJoinedName("PACKMAST", "packcode", "zz_packagename"),
    };
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select BILLS.*, ") + names.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from BILLS where patno = ?"),
                                             {b.Text1.trimmed()}));
    if (rs.eof())
        return false;
    const QDateTime now = openedAt.isValid() ? openedAt : serverDate();
    b.tdisby = text(rs, "disby");
    b.tnodays = numberText(toNumber(rs.value(QStringLiteral("NODAYS"))));
    b.tbillno = text(rs, "billno");
    b.billTaxCategory = text(rs, "taxCategory");
    b.billTaxablePercent = toNumber(rs.value(QStringLiteral("taxablep")));
    b.billServiceTaxAmount = Amount::rounded(toNumber(rs.value(QStringLiteral("Servicetaxamt"))));
    b.lblservicetaxamount = b.billServiceTaxAmount;
    b.billTaxableAmount = Amount::rounded(toNumber(rs.value(QStringLiteral("taxableAmt"))));
    b.tbdttime = toDateValue(rs.value(QStringLiteral("bdate")), now);
    b.tpcode = text(rs, "pcode");
    b.Text2 = text(rs, "Source");
    b.sname = billLoadNameOr(rs, "zz_sourcename", b.Text2).trimmed();
    b.tcommbill = text(rs, "COMMBILL");
    if (!isNull(rs.value(QStringLiteral("zz_patientname"))))
        b.tpname = text(rs, "zz_patientpre").trimmed() + QLatin1Char(' ') + text(rs, "zz_patientname").trimmed();
    b.txtInsCompCode = text(rs, "InsCompCode");
    b.tpolicyno = text(rs, "Policyno");
    b.consauth = text(rs, "consauth");
    b.tcasetype = text(rs, "casetype");
    b.tpanel = text(rs, "panel");
    b.tdept = text(rs, "dept");
    b.Txtroomcat = text(rs, "IPRoomCatg");
    b.Tdisease = text(rs, "disease");
    b.Tccode = text(rs, "cons");
    b.tcname = billLoadNameOr(rs, "zz_consname", b.tcname);
    b.tbilldate = date(rs, "billdate");
    b.tpanelid = text(rs, "hsno");
    const QDateTime admission = date(rs, "admission");
    b.tadmdttime = localDateTime(admission.date(), QTime(admission.time().hour(), admission.time().minute()));
    b.Tdiab = text(rs, "diabetes");
    b.Tallergy = text(rs, "allergies");
    b.tpatstatus = text(rs, "patstatus");
    b.thyp = text(rs, "htension");
    b.tconscharge = text(rs, "consinch");
    b.lblconsname = billLoadNameOr(rs, "zz_inchargename", b.lblconsname);
    b.tsurcharge = text(rs, "surgeon");
    b.lblsurname = billLoadNameOr(rs, "zz_surgeonname", b.lblsurname);
    b.Tprocedure = text(rs, "prcdure");
    b.twitness = text(rs, "wname");
    b.Twaddress = text(rs, "waddress");
    b.Twrelation = text(rs, "wrelation");
    discharged = text(rs, "discharge").trimmed().toUpper() == u"Y";
    b.tdisch = discharged;
    b.tdisdttime = discharged ? date(rs, "disdate") : now;
    b.twt = text(rs, "wtadmn");
    b.twtdis = text(rs, "wtdis");
    b.topdttime = date(rs, "opdate");
    b.tdiscussion = text(rs, "discussion");
    b.tdissumm = text(rs, "summary");
    b.finalBill = text(rs, "finalize").trimmed().toUpper() == u"Y";
    // The stored amounts as the window shows them.
    b.tconsp = toNumber(rs.value(QStringLiteral("consp")));
    b.tconsa = storedAsShown(rs.value(QStringLiteral("consa")));
    b.concessionShown = ConcessionShown::WorkedOut;
    b.ttotamt = storedAsShown(rs.value(QStringLiteral("totalamt")));
    b.tnetp = storedAsShown(rs.value(QStringLiteral("amt")));
    b.tdptcons = storedAsShown(rs.value(QStringLiteral("dptcons")));
    b.tpackage = text(rs, "packcode").trimmed();
    b.packageFreeDays = int(roundHalfEven(toNumber(rs.value(QStringLiteral("freedays")))));
    b.tpackdateto = date(rs, "packdateto");
    b.tpackdatefrom = date(rs, "packdateFROM");
    b.lblpackage = b.tpackage.isEmpty() ? QString() : billLoadNameOr(rs, "zz_packagename", QString());
    b.targetLinkNo = text(rs, "TARGLINKNO").trimmed();
    return true;
}

IpdOpening openIpdBill(IpdBill& bill, const QString& user, const EditMark* takeOverFrom)
{
    IpdOpening opening;
    // No registration: the mark finds no row to take and no holder (NotFound).
    if (!takeOverFrom) {
        opening.mark = takeEditMark(bill.Text1, user);
    } else {
        EditMark shown = *takeOverFrom;
        if (!takeOverEditMark(bill.Text1, shown, user))
            shown = takeEditMark(bill.Text1, user);
        opening.mark = shown;
    }
    if (!opening.mark.taken) {
        // The row may have gone in between: then there is nothing to open either.
        opening.outcome = opening.mark.holder.trimmed().isEmpty() ? OpenOutcome::NotFound : OpenOutcome::Held;
        return opening;
    }
    bill.markHolder = user;
    bill.markToken = opening.mark.token;
    if (!loadBillHeader(bill, opening.discharged, opening.mark.since))
        return opening;
    loadBillLines(bill, opening.discharged);
    opening.dischargeClosed = opening.discharged && isDayClosed(bill.tdisdttime, false);
    showPAyments(bill);
    bill.refundTotal = {};
    bill.creditTotal = {};
    bill.debitTotal = {};
    updaterfnd_credit(bill);
    opening.outcome = OpenOutcome::Opened;
    return opening;
}

void loadBillLines(IpdBill& b, bool discharged)
{
    const QString patno = b.Text1.trimmed();

    // Every stored line in one statement, read row by row: the ordinary service lines (by bill
    // date) and the room stays and room services (by their start), each with its consultant's
    // name. The room lines are kept aside and put in after the ordinary ones once the read is
    // done, as their first stay's rate is asked of the database; so the two kinds need no order
    // between them. The dates come as their stored text, read as a day and a time by each cell
    // (the driver's own date-times cost more than the rest of the line). A line of no consultant
    // asks for no name (the grid shows none).
    const QString roomLine = QStringLiteral("not ") + kOrdinaryLine;
    const Dialect& dialect = dbConnection().dialect();
    const auto stored = [&](const char* column) {
        return dialect.dateAsStoredText(QString::fromLatin1(column)) + QStringLiteral(" as ") +
               QString::fromLatin1(column);
    };
    const SqlFragment sql(
        QStringLiteral("select cons, %3, consp, icode, rate, LABNO, qty, amt, descr, packcode, %4, %5, "
                       "chemsno, dailysno, USERNAME, TABVAL, DOCTYPE, SURGERYCODE, TRID, power, "
                       "case when %1 then %6 end as packstdate, "
                       "case when %1 then %7 end as packendate, case when %1 then 1 else 0 end as zz_roomline, "
                       "case when cons <> '' then (select coalesce(name, '') from CONSMAST "
                       "where CONSMAST.code = %2 limit 1) end as zz_consname from BILLTR where patno = ? "
                       "order by case when %1 then BILLTR.fromdate else BILLTR.bdate end, length(sno), sno")
            .arg(roomLine, dialect.trimmedCode(QStringLiteral("BILLTR.cons")), stored("bdate"), stored("fromdate"),
                 stored("todate"), dialect.dateAsStoredText(QStringLiteral("packstdate")),
                 dialect.dateAsStoredText(QStringLiteral("packendate"))),
        {patno});
    const QHash<QString, ColType> computed = {{QStringLiteral("zz_roomline"), ColType::BigInt},
                                              {QStringLiteral("zz_consname"), ColType::VarChar}};

    // The columns by position, looked up once for the whole grid.
    struct Columns {
        int cons, bdate, consp, icode, rate, labno, qty, amt, descr, packcode, fromdate, todate, chemsno, dailysno,
            user, tabval, doctype, surgery, trid, roomLine, consName;
    };
    std::optional<Columns> at;
    struct {
        LastText<std::pair<QDate, QTime>> date, fromDate, toDate;
        LastText<double> qty, discount, dailySno;
    } last;
    QList<MemoryField> roomFields;
    QList<QVariantList> roomLines;

    // Grid row r stands in lines[r - 1]; the heading is row 0. The lines are written here and
    // handed to the grid at once, which then counts them in its sums.
    QList<BillRow> lines = b.services.rows();
    const BillRow emptyLine = b.services.emptyRow();
    int r = 1;
    forEachRow(
        sql,
        [&](const Recordset& line) {
            if (!at) {
                const auto column = [&](const char* name) { return line.fieldIndex(QString::fromLatin1(name)); };
                at = Columns{column("cons"),     column("bdate"),    column("consp"),       column("icode"),
                             column("rate"),     column("LABNO"),    column("qty"),         column("amt"),
                             column("descr"),    column("packcode"), column("fromdate"),    column("todate"),
                             column("chemsno"),  column("dailysno"), column("USERNAME"),    column("TABVAL"),
                             column("DOCTYPE"),  column("SURGERYCODE"), column("TRID"),     column("zz_roomline"),
                             column("zz_consname")};
            }
            if (line.number(at->roomLine) != 0) {
                if (roomFields.isEmpty())
                    for (int i = 0; i < line.fieldCount(); ++i)
                        roomFields.append(MemoryField{line.field(i).name, line.field(i).colType});
                QVariantList values;
                for (int i = 0; i < line.fieldCount(); ++i)
                    values.append(line.value(i));
                roomLines.append(values);
                return;
            }
            const auto textAt = [&](int index) { return line.text(index); };
            const auto numberAt = [&](int index) { return line.number(index); };
            // A date cell's text straight from the stored day and time (no local date-time made).
            const auto gridDateAt = [&](int index, LastText<std::pair<QDate, QTime>>& last) {
                std::pair<QDate, QTime> stored;
                line.dayAndTime(index, stored.first, stored.second);
                return last.of(stored, [](const auto& day) { return gridDateTime(day.first, day.second); });
            };
            const auto number = [](double value) { return numberText(value); };
            if (r == lines.size())
                lines << emptyLine << emptyLine;
            BillRow& row = lines[r - 1];
            row.setText(service_col::Date, gridDateAt(at->bdate, last.date));
            const QString service = textAt(at->icode);
            row.setText(service_col::Service, service);
            row.setAmount(service_col::Rate, Amount::asShown(numberAt(at->rate)));
            row.setText(service_col::Qty, last.qty.of(numberAt(at->qty), number));
            row.setAmount(service_col::Amount, Amount::asShown(numberAt(at->amt)));
            row.setText(service_col::Name, textAt(at->descr).trimmed());
            row.setText(service_col::Discount, last.discount.of(toNumber(textAt(at->consp).trimmed()), number));
            row.setText(service_col::FromDate, gridDateAt(at->fromdate, last.fromDate));
            row.setText(service_col::ToDate, gridDateAt(at->todate, last.toDate));
            const QString consultant = textAt(at->cons).trimmed();
            row.setText(service_col::ConsCode, consultant);
            if (!consultant.isEmpty())
                row.setText(service_col::ConsName, textAt(at->consName));
            const QString packcode = textAt(at->packcode);
            row.setText(service_col::Package, packcode);
            if (!service.isEmpty() && service == packcode) {
                BillRow package = b.packages.emptyRow();
                package.setText(package_col::Package, packcode);
                package.setText(package_col::Name, QStringLiteral(" "));
                package.setText(package_col::DateFrom, gridDay(toDateValue(line.value(at->fromdate))));
                package.setText(package_col::DateTo, gridDay(toDateValue(line.value(at->todate))));
                package.setText(package_col::OldEntry, QStringLiteral("Y"));
                package.setText(package_col::Consultant, textAt(at->cons));
                b.packages.appendRow(package);
            }
            row.setText(service_col::RefNo, textAt(at->chemsno));
            row.setText(service_col::DailySno, last.dailySno.of(numberAt(at->dailysno), number));
            row.setText(service_col::OldEntry, QStringLiteral("Y"));
            row.setText(service_col::UserName, textAt(at->user));
            row.setText(service_col::TabVal, textAt(at->tabval));
            row.setText(service_col::SurgeryCode, textAt(at->surgery));
            row.setText(service_col::DocType, textAt(at->doctype));
            row.setText(service_col::LabNo, textAt(at->labno));
            row.setText(service_col::TransId, textAt(at->trid));
            ++r;
        },
        computed);

    if (roomLines.isEmpty()) {
        b.services.setRows(lines);
        return;
    }
    Recordset rooms = memoryRows(roomFields, roomLines);
    QList<BillRow> stays;
    RoomStay lastStay;
    double lastStayDays = 0;
    for (; !rooms.eof(); rooms.moveNext()) {
        const QString icode = text(rooms, "icode");
        const QString power = text(rooms, "power");
        if (icode.trimmed().toUpper() == power.trimmed().toUpper()) {
            if (stays.isEmpty()) {
                b.troomno = icode;
                QDateTime when = b.tadmdttime;
                bool opdFlag = false;
                b.troomcharges = formatAmount(
                    GetServrate(icode, b.tpcode, patno, when, nullptr, nullptr, b.tpanel, opdFlag, QString()));
            }
            // The stay's rate and charges shown as their stored numbers: the rate held to the paisa by
            // the shared rounding, the charges as the amount style shows them (as the save stores them).
            BillRow stay(room_col::Count);
            using namespace room_col;
            stay.setText(RoomNo, icode);
            stay.setText(Date, gridDateTimeShort(date(rooms, "fromdate")));
            stay.setText(Vacant, gridDateTimeShort(date(rooms, "todate")));
            stay.setText(Days, numberText(toNumber(rooms.value(QStringLiteral("qty")))));
            stay.setAmount(Rate, Amount::rounded(toNumber(rooms.value(QStringLiteral("rate")))), AmountShown::AsNumber);
            stay.setText(Discount, numberText(toNumber(rooms.value(QStringLiteral("consp")))));
            stay.setAmount(Charges, storedAsShown(rooms.value(QStringLiteral("amt"))), AmountShown::AsNumber);
            stay.setText(Package, text(rooms, "packcode"));
            stay.setText(PackStart, gridDateTime(date(rooms, "packstdate")));
            stay.setText(PackEnd, gridDateTime(date(rooms, "packendate")));
            stay.setText(OldEntry, QStringLiteral("Y"));
            stay.setText(User, text(rooms, "USERNAME"));
            stay.setText(Consultant, text(rooms, "cons"));
            stays.append(stay);
            lastStay = RoomStay{date(rooms, "fromdate"),
                                {},
                                stay.text(Package),
                                date(rooms, "packstdate"),
                                date(rooms, "packendate"),
                                toNumber(rooms.value(QStringLiteral("rate")))};
            lastStayDays = toNumber(rooms.value(QStringLiteral("qty")));
            continue;
        }
        while (r >= lines.size())
            lines << emptyLine;
        BillRow& row = lines[r - 1];
        row.setText(service_col::Date, gridDateTime(date(rooms, "fromdate")));
        row.setText(service_col::Service, icode);
        row.setAmount(service_col::Rate, storedAsShown(rooms.value(QStringLiteral("rate"))));
        row.setText(service_col::Qty, numberText(toNumber(rooms.value(QStringLiteral("qty")))));
        row.setAmount(service_col::Amount, storedAsShown(rooms.value(QStringLiteral("amt"))));
        row.setText(service_col::Name, text(rooms, "descr").trimmed());
        row.setText(service_col::Discount, numberText(toNumber(text(rooms, "consp").trimmed())));
        row.setText(service_col::InRoom, power.trimmed());
        row.setText(service_col::FromDate, gridDateTime(date(rooms, "fromdate")));
        row.setText(service_col::ToDate, gridDateTime(date(rooms, "todate")));
        row.setText(service_col::Package, text(rooms, "packcode"));
        row.setText(service_col::OldEntry, QStringLiteral("Y"));
        row.setText(service_col::UserName, text(rooms, "USERNAME"));
        ++r;
    }
    b.services.setRows(lines);
    b.rooms.setRows(stays);
    if (discharged || b.rooms.rows().isEmpty())
        return;
    // The patient is still in the last room: its stay is charged up to the moment the bill was
    // opened, as every balance charges it. Opening the bill tells nothing of an unknown checkout
    // type (it is counted as 97 all the same); the counts the clerk asks for do.
    b.rooms.setCell(int(b.rooms.rowCount()) - 1, room_col::Vacant, QString());
    CheckoutRules rules = readCheckoutRules();
    rules.typeToldUnknown = true;
    chargeOpenStay(b, int(b.rooms.rowCount()) - 1, lastStay, lastStayDays, b.tdisdttime, rules);
}

void showPAyments(IpdBill& b)
{
    b.payments = paymentGrid();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select bdate, rectno, amt, paymode, chqno, chqdt, bankname, cancel from PAYMENT "
                                   "where patno = ? and ptype in "),
                    {b.Text1.trimmed()}) +
        sqlInList(paymentKindCodes(payment_kind::Payments), false, false, QString(), true));
    QList<BillRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        BillRow row = b.payments.emptyRow();
        row.setText(payment_col::Date, gridDateTimeShort(date(rs, "bdate")));
        row.setText(payment_col::ReceiptNo, text(rs, "rectno"));
        row.setAmount(payment_col::Amount, storedAsShown(rs.value(QStringLiteral("amt"))));
        const QString paymode = text(rs, "paymode");
        row.setText(payment_col::Paymode, paymode);
        if (paymode != u"C") {
            row.setText(payment_col::Chqno, text(rs, "chqno"));
            row.setText(payment_col::Chqdt, QLocale::c().toString(date(rs, "chqdt").date(), QStringLiteral("dd/MMM/yyyy")));
            row.setText(payment_col::Bank, text(rs, "bankname"));
        }
        if (text(rs, "cancel").trimmed().toUpper() == u"Y")
            row.setText(payment_col::Cancelled, QStringLiteral("Y"));
        rows.append(row);
    }
    if (!rows.isEmpty())
        b.payments.setRows(rows);
    updtpaystat(b);
    updtbalancecaption(b);
}

void updaterfnd_credit(IpdBill& b)
{
    // The one payment sum: cancelled rows count nowhere.
    const PaymentGroupSums sums = sumPaymentGroupsBefore(b.Text1.trimmed(), openUpperBound());
    b.creditTotal = Amount::rounded(sums.credit);
    b.refundTotal = Amount::rounded(sums.refund);
    b.debitTotal = Amount::rounded(sums.debit);
    b.trefamt = b.refundTotal;
    b.tcrnote = b.creditTotal;
    updtbalancecaption(b);
}

void addDefaultAdmissionServices(IpdBill& b, const QString& user)
{
    for (int k = 1; k <= 2; ++k) {
        const QString code = getTuning(QStringLiteral("syodefserv%1").arg(k), QString());
        if (code.trimmed().isEmpty())
            continue;
        b.services.appendEmptyRows(1);
        QDateTime when = b.tadmdttime;
        bool opdFlag = false;
        // The rate as its cell shows it, and the amount of one.
        const Amount rate = Amount::asShown(
            GetServrate(code, b.tpcode, b.Text1.trimmed(), when, nullptr, nullptr, b.tpanel, opdFlag, QString()));
        using namespace service_col;
        const int row = k - 1;
        b.services.setCell(row, Date, gridDateTime(b.tadmdttime));
        b.services.setCell(row, Service, code);
        b.services.setAmount(row, Rate, rate);
        b.services.setCell(row, Qty, QStringLiteral("1"));
        b.services.setAmount(row, service_col::Amount, rate);
        b.services.setCell(row, Name, lookupByCode(code, QStringLiteral("Service")));
        b.services.setCell(row, Discount, QStringLiteral("0"));
        b.services.setCell(row, FromDate, gridDateTime(b.tadmdttime));
        b.services.setCell(row, ToDate, gridDateTime(b.tadmdttime));
        b.services.setCell(row, UserName, user);
    }
}

} // namespace vitalora
