// The drawn IPD receipt and admission form.

#include "ipd/print/drawn_documents.h"

#include "billing/bill_totals.h"
#include "billing/payment_kinds.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "opd/opd_layout_common.h"
#include "printing/page_model.h"

#include <QLocale>

namespace vitalora {

namespace windows_documents {

// Positions and sizes of the drawn objects are in twips, 1440 to the inch, so the body is about
// 6.9 inches wide.
constexpr int kBodyWidth = 10000;
// One line of the admission form: 300 twips are 15 points, which leaves some room around text of
// 10 points.
constexpr int kRowStep = 300;

// ADO is the source name that applyMargins attaches, and HDR and FTR are the columns that
// pageSetSource defines. Renaming a column or the source means changing these two fields as well.
const QString kHeadingField = QStringLiteral("{ADO.HDR}");
const QString kFooterField = QStringLiteral("{ADO.FTR}");

// Adds a text object in the common style, Arial 10, and returns it by reference so that the caller
// can change its size, alignment or growth afterwards. The name is what setText and hide search
// for later; an object that is never changed after drawing can go without one.
ReportObject& text(Section& section, const QString& value, int left, int top, int width, bool bold = false,
                   const QString& name = {})
{
    ReportObject& o = section.AddTextObject(value, left, top);
    o.Width = width;
    o.Font.name = QStringLiteral("Arial");
    o.Font.size = 10;
    o.Font.bold = bold;
    o.Name = name;
    return o;
}

// A caption and its value on one line of a section. A value longer than its cell (a full name with
// its title, an address line) wraps within the cell and pushes the lines below it down.
void pair(Section& section, int top, int left, const QString& caption, const QString& valueName,
          const QString& captionName = {})
{
    // The value starts 50 after the caption's 2000 and is 2850 wide, so a pair takes 4900. Pairs
    // at left 0 and left 5100 therefore fill the body of 10000 exactly, without overlapping.
    text(section, caption, left, top, 2000, false, captionName);
    text(section, QString(), left + 2050, top, 2850, true, valueName).CanGrow = true;
}

// The heading or footer field: Arial 13 bold, centred across the body, rich text that may grow.
void addPageSetField(Section& section, const QString& field, double heightInches)
{
    ReportObject& o = section.AddFieldObject(field, 0, 0);
    o.Font.name = QStringLiteral("Arial");
    o.Font.size = 13;
    o.Font.bold = true;
    o.Width = kBodyWidth;
    o.Height = inchesToTwips(heightInches);
    o.TextFormat = crystal::TextFormatRich;
    o.CanGrow = true;
    o.HorAlignment = crystal::CentreAlign;
    o.Suppress = false;
}

// Besides the margins, this attaches the page settings as the data source the heading and footer
// fields read. Both document builders call it for that reason, even when the margins are zero.
void applyMargins(Report& report, const PageSetRow& row)
{
    report.LeftMargin = inchesToTwips(row.lmargin);
    report.BottomMargin = inchesToTwips(row.bottommargin);
    report.TopMargin = inchesToTwips(row.tmargin);
    report.setDataSource(pageSetSource(row), QStringLiteral("ADO"));
}

// A height of 0 or less means no heading: the field is not added at all, so nothing is reserved
// for it. addFooter follows the same rule with its own height.
void addHeading(Report& report, const PageSetRow& row)
{
    if (row.headerHT > 0)
        addPageSetField(report.Areas(QStringLiteral("RH")).Sections(1), kHeadingField, row.headerHT);
}

void addFooter(Report& report, const PageSetRow& row)
{
    if (row.footerHT > 0)
        addPageSetField(report.Areas(QStringLiteral("RF")).Sections(1), kFooterField, row.footerHT);
}

// The logo is drawn only when reqimg is exactly 1. Its position and size are kept in inches, like
// the margins, and are converted here.
void addPageSetLogo(Report& report, const PageSetRow& row)
{
    if (row.reqimg == 1)
        addLogo(report.Areas(QStringLiteral("RH")).Sections(1), inchesToTwips(row.imgleft), inchesToTwips(row.imgtop),
                inchesToTwips(row.imgwid), inchesToTwips(row.imght));
}

// Finds the object by the name it got in the layout, so a name changed in crystalreceipt or
// crystaladmission must be changed in the calls that fill it too.
void setText(Report& report, const char* name, const QString& value)
{
    report.textObject(QString::fromLatin1(name)).SetText(value);
}

// Suppresses the object instead of removing it, so it stays in the layout and can still be found
// by name.
void hide(Report& report, const char* name)
{
    report.textObject(QString::fromLatin1(name)).Suppress = true;
}

// The C locale gives English month names whatever the language of the machine: the fifth of March
// starts with "05/Mar/".
QString dayText(const QDateTime& when)
{
    return QLocale::c().toString(when.date(), QStringLiteral("dd/MMM/yyyy"));
}

// A cheque's date as the receipt prints it, "dd/MMM/yyyy"; blank when there is none.
QString chequeDayText(const QVariant& value)
{
    // Null, empty and blank values are sorted out before the conversion. A converted value equal
    // to zeroDate() counts as no date as well, so that date is never printed as if it were the
    // cheque's.
    if (isNull(value) || isEmpty(value) || nullToText(value).trimmed().isEmpty())
        return {};
    const QDateTime when = toDateValue(value);
    return when == zeroDate() ? QString() : dayText(when);
}

}  // namespace windows_documents

using namespace windows_documents;

// Wraps the heading and footer texts in a recordset of one row held in memory, so that the report
// fields can read them like columns from a database. No query is run.
Recordset pageSetSource(const PageSetRow& row)
{
    auto data = std::make_shared<Recordset::Data>();
    for (const char* name : {"HDR", "FTR"}) {
        Field f;
        f.name = QString::fromLatin1(name);
        f.colType = ColType::Memo;
        f.type = adoTypeOf(f.colType);
        data->fields.append(f);
    }
    // The count of visible columns and the order of the cells must agree with the names above:
    // head belongs to HDR and foot to FTR.
    data->visibleCount = 2;
    data->cells = {row.head, row.foot};
    data->rows = 1;
    return Recordset(std::move(data));
}



// ---- the layouts --------------------------------------------------------------------------------

std::unique_ptr<Report> crystalreceipt()
{
    // The receipt is split into several sections, so that a text that grows moves the parts below
    // it down instead of printing over them. Objects drawn with an empty text and a name are
    // filled by showIPDcrystalreciept.
    auto report = std::make_unique<Report>();
    Area& rh = report->Areas(QStringLiteral("RH"));
    Section& title = rh.AddSection();
    ReportObject& heading = text(title, QStringLiteral("RECEIPT"), 0, 100, kBodyWidth, true);
    heading.Font.size = 14;
    heading.HorAlignment = crystal::CentreAlign;
    text(title, QStringLiteral("Receipt No. :"), 0, 600, 1600);
    text(title, QString(), 1700, 600, 3000, true, QStringLiteral("rcptNo"));
    text(title, QStringLiteral("Date :"), 6500, 600, 900);
    text(title, QString(), 7500, 600, 2500, true, QStringLiteral("rcptDate"));
    // This text is only the starting value; the label has a name because it is replaced according
    // to the type of the bill.
    text(title, QStringLiteral("I. P. D. No."), 0, 900, 1600, false, QStringLiteral("rcptRegLabel"));
    text(title, QString(), 1700, 900, 5000, true, QStringLiteral("rcptRegNo"));
    title.Height = 1250;

    Section& from = rh.AddSection();
    text(from, QStringLiteral("Received with thanks from"), 0, 50, 2500);
    // The text can hold three lines, the name and two of address, while the section is drawn for
    // one, so it has to be able to grow.
    text(from, QString(), 2600, 50, 7400, true, QStringLiteral("rcptReceivedFrom")).CanGrow = true;
    from.Height = 350;
    Section& words = rh.AddSection();
    text(words, QStringLiteral("The sum of"), 0, 50, 2500);
    text(words, QString(), 2600, 50, 7400, true, QStringLiteral("rcptAmountWords")).CanGrow = true;
    words.Height = 350;
    Section& mode = rh.AddSection();
    text(mode, QStringLiteral("By"), 0, 50, 2500);
    text(mode, QString(), 2600, 50, 2000, true, QStringLiteral("rcptMode"));
    text(mode, QString(), 4700, 50, 5300, false, QStringLiteral("rcptCheque")).CanGrow = true;
    mode.Height = 350;
    Section& kind = rh.AddSection();
    text(kind, QStringLiteral("Towards"), 0, 50, 2500);
    text(kind, QString(), 2600, 50, 7400, true, QStringLiteral("rcptKind"));
    // The label has a name as well as the text, so that both can be hidden when a payment has no
    // narration.
    text(kind, QStringLiteral("Narration :"), 0, 350, 2500, false, QStringLiteral("rcptNarrationLabel"));
    text(kind, QString(), 2600, 350, 7400, false, QStringLiteral("rcptNarration")).CanGrow = true;
    kind.Height = 650;
    Section& amount = rh.AddSection();
    ReportObject& figures = text(amount, QString(), 0, 200, 4000, true, QStringLiteral("rcptAmount"));
    figures.Font.size = 12;
    text(amount, QStringLiteral("Authorised Signatory"), 7000, 700, 3000, true).HorAlignment = crystal::RightAlign;
    amount.Height = 1000;
    return report;
}

std::unique_ptr<Report> crystaladmission()
{
    auto report = std::make_unique<Report>();
    Area& rh = report->Areas(QStringLiteral("RH"));
    Section& body = rh.AddSection();
    ReportObject& heading = text(body, QStringLiteral("ADMISSION FORM"), 0, 100, kBodyWidth, true);
    heading.Font.size = 14;
    heading.HorAlignment = crystal::CentreAlign;
    struct Row {
        const char* caption1;
        const char* value1;
        const char* captionName1;
        const char* caption2;
        const char* value2;
        const char* captionName2;
    };
    // Each entry makes two pairs on one line. A caption has a name only where BuildAdmissionReport
    // changes or hides it: captime, capfathername and capoperatorcode. The empty caption beside
    // txtadd2 makes that line read as the continuation of the address.
    const Row rows[] = {
        {"IPD No.", "txtipd", "", "Patient Code", "txtpcode", ""},
        {"Admission Date", "txtadmissiondate", "", "Admission Time", "txttime", "captime"},
        {"Patient Name", "txtpatientname", "", "Age / Sex", "txtage", ""},
        {"Guardian Name", "txtfathername", "capfathername", "Marital Status", "txtmartialstatus", ""},
        {"Occupation", "txtoccption", "", "Religion", "txtreligion", ""},
        {"Nationality", "txtnationality", "", "MLC No.", "txtmlcno", ""},
        {"Address", "txtadd1", "", "Tel. (Res.)", "txttelres", ""},
        {"", "txtadd2", "", "Tel. (Off.)", "txtteloff", ""},
        {"City", "txtadd3", "", "Panel", "txtpanel", ""},
        {"Panel ID", "TxtpanelId", "", "Patient Status", "txtpatientstatus", ""},
        {"Referred By", "txtrefby", "", "Case Type", "txtcasetype", ""},
        {"Consultant Incharge", "txtconsincharge", "", "Surgeon", "txtsurgeon", ""},
        {"Category", "txtcatagory", "", "Booking Category", "txtbookingcategory", ""},
        {"Bed No.", "txtbedno", "", "Operator", "txtoperatorcofr", "capoperatorcode"},
    };
    // Everything below the table is placed from this running value. Fourteen rows of 300 bring it
    // from 700 to 4900; the run date then stands at 5000, the signatures at 5800, and the body is
    // 6100 high. Adding a row moves all of them down by 300.
    int top = 700;
    for (const Row& r : rows) {
        pair(body, top, 0, QString::fromLatin1(r.caption1), QString::fromLatin1(r.value1),
             QString::fromLatin1(r.captionName1));
        pair(body, top, 5100, QString::fromLatin1(r.caption2), QString::fromLatin1(r.value2),
             QString::fromLatin1(r.captionName2));
        top += kRowStep;
    }
    text(body, QString(), 5100, top + 100, 4900, false, QStringLiteral("Txtrundate"));
    top += 900;
    text(body, QStringLiteral("Signature of Patient / Guardian"), 0, top, 4000, true);
    text(body, QStringLiteral("Signature of Admitting Officer"), 6000, top, 4000, true).HorAlignment =
        crystal::RightAlign;
    body.Height = top + kRowStep;
    return report;
}

// ---- the receipt --------------------------------------------------------------------------------

QString receiptNotSavedMessage()
{
    return QStringLiteral("IPD entry still not saved once. Please save the IPD entry and then go for receipt printing");
}

QString receiptPageSetMissingMessage()
{
    return QStringLiteral("Please define the Windows page settings of the IPD receipt first (IPD receipt settings, "
                          "Standard Windows Settings): nothing was printed.");
}

QString admissionPageSetMissingMessage()
{
    return QStringLiteral("Please set the printing for Admission form from utils->setting->Admission Form");
}

// Everything that can stop the receipt is tested first and returns a document with a refusal and
// no report; only then is the layout drawn and filled. patno is taken by reference: when it comes
// in empty it is looked up from the receipt number, and the caller gets the registration back in
// the same variable.
WindowsDocument showIPDcrystalreciept(QString& patno, const QString& rectno)
{
    WindowsDocument doc;
    if (patno.isEmpty()) {
        patno = lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("patno"));
        if (patno.isEmpty()) {
            doc.refusal =
                QStringLiteral("No payment has the receipt no. ") + rectno.trimmed() + QStringLiteral(": nothing was printed.");
            return doc;
        }
    }
    // The values are bound; the log gets the statement with the count of its values, never the
    // patient's registration or receipt.
    const SqlFragment query(
        QStringLiteral("select patient.addr1, patient.addr2, patient.pre, patient.name as pname, bills.patno, bills.typ, "
                       "payment.amt as recpamt, payment.bdate as rdate, payment.paymode, payment.chqno, payment.chqdt, "
                       "payment.bankname, payment.descr, payment.ptype from bills "
                       "inner join patient on patient.code = bills.pcode "
                       "inner join payment on payment.patno = bills.patno "
                       "where bills.patno = ? and payment.rectno = ?"),
        {patno, rectno});
    const Recordset row = openRecordset(query);
    writeLog(nullptr, 0, loggedStatement(query) + QStringLiteral(" tmpquery "));
    // The registration and the receipt number must both match, so the number of another patient's
    // receipt ends here too. Because of the inner joins, so does a payment whose bill or patient
    // record is missing.
    if (row.eof()) {
        doc.refusal = receiptNotSavedMessage();
        return doc;
    }
    // Read after the payment, so when both the payment and the settings are missing, the user
    // hears about the payment first.
    const PageSetRow pageSet = readPageSet(QStringLiteral("IR"));
    if (!pageSet.found) {
        doc.refusal = receiptPageSetMissingMessage();
        return doc;
    }

