// A saved OPD bill opened again (its lines, patient and receipt read back), its accounts vouchers,
// the plain receipt of the text printer, and the rate rule its save checks.

#include "opd/opd_billing.h"

#include "billing/bill_checks.h"
#include "billing/money_guards.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "printing/print_target.h"

#include <QMultiHash>
#include <functional>

namespace vitalora {

// Builds one credit for each account the services belong to and one debit for the whole bill.
// outcome turns false when a service has no account: the loop then stops, and the total already
// holds that line while no credit does, so the caller must read outcome before using the vouchers.
Collection<ZqVoucher> opdBillVouchers(const OpdBill& b, const QString& linkNo, bool& outcome)
{
    outcome = true;
    QStringList codes;
    QHash<QString, Amount> sums;
    Amount total;
    for (const auto& [row, line] : b.lines()) {
        // The net of the whole line, quantity included, as printed: the amount style's rounding.
        const Amount net = Amount::asShown((100 - toNumber(line.value(opd_col::Concession))) *
                                           line.rateOr0().toDouble() * toNumber(line.value(opd_col::Qty)) / 100);
        total += net;
        const QString code = getServiceTargetCode(line.value(opd_col::Service).trimmed()).trimmed();
        if (code.isEmpty()) {
            outcome = false;
            break;
        }
        // Must be asked before the sum below is touched, since that creates the entry. codes keeps
        // the accounts in the order and spelling first met, while sums ignores case: 100 on "Lab"
        // and 50 on "LAB" give one credit of 150 to "Lab".
        if (!sums.contains(code.toUpper()))
            codes.append(code);
        sums[code.toUpper()] += net;
    }
    Collection<ZqVoucher> vouchers;
    // The values common to credits and debit; linkNo in VCODE ties the vouchers of one bill
    // together.
    const auto voucher = [&](const QString& account, Amount amount, const char* drcr) {
        ZqVoucher v;
        v.acode = account;
        v.amt = amount.toDouble();
        v.billno = b.tbillno;
        v.drcr = QString::fromLatin1(drcr);
        v.patno = b.billPatno;
        v.PTYPE = QStringLiteral("O");
        v.tc = QStringLiteral("SI");
        v.VCODE = linkNo;
        v.vdate = b.tdate;
        return v;
    };
    for (const QString& code : codes)
        vouchers.add(voucher(code, sums.value(code.toUpper()), "C"));
    // The panel owes the bill; without a panel the debit goes to the account PCA. Only this
    // voucher carries the receipt number and the bill number as its reference.
    ZqVoucher debit = voucher(blank(b.tpanel) ? QStringLiteral("PCA") : b.tpanel, total, "D");
    debit.rectno = b.trcptno;
    debit.refno = b.tbillno;
    vouchers.add(debit);
    return vouchers;
}

namespace {

// A stored amount as the window shows it: in the amount style, which a loaded box takes as it shows.
Amount shownAmount(const QVariant& stored)
{
    return Amount::asShown(toNumber(stored));
}

// The patient's values of the bill, value(column) giving the patient's column.
void takePatient(OpdBill& b, const std::function<QVariant(const char*)>& value)
{
    // The columns come through a callback because the two callers name them differently: plain
    // names from a PATIENT record, names beginning with zpt from the joined bill row.
    const auto text = [&](const char* column) { return nullToText(value(column)); };
    b.tname = text("name");
    b.tpatname = b.tname;
    b.tage = numberText(toNumber(value("age")));
    b.tmons = numberText(toNumber(value("mons")));
    b.tdays = numberText(toNumber(value("days")));
    // A patient stored without a sex is loaded as "M".
    b.TSEX = blank(text("sex")) ? QStringLiteral("M") : text("sex").trimmed();
    b.cmbpre = text("pre");
    b.taddr1 = text("addr1");
    b.taddr2 = text("addr2");
    b.taddr3 = text("state");
    b.tphone1 = text("phone1");
    b.tphone2 = text("phone2");
}

// The bill's receipt: its amount, pay mode with the mode's name, and a cheque's number, date and bank.
void takeReceipt(OpdBill& b, const QVariant& amount, const QVariant& payMode, const QVariant& payModeName,
                 const QVariant& chequeNo, const QVariant& chequeDate, const QVariant& bank)
{
    b.Text5.set(shownAmount(amount));
    // Read back from Text5 rather than from the stored value, so both boxes hold the same amount.
    b.PaidAmt.set(b.Text5.value());
    b.Text1 = nullToText(payMode);
    b.payModeName = nullToText(payModeName);
    // The mode is compared trimmed and in any case. For mode C the cheque fields keep what the
    // form already held.
    if (trimmedUpper(b.Text1) != u"C") {
        b.Text2 = nullToText(chequeNo);
        b.TEXT3 = toDateValue(chequeDate);
        b.Text4 = nullToText(bank);
    }
}

void finishLoading(OpdBill& b, const QString& cardNo, bool receiptRead)
{
    if (!receiptRead)   // the name of the mode the form starts with
        b.payModeName = lookupByCode(b.Text1.trimmed(), QStringLiteral("PAYTYPE"));
    // Last step of both ways of loading, with or without a bill row. It relies on patno and rectno
    // being already taken from the bill's lines.
    b.billPatno = b.patno;
    // The number shown is the card number when the bill has one; billPatno above keeps the
    // registration number itself, which the vouchers and the rate check use.
    b.topdno = blank(cardNo) ? b.patno : cardNo;
    b.trcptno = b.rectno;
    // Kept apart from trcptno, which may be changed later, so that receiptNumberIssued can tell
    // the bill's own receipt from another one.
    b.loadedReceipt = b.rectno;
    // Called last, when the amounts and the receipt are in place.
    applyPaidAmount(b);
}

// A saved bill's lines without their bill row: the concession authority's name (of the code
// consBy), the patient of the code the bill holds and the receipt, each read apart.
void loadSavedBillApart(OpdBill& b, const QVariant& consBy)
{
    // The code is bound three times because the lookup expression repeats the placeholder it is
    // given; the number of bound values must follow that expression if it changes.
    Recordset authority = openRecordset(SqlFragment(
        QStringLiteral("select ") +
            lookupByCodeColumn(QStringLiteral("CONCAUTH"), QStringLiteral("?"), QStringLiteral("zconsbyname")),
        {consBy, consBy, consBy}));
    b.concessionAuthorityName = nullToText(authority.value(QStringLiteral("zconsbyname")));
    Recordset patient =
        openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {b.tpcode.trimmed()}));
    // When the patient is not found, the values the form already has are left alone.
    if (!patient.eof())
        takePatient(b, [&](const char* column) { return patient.value(QString::fromLatin1(column)); });
    Recordset payment =
        openRecordset(SqlFragment(QStringLiteral("select PAYMENT.*, ") +
                                      lookupByCodeColumn(QStringLiteral("PAYTYPE"), QStringLiteral("PAYMENT.PAYMODE"),
                                                         QStringLiteral("zpaymodename")) +
                                      QStringLiteral(" from PAYMENT where RECTNO = ?"),
                                  {b.rectno.trimmed()}));
    // A bill without a receipt number has no receipt, even if the query finds a payment stored
    // under an empty number.
    const bool receiptRead = !b.rectno.isEmpty() && !payment.eof();
    if (receiptRead)
        takeReceipt(b, payment.value(QStringLiteral("amt")), payment.value(QStringLiteral("PAYMODE")),
                    payment.value(QStringLiteral("zpaymodename")), payment.value(QStringLiteral("CHQNO")),
                    payment.value(QStringLiteral("chqdt")), payment.value(QStringLiteral("bankname")));
    // The card number stands on the bill row, so none is given here and topdno becomes the
    // registration number.
    finishLoading(b, QString(), receiptRead);
}

}  // namespace

