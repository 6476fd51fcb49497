#include "core/counter_reset.h"

#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

const CounterSeries kSeries[] = {
    {"IPD BILL NO.", "IPD BILL NO.", "IPD BILL NO.", "BIL"},
    {"RECEIPT NO.", "RECIPT NO", "RECEIPT NO.", "RCP"},
    {"CREDIT NOTE NO.", "CREDIT NOTE NO", "CREDIT NOTE NO.", "CRN"},
    {"REFUND NO.", "REFUND NO.", "REFUND NO.", "RFD"},
    {"IPD REGN NO.", "IPD NO.", "IPD NO.", "IPD"},
    {"OPD CARD NO.", "OPD CARD NO.", "OPD CARD NO.", "OPD"},
    {"PATIENT NO.", "PATIENT NO.", "Patient NO.", "PAT"},
    {"OPD BILL NO.", "OPD BILL NO.", "OPD BILL NO.", "OBL"},
    {"OPD REGN. NO ", "OPD REGN. NO.", "OPD REGN. NO.", "GEN"},
    {"Patient Payment No", "Patient Payment No", "Patient Payment No.", "PPN"},
};

// The reservation key of a number in a series, as reserveNumber writes it.
QString reservationKey(const QString& series, const QString& number)
{
    return series.trimmed().toUpper() + number.toUpper();
}

}  // namespace

std::span<const CounterSeries> resetSeries()
{
    return kSeries;
}

QStringList runningCounterValues()
{
    QStringList values(std::size(kSeries));
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT * FROM COUNTER")));
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = nullToText(rs.value(QStringLiteral("NAME"))).trimmed();
        for (qsizetype i = 0; i < values.size(); ++i)
            if (name.compare(QString::fromLatin1(kSeries[i].code), Qt::CaseInsensitive) == 0)
                values[i] = nullToText(rs.value(QStringLiteral("VALUE")));
    }
    return values;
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
    Transaction transaction;
    lockSeriesName(dbConnection(), series.trimmed().toUpper());
    if (releaseSuccessor)
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL where TID = ?"),
                                 {reservationKey(series, counterSuccessor(typed))}),
                     nullptr, true);
    executeQuery(SqlFragment(QStringLiteral("update COUNTER set VALUE = ? where NAME = ?"),
                             {rightTrimmed(typed), series.trimmed()}),
                 nullptr, true);   // a refusal reaches the caller, who says it once
    transaction.commit();
}

}  // namespace vitalora
