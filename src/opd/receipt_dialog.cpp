// The receipt reprint dialog's rules and the receipt report.

#include "opd/receipt_dialog.h"

#include "billing/payment_kinds.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "opd/opd_layout_common.h"
#include "opd/opd_print_common.h"
#include "opd/opd_receipt_print.h"

#include <QLocale>

namespace vitalora {

// Compares the typ of the receipt's bill with the kind asked for. The type is trimmed and put in
// upper case first, so a stored "g " passes as an OPD receipt.
QString receiptKindRefusal(const QString& btype, const QString& rectno)
{
    if (btype != u"O" && btype != u"I")
        return {};
    // The outer join keeps a payment whose bill is missing, with no typ. That case and an unknown
    // receipt number both end with a kind that matches nothing, and are refused.
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.patno, bills.typ from payment left outer join bills on payment.patno = bills.patno "
                       "where payment.rectno = ?"),
        {rectno}));
    const QString kind = rs.eof() ? QString() : fieldText(rs, "typ").trimmed().toUpper();
    if (btype == u"O")
        return kind == u"O" || kind == u"G"
                   ? QString()
                   : QStringLiteral("Sorry this is not an OPD Receipt. Please choose the OPD receipt number only");
    return kind == u"I" ? QString()
                        : QStringLiteral("Sorry this is not an IPD Receipt. Please choose the IPD receipt number only");
}

// Changes the caller's box as well as returning the count: "0", "-2" and "abc" all become "1". A
// usable number leaves the text as typed, and the cast drops a fraction, so "2.7" makes 2 copies.
int receiptCopies(QString& copiesBox)
{
    bool ok = false;
    const double n = copiesBox.trimmed().toDouble(&ok);
    if (!ok || n <= 0) {
        copiesBox = QStringLiteral("1");
        return 1;
    }
    return static_cast<int>(toNumber(copiesBox));
}

void printReceiptOfKind(const QString& btype, const QString& rectno, bool preview)
{
    if (btype != u"V" && btype != u"A" && btype != u"I") {
        // A local copy, so that the caller's number stays as it is whatever the printer does with
        // its argument.
        QString rect = rectno;
        printOpdReceipt(rect, preview, false);
        return;
    }
    const QString routine = btype == u"V"   ? QStringLiteral("printRefundVoucher")
                            : btype == u"A" ? QStringLiteral("printAdvanceReceipt")
                                            : QStringLiteral("printIpdReceipt");
    // Asked before the call, so that a routine not registered ends in a message naming it.
    if (!mainProcedures().has(routine)) {
        msgBox(QStringLiteral("The receipt printer (") + routine + QStringLiteral(") is not built yet: nothing was printed."));
        return;
    }
    // The arguments go by position, so their order must match what the routine expects. The IPD
    // routine gets a fifth one.
    QVariantList arguments{QString(), rectno, preview, QStringLiteral("Advance Deposit")};
    if (btype == u"I")
        arguments << false;
    mainProcedures().call(routine, arguments);
}

