// The drawn OPD receipt.

#include "opd/opd_receipt_layout.h"

#include "billing/bill_checks.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/service_rules.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "opd/opd_layout_common.h"
#include "opd/opd_print_common.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace {

// The right edge of the boxing rules and the width of full-width texts. The amount column starts
// at 8650 and is 1500 wide, so it ends at 10150, 50 short of the right-hand rule; a change here
// must keep that gap.
constexpr int kReceiptPageWidth = 10200;
const QString kLayoutTable = QStringLiteral("crystRect_ttx");

// Builds a field reference such as {crystRect_ttx.Amt}. The table name is spelled out here a
// second time, so it has to change together with kLayoutTable, under which the rows are handed to
// the report.
QString ref(const char* field) { return QStringLiteral("{crystRect_ttx.") + QString::fromLatin1(field) + u'}'; }

// State passed from one layout step to the next. It holds references to the report and to the
// result, so it must not outlive buildOpdReceiptLayout. receiptRows fills noLines,
// layoutReceiptHeader fills headSection and patientName, and the body and payment steps read them,
// which fixes the order of the calls.
struct ReceiptBuild {
    Report& report;
    OpdReceiptLayout& out;
    QString rectno;
    PageSetRow pageSet{};
    int headerHt = 0;
    int footerHt = 0;
    bool noLines = true;
    // A section number counted from 1. It first picks the report header section for the heading,
    // and afterwards the page header section that takes the column headings.
    int headSection = 1;
    QString patientName{};
};

Recordset receiptRows(ReceiptBuild& b)
{
    // The order here is a contract: each row below lists its values in this order, HEAD and FOOT
    // are reached by the indexes 12 and 13, and the body groups on field 0, the department name. A
    // new field belongs at the end unless those places change with it.
    static const QList<std::pair<const char*, ColType>> fields = {
        {"Dname", ColType::VarChar},  {"Concamt", ColType::Double}, {"NetAmt", ColType::Double},
        {"Qtyrate", ColType::VarChar}, {"REQNMBILL", ColType::VarChar}, {"Qty", ColType::Double},
        {"Rate", ColType::Double},    {"Amt", ColType::Double},     {"Descr", ColType::Memo},
        {"CONSDETL", ColType::Memo},  {"RMKS", ColType::Memo},      {"GRP", ColType::VarChar},
        {"HEAD", ColType::Memo},      {"FOOT", ColType::Memo},      {"ServiceWithCons", ColType::Memo},
        {"REQCONSNAMEBILL", ColType::VarChar}};
    auto data = std::make_shared<Recordset::Data>();
    for (const auto& [name, type] : fields) {
        Field f;
        f.name = QString::fromLatin1(name);
        f.colType = type;
        f.type = adoTypeOf(type);
        data->fields.append(f);
    }
    data->visibleCount = static_cast<int>(fields.size());
    // The page set's texts travel as columns repeated on the rows, because the heading and footer
    // are drawn as field objects that read from the data. Without a page set both stay null.
    const QVariant head = b.pageSet.found ? QVariant(b.pageSet.head) : QVariant();
    const QVariant foot = b.pageSet.found ? QVariant(b.pageSet.foot) : QVariant();

    // The outer joins keep a bill line whose service, department or consultant has no master
    // record; such a line still shows its amount, with the joined columns empty.
    Recordset lines = openRecordset(SqlFragment(
        QStringLiteral("select DMAST.name as DName, billtr.qty, billtr.rate, billtr.amt, billtr.consp, billtr.descr, "
                       "billtr.consdetl, billtr.rmks, DMAST.reqnmbill, DMAST.reqConsName, service.grp, "
                       "CONSMAST.pre as conspre, CONSMAST.name as Consname, billtr.cons from billtr "
                       "left outer join service on billtr.icode = service.code "
                       "left outer join DMAST on service.grp = DMAST.code "
                       "left outer join CONSMAST on billtr.cons = CONSMAST.code "
                       "where billtr.rectno = ? order by DMAST.ORDNO, billtr.PSNO"),
        {b.rectno}));
    for (; !lines.eof(); lines.moveNext()) {
        const double amt = fieldNumber(lines, "amt");
        // The concession is stored as a percentage of the line amount: 500 at 10 gives a
        // concession of 50 and a net of 450.
        const double concession = amt * fieldNumber(lines, "consp") / 100;
        QString descr = fieldText(lines, "descr");
        // The consultant is added when the department asks for it and the line has a consultant
        // code. The result is the description, three spaces, then the title and name in brackets;
        // a blank title leaves no stray space inside the bracket.
        if (fieldText(lines, "reqConsName").trimmed().toUpper() == u"Y" && !fieldText(lines, "cons").trimmed().isEmpty()) {
            const QString pre = fieldText(lines, "conspre").trimmed();
            descr = descr.trimmed() + QStringLiteral("   (") + (pre.isEmpty() ? QString() : pre + u' ') +
                    fieldText(lines, "Consname").trimmed() + u')';
        }
        // Sixteen values for the sixteen fields. The last two fields are declared but get no value
        // here. The fourth is a ready-made text, so quantity 2 at rate 150 reads "2 / 150".
        data->cells += QVariantList{fieldText(lines, "DName"),
                                    concession,
                                    amt - concession,
                                    plainNumber(fieldNumber(lines, "qty")) + QStringLiteral(" / ") +
                                        plainNumber(fieldNumber(lines, "rate")),
                                    fieldText(lines, "reqnmbill"),
                                    fieldNumber(lines, "qty"),
                                    fieldNumber(lines, "rate"),
                                    amt,
                                    descr,
                                    fieldText(lines, "consdetl"),
                                    fieldText(lines, "rmks"),
                                    fieldText(lines, "grp"),
                                    head,
                                    foot,
                                    QVariant(),
                                    QVariant()};
        ++data->rows;
    }
    // Taken before the filler row below is added, so that row is not mistaken for a bill line when
    // the body decides whether to draw the table.
    b.noLines = data->rows == 0;
    // A receipt without bill lines still needs one row, or the heading and footer fields would
    // have no data to show. The filler row carries just those two texts, and the other fourteen
    // values stay null. With no page set there is nothing to carry and the rows stay empty.
    if (b.noLines && b.pageSet.found) {
        QVariantList only(fields.size());
        only[12] = head;
        only[13] = foot;
        data->cells += only;
        ++data->rows;
    }
    return Recordset(std::move(data));
}