    // The name is padded with 50 blanks, which stay only when no address follows; the address step
    // below trims them off before it adds its lines.
    QString receivedFrom = fieldText(row, "pname") + QString(50, u' ');
    const QString pre = fieldText(row, "pre").trimmed();
    if (!pre.isEmpty())
        receivedFrom = pre + u' ' + receivedFrom;
    const QString addr1 = fieldText(row, "addr1");
    // With prefix Mr, name N and address lines X and Y, the text becomes "Mr N", "of X" and "Y" on
    // three lines. The first address line decides: when it is blank, the second is not printed
    // either.
    if (!addr1.trimmed().isEmpty())
        receivedFrom = receivedFrom.trimmed() + u'\n' + QStringLiteral("of ") + addr1 + u'\n' + fieldText(row, "addr2");
    const QString regNo = fieldText(row, "patno") + QString(50, u' ');
    const double amount = fieldNumber(row, "recpamt");
    const QString paymode = fieldText(row, "paymode");
    const bool ipd = fieldText(row, "typ") == u"I";

    // The layout has to exist before the rest: heading, logo and footer are added to its areas,
    // and setText looks for objects that the layout created.
    doc.report = crystalreceipt();
    Report& r = *doc.report;
    applyMargins(r, pageSet);
    addHeading(r, pageSet);
    addPageSetLogo(r, pageSet);
    addFooter(r, pageSet);