// Fills b from the lines first and then from the bill row, the patient and the payment. The lines
// decide the result: without them it is false, with them it is true even if the bill row is
// absent.
bool loadSavedBill(OpdBill& b)
{
    // The registration number wins when both numbers are set; the receipt number is used only when
    // patno is blank.
    const bool byPatno = !blank(b.patno);
    // The lines with their consultants' names (the code when the master has none) and lab codes: the
    // columns the bill shows (the last line's for the bill's own values), not the line's many others.
    const SqlFragment sql =
        SqlFragment(QStringLiteral(
            "select BILLTR.Icode, BILLTR.CONS, BILLTR.descr, BILLTR.rate, BILLTR.qty, BILLTR.consp, BILLTR.labno, "
            "BILLTR.TABVAL, BILLTR.doctype, BILLTR.bdate, BILLTR.patno, BILLTR.rectno, BILLTR.ConsBy, BILLTR.consdetl, "
            "BILLTR.rmks, BILLTR.billno, BILLTR.SURGERYCode, CONSMAST.name as zconsname, CONSMAST.code as zconscode, "
            "(select max(MAPLAB.lcode) from MAPLAB where MAPLAB.acode = BILLTR.icode) as zlabcode "
            "from BILLTR left join CONSMAST on CONSMAST.code = BILLTR.cons where ")) +
        (byPatno ? SqlFragment(QStringLiteral("BILLTR.PATNO = ?"), {b.patno.trimmed()})
                 : SqlFragment(QStringLiteral("BILLTR.RECTNO = ?"), {b.rectno.trimmed()})) +
        QStringLiteral(" order by BILLTR.PSNO");
    Recordset lines = openRecordset(sql);
    // Nothing in b has been changed up to here, so a bill that is not found leaves the form's
    // values as they were.
    if (lines.eof())
        return false;
    b.rows.clear();
    const auto text = [&](const char* column) { return nullToText(lines.value(QString::fromLatin1(column))); };
    // The columns every line is read from, found once among the line's many.
    const auto column = [&](const char* name) { return lines.fieldIndex(QString::fromLatin1(name)); };
    const int icode = column("Icode"), cons = column("CONS"), descr = column("descr"), rate = column("rate"),
              qty = column("qty"), consCode = column("zconscode"), consName = column("zconsname"),
              consp = column("consp"), labno = column("labno"), labCode = column("zlabcode"),
              tabval = column("TABVAL"), doctype = column("doctype");
    // These read whichever line the recordset stands on, so they follow moveNext in the loop.
    const auto textAt = [&](int index) { return nullToText(lines.value(index)); };
    const auto numberAt = [&](int index) { return toNumber(lines.value(index)); };
    for (; !lines.eof(); lines.moveNext()) {
        const QString consultant = textAt(cons);
        OpdRow row;
        // Cells are assigned by index, which needs a new OpdRow to come with all its columns
        // already there.
        QStringList& cells = row.cells;
        cells[opd_col::Service] = textAt(icode);
        cells[opd_col::Name] = textAt(descr);
        // The rate goes into the row's own amount and not into a cell like the other columns.
        row.rate = shownAmount(lines.value(rate));
        cells[opd_col::Qty] = numberText(numberAt(qty));
        cells[opd_col::Consultant] = consultant;
        // The test is on the master's code and not on its name, so a consultant who is in the
        // master with an empty name is not taken for a missing one.
        cells[opd_col::ConsultantName] = isNull(lines.value(consCode)) ? consultant.trimmed() : textAt(consName);
        cells[opd_col::Concession] = numberText(numberAt(consp));
        cells[opd_col::LabNo] = textAt(labno);
        cells[opd_col::LabCode] = textAt(labCode);
        cells[opd_col::TabVal] = numberText(numberAt(tabval));
        cells[opd_col::DocType] = textAt(doctype);
        b.rows.append(row);
    }
    b.rows.append(OpdRow()); // an empty row follows the lines
    // The bill's own values as its last line holds them.
    lines.moveLast();
    // The loop ended past the last line, so the recordset had to be set back on it before these
    // reads.
    b.tdate = toDateValue(lines.value(QStringLiteral("bdate")));
    b.billDate = b.tdate;
    // The hour has no leading zero: five past nine in the morning gives "9:05".
    b.billTimeText = b.tdate.toString(QStringLiteral("H:mm"));
    // For a bill opened by its receipt number this is where the registration number becomes known,
    // and the bill row below is searched by it.
    b.patno = text("patno").trimmed();
    b.rectno = text("rectno").trimmed();
    b.Text6 = text("ConsBy");
    // Kept as the raw value beside the text in Text6, because it is bound to the lookups of the
    // authority's name.
    const QVariant consBy = lines.value(QStringLiteral("ConsBy"));
    b.tconsdescr = text("consdetl");
    b.Text7 = text("rmks");
    b.tbillno = text("billno");
    b.tsurgery = text("SURGERYCode");
    // Lines may differ in concession: with 10 on the first line and 5 on the last, the bill shows
    // 5.
    b.tconsp = numberText(toNumber(lines.value(QStringLiteral("consp"))));

    // The bill row's columns the bill shows, with the names of its codes, the concession authority's
    // name (of the last line's code), the patient and the bill's receipt, in one read.
    const QString receiptAt = b.rectno.trimmed();
    // The bound values must stand in the order of their placeholders: the authority's code three
    // times, the receipt number, the registration number. Both joins are left joins, so a bill
    // without patient or receipt still gives its row. The payment part yields at most one row, so
    // joining it on 1 = 1 cannot multiply the bill. Its constant zreceipt is there to be null when
    // no payment was found, and the z names keep these columns apart from those of BILLS.
    Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select BILLS.Roomno, BILLS.effpanel, BILLS.TYPEOPD, BILLS.pcode, BILLS.amt, "
                                   "BILLS.totalamt, BILLS.dptcons, BILLS.panel, BILLS.cons, BILLS.Consname, "
                                   "BILLS.taxCategory, BILLS.taxablep, BILLS.Servicetaxamt, BILLS.taxableAmt, BILLS.hsno, "
                                   "BILLS.typ, BILLS.CASHCREDIT, BILLS.cardno, ") +
                    lookupByCodeColumn(QStringLiteral("CONSMAST"), QStringLiteral("BILLS.cons"), QStringLiteral("zrefname")) +
                    u',' + lookupByCodeColumn(QStringLiteral("panel"), QStringLiteral("BILLS.panel"), QStringLiteral("zpanelname")) +
                    u',' +
                    lookupByCodeColumn(QStringLiteral("panel"), QStringLiteral("BILLS.effpanel"), QStringLiteral("zeffpanelname")) +
                    u',' + lookupByCodeColumn(QStringLiteral("CONCAUTH"), QStringLiteral("?"), QStringLiteral("zconsbyname")) +
                    QStringLiteral(", zpt.code as zptcode, zpt.name as zptname, zpt.age as zptage, zpt.mons as zptmons, "
                                   "zpt.days as zptdays, zpt.sex as zptsex, zpt.pre as zptpre, zpt.addr1 as zptaddr1, "
                                   "zpt.addr2 as zptaddr2, zpt.state as zptstate, zpt.phone1 as zptphone1, "
                                   "zpt.phone2 as zptphone2, zpay.* from BILLS left join PATIENT zpt on zpt.code = ") +
                        dbConnection().dialect().trimmedCode(QStringLiteral("BILLS.pcode")) +
                        QStringLiteral(" left join (select 1 as zreceipt, amt as zpayamt, PAYMODE as zpaymode, "
                                       "CHQNO as zchqno, chqdt as zchqdt, bankname as zbankname, ") +
                        lookupByCodeColumn(QStringLiteral("PAYTYPE"), QStringLiteral("PAYMENT.PAYMODE"),
                                           QStringLiteral("zpaymodename")) +
                        QStringLiteral(" from PAYMENT where RECTNO = ? limit 1) zpay on 1 = 1 where BILLS.PATNO = ?"),
                    {consBy, consBy, consBy, receiptAt, b.patno}));
    if (bill.eof()) {
        // No bill row: the concession authority, the patient of the code the form holds and the
        // receipt read apart.
        loadSavedBillApart(b, consBy);
        // The lines were found, so the bill counts as loaded.
        return true;
    }
    QString cardNo;
    bool receiptRead = false;
    {
        // Inside this block text reads the bill row; it hides the outer text, which reads the
        // lines.
        const auto text = [&](const char* column) { return nullToText(bill.value(QString::fromLatin1(column))); };
        const auto amount = [&](const char* column) { return shownAmount(bill.value(QString::fromLatin1(column))); };
        b.concessionAuthorityName = text("zconsbyname");
        b.roomNo = text("Roomno");
        b.teffpanel = text("effpanel");
        b.opdType = text("TYPEOPD");
        b.tpcode = text("pcode");
        b.tnetp.set(amount("amt"));
        b.ttotamt.set(amount("totalamt"));
        b.tconsa.set(amount("dptcons"));
        b.txtpanel = text("panel");
        // Both hold the bill's panel but are read in different places: the vouchers debit tpanel,
        // while the rate check falls back on txtpanel when there is no effective panel.
        b.tpanel = b.txtpanel;
        b.panelName = text("zpanelname");
        b.effPanelName = text("zeffpanelname");
        b.txtref = text("cons");
        b.LREF = text("zrefname");
        // A referrer whose code gives no name in the master is shown by the name stored on the
        // bill.
        if (blank(b.LREF))
            b.LREF = text("Consname");
        b.trefby = b.txtref;
        b.taxCategory = text("taxCategory");
        b.taxablePercent = toNumber(bill.value(QStringLiteral("taxablep")));
        b.lblservicetaxamount.set(amount("Servicetaxamt"));
        b.taxAsLoaded = true;
        // Taken as stored, without the amount style that the amounts around it go through.
        b.taxableAmount = Amount::of(bill.value(QStringLiteral("taxableAmt")));
        b.tpanelid = text("hsno");
        b.tpanelid1 = b.tpanelid;
        b.patientKind = text("typ").trimmed();
        b.CASHCREDIT = text("CASHCREDIT");
        // An exact comparison: only the text CREDIT in capitals, without spaces around it, makes
        // the bill a credit bill.
        b.credit = b.CASHCREDIT == u"CREDIT";
        cardNo = text("cardno");
        // The joined code is null when no patient matched, and then the form's patient values
        // stay.
        if (!isNull(bill.value(QStringLiteral("zptcode"))))
            takePatient(b, [&](const char* column) { return bill.value(QStringLiteral("zpt") + QString::fromLatin1(column)); });
        // The marker column tells a missing payment from one whose own columns are null. As in the
        // separate read, an empty receipt number never counts as a receipt.
        receiptRead = !b.rectno.isEmpty() && !isNull(bill.value(QStringLiteral("zreceipt")));
        if (receiptRead)
            takeReceipt(b, bill.value(QStringLiteral("zpayamt")), bill.value(QStringLiteral("zpaymode")),
                        bill.value(QStringLiteral("zpaymodename")), bill.value(QStringLiteral("zchqno")),
                        bill.value(QStringLiteral("zchqdt")), bill.value(QStringLiteral("zbankname")));
    }
    finishLoading(b, cardNo, receiptRead);
    return true;
}