// Lays the receipt out at fixed positions in two sections, heading and body, from one joined row.
// The join needs a patient, so a payment whose PCODE is not in PATIENT also ends with "No record
// exist". The caller owns the report returned.
std::unique_ptr<Report> buildReceiptReport(const QString& rectno, bool refund)
{
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("SELECT PAYMENT.PATNO, RECTNO, LASTMOD, CHQNO, CHQDT, NAME, PRE, BANKNAME, AMT, PAYMODE "
                       "FROM PAYMENT, PATIENT WHERE RECTNO = ? AND PATIENT.CODE = PAYMENT.PCODE"),
        {rectno}));
    if (rs.eof()) {
        msgBox(QStringLiteral("No record exist"));
        return nullptr;
    }
    auto report = std::make_unique<Report>();
    Report& r = *report;
    // Places one text with a uniform height and returns it for further changes. Size 9 is the
    // default; the title alone asks for 12.
    const auto label = [](Section& s, const QString& text, int left, int top, int width, int alignment = crystal::LeftAlign,
                          double size = 9) -> ReportObject& {
        ReportObject& o = placeText(s, text, left, top, width, true, alignment);
        o.Height = 285;
        o.Font.size = size;
        return o;
    };
    const QLocale locale;
    // A null or blank date prints as an empty text instead of being formatted. The field named has
    // to be in the SELECT above.
    const auto date = [&](const char* field) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        return v.isNull() || nullToText(v).trimmed().isEmpty() ? QString()
                                                               : dateText(fieldDate(rs, field), QStringLiteral("dd/MMM/yyyy"));
    };

    Section& top = r.Areas(QStringLiteral("RH")).Sections(1);
    top.Height = 2880;
    // The three heading lines come from the settings syhead1 to syhead3; the second, for example,
    // is syhead2 at 720.
    const int heads[] = {288, 720, 1152};
    for (int i = 0; i < 3; ++i)
        label(top, getTuning(QStringLiteral("syhead%1").arg(i + 1), QString()).trimmed(), 2736, heads[i], 2016,
              crystal::CentreAlign);
    // Taken once, so that the date and time printed belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    label(top, QStringLiteral("Run Date"), 432, 1728, 1008);
    label(top, locale.toString(now.date(), QLocale::ShortFormat), 1440, 1728, 1449);
    label(top, QStringLiteral("Time"), 4464, 1728, 1149, crystal::RightAlign);
    label(top, locale.toString(now.time(), QLocale::ShortFormat), 5616, 1728, 1440);
    // A refund is titled REFUND whatever its pay mode, but the cheque row below goes by this flag
    // alone, so a cash refund leaves it out too.
    const bool cash = fieldText(rs, "paymode").trimmed() == u"C";
    label(top, refund ? QStringLiteral("REFUND") : cash ? QStringLiteral("CASH") : QStringLiteral("RECEIPT"), 3312, 2448,
          1299, crystal::LeftAlign, 12);
    // The frame starts here. Its side lines at 144 and 7344 run to the section's full height of
    // 2880 and go on from 0 in the body, so a change of height has to move their ends too.
    top.AddLineObject(144, 1440, 7344, 1440);
    top.AddLineObject(144, 1440, 144, 2880);
    top.AddLineObject(7344, 1440, 7344, 2880);
    top.AddLineObject(144, 2304, 7341, 2304);
    top.AddLineObject(144, 2736, 7344, 2736);

    Section& body = r.Areas(QStringLiteral("PH")).Sections(1);
    body.Height = 4755;
    label(body, QStringLiteral("No"), 432, 144, 444);
    label(body, fieldText(rs, "rectno").trimmed(), 864, 144, 1155);
    label(body, QStringLiteral("Date"), 4896, 144, 864, crystal::RightAlign);
    label(body, date("lastmod"), 5904, 144, 1290);
    label(body, QStringLiteral("Received with thanks from"), 432, 720, 2448);
    label(body, fieldText(rs, "pre").trimmed(), 3024, 720, 435);
    label(body, fieldText(rs, "name").trimmed(), 3600, 720, 1575);
    label(body, QStringLiteral("(C.R. No. ::)"), 5328, 720, 1152);
    label(body, fieldText(rs, "patno").trimmed(), 6336, 720, 846);
    label(body, QStringLiteral("The Sum of ") + currencyName(), 432, 1296, 1728);
    const double amount = fieldNumber(rs, "amt");
    // "only" is joined on directly, so any space before it has to come from amountInWords.
    label(body, (amountInWords(amount) + QStringLiteral("only")).trimmed(), 2160, 1296, 4755);
    // The closing rule at 2448 belongs to this row and is drawn with it, so a cash receipt shows
    // neither.
    if (!cash) {
        label(body, QStringLiteral("Cheque No"), 432, 1872, 864);
        label(body, fieldText(rs, "chqno").trimmed(), 1440, 1872, 999);
        label(body, QStringLiteral("Dated"), 2592, 1872, 585);
        label(body, date("chqdt"), 3312, 1872, 1155);
        label(body, QStringLiteral("Drawn On"), 4752, 1872, 864);
        label(body, fieldText(rs, "bankname").trimmed(), 5760, 1872, 1290);
        body.AddLineObject(144, 2448, 7344, 2448);
    }
    label(body, getTuning(QStringLiteral("syhead1"), QString()).trimmed(), 4464, 3024, 2592, crystal::CentreAlign);
    label(body, currencySymbol(), 432, 3600, 435, crystal::RightAlign);
    label(body, plainNumber(amount), 1008, 3600, 1146);
    label(body, app().currentUser.trimmed(), 4752, 4032, 2160, crystal::CentreAlign);
    body.AddLineObject(144, 576, 7323, 576);
    body.AddLineObject(144, 1152, 7344, 1152);
    body.AddLineObject(144, 1728, 7338, 1728);
    body.AddLineObject(144, 0, 144, 4755);
    body.AddLineObject(7344, 0, 7344, 4752);
    body.AddLineObject(144, 4752, 7344, 4752);
    // These two short rules stand above and below the amount in figures at 3600 and have to move
    // with it.
    body.AddLineObject(432, 3456, 2304, 3456);
    body.AddLineObject(432, 4032, 2301, 4032);
    return report;
}

void openReceiptSettings(const QString& btype)
{
    if (!isManager(true))
        return;
    const bool ipd = btype == u"I";
    const QString form = ipd ? QStringLiteral("frmipdreceiptcrystalseeting") : QStringLiteral("frmReceiptSettings");
    if (!forms().isBuilt(form)) {
        msgBox(QStringLiteral("The receipt settings (") + form + QStringLiteral(") are not built yet."));
        return;
    }
    if (ipd)
        forms().open(form, {{QStringLiteral("btype"), QStringLiteral("I")}}, false);
    else
        forms().open(form, {}, true);
}

}  // namespace vitalora
