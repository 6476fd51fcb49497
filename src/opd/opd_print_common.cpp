/*
 * Supplies the line fragments and the writer handling that the OPD text documents are put together
 * from. Text helpers turn values into fixed-width cells, with printer codes and the user name
 * taken from app(), and printServiceLine joins such cells into bill lines. A document gets its
 * writer from newDocumentWriter, starts it with startOwnReport or startRangeReport, and may go on
 * with an open one through printHeaderPartOn. These calls tell the report window from the text
 * writer by dynamic_cast, because the two start differently.
 */
#include "opd/opd_print_common.h"

#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "printing/report_window_pages.h"
#include "printing/text_printer.h"

#include <QLocale>

namespace vitalora {

QString opdRule() { return repeatText(QStringLiteral("-"), kOpdWidth); }

QString opdPitchCode()
{
    const QString format = getTuning(QStringLiteral("sycompblrc"), QString()).toUpper();
    if (format == u"C")
        return app().printerCodes.prnCondensedOn;
    if (format == u"H")
        return app().printerCodes.prnEliteOn;
    return {};
}

QString labelCell(const QString& label)
{
    // padLeft puts the blanks after the text, so "Name" gets eight of them before the colon and
    // the colons of stacked labels line up.
    return app().printerCodes.prnBoldOn + padLeft(label, 12) + QLatin1Char(':') + app().printerCodes.prnBoldOff;
}

QString money(double value, int width) { return formatAmount(value, amount::Decimals, false, true, width); }

QString plainNumber(double value) { return nullToText(value); }

QString dateText(const QDateTime& value, const QString& pattern) { return QLocale::c().toString(value, pattern); }

QString withUserName(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("[USERNAME]"), app().currentUser, Qt::CaseSensitive);
}

// Example: descr "Consultation", a type named "General" and the panel code "P12" give
// "Consultation (General)(P12)"; a lookup that finds nothing just leaves its bracket out.
QString serviceLineDescription(const Recordset& line, const QString& panel, bool trimDescription)
{
    QString descr = trimDescription ? fieldText(line, "descr").trimmed() : fieldText(line, "descr");
    const QString doctype = fieldText(line, "doctype").trimmed();
    if (!doctype.isEmpty() && doctype.toUpper() != u".") {
        const QString name = lookupByCode(doctype, QStringLiteral("DOCTYP")).trimmed();
        if (!name.isEmpty())
            descr += QStringLiteral(" (") + name + u')';
    }
    if (!panel.trimmed().isEmpty()) {
        const QString own = lookupField(QStringLiteral("icode"), fieldText(line, "icode"),
                                        QStringLiteral("PanelServRate"), QStringLiteral("pcode"),
                                        QStringLiteral("panel"), panel)
                                .trimmed();
        if (!own.isEmpty())
            descr += u'(' + own + u')';
    }
    return descr;
}

void printServiceLine(printTarget& writer, const QString& pitch, bool quantities, double quantity,
                      const QString& description, const QString& amountText, bool wrap, bool padRest)
{
    QString rest;
    if (quantities) {
        // The 10 + 5 + 40 columns equal the 55 of the other layout, so amountText starts in the
        // same column either way. A 50-character description prints 40 here and leaves 15 blanks
        // plus its last 10 characters in rest.
        writer.printline(pitch + padRight(plainNumber(quantity), 10) + spaces(5) + padLeft(description, 40) +
                         amountText);
        if (description.trimmed().size() > 40)
            rest = spaces(15) + description.mid(40, 40);
    } else {
        writer.printline(pitch + padLeft(description, 55) + amountText);
        if (description.trimmed().size() > 55)
            rest = description.mid(55, 55);
    }
    if (wrap && !rest.trimmed().isEmpty())
        writer.printline(pitch + (padRest ? padLeft(rest, 55) : rest));
}

bool receiptCarriesWholeBill(const QString& patno, const QString& rectno)
{
    // A null rectno is tested separately because in SQL null <> ? is not true and such a line
    // would go uncounted. A registration with no lines at all also counts 0 and gives true.
    return countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                     SqlFragment(QStringLiteral("patno = ? and (rectno is null or rectno <> ?)"),
                                 {rightTrimmed(patno), rightTrimmed(rectno)})) == 0;
}

Amount balanceAtReceipt(const QVariant& billAmount, const QString& patno, const QString& rectno)
{
    return Amount::rounded(toNumber(billAmount) - settledAtReceipt(patno, rectno));
}

std::shared_ptr<printTarget> newDocumentWriter(bool reportWindow)
{
    if (reportWindow)
        return std::make_shared<repwin>();
    return std::make_shared<printclass>();
}

bool isReportWindow(const printTarget& writer) { return dynamic_cast<const repwin*>(&writer) != nullptr; }

// The writer must be one of the two kinds newDocumentWriter makes: whatever is not a repwin is
// cast to printclass unchecked.
void startOwnReport(printTarget& writer)
{
    if (auto* window = dynamic_cast<repwin*>(&writer))
        window->startreport(window);
    else
        static_cast<printclass&>(writer).startreport(true, false);
}

void startRangeReport(printTarget& writer)
{
    if (auto* text = dynamic_cast<printclass*>(&writer))
        text->startreport(false, false);
}

void printHeaderPartOn(printTarget& writer)
{
    if (auto* window = dynamic_cast<repwin*>(&writer))
        window->printheaderpart(window->currentPage());
    else
        writer.printheaderpart(QVariant());
}

}  // namespace vitalora