bool receiptNumberIssued(const OpdBill& b)
{
    // A blank number is normally no number at all, so the table is not asked. Where the settings
    // allow zero receipts it is looked up like any other.
    if (blank(b.trcptno) && !b.settings.zeroReceiptAllowed)
        return false;
    // A loaded bill's own receipt is no other receipt.
    if (b.oldentry && trimmedUpper(b.trcptno) == trimmedUpper(b.loadedReceipt))
        return false;
    // True means that a payment already holds this number, so it is taken by another receipt.
    return countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                     SqlFragment(QStringLiteral("rectno = ?"), {b.trcptno.trimmed()})) > 0;
}

void printRcpt(printTarget& w, const OpdBill& b, QObject* form)
{
    const QString boldOn = QString::fromLatin1(app().billBoldOn);
    const QString boldOff = QString::fromLatin1(app().billBoldOff);
    const QString symbol = getTuning(QStringLiteral("sycurrsymb"), QStringLiteral("Rs.")).trimmed();
    const QString currency = getTuning(QStringLiteral("sycurrsname"), QStringLiteral("Rupees")) + QStringLiteral(" ");
    // The words are made from the net payable, after the concession, and are used twice below.
    const QString words = amountInWords(b.tnetp.value().toDouble(), QStringLiteral("Paise"));
    // The heading has to be set before startreport, which begins the printing; endrepo at the end
    // closes it.
    w.PRINHEADER = true;
    w.setrepheader({QString::fromLatin1(app().rcptWideOn) + padCentre(QStringLiteral("RECEIPT"), 39) +
                        QString::fromLatin1(app().rcptCondensedOff),
                    QStringLiteral("\x1bG") + QStringLiteral("ReceiptNo :") + padLeft(b.trcptno, 10) + boldOff +
                        spaces(10) + QStringLiteral("Date: ") + b.tdate.toString(QStringLiteral("dd/MMM/yyyy"))});
    w.startreport(form);
    w.printline(QString());
    // Bills of patient kind G are printed without the OPD number and the referrer.
    if (b.patientKind != u"G") {
        w.printline(boldOn + QStringLiteral("OPD Nunmber : ") + b.topdno + boldOff);
        w.printline(boldOn + QStringLiteral("Refer By    : ") + b.LREF + boldOff);
    }
    w.printline(QStringLiteral("Received with Thanks from ") + boldOn + b.tpatname + boldOff);
    w.printline(QStringLiteral("Sum of ") + symbol + QStringLiteral(" ") + boldOn + words + boldOff);
    w.printline(QStringLiteral("Charges for "));
    // One row for each line with its name and its rate; the quantity is not printed.
    for (const auto& [row, line] : b.lines())
        w.printline(padLeft(line.value(opd_col::Name), 40) +
                    padRight(line.value(opd_col::Rate) + QStringLiteral(" /-"), 15));
    w.printline(QString());
    // Bold is switched on here and not off at the end of the row. The concession row ends it, or,
    // when there is no concession, the row with the amount in words.
    w.printline(boldOn + QStringLiteral("Total: ") + symbol + QStringLiteral(" ") + b.ttotamt.value().text() +
                QStringLiteral(" /-     "));
    if (b.tconsa.value() > Amount())
        w.printline(QStringLiteral("Concession : ") + symbol + QStringLiteral(" ") + b.tconsa.value().text() +
                    QStringLiteral(" /-  &  Net Payable : ") + symbol + QStringLiteral(" ") + b.tnetp.value().text() +
                    QStringLiteral(" /- ") + boldOff);
    w.printline(boldOn + currency + QStringLiteral(" ") + words + QStringLiteral(" only ") + boldOff);
    w.printline(QString());
    w.printline(spaces(20) + QStringLiteral("user ") + app().currentUser);
    w.endrepo();
}

