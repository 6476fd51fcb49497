/*
 * Starts a print document with its margins and page length in force, and feeds template or setting
 * lines into it; the caller prints the rest and ends the document with endrepo.
 */
#include "ipd/print/ipd_document_print.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "data/text_utils.h"
#include "ipd/print/ipd_bill_run.h"
#include "printing/expression_functions.h"
#include "printing/template_expansion.h"
#include "printing/text_printer.h"

#include <QLocale>

namespace vitalora {

int wholeSetting(const QVariant& value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(roundHalfEven(toNumber(value)));
}

std::unique_ptr<printTarget> startDocument(bool preview, int top, int left, int pageLength, bool lengthOnWindow)
{
    std::unique_ptr<printTarget> target;
    const bool window = preview || app().printMode == 2;
    if (window)
        target = newBillWindow();
    else
        target = std::make_unique<printclass>();
    target->sytop = top;
    target->syleft = left;
    // A window keeps its own page length unless the caller asks otherwise, and a length of zero or
    // less counts as not set.
    if (pageLength > 0 && (!window || lengthOnWindow))
        target->setpagelen(pageLength);
    target->PRINHEADER = false;
    target->startreport(nullptr);
    return target;
}

void printTemplateLines(printTarget& target, const QString& text, const Recordset* data, DYNFUNC& library)
{
    // nthLine counts from 1, hence the bounds of the loop.
    const int lines = lineCount(text);
    for (int n = 1; n <= lines; ++n)
        target.printline(expandTemplate(nthLine(text, n), data, library));
}

void printSettingLines(printTarget& target, const QStringList& lines)
{
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            target.printline(applyLineCode(line));
}

QString todayText(const QString& format)
{
    return QLocale::c().toString(QDate::currentDate(), format);
}

QString timeText()
{
    return QLocale::c().toString(QTime::currentTime(), QStringLiteral("HH:mm:ss"));
}

}  // namespace vitalora