// Draws the logo and heading into the report header, then the label and value grid into the page
// header. It leaves behind the patient's name and the section number that layoutReceiptBody starts
// from.
void layoutReceiptHeader(ReceiptBuild& b)
{
    Area& rh = b.report.Areas(QStringLiteral("RH"));
    b.headSection = 1;
    rh.AddSection();
    if (b.pageSet.reqimg == 1)
        addLogo(rh.Sections(1), inchesToTwips(b.pageSet.imgleft), inchesToTwips(b.pageSet.imgtop),
                inchesToTwips(b.pageSet.imgwid), inchesToTwips(b.pageSet.imght));
    // The heading shares section 1 with the logo, so a page set can place the two side by side. A
    // height of zero means no heading, and the counter then stays at 1.
    if (b.headerHt > 0) {
        ReportObject& head = rh.Sections(b.headSection).AddFieldObject(ref("Head"), 0, 0);
        head.Height = b.headerHt;
        head.Width = static_cast<int>(std::lround(kReceiptPageWidth - b.pageSet.lmargin));
        head.Left = static_cast<int>(std::lround(b.pageSet.lmargin));
        head.Top = static_cast<int>(std::lround(b.pageSet.tmargin));
        head.TextFormat = crystal::TextFormatRich;
        ++b.headSection;
    }

    const Recordset row = openRecordset(SqlFragment(
        QStringLiteral("select bills.*, patient.pre, patient.name, patient.age, patient.mons, patient.sex from bills "
                       "left outer join patient on bills.pcode = patient.code where bills.patno = ?"),
        {b.out.patno}));
    // Without a registration the grid is skipped, the patient's name stays empty and no page
    // header section is added, while headSection may already be 2 from the heading above. The body
    // allows for that.
    if (row.eof())
        return;
    Area& ph = b.report.Areas(QStringLiteral("PH"));
    LabelValueGrid grid(ph.Sections(1));
    ph.AddSection();
    grid.add(QStringLiteral("Receipt No"), b.rectno.trimmed());
    const QDateTime when = fieldDate(row, "bdate");
    const bool withTime = isYes(getTuning(QStringLiteral("reqtimeOPD"), QStringLiteral("Y")));
    // A time of exactly midnight is treated as a date stored without a time, so the date alone is
    // shown even when times are switched on.
    grid.add(QStringLiteral("Date"), withTime && when.time() != QTime(0, 0)
                                         ? QLocale().toString(when, QLocale::ShortFormat)
                                         : QLocale().toString(when.date(), QLocale::ShortFormat));
    b.patientName = fieldText(row, "pre").trimmed() + fieldText(row, "name").trimmed();
    grid.add(QStringLiteral("Name"), b.patientName);
    const QString sex = fieldText(row, "sex").trimmed();
    QString age = formatAge(fieldText(row, "age"), fieldText(row, "mons"), QString()).trimmed();
    // An age that formats to nothing is shown as 0, so the cell is not left blank: with sex F it
    // reads "0/ F", and without a sex just "0" under the label Age.
    if (age.isEmpty())
        age = QStringLiteral("0");
    grid.add(sex.isEmpty() ? QStringLiteral("Age") : QStringLiteral("Age/Sex"),
             sex.isEmpty() ? age : age + QStringLiteral("/ ") + sex);
    grid.add(QStringLiteral("Patient ID"), fieldText(row, "pcode").trimmed());
    grid.add(QStringLiteral("Regn. No."), fieldText(row, "patno").trimmed());
    // The registration holds two consultant codes, both looked up in the same master: consinch
    // gives the Consultant cell and cons the Refer By cell. A code that finds no name adds no
    // cell.
    const QString consultant = lookupByCode(fieldText(row, "consinch"), QStringLiteral("Consmast")).trimmed();
    if (!consultant.isEmpty())
        grid.add(QStringLiteral("Consultant"), consultant);
    const QString referrer = lookupByCode(fieldText(row, "cons"), QStringLiteral("Consmast")).trimmed();
    if (!referrer.isEmpty())
        grid.add(QStringLiteral("Refer By"), referrer);
    const QString panel = lookupByCode(fieldText(row, "panel"), QStringLiteral("Panel")).trimmed();
    const QString hsno = fieldText(row, "hsno");
    // The hsno is shown in brackets after the panel name, and not at all when there is no panel.
    if (!panel.isEmpty())
        grid.add(QStringLiteral("Panel"), hsno.trimmed().isEmpty() ? panel : panel + u'(' + hsno + u')');
    // The column headings go into the section added after the grid's, whatever the report header
    // step left in the counter.
    b.headSection = 2;
}

