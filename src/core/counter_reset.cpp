/*
 * Lists the number series with their running values and sets one of them to a new value.
 * runningCounters merges the fixed table of main series with the rows of COUNTER, while
 * resetCounterValue changes a row under the series lock. Both successorIssued and the release in
 * resetCounterValue rely on counterSuccessor, so the number that is checked is the number that is
 * given back.
 */
#include "core/counter_reset.h"

#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <algorithm>

namespace vitalora {

namespace {

// The order here is the order of the grid. The last text of each row is the code matched against
// COUNTER; the three before it are captions and may differ in wording.
const CounterSeries kSeries[] = {
    {QStringLiteral("IPD BILL NO."), QStringLiteral("IPD BILL NO."), QStringLiteral("IPD BILL NO."), QStringLiteral("BIL")},
    {QStringLiteral("RECEIPT NO."), QStringLiteral("RECIPT NO"), QStringLiteral("RECEIPT NO."), QStringLiteral("RCP")},
    {QStringLiteral("CREDIT NOTE NO."), QStringLiteral("CREDIT NOTE NO"), QStringLiteral("CREDIT NOTE NO."), QStringLiteral("CRN")},
    {QStringLiteral("REFUND NO."), QStringLiteral("REFUND NO."), QStringLiteral("REFUND NO."), QStringLiteral("RFD")},
    {QStringLiteral("IPD REGN NO."), QStringLiteral("IPD NO."), QStringLiteral("IPD NO."), QStringLiteral("IPD")},
    {QStringLiteral("OPD CARD NO."), QStringLiteral("OPD CARD NO."), QStringLiteral("OPD CARD NO."), QStringLiteral("OPD")},
    {QStringLiteral("PATIENT NO."), QStringLiteral("PATIENT NO."), QStringLiteral("Patient NO."), QStringLiteral("PAT")},
    {QStringLiteral("OPD BILL NO."), QStringLiteral("OPD BILL NO."), QStringLiteral("OPD BILL NO."), QStringLiteral("OBL")},
    {QStringLiteral("OPD REGN. NO "), QStringLiteral("OPD REGN. NO."), QStringLiteral("OPD REGN. NO."), QStringLiteral("GEN")},
    {QStringLiteral("Patient Payment No"), QStringLiteral("Patient Payment No"), QStringLiteral("Patient Payment No."), QStringLiteral("PPN")},
};

// The documents the other series the program draws number, by series.
struct OtherSeries {
    const char* code;
    const char* document;
};
const OtherSeries kOtherSeries[] = {
    {"ACR", "ADVANCE BOOKING RECEIPT NO."},
    {"APT", "ADVANCE BOOKING NO."},
    {"BKR", "ADJUSTMENT VOUCHER NO."},
    {"LNO", "LINKED VOUCHER NO."},
    {"MSG", "MESSAGE NO."},
    {"PAD", "PRE-ADMISSION / PANEL ADJ. NO."},
    {"TPA", "TPA ADMISSION NO."},
    {"TRI", "BILL LINE NO."},
};

// A series outside the ten, named by the document it numbers, else by its code.
CounterSeries otherSeries(const QString& code)
{
    // The code is the fallback name. A row named tri is shown as BILL LINE NO. but keeps tri as
    // its code, since only the comparison ignores case.
    QString name = code;
    for (const OtherSeries& o : kOtherSeries)
        if (code.compare(QString::fromLatin1(o.code), Qt::CaseInsensitive) == 0)
            name = QString::fromLatin1(o.document);
    return {name, name, name, code};
}

// The reservation key of a number in a series, as reserveNumber writes it.
QString reservationKey(const QString& series, const QString& number)
{
    // There is no separator, and only the series is trimmed: " bil" with "a10" gives BILA10.
    return series.trimmed().toUpper() + number.toUpper();
}

}  // namespace

std::span<const CounterSeries> resetSeries()
{
    return kSeries;
}

QList<RunningCounter> runningCounters()
{
    // Filled before the table is read, so a main series without a row still appears, with an empty
    // value.
    QList<RunningCounter> main;
    for (const CounterSeries& s : kSeries)
        main.append({s, QString()});
    QList<RunningCounter> others;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT * FROM COUNTER")));
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = nullToText(rs.value(QStringLiteral("NAME"))).trimmed();
        const QString value = nullToText(rs.value(QStringLiteral("VALUE")));
        // A row whose name is null or blank belongs to no series and is left out.
        if (name.isEmpty())
            continue;
        bool found = false;
        // The search does not stop at a match, and a later row of the same main series overwrites
        // the value. For other series each row gets an entry of its own.
        for (RunningCounter& c : main)
            if (name.compare(c.series.code, Qt::CaseInsensitive) == 0) {
                c.value = value;
                found = true;
            }
        if (!found)
            others.append({otherSeries(name), value});
    }
    std::sort(others.begin(), others.end(), [](const RunningCounter& a, const RunningCounter& b) {
        return a.series.code.compare(b.series.code, Qt::CaseInsensitive) < 0;
    });
    return main + others;
}

QString counterSuccessor(const QString& typed)
{
    return incrementCode(typed.trimmed());
}

bool successorIssued(const QString& series, const QString& typed)
{
    return isNumberReserved(dbConnection(), series, counterSuccessor(typed));
}

void resetCounterValue(const QString& series, const QString& typed, bool releaseSuccessor)
{
    // Leaving through an exception skips the commit, so the deletion and the update take effect
    // together or not at all.
    Transaction transaction;
    // Taken before either statement, so that both run while the series is locked.
    lockSeriesName(dbConnection(), series.trimmed().toUpper());
    // The reservation deleted is that of the number after the typed one; the typed number's own
    // reservation stays.
    if (releaseSuccessor)
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL where TID = ?"),
                                 {reservationKey(series, counterSuccessor(typed))}),
                     nullptr, true);
    // Only blanks at the end are dropped from the stored value, whereas the successor is worked
    // out from text trimmed at both ends.
    executeQuery(SqlFragment(QStringLiteral("update COUNTER set VALUE = ? where NAME = ?"),
                             {rightTrimmed(typed), series.trimmed()}),
                 nullptr, true);   // a refusal reaches the caller, who says it once
    transaction.commit();
}

}  // namespace vitalora
