#include "ipd/print/ipd_bill_batches.h"

#include "data/app_state.h"
#include "data/collection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_reads.h"
#include "ipd/print/ipd_bill_run.h"
#include "printing/text_printer.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace vitalora {

namespace {

struct NumberKey {
    QString prefix;
    qint64 digits = -1;   // -1: no trailing digits
};

NumberKey keyOf(const QString& number)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*?)(\\d{1,18})$"));
    const QString text = number.trimmed();
    const QRegularExpressionMatch m = trailing.match(text);
    if (!m.hasMatch())
        return {text.toUpper(), -1};
    return {m.captured(1).toUpper(), m.captured(2).toLongLong()};
}

// The bill page settings as the settings cache holds them (a code it lacks raises error 5).
int pageSetting(const QString& code)
{
    return static_cast<int>(roundHalfEven(toNumber(app().tuningCache.item(code).varval)));
}

// One session for the whole run, set up as the bill page settings say.
std::unique_ptr<printTarget> openBatchSession(bool preview)
{
    const int left = pageSetting(QStringLiteral("sybilllft"));
    const int top = pageSetting(QStringLiteral("sybilltop"));
    const int length = pageSetting(QStringLiteral("sybillpgln"));
    if (preview || app().printMode == 2) {
        std::unique_ptr<printTarget> window = newBillWindow();
        window->sytop = top;
        window->syleft = left;
        if (length > 0)
            window->setpagelen(length);
        window->PRINHEADER = false;
        return window;
    }
    auto writer = std::make_unique<printclass>();
    if (length > 0)
        writer->setpagelen(length);
    writer->sytop = top;
    writer->syleft = left;
    writer->PRINHEADER = false;
    writer->startreport(false, false);
    return writer;
}

// A condition on BILLS.column that holds every number of the range and lets the column's index
// find them: per width of the digits for one prefix; else from the first prefix on, and below the
// last prefix followed by "~" when that prefix is letters alone (a number whose prefix sorts at or
// before it then sorts below that bound as text).
SqlFragment billRangeBounds(const QString& column, const QString& from, const QString& to)
{
    if (SqlFragment range = numberRangeCondition(QStringLiteral("BILLS"), column, from, to); !range.isBlank())
        return range;
    const QString reference = QStringLiteral("BILLS.") + column;
    SqlFragment bounds(reference + QStringLiteral(" >= ?"), {keyOf(from).prefix});
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    if (const QString last = keyOf(to).prefix; letters.match(last).hasMatch())
        bounds += SqlFragment(QStringLiteral(" and ") + reference + QStringLiteral(" < ?"), {last + u'~'});
    return bounds;
}

// Prints the bills one after the other with their rows read a chunk of registrations at a time;
// each chunk's reads and bills see one snapshot of the database.
void printEachBill(const QStringList& registrations, const std::function<void(IpdBillReads&, const QString&)>& print)
{
    IpdBillReads reads(registrations);
    std::unique_ptr<ReadTransaction> snapshot;
    int chunk = -1;
    for (const QString& regNo : registrations) {
        if (reads.chunkOf(regNo) != chunk) {
            snapshot.reset();
            snapshot = std::make_unique<ReadTransaction>();
            chunk = reads.chunkOf(regNo);
        }
        print(reads, regNo);
    }
}

}  // namespace

int compareBillNumbers(const QString& a, const QString& b)
{
    const NumberKey x = keyOf(a), y = keyOf(b);
    if (x.prefix != y.prefix)
        return x.prefix < y.prefix ? -1 : 1;
    if (x.digits != y.digits)
        return x.digits < y.digits ? -1 : 1;
    return 0;
}

QStringList billRangeRegistrations(const QString& frombill, const QString& tobill, const QString& frombillno,
                                   const QString& tobillno)
{
    const bool byBillNo = !frombillno.trimmed().isEmpty();
    const QString from = byBillNo ? frombillno : frombill;
    const QString to = byBillNo ? tobillno : tobill;
    QList<std::pair<QString, QString>> found;   // number, registration
    const QString column = byBillNo ? QStringLiteral("billno") : QStringLiteral("patno");
    SqlFragment sql(QStringLiteral("select patno, ") + column + QStringLiteral(" as num from BILLS where ") + column +
                    QStringLiteral(" is not null and "));
    sql += billRangeBounds(column, from, to);
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString number = nullToText(rs.value(QStringLiteral("num")));
        if (number.trimmed().isEmpty())
            continue;
        if (compareBillNumbers(number, from) >= 0 && compareBillNumbers(number, to) <= 0)
            found.append({number, nullToText(rs.value(QStringLiteral("patno")))});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        const int c = compareBillNumbers(x.first, y.first);
        return c != 0 ? c < 0 : x.first < y.first;
    });
    QStringList registrations;
    for (const auto& entry : found)
        registrations << entry.second;
    return registrations;
}

void printIpdBillRange(const QString& frombill, const QString& tobill, bool prev, const QString& frombillno,
                       const QString& tobillno, bool sumbill, const QDateTime& billDate, bool showrctdetails)
{
    const QString layout = getTuning(QStringLiteral("sybilltyp"), QStringLiteral("W")).trimmed().toUpper();
    QStringList registrations = billRangeRegistrations(frombill, tobill, frombillno, tobillno);
    bool dailybill = true;
    if (layout == u"W") {
        if (registrations.isEmpty()) {
            msgBox(QStringLiteral("No Bills to Print"));
            return;
        }
        PrintIpdBill(registrations.first(), prev, sumbill, true, nullptr, QVariant(), dailybill, billDate,
                     showrctdetails, registrations);
        return;
    }
    if (registrations.isEmpty()) {
        msgBox(QStringLiteral("Sorry No bills to print"));
        return;
    }
    std::unique_ptr<printTarget> session = openBatchSession(prev);
    printEachBill(registrations, [&](IpdBillReads& reads, const QString& regNo) {
        QStringList none;
        dailybill = true;
        printIpdBillWith(reads, regNo, prev, sumbill, true, session.get(), QVariant::fromValue(session.get()),
                         dailybill, billDate, showrctdetails, none);
    });
    session->endrepo();
}

void printDailyProvisionalBills(const QStringList& registrations, bool preview, const QDateTime& billDate)
{
    // The drawn bill shows the first and pages through the others on its one screen.
    if (getTuning(QStringLiteral("sybilltyp"), QStringLiteral("W")).trimmed().toUpper() == u"W") {
        if (registrations.isEmpty())
            return;
        QStringList list = registrations;
        bool dailybill = true;
        PrintIpdBill(registrations.first(), preview, false, true, nullptr, QVariant(), dailybill, billDate, true, list);
        return;
    }
    std::unique_ptr<printTarget> session = openBatchSession(preview);
    printEachBill(registrations, [&](IpdBillReads& reads, const QString& regNo) {
        QStringList none;
        bool dailybill = true;
        printIpdBillWith(reads, regNo, preview, false, true, session.get(), QVariant::fromValue(session.get()),
                         dailybill, billDate, true, none);
    });
    session->endrepo();
}

}  // namespace vitalora