// A rule at x from the top of the heading section down to the top of the end section.
void addVerticalRule(Section& from, int x, Section& to) { from.AddLineObject(x, 0, x, 0, &to); }

// Adds report footer sections 2 to 8 in a fixed order: total, concession with net amount, paid,
// balance, bottom rule, narration, remarks. layoutPayments is given the number 9 on the strength
// of that count, so adding or removing a section here means changing that number too.
void layoutTotals(ReceiptBuild& b, Section& heading)
{
    Area& rf = b.report.Areas(QStringLiteral("RF"));
    const QString cs = currencySymbol();
    rf.Sections(1).Height = 50;
    rf.Sections(1).AddLineObject(50, 0, kReceiptPageWidth, 0);
    Section& total = rf.AddSection();
    placeText(total, QStringLiteral("Total Amount (Rs.)"), 800, 0, 5000, true, crystal::RightAlign);
    placeSum(total, ref("Amt"), 8650, 0, 1500);
    Section& concession = rf.AddSection();
    placeText(concession, QStringLiteral("Concession (") + cs + QStringLiteral(") (-)"), 800, 0, 5000, true,
              crystal::RightAlign);
    placeSum(concession, ref("concAmt"), 8650, 0, 1500);
    placeText(concession, QStringLiteral("Net Amount (") + cs + u')', 800, 250, 5000, true, crystal::RightAlign);
    placeSum(concession, ref("netAmt"), 8650, 250, 1500);
    // The section is judged by its second object, the concession sum, so that sum must stay the
    // second thing placed. Hiding the section also hides the net amount, which would only repeat
    // the total when there is no concession.
    concession.onFormat = [](Section& s) {
        if (toNumber(s.ReportObjects(2).value()) == 0)
            s.Suppress = true;
    };
    Section& paid = rf.AddSection();
    placeText(paid, QStringLiteral("Paid Amount (") + cs + u')', 800, 0, 5000, true, crystal::RightAlign);
    placeText(paid, money(b.out.receiptAmount, 0), 8650, 0, 1500, false, crystal::RightAlign).Name =
        QStringLiteral("ZEVPAID");

    Section& balance = rf.AddSection();
    placeText(balance, QStringLiteral("Balance (") + cs + u')', 800, 0, 5000, true, crystal::RightAlign);
    // The balance as it stood at this receipt, by the one balance: what came after it does not count.
    b.out.balanceAmount =
        balanceAtReceipt(lookupField(QStringLiteral("PATNO"), b.out.patno, QStringLiteral("BILLS"), QStringLiteral("amt")),
                         b.out.patno, b.rectno)
            .toDouble();
    placeText(balance, formatAmount(b.out.balanceAmount, amount::Decimals, false, true, 0, false, true, -1, false, false),
              8650, 0, 1500, false, crystal::RightAlign)
        .Name = QStringLiteral("ZEVBAL");
    const double balanceAmount = b.out.balanceAmount;
    // The balance is captured by value because the callback belongs to the report, which lives on
    // after the build state is gone.
    balance.onFormat = [balanceAmount](Section& s) {
        if (balanceAmount == 0)
            s.Suppress = true;
    };
    Section& bottom = rf.AddSection();
    bottom.Height = 50;
    bottom.AddLineObject(50, 0, kReceiptPageWidth, 0);
    for (const char* field : {"consdetl", "rmks"})
        placeField(rf.AddSection(), ref(field), 0, 50, kReceiptPageWidth).CanGrow = true;
    // Drawn last because the rules end at the bottom section, which has to exist first. Both
    // heading and bottom are references kept while further sections are added, so AddSection must
    // leave earlier sections where they are.
    addVerticalRule(heading, 50, bottom);
    addVerticalRule(heading, kReceiptPageWidth, bottom);
}