    setText(r, "rcptNo", rectno);
    setText(r, "rcptDate", dayText(fieldDate(row, "rdate")));
    setText(r, "rcptRegLabel", ipd ? QStringLiteral("I. P. D. No.") : QStringLiteral("O. P. D. No."));
    setText(r, "rcptRegNo", regNo);
    setText(r, "rcptReceivedFrom", receivedFrom);
    setText(r, "rcptAmountWords", amountInWords(amount, QStringLiteral("Paise")) + QStringLiteral(" Only"));
    // Only C counts as cash. Any other pay mode, a blank one included, prints as a bank payment
    // with the cheque line.
    if (paymode != u"C") {
        setText(r, "rcptMode", QStringLiteral("Through Bank"));
        r.textObject(QStringLiteral("rcptCheque")).Suppress = false;
        // The cheque details take two lines, number and date on the first and the bank on the
        // second. Without a cheque date, "Date: " stays with nothing after it.
        setText(r, "rcptCheque", QStringLiteral("Chq: ") + fieldText(row, "chqno").trimmed() + QStringLiteral(" Date: ") +
                                     chequeDayText(row.value(QStringLiteral("chqdt"))) + u'\n' +
                                     QStringLiteral("Bank Name: ") + fieldText(row, "bankname").trimmed());
    } else {
        setText(r, "rcptMode", QStringLiteral("Cash"));
        hide(r, "rcptCheque");
    }
    setText(r, "rcptKind", (ipd ? QStringLiteral(" IPD PAYMENT ") : QStringLiteral(" OPD PAYMENT ")) +
                               paymentTypeCaption(lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"),
                                                              QStringLiteral("ptype")),
                                                  false));
    setText(r, "rcptAmount", currencySymbol() + u' ' + formatAmount(amount, amount::Decimals, false, true, 0, false,
                                                                     true, 2) +
                                 QStringLiteral("/-"));
    const QString descr = fieldText(row, "descr");
    if (!descr.trimmed().isEmpty()) {
        setText(r, "rcptNarration", padLeft(descr, 65).trimmed());
    } else {
        // The label goes together with the text, so no lone "Narration :" is printed.
        hide(r, "rcptNarrationLabel");
        hide(r, "rcptNarration");
    }
    return doc;
}

