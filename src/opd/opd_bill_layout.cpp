// The drawn OPD bill.

#include "opd/opd_bill_layout.h"

#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "opd/opd_layout_common.h"
#include "opd/opd_print_common.h"
#include "printing/report_file.h"

namespace vitalora {

namespace {

// In twips, 1440 to the inch: 11160 / 1440 = 7.75 inches, which fits the width of an A4 page.
constexpr int kBillPageWidth = 11160;

// What the layout steps share. The header step fills patientName, which the caption needs later;
// the heights are in twips and 0 means that no letterhead or footer text is placed.
struct BillBuild {
    Report& report;
    bool summarised = false;
    int headerHt = 0;
    int footerHt = 0;
    QString patientName{};
};

void layoutBillHeader(BillBuild& b, const QString& patno)
{
    Area& ph = b.report.Areas(QStringLiteral("PH"));
    // The letterhead is a field of the report's rows, drawn as rich text at exactly the configured
    // height.
    if (b.headerHt > 0) {
        ReportObject& head = ph.Sections(1).AddFieldObject(QStringLiteral("{ado.Head}"), 0, 0);
        head.Height = b.headerHt;
        head.Width = kBillPageWidth;
        head.TextFormat = crystal::TextFormatRich;
    }
    const Recordset row = openRecordset(SqlFragment(
        QStringLiteral("select bills.*, patient.pre, patient.name, patient.age, patient.sex from bills "
                       "inner join patient on patient.code = bills.pcode where bills.patno = ?"),
        {patno}));
    // Without a bill of this number the header ends here and patientName stays empty; the later
    // steps still run.
    if (row.eof())
        return;
    // A section of its own puts the patient's details below the letterhead, however high that is.
    LabelValueGrid grid(ph.AddSection());
    b.patientName = fieldText(row, "pre").trimmed() + fieldText(row, "name").trimmed();
    grid.add(QStringLiteral("Bill No."), fieldText(row, "billno"));
    grid.add(QStringLiteral("Date"), dateText(fieldDate(row, "bdate"), QStringLiteral("dd/MMM/yyyy")));
    grid.add(QStringLiteral("Name"), b.patientName);
    // Label and value are built side by side so that they name the same parts. Age 45 and sex M
    // give "Age/Sex" with "45/M"; without an age it is "Sex" with "M"; with neither the entry is
    // left out.
    QString ageLabel;
    QString ageValue;
    const double age = fieldNumber(row, "age");
    if (age > 0) {
        ageLabel = QStringLiteral("Age");
        ageValue = plainNumber(age);
    }
    const QString sex = fieldText(row, "sex").trimmed();
    if (!sex.isEmpty()) {
        if (!ageLabel.isEmpty()) {
            ageLabel += u'/';
            ageValue += u'/';
        }
        ageLabel += QStringLiteral("Sex");
        ageValue += sex;
    }
    if (!ageLabel.trimmed().isEmpty())
        grid.add(ageLabel, ageValue);
    grid.add(QStringLiteral("Pat. ID"), fieldText(row, "pcode").trimmed());
    grid.add(QStringLiteral("Regn. No."), fieldText(row, "patno").trimmed());
    const QString consultant = lookupByCode(fieldText(row, "cons"), QStringLiteral("CONSMAST")).trimmed();
    // Consultant and panel appear only when the lookup gives a text, so no label stands without a
    // value.
    if (!consultant.isEmpty())
        grid.add(QStringLiteral("Consultant"), consultant);
    const QString panel = lookupByCode(fieldText(row, "panel"), QStringLiteral("PANEL")).trimmed();
    if (!panel.isEmpty())
        grid.add(QStringLiteral("Panel"), panel + u'(' + fieldText(row, "hsno") + u')');
}

void layoutBillLines(BillBuild& b, const QString& patno)
{
    Report& r = b.report;
    // The same flag governs the quantity heading and the quantity field, so that the column
    // appears with both or not at all.
    const bool quantities = isYes(getTuning(QStringLiteral("syopqty"), QString()));
    const QString cs = currencySymbol();

    Section& heads = r.Areas(QStringLiteral("PH")).AddSection();
    heads.AddLineObject(50, 0, kBillPageWidth, 0);
    if (quantities)
        placeText(heads, QStringLiteral("Quantity"), 50, 50, 1440, true);
    placeText(heads, QStringLiteral("Description"), 2000, 50, 5000, true);
    placeText(heads, QStringLiteral("Amount"), 7500, 50, 2500, true, crystal::RightAlign);
    heads.AddLineObject(0, 350, kBillPageWidth, 350);

    // The group field is taken by position: it is the first column of the query in
    // buildOpdBillLayout, the department name. Putting another column in front of it there would
    // change the grouping.
    r.AddGroup(0, r.dataSource().field(0).name, crystal::GroupEachValue, crystal::SortAscending);
    Section& gh = r.Areas(QStringLiteral("GH")).Sections(1);
    Section& detail = r.Areas(QStringLiteral("D")).Sections(1);
    // Summarised, each department shrinks to one line: its name and sum go into the group header,
    // while the detail and group footer sections get height 0.
    if (b.summarised) {
        placeField(gh, QStringLiteral("{ado.dname}"), 50, 50, 6440, true);
        placeSum(gh, QStringLiteral("{Ado.Amt}"), 7500, 0, 2500);
        r.Areas(QStringLiteral("GF")).Sections(1).Height = 0;
        detail.Height = 0;
    } else {
        // In the full bill the group header carries only the name, and each bill line prints below
        // it.
        gh.AddFieldObject(QStringLiteral("{ado.dname}"), 0, 0).Font.bold = true;
        if (quantities)
            placeField(detail, QStringLiteral("{Ado.qty}"), 50, 0, 1440).DecimalPlaces = 0;
        placeField(detail, QStringLiteral("{Ado.Descr}"), 2000, 50, 5000);
        placeField(detail, QStringLiteral("{Ado.Amt}"), 7500, 50, 2500, false, crystal::RightAlign);
    }

    // Sections of the report footer print in the order they are added. The totals come first here,
    // and layoutBillPayments adds its own after them.
    Area& rf = r.Areas(QStringLiteral("RF"));
    rf.Sections(1).Height = 50;
    rf.Sections(1).AddLineObject(50, 0, kBillPageWidth, 0);
    Section& total = rf.AddSection();
    placeText(total, QStringLiteral("Total Amount (") + cs + u')', 2000, 0, 5000, true, crystal::RightAlign);
    placeSum(total, QStringLiteral("{ado.Amt}"), 7500, 0, 2500);
    Section& concession = rf.AddSection();
    placeText(concession, QStringLiteral("Concession (") + cs + QStringLiteral(")(-)"), 2000, 0, 5000, true,
              crystal::RightAlign);
    placeSum(concession, QStringLiteral("{ado.concAmt}"), 7500, 0, 2500);
    // Concession and net amount share one section so that they can be hidden together.
    placeText(concession, QStringLiteral("Net Amount (") + cs + u')', 2000, 250, 5000, true, crystal::RightAlign);
    placeSum(concession, QStringLiteral("{ado.netAmt}"), 7500, 250, 2500);
    // Object 2 is the concession sum, counted from 1 in the order of the calls above, so a new
    // object must not be placed before it. When the sum is 0 the net equals the total and the
    // whole section is suppressed. The function captures nothing, since it is called when the
    // local variables here are gone.
    concession.onFormat = [](Section& s) {
        if (toNumber(s.ReportObjects(2).value()) == 0)
            s.Suppress = true;
    };
    Section& words = rf.AddSection();
    words.Height = 50;
    words.AddLineObject(50, 0, kBillPageWidth, 0);
    // The words are made from the amt stored with the bill, while the figures above are sums over
    // its lines.
    const double billAmount = toNumber(lookupField(QStringLiteral("Patno"), patno, QStringLiteral("BILLS"),
                                                   QStringLiteral("amt")));
    placeText(words, QStringLiteral("Net Amount ") + amountInWords(billAmount), 0, 200, kBillPageWidth, true).CanGrow =
        true;
    // Each remark gets a section of its own, so that a long first text pushes the second one down
    // and does not run into it.
    for (const char* field : {"{ADO.consdetl}", "{ADO.rmks}"})
        placeField(rf.AddSection(), QString::fromLatin1(field), 0, 50, kBillPageWidth).CanGrow = true;
}

void layoutBillPayments(BillBuild& b, const QString& patno)
{
    Area& rf = b.report.Areas(QStringLiteral("RF"));
    const QString cs = currencySymbol();
    // The live payments: cancelled receipts, refunds and credit notes are no money received.
    Recordset payments = openRecordset(
        SqlFragment(QStringLiteral("select rectno, bdate, amt, paymode from payment where patno = ? and "), {patno}) +
        liveRowsOfGroup(QStringLiteral("PAYMENT")) + QStringLiteral(" order by bdate desc"));
    double paid = 0;
    // Without payments both the list and its total are left out, and paid stays 0.
    if (!payments.eof()) {
        Section& list = rf.AddSection();
        list.AddLineObject(0, 0, kBillPageWidth, 0);
        placeText(list, QStringLiteral("Less Payments"), 0, 50, 5000, true);
        list.AddLineObject(0, 350, kBillPageWidth, 350);
        placeText(list, QStringLiteral("Receipt No."), 50, 350, 2000, true);
        placeText(list, QStringLiteral("Date"), 2500, 350, 2000, true);
        placeText(list, QStringLiteral("Amount"), 5000, 350, 2000, true, crystal::RightAlign);
        placeText(list, QStringLiteral("Pay Mode"), 7500, 350, 2000, true);
        // The report's own rows are bill lines, so the payments cannot be its detail and are drawn
        // as fixed texts. top starts at the heading's position and moves down before each row is
        // placed: three payments stand at 650, 950 and 1250.
        int top = 350;
        for (Recordset& rs = payments; !rs.eof(); rs.moveNext()) {
            const double amount = fieldNumber(rs, "amt");
            // Summed while drawing, so the total matches the rows listed.
            paid += amount;
            top += 300;
            placeText(list, fieldText(rs, "rectno"), 50, top, 2000);
            placeText(list, dateText(fieldDate(rs, "bdate"), QStringLiteral("dd/MMM/yyyy")), 2500, top, 2000);
            placeText(list, money(amount, 0), 5000, top, 2000, false, crystal::RightAlign);
            placeText(list, payModeWord(fieldText(rs, "paymode")), 7500, top, 2000, true);
        }
        Section& sum = rf.AddSection();
        sum.AddLineObject(0, 0, kBillPageWidth, 0);
        placeText(sum, QStringLiteral("Total Payments(-) ") + cs, 3000, 50, 3000, true, crystal::RightAlign);
        placeText(sum, money(paid, 0), 6000, 50, 3000, true, crystal::RightAlign);
        sum.AddLineObject(0, 350, kBillPageWidth, 350);
    }
    // The receipt wording and the signature line are added in either case; without payments the
    // words are made from 0.
    Section& thanks = rf.AddSection();
    placeText(thanks, QStringLiteral("Received With Thanks A Sum Of ") + cs + u' ' + amountInWords(paid), 6000, 0,
              2000, true);
    placeText(thanks, QString(20, u'_'), 6000, 350, 2000, true);
    placeText(thanks, QStringLiteral("Auth. Sign."), 6000, 650, 2000, true, crystal::CentreAlign);
}

}  // namespace

OpdBillLayout buildOpdBillLayout(const QString& patno, bool summarised)
{
    OpdBillLayout out;
    out.report = std::make_unique<Report>();
    Report& r = *out.report;
    // One row comes back for each bill line, with the page settings repeated on each. The joins
    // are inner ones, so a line appears only if its service, the department and the 'OB' page
    // settings all exist. With amt 500 and consp 10, Concamt is 50 and NetAmt 450; a null consp
    // counts as 0 and leaves 500.
    const Recordset rows = openRecordset(SqlFragment(
        QStringLiteral("select DMAST.name as DName, billtr.amt * coalesce(billtr.consp, 0) / 100 as Concamt, "
                       "billtr.amt - billtr.amt * coalesce(billtr.consp, 0) / 100 as NetAmt, billtr.*, service.grp, "
                       "pageset.headerHT, pageset.footerHT, pageset.head, pageset.foot from billtr "
                       "inner join service on service.code = billtr.icode inner join DMAST on DMAST.code = service.grp "
                       "inner join pageset on pageset.code = 'OB' where billtr.patno = ? "
                       "order by DMAST.ordno, billtr.psno"),
        {patno}));
    // The name given here is the prefix of the field references, as in {ado.Amt}.
    r.setDataSource(rows, QStringLiteral("ado"));
    BillBuild b{.report = r, .summarised = summarised};
    // The heights are the same on every row, so the first one is enough. Without rows they stay 0
    // and neither header nor footer text is placed.
    if (!rows.eof()) {
        b.headerHt = inchesToTwips(toNumber(rows.value(QStringLiteral("headerHT"))));
        b.footerHt = inchesToTwips(toNumber(rows.value(QStringLiteral("footerHT"))));
    }
    // The order matters: the header step supplies the patient's name, and each step adds its
    // sections after those already there.
    layoutBillHeader(b, patno);
    layoutBillLines(b, patno);
    layoutBillPayments(b, patno);
    // Unlike the letterhead, the footer text may grow beyond its configured height.
    if (b.footerHt > 0) {
        ReportObject& foot = r.Areas(QStringLiteral("PF")).Sections(1).AddFieldObject(QStringLiteral("{ado.Foot}"), 0, 0);
        foot.Height = b.footerHt;
        foot.TextFormat = crystal::TextFormatRich;
        foot.Width = kBillPageWidth;
        foot.CanGrow = true;
    }
    out.caption = QStringLiteral("OPD Bill of ") + b.patientName;
    saveReportFile(r, QString::fromLatin1(kOpdBillLayoutFile));
    r.setPaperOrientation(crystal::PortraitOrientation);
    r.setPaperSize(crystal::PaperA4);
    return out;
}

}  // namespace vitalora