// The wording for one payment mode. An empty prefix marks a payment without a number, date and
// bank of its own, and layoutPayments chooses between its two phrasings by that.
struct ModeWords {
    QString text;      // end of the words line
    QString prefix;    // details line
    // Numbers of spaces padded in before the date and before the bank in the details line.
    int beforeDate = 0;
    int beforeBank = 0;
    QString wording;   // other-receipt line
};

ModeWords modeWords(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == u"C")
        return {QStringLiteral(" Vide Cash"), {}, 0, 0, QStringLiteral(" By Cash on ")};
    if (m == u"B")
        return {QStringLiteral(" Vide BANK"), QStringLiteral("Cheque Details ( Cheque No. : "), 7, 8,
                QStringLiteral(" By Cheque No. ")};
    if (m == u"D")
        return {QStringLiteral(" Vide Draft"), QStringLiteral("Draft Details ( Draft No. : "), 7, 8,
                QStringLiteral(" By Draft No. ")};
    if (m == u"R")
        return {QStringLiteral(" Vide Credit Card"), QStringLiteral("Credit Card Details ( Credit Card No. : "), 6, 7,
                QStringLiteral(" By Credit Card No. ")};
    // An unknown or blank mode gives empty texts: the words line ends after "Only", and another
    // payment is listed with its amount and receipt number but no mode.
    return {};
}

QString shortDate(const Recordset& rs, const char* field)
{
    return QLocale().toString(fieldDate(rs, field).date(), QLocale::ShortFormat).trimmed();
}