// The rate rule inside the save: a user who may not change amounts keeps each line at the rate
// the rate rule gives it, or at a rate the line was stored with.
QString changedRateRefusal(const OpdBill& b, const QList<ServiceMasterRow>* masters)
{
    // The right is the logged-in user's and the stored setting's, never what the form filled in.
    if (moneyActFree(MoneyAct::TypeCharge))
        return {};
    // Without lines there is no rate to check, so neither the stored lines nor the rate rule are
    // read.
    if (!b.hasLines())
        return {};
    // The rates a correction's lines were stored with, by service.
    QMultiHash<QString, Amount> stored;
    // One service can stand on several lines at different rates, hence a hash with many values for
    // a key: if a service was stored at 100 and at 120, either rate is accepted. A new bill leaves
    // it empty, and each line must then pass by the rate rule.
    if (b.oldentry && !b.billPatno.trimmed().isEmpty())
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode, rate from BILLTR where patno = ?"),
                                                      {b.billPatno.trimmed()}));
             !rs.eof(); rs.moveNext())
            stored.insert(nullToText(rs.value(0)).trimmed().toUpper(), Amount::of(rs.value(1)));

    // The rate rule as the grid asks it: the bill's panel, its date and patient type, its own grid.
    QStringList codes;
    // The grid takes every row, empty ones included, while codes takes only the rows that name a
    // service.
    QList<ServiceGridRow> grid;
    for (const OpdRow& row : b.rows) {
        grid.append(serviceGridRow(row));
        if (const QString code = row.value(opd_col::Service).trimmed(); !code.isEmpty())
            codes.append(code);
    }
    // The effective panel sets the rates; the bill's own panel is used only when that is blank.
    const QString panel = b.teffpanel.trimmed().isEmpty() ? b.txtpanel : b.teffpanel;
    QDateTime when = b.tdate;
    bool opd = true;
    // One batch is built for all the codes of the bill, and the loop below asks it for each line's
    // rate.
    const ServiceRateBatch rates(codes, b.topdno, when, nullptr, &grid, panel, opd, b.opdType, masters);
    QString refusal;
    // The callback cannot end the walk over the lines, so once a refusal is set the remaining
    // lines return at once.
    b.forEachLine([&](int row, const OpdRow& line) {
        if (!refusal.isEmpty())
            return;   // the first line refused is told
        const QString code = line.value(opd_col::Service).trimmed();
        // An empty rate counts as 0 and is checked like any typed rate.
        const Amount typed = line.rateOr0();
        const Amount ruled = Amount::rounded(rates.rate(code));
        // A stored rate stays valid after the rule has changed: with 500 stored and 600 ruled now,
        // 500 passes here, while 550 goes on to the check below.
        if (stored.contains(code.toUpper(), typed))
            return;
        MoneyActFacts facts;
        facts.masterRate = ruled.toDouble();
        facts.typedRate = typed.toDouble();
        // Only whether the answer is empty matters here; its text is dropped for a message that
        // names the service, the line and the ruled rate.
        if (moneyActRefusal(MoneyAct::TypeCharge, facts).isEmpty())
            return;
        refusal = QStringLiteral("You may not change the rate of ") + line.value(opd_col::Name).trimmed() +
                  QStringLiteral(" (line ") + QString::number(row) + QStringLiteral("): its rate is ") +
                  QString::number(ruled.toDouble(), 'f', 2);
    });
    // An empty text means that every line passed and the save may go on.
    return refusal;
}

} // namespace vitalora