// ---- the admission form -------------------------------------------------------------------------

namespace windows_documents {

// "30 Yrs", " 3 Month 5 Days": each part only when above 0.
QString admissionAgeText(const Recordset& patient)
{
    // The month and day parts bring their own leading blank, so they can be appended without
    // checking what came before. Age 2, mons 3 and days 0 give "2 Yrs 3 Month"; three zeros give
    // an empty text.
    QString age;
    if (fieldNumber(patient, "age") > 0)
        age = numberText(fieldNumber(patient, "age")) + QStringLiteral(" Yrs");
    if (fieldNumber(patient, "mons") > 0)
        age += u' ' + numberText(fieldNumber(patient, "mons")) + QStringLiteral(" Month");
    if (fieldNumber(patient, "days") > 0)
        age += u' ' + numberText(fieldNumber(patient, "days")) + QStringLiteral(" Days");
    return age;
}

// The caption of the guardian line: the setting, then the prefix's heading, then W/O, S/O or D/O.
QString guardianCaption(const QString& current, const QString& setting, const QString& heading, const QString& fpre)
{
    // Each step overwrites the one before, so the last that applies wins. With the setting
    // "Attendant", no heading and the prefix "s/o ", the result is "Father Name", because blanks
    // and case are ignored; with the prefix "C/O" it stays "Attendant".
    QString caption = current;
    if (!setting.trimmed().isEmpty())
        caption = setting;
    if (!heading.trimmed().isEmpty())
        caption = heading.trimmed();
    const QString prefix = fpre.trimmed().toUpper();
    if (prefix == u"W/O")
        caption = QStringLiteral("Husband Name");
    else if (prefix == u"S/O" || prefix == u"D/O")
        caption = QStringLiteral("Father Name");
    return caption;
}

}  // namespace windows_documents