// Adds the words line, the other payments and the signature. The counter is the number the next
// report footer section will get: 2 when there are no totals, 9 after them.
void layoutPayments(ReceiptBuild& b, int counter)
{
    Area& rf = b.report.Areas(QStringLiteral("RF"));
    const Recordset own = openRecordset(SqlFragment(
        QStringLiteral("select * from PAYMENT where patno = ? and RECTNO = ? order by Bdate desc"),
        {b.out.patno, b.rectno}));
    QString modeText;
    QString details;
    // With several rows for the same receipt the latest by date supplies the mode and the details.
    if (!own.eof()) {
        const ModeWords w = modeWords(fieldText(own, "paymode"));
        modeText = w.text;
        const QString number = fieldText(own, "chqno").trimmed();
        // Details need both a mode that has them and a number; a cheque stored without its number
        // prints no details line, not even its bank.
        if (!w.prefix.isEmpty() && !number.isEmpty())
            details = w.prefix + number + QString(w.beforeDate, u' ') + QStringLiteral(" Date : ") +
                      shortDate(own, "chqdt") + QString(w.beforeBank, u' ') + QStringLiteral("Bank : ") +
                      fieldText(own, "bankname").trimmed() + QStringLiteral(" )");
    }
    // Position of the next line under the words. With details at 350, the other payments follow at
    // 650 and 950; without details the first of them takes 350.
    int top = 350;
    if (b.out.receiptAmount > 0) {
        Section& words = rf.AddSection();
        placeText(words,
                  QStringLiteral("Received With Thanks From ") + b.patientName + QStringLiteral(" A sum of ") +
                      currencyName() + u' ' + amountInWords(b.out.receiptAmount) + QStringLiteral(" Only ") + modeText,
                  0, 50, kReceiptPageWidth, true)
            .CanGrow = true;
        // Counts the words section just added, so that counter - 1 below names it: 9 becomes 10
        // and the other payments go to section 9. When nothing was received no section is added,
        // and they go to the last existing one, section 8, or section 1 on a receipt without
        // lines.
        ++counter;
        if (!details.trimmed().isEmpty()) {
            placeText(words, details, 0, top, kReceiptPageWidth).CanGrow = true;
            top += 300;
        }
    }
    Recordset others = openRecordset(SqlFragment(
        QStringLiteral("select * from PAYMENT where patno = ? and RECTNO <> ? order by Bdate desc"),
        {b.out.patno, b.rectno}));
    for (; !others.eof(); others.moveNext()) {
        const ModeWords w = modeWords(fieldText(others, "paymode"));
        QString wording = w.wording;
        // Cash is worded with the payment date, while cheque, draft and card give number, date and
        // bank. A mode without wording falls through both branches and stays empty.
        if (w.prefix.isEmpty() && !wording.isEmpty())
            wording += shortDate(others, "bdate");
        else if (!wording.isEmpty())
            wording += fieldText(others, "chqno").trimmed() + QStringLiteral(" Dated ") + shortDate(others, "chqdt") +
                       QStringLiteral(" on ") + fieldText(others, "bankname").trimmed();
        placeText(rf.Sections(counter - 1),
                  QStringLiteral("Also Payed ") + currencySymbol() + u' ' + plainNumber(fieldNumber(others, "amt")) +
                      wording + QStringLiteral(" Against Rect No. ") + fieldText(others, "rectno").trimmed(),
                  0, top, kReceiptPageWidth)
            .CanGrow = true;
        top += 300;
    }
    if (b.out.balanceAmount < 0) {
        placeText(rf.AddSection(),
                  QStringLiteral("Balance ") + currencyName() + u' ' + amountInWords(b.out.balanceAmount) +
                      QStringLiteral(" Only"),
                  0, 50, kReceiptPageWidth, true)
            .CanGrow = true;
    }
    Section& sign = rf.AddSection();
    placeText(sign, QString(20, u'_'), 8000, 350, 2000, true);
    placeText(sign, QStringLiteral("Auth. Sign."), 8000, 650, 2000, true, crystal::CentreAlign);
}

