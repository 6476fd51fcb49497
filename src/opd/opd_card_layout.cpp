// The drawn OPD card.

#include "opd/opd_card_layout.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "opd/opd_layout_common.h"
#include "opd/opd_print_common.h"
#include "printing/rtf_text.h"

#include <QTextDocument>
#include <cmath>

namespace vitalora {

namespace {

// In twips, 1440 to the inch, so about 7.6 inches. It holds when there is no page set, when
// custwid is not 1, and when the custom width is out of range.
constexpr int kStandardWidth = 11000;
// Rows are 260 high but placed 280 apart, which leaves a gap of 20 twips between one row and the
// next.
constexpr int kCardRowHeight = 260;
constexpr int kRowStep = 280;

struct CardRow {
    QString caption;
    QString value;
    // Applies to the value only; the drawing loops pass true for the caption themselves.
    bool bold = false;
};

// The one-row source the heading field reads ("{ado.head}").
Recordset headingSource(const QString& head, const QString& foot)
{
    // Builds the recordset in memory instead of querying. The cells are one flat row in the same
    // order as the field names, so a field added to the loop also needs a cell at the same
    // position and a higher visibleCount.
    auto data = std::make_shared<Recordset::Data>();
    for (const char* name : {"code", "head", "foot"}) {
        Field f;
        f.name = QString::fromLatin1(name);
        // Only "code" begins with c and becomes Char; head and foot are Memo.
        f.colType = name[0] == 'c' ? ColType::Char : ColType::Memo;
        f.type = adoTypeOf(f.colType);
        data->fields.append(f);
    }
    data->visibleCount = 3;
    data->cells = {QStringLiteral("OPC"), head, foot};
    data->rows = 1;
    return Recordset(std::move(data));
}

// Parts that are zero are left out, and days count only while the age in years is 0. Age 2, mons
// 3, days 5 gives "2 Yrs 3 Mons"; age 0, mons 0, days 12 gives " 12 Days" with a leading space.
// All zero gives an empty text, for which the caller leaves out the age row.
QString ageText(const Recordset& patient)
{
    const double age = fieldNumber(patient, "age");
    const double months = fieldNumber(patient, "mons");
    const double days = fieldNumber(patient, "days");
    QString text;
    if (age > 0)
        text = plainNumber(age) + QStringLiteral(" Yrs");
    if (months > 0)
        text += u' ' + plainNumber(months) + QStringLiteral(" Mons");
    if (age == 0 && days > 0)
        text += u' ' + plainNumber(days) + QStringLiteral(" Days");
    return text;
}

// States the amount twice, in figures and in words, then how it was paid. A paymode other than C,
// B, R or D ends the sentence after the words; the number and bank are used for B, R and D but not
// for C.
QString receiptSentence(const Recordset& payment, const QString& patientName)
{
    QString s = QStringLiteral("Received with Thanks from ") + patientName.trimmed() + QStringLiteral(" a sum of ") +
                currencyName() + u' ' + money(fieldNumber(payment, "amt"), 0) + QStringLiteral(" ( ") +
                amountInWords(fieldNumber(payment, "amt")).trimmed() + QStringLiteral(" only ) ");
    const QString mode = fieldText(payment, "paymode").trimmed().toUpper();
    const QString number = fieldText(payment, "chqno").trimmed();
    const QString bank = fieldText(payment, "bankname").trimmed();
    if (mode == u"C")
        s += QStringLiteral(" vide CASH ");
    else if (mode == u"B")
        s += QStringLiteral(" vide BANK Chqno ") + number + QStringLiteral(" drawn on ") + bank;
    else if (mode == u"R")
        s += QStringLiteral(" vide CREDIT CARD Card No ") + number + QStringLiteral(" drawn on ") + bank;
    else if (mode == u"D")
        s += QStringLiteral(" vide DRAFT Draft No ") + number + QStringLiteral(" drawn on ") + bank;
    return s;
}

// Height and font size are set after placeText because the shared helper sets neither; it gives
// the position, typeface, weight and alignment.
ReportObject& cardText(Section& section, const QString& text, int left, int top, int width, bool bold)
{
    ReportObject& o = placeText(section, text, left, top, width, bold);
    o.Height = kCardRowHeight;
    o.Font.size = 10;
    return o;
}

}  // namespace

// Two bands of custom width have their own geometry: above 7400 up to 8400, and above 8400 but
// below 9000. Any other width starts from the defaults of CardColumns.
CardColumns cardColumns(int pageWidth, bool customWidth)
{
    CardColumns c;
    if (customWidth && pageWidth > 7400 && pageWidth <= 8400)
        c = {1300, 3200, 1600, 4600};
    else if (customWidth && pageWidth > 8400 && pageWidth < 9000)
        c = {1400, 3500, 1900, 5000};
    // The right value column is then fitted to the page, ending 300 twips before its edge, if its
    // preset width ends inside the page. For 11000 the value starts at 6000 + 1400 + 80 = 7480 and
    // ends at 9480, so its width becomes 11000 - 7480 - 300 = 3220. For a custom 7500 it would end
    // at 7580, so the preset 1600 stays.
    const int rightValueLeft = c.rightStart + c.captionWidth + 80;
    if (rightValueLeft + c.rightWidth < pageWidth)
        c.rightWidth = pageWidth - rightValueLeft - 300;
    return c;
}

std::unique_ptr<Report> buildOpdCardLayout(const QString& patno)
{
    auto report = std::make_unique<Report>();
    Report& r = *report;
    // The counter table is queried only when this setting is Y. With no row there the counter
    // stays 0, and 0 prints no counter row.
    const bool counted = getTuning(QStringLiteral("sysopdcount"), QString()).toUpper() == u"Y";
    int counter = 0;
    if (counted) {
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select counterno from zq_pat_counter where patno = ?"), {patno}));
        if (!rs.eof())
            counter = static_cast<int>(toNumber(rs.value(0)));
    }
    const Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select * from bills where patno = ? and typ in ('O','G')"), {patno}));
    // The caller still gets a Report object, not null, but nothing has been added to it.
    if (bill.eof())
        return report;

    // Without an "OPC" page set the values below stand: header height and left margin 50, standard
    // width, and an empty heading.
    const PageSetRow set = readPageSet(QStringLiteral("OPC"));
    int headerHeight = 50;
    int leftMargin = 50;
    bool custom = false;
    int pageWidth = kStandardWidth;
    if (set.found) {
        headerHeight = static_cast<int>(std::lround(set.headerHT));
        leftMargin = static_cast<int>(set.lmargin);
        if (set.custwid == 1) {
            custom = true;
            // A pagewid of 5.5 inches becomes 7920 twips and uses the first custom band of
            // cardColumns; 3 inches becomes 4320, is refused and falls back to 11000. Both limits
            // are themselves accepted, so 10 inches (14400) passes.
            pageWidth = inchesToTwips(set.pagewid);
            if (pageWidth < 5000 || pageWidth > 14400) {
                msgBox(QStringLiteral("Please Set the Custom Page width in OPD Card Correctly. I am using the standard "
                                      "width"));
                custom = false;
                pageWidth = kStandardWidth;
            }
        }
    }
    const CardColumns c = cardColumns(pageWidth, custom);
    // The name "ado" is the prefix the heading field uses in {ado.head}; the two must change
    // together.
    r.setDataSource(headingSource(set.head, set.foot), QStringLiteral("ado"));

    const Recordset patient = openRecordset(
        SqlFragment(QStringLiteral("select * from patient where code = ?"), {fieldText(bill, "pcode")}));
    const bool hasPatient = !patient.eof();

    // The particulars are first gathered in two lists and drawn later, because the width of a left
    // value and the place of a right row depend on how many rows the other list has.
    QList<CardRow> left;
    QList<CardRow> right;
    // The date row is off unless syipshowdt is set to yes; the time in it is on unless syopdcrdtim
    // is set to no.
    if (isYes(getTuning(QStringLiteral("syipshowdt"), QStringLiteral("N"))))
        left.append({QStringLiteral("Date "),
                     dateText(fieldDate(bill, "bdate"),
                              isYes(getTuning(QStringLiteral("syopdcrdtim"), QStringLiteral("Y")))
                                  ? QStringLiteral("dd/MMM/yyyy hh:mm")
                                  : QStringLiteral("dd/MMM/yyyy")),
                     true});
    left.append({QStringLiteral("Reg No "), patno, true});
    QString patientName;
    if (hasPatient) {
        // patientName is also used in the receipt sentence, prefix included. It stays empty when
        // the patient record is not found.
        patientName = fieldText(patient, "name");
        const QString pre = fieldText(patient, "pre").trimmed();
        if (!patientName.trimmed().isEmpty() && !pre.isEmpty())
            patientName = pre + u' ' + patientName;
        left.append({QStringLiteral("Patient Name "), patientName, true});
        const QString guardian = fieldText(patient, "gname");
        if (!guardian.trimmed().isEmpty()) {
            const QString fpre = fieldText(patient, "fpre").trimmed();
            left.append({(fpre.isEmpty() ? QStringLiteral("C/o") : fpre) + u' ', guardian});
        }
        const QString addr1 = fieldText(patient, "addr1");
        if (!addr1.trimmed().isEmpty()) {
            left.append({QStringLiteral("Address "), addr1});
            // The second address line and the city are looked at only when addr1 is filled. Their
            // empty caption makes them read as a continuation of the address.
            for (const char* more : {"addr2", "city"})
                if (!fieldText(patient, more).trimmed().isEmpty())
                    left.append({QString(), fieldText(patient, more)});
        }
    }
    const QString panel = lookupByCode(fieldText(bill, "panel"), QStringLiteral("panel")).trimmed();
    if (!panel.isEmpty()) {
        const QString hsno = fieldText(bill, "hsno").trimmed();
        left.append({QStringLiteral("Panel "), hsno.isEmpty() ? panel : panel + u'(' + hsno + u')'});
    }
    if (!fieldText(bill, "cons").trimmed().isEmpty())
        left.append({QStringLiteral("Referred By "), getConsultantName(fieldText(bill, "cons"))});
    // This row depends on the name found, while the row above depends on the code in cons being
    // filled.
    const QString consultant = getConsultantName(fieldText(bill, "consinch")).trimmed();
    if (!consultant.isEmpty())
        left.append({QStringLiteral("Consultant "), consultant});
    if (counted && counter != 0)
        left.append({QStringLiteral("Counter No. "), QString::number(counter)});

    if (hasPatient) {
        const QString age = ageText(patient);
        if (!age.trimmed().isEmpty()) {
            const QString sex = fieldText(patient, "sex");
            if (sex.trimmed().isEmpty())
                right.append({QStringLiteral("Age"), age});
            else
                right.append({QStringLiteral("Age/ ") + getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex")),
                              age + QStringLiteral("/ ") + sex});
        }
        if (!fieldText(patient, "occ").trimmed().isEmpty())
            right.append({QStringLiteral("Occupation "), fieldText(patient, "occ")});
        if (!fieldText(patient, "phone1").trimmed().isEmpty())
            right.append({QStringLiteral("Phone "), fieldText(patient, "phone1")});
    }
    // Taken from the bill, so it prints even when the patient record is missing.
    right.append({QStringLiteral("Patient No "), fieldText(bill, "pcode"), true});
    const QString department =
        lookupField(QStringLiteral("code"), fieldText(bill, "dept"), QStringLiteral("SPLMAST"), QStringLiteral("name"));
    if (!department.trimmed().isEmpty())
        right.append({QStringLiteral("Department "), department});
    // One setting governs both the receipt number here and the receipt sentence further down.
    const bool receiptDetails = isYes(getTuning(QStringLiteral("syopcdrcdet"), QStringLiteral("Y")));
    const QString rectno = fieldText(bill, "rectno").trimmed();
    if (receiptDetails && !rectno.isEmpty())
        right.append({QStringLiteral("Receipt No "), rectno});
    if (isYes(getTuning(QStringLiteral("syopcdprndt"), QStringLiteral("Y"))))
        right.append({QStringLiteral("Print Date"), dateText(serverDate(), QStringLiteral("dd/MMM/yyyy hh:mm"))});

    Area& ph = r.Areas(QStringLiteral("PH"));
    Section& first = ph.Sections(1);
    // The heading is converted to plain text only to see whether it has any words; rich text that
    // holds nothing but formatting adds no field. What prints is the rich text itself, through the
    // data source.
    QTextDocument plain;
    readRtf(set.head, plain);
    // A margin below 50 is ignored and the report keeps the one it has.
    if (leftMargin >= 50)
        r.LeftMargin = leftMargin;
    if (!plain.toPlainText().trimmed().isEmpty()) {
        ReportObject& head = first.AddFieldObject(QStringLiteral("{ado.head}"), 50, 50);
        head.Width = pageWidth;
        head.Height = headerHeight;
        head.Font.size = 10;
        head.TextFormat = crystal::TextFormatRich;
    }
    if (set.reqimg == 1)
        addLogo(first, inchesToTwips(set.imgleft), inchesToTwips(set.imgtop), inchesToTwips(set.imgwid),
                inchesToTwips(set.imght));

    // The rows begin at the header height whether or not a heading was placed, which keeps the
    // space free on stationery without one.
    int leftTop = headerHeight;
    int rightTop = headerHeight;
    const int valueLeft = c.captionWidth + 80;
    // The same sum as in cardColumns, which fits rightWidth to it; changing one without the other
    // moves the right values off their computed width.
    const int rightValueLeft = c.rightStart + c.captionWidth + 80;
    // Right rows stand beside the left row of the same index. A left value with no right neighbour
    // gets 1500 twips more, 5500 instead of 4000 on the standard page.
    for (qsizetype i = 0; i < left.size(); ++i) {
        cardText(first, left[i].caption, 50, leftTop, c.captionWidth, true);
        cardText(first, left[i].value, valueLeft, leftTop, i < right.size() ? c.leftWidth : c.leftWidth + 1500,
                 left[i].bold);
        leftTop += kRowStep;
        if (i < right.size()) {
            cardText(first, right[i].caption, c.rightStart + 50, rightTop, c.captionWidth, true);
            cardText(first, right[i].value, rightValueLeft, rightTop, c.rightWidth, right[i].bold);
            rightTop += kRowStep;
        }
    }
    // Right rows in excess of the left ones continue below in the left column. With 3 left and 5
    // right rows, the last two right rows start at headerHeight + 3 * 280. When the right list is
    // not longer, the loop does not run.
    rightTop = leftTop;
    for (qsizetype i = left.size(); i < right.size(); ++i) {
        cardText(first, right[i].caption, 50, rightTop, c.captionWidth, true);
        cardText(first, right[i].value, valueLeft, rightTop, c.rightWidth, right[i].bold);
        rightTop += kRowStep;
    }

    if (receiptDetails && !rectno.isEmpty()) {
        const Recordset payment =
            openRecordset(SqlFragment(QStringLiteral("select * from payment where rectno = ?"), {rectno}));
        // A receipt number without a payment record leaves the sentence out and the card is still
        // completed.
        if (!payment.eof()) {
            Section& sentence = ph.AddSection();
            sentence.Height = kRowStep;
            ReportObject& o = cardText(sentence, receiptSentence(payment, patientName), 50, 0, pageWidth, false);
            // The section starts one row high; growing lets a long sentence wrap instead of being
            // held to that height.
            o.CanGrow = true;
        }
    }
    // The rule has its own section, added last, so it comes after the sentence when there is one
    // and after the particulars when there is none.
    Section& rule = ph.AddSection();
    rule.Height = kRowStep;
    rule.AddLineObject(50, 10, pageWidth, 10);
    return report;
}

}  // namespace vitalora