// Follows the same course as the receipt: refusals first, then the lookups, then the layout is
// drawn and filled by name. The page settings are tested before the bill, so without them the form
// is refused whatever number is given.
WindowsDocument BuildAdmissionReport(const QString& ipdno)
{
    WindowsDocument doc;
    const PageSetRow pageSet = readPageSet(QStringLiteral("ACF"));
    if (!pageSet.found) {
        doc.refusal = admissionPageSetMissingMessage();
        return doc;
    }
    const Recordset bill = openRecordset(SqlFragment(
        QStringLiteral("select patno, pcode, cons, consinch, panel, surgeon, hsno, mlcno, admission, source, casetype, "
                       "username from bills where patno = ?"),
        {ipdno}));
    if (bill.eof()) {
        doc.refusal = QStringLiteral("No records for ipdno ") + ipdno;
        return doc;
    }
    const QString consultants = QStringLiteral("CONSMAST");
    // The bed and category lines are reached in steps: the patient's admission room gives a code,
    // ROOMMAST gives that room's name and type code, and RTYPE gives the name of the type.
    const QString room = getAdmissionRoom(fieldText(bill, "patno"));
    const QString roomType = lookupField(QStringLiteral("code"), room, QStringLiteral("ROOMMAST"), QStringLiteral("rtype"));
    const QString roomName = lookupField(QStringLiteral("code"), room, QStringLiteral("ROOMMAST"), QStringLiteral("name"));
    const QString roomTypeName = lookupField(QStringLiteral("code"), roomType, QStringLiteral("RTYPE"), QStringLiteral("name"));
    QString panel = lookupByCode(fieldText(bill, "panel"), QStringLiteral("PANEL"));
    // Covers a bill without a panel as well as a panel code whose lookup comes back blank.
    if (panel.trimmed().isEmpty())
        panel = QStringLiteral("GENERAL");
    // The left join keeps the patient when the prefix has no row in prefixgardianname. An inner
    // join would lose the whole record, and with it the name and address on the form.
    const Recordset patient = openRecordset(SqlFragment(
        QStringLiteral("select patient.*, prefixgardianname.heading from patient "
                       "left join prefixgardianname on prefixgardianname.code = patient.fpre where patient.code = ?"),
        {fieldText(bill, "pcode")}));
    // A missing patient record does not stop the form: each field read through this helper is then
    // an empty text, and the recordset is not read at its end. The helper holds patient by
    // reference, so it must not outlive this function.
    const auto of = [&patient](const char* field) { return patient.eof() ? QString() : fieldText(patient, field); };
    const QString mlc = fieldText(bill, "mlcno");

    doc.report = crystaladmission();
    Report& r = *doc.report;
    applyMargins(r, pageSet);
    addHeading(r, pageSet);
    addFooter(r, pageSet);
    addPageSetLogo(r, pageSet);

    const QDateTime admitted = toDateValue(bill.value(QStringLiteral("admission")), QDateTime());
    setText(r, "txtipd", fieldText(bill, "patno"));
    setText(r, "txtadmissiondate", dayText(admitted));
    // The time is printed only when the setting is exactly 1. Otherwise value and caption are
    // hidden together, so that no caption is left without a value; the operator line further down
    // works the same way.
    if (getTuning(QStringLiteral("systime")) == u"1") {
        setText(r, "txttime", QLocale::c().toString(admitted.time(), QStringLiteral("HH:mm")));
    } else {
        hide(r, "txttime");
        hide(r, "captime");
    }
    setText(r, "txtpatientname", of("pre").trimmed() + u' ' + of("name"));
    // admissionAgeText reads the recordset directly and not through the helper above, so the test
    // for a missing patient is needed again here.
    setText(r, "txtage", (patient.eof() ? QString() : admissionAgeText(patient)) + QStringLiteral(" / ") + of("sex"));
    setText(r, "txtsurgeon", lookupByCode(fieldText(bill, "surgeon"), consultants));
    setText(r, "txtoccption", of("occ"));
    setText(r, "txtmartialstatus", of("MSTATUS"));
    setText(r, "txtmlcno", mlc.trimmed().isEmpty() ? QStringLiteral("Nill") : mlc);
    // The caption drawn by the layout is the starting point, so "Guardian Name" stays when the
    // setting, the heading and the prefix all leave it alone.
    ReportObject& caption = r.textObject(QStringLiteral("capfathername"));
    caption.SetText(guardianCaption(caption.text(), getTuning(QStringLiteral("gaurdaas")), of("heading"), of("fpre")));
    // Without a guardian's name the line stays empty, so that a prefix such as W/O is not printed
    // on its own.
    if (!of("gname").trimmed().isEmpty())
        setText(r, "txtfathername", of("fpre").trimmed() + u' ' + of("gname"));
    setText(r, "txtreligion", of("religion"));
    setText(r, "txtnationality", of("nation"));
    setText(r, "txtadd1", of("addr1"));
    setText(r, "txtadd2", of("addr2"));
    setText(r, "txtadd3", of("city"));
    setText(r, "txttelres", of("phone1"));
    setText(r, "txtteloff", of("phone2"));
    setText(r, "txtrefby", lookupByCode(fieldText(bill, "cons"), consultants));
    setText(r, "txtpanel", panel);
    setText(r, "txtpatientstatus", lookupByCode(fieldText(bill, "source"), QStringLiteral("sourcemast")));
    setText(r, "txtcasetype", lookupByCode(fieldText(bill, "casetype"), QStringLiteral("SURGERYTYP")));
    setText(r, "txtcatagory", roomTypeName);
    setText(r, "txtbookingcategory", roomTypeName);
    setText(r, "txtbedno", roomName);
    setText(r, "TxtpanelId", fieldText(bill, "hsno").trimmed());
    if (getTuning(QStringLiteral("sysoperator")) == u"1") {
        setText(r, "txtoperatorcofr", fieldText(bill, "username"));
    } else {
        hide(r, "txtoperatorcofr");
        hide(r, "capoperatorcode");
    }
    setText(r, "txtpcode", fieldText(bill, "pcode"));
    setText(r, "txtconsincharge", lookupByCode(fieldText(bill, "consinch"), consultants));
    // Nothing has to be hidden when this setting is off: the object is drawn empty, and its
    // caption is part of the text set here. The time is taken from serverDate() and not from the
    // clock of the workstation.
    if (getTuning(QStringLiteral("sysrundate")) == u"1")
        setText(r, "Txtrundate", QStringLiteral("Run Date :") +
                                     QLocale::c().toString(serverDate(), QStringLiteral("dd/MMM/yyyy hh:mm")));
    return doc;
}

}  // namespace vitalora