// Draws the table and the totals when there are bill lines, then the payments in either case.
void layoutReceiptBody(ReceiptBuild& b)
{
    Report& r = b.report;
    Area& ph = r.Areas(QStringLiteral("PH"));
    // Without a registration the grid's section was never added: the headings go to the last one.
    Section& heading = ph.Sections(std::min(b.headSection, ph.count()));
    // Added after the heading section has been chosen. If it came first, the count above would
    // include this spacer, and the headings of a receipt without a registration would land in it.
    ph.AddSection().Height = 50;
    heading.AddLineObject(50, 0, kReceiptPageWidth, 0);
    if (!b.noLines) {
        const bool quantities = isYes(getTuning(QStringLiteral("syopqty"), QString()));
        placeText(heading, QStringLiteral("Description"), 800, 50, 6000, true);
        if (quantities) {
            placeText(heading, QStringLiteral("Qty"), 7000, 50, 500, true, crystal::RightAlign);
            placeText(heading, QStringLiteral("Rate"), 7500, 50, 1200, true, crystal::RightAlign);
        }
        placeText(heading, QStringLiteral("Amount"), 8650, 50, 1500, true, crystal::RightAlign);
        heading.AddLineObject(50, 350, kReceiptPageWidth, 350);
        // Groups on the first field of receiptRows, the department name.
        r.AddGroup(0, r.dataSource().field(0).name, crystal::GroupEachValue, crystal::SortAscending);
        Section& gh = r.Areas(QStringLiteral("GH")).Sections(1);
        placeField(gh, ref("dname"), 150, 0, 0, true);
        // The flag is placed but hidden, so that the callback below can read its value for the
        // group being printed. The object name links the two and must match in both places.
        ReportObject& flag = placeField(gh, ref("reqnmbill"), 150, 0, 0, true);
        flag.Name = QStringLiteral("REQUIRENAME");
        flag.Suppress = true;
        gh.onFormat = [](Section& s) {
            // Just N hides the department heading; a blank or null flag prints it.
            if (nullToText(s.ReportObjects(QStringLiteral("REQUIRENAME")).value()).trimmed().toUpper() == u"N")
                s.Suppress = true;
        };
        r.Areas(QStringLiteral("GF")).Sections(1).Height = 0;
        Section& d = r.Areas(QStringLiteral("D")).Sections(1);
        // With quantities shown, the description ends at 6800, clear of the quantity column at
        // 7000. Long text grows downwards.
        placeField(d, ref("Descr"), 800, 50, quantities ? 6000 : 8000).CanGrow = true;
        if (quantities) {
            placeField(d, ref("qty"), 7000, 50, 500, false, crystal::RightAlign).DecimalPlaces = 0;
            placeField(d, ref("rate"), 7500, 50, 1200, false, crystal::RightAlign).DecimalPlaces = 2;
        }
        placeField(d, ref("Amt"), 8650, 50, 1500, false, crystal::RightAlign);
        // Must run before layoutPayments, which relies on its sections and on the balance it
        // stores. On a receipt without lines it is skipped and the balance stays 0.
        layoutTotals(b, heading);
    }
    layoutPayments(b, b.noLines ? 2 : 9);
}

}  // namespace

// The results come back through the references and the return value is always 0. The caller keeps
// no and top1 between calls, since the next slot and row are worked out from them.
double getlefttopwidth(int& no, double& lft, double& top1, double& wid)
{
    if (no == 4)
        no = 0;
    switch (no) {
    case 0:
        lft = 100;
        wid = 1200;
        // A top of 0 means no row has begun. Starting from 0 and 0, the first call gives top 50,
        // the next three keep it, and the fifth arrives with slot 4, wraps to slot 0 and gives
        // 400.
        top1 = top1 == 0 ? 50 : top1 + 350;
        break;
    case 1:
        lft = 1700;
        wid = 4000;
        break;
    case 2:
        lft = 6000;
        wid = 1200;
        break;
    case 3:
        lft = 7200;
        wid = 4000;
        break;
    default:
        break;
    }
    ++no;
    return 0;
}

// The order of the steps matters: the page set is read before the rows, which copy its texts; the
// data source is set before the body, which groups on its first field; and the received amount is
// known before the totals and the words line print it.
OpdReceiptLayout buildOpdReceiptLayout(const QString& rectno)
{
    OpdReceiptLayout out;
    out.report = std::make_unique<Report>();
    ReceiptBuild b{.report = *out.report, .out = out, .rectno = rectno};
    out.patno = lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("patno"));
    b.pageSet = readPageSet(QStringLiteral("OR"));
    b.report.setDataSource(receiptRows(b), kLayoutTable);
    out.receiptAmount =
        toNumber(lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("amt")));
    b.headerHt = inchesToTwips(b.pageSet.headerHT);
    b.footerHt = inchesToTwips(b.pageSet.footerHT);
    b.report.LeftMargin = inchesToTwips(b.pageSet.lmargin);
    layoutReceiptHeader(b);
    layoutReceiptBody(b);
    // The page footer takes its text from the Foot column of the rows, and is drawn when the page
    // set gives it a height.
    if (b.footerHt > 0) {
        ReportObject& foot = b.report.Areas(QStringLiteral("PF")).Sections(1).AddFieldObject(ref("Foot"), 0, 0);
        foot.Height = b.footerHt;
        foot.TextFormat = crystal::TextFormatRich;
        foot.Width = kReceiptPageWidth;
        foot.CanGrow = true;
    }
    // Set after the header step, which reads the patient's name; without a registration the
    // caption ends after "of".
    out.caption = QStringLiteral("OPD Receipt of ") + b.patientName;
    return out;
}

}  // namespace vitalora
