/*
 * Loads and stores the settings behind the OPD receipt and billing windows, without touching a
 * widget. Two options live as rows of BILLSETVELA, where a row being there is the tick, so saving
 * replaces the rows; the rest go through the settings store as code and value pairs.
 */
#include "opd/opd_settings.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "data/whole_tables.h"

namespace vitalora {

ReceiptHideOptions loadReceiptHideOptions()
{
    ReceiptHideOptions options;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select chkcode from BILLSETVELA")));
    for (; !rs.eof(); rs.moveNext()) {
        const int code = int(toNumber(rs.value(QStringLiteral("chkcode"))));
        if (code == 2)
            options.hidePatientId = true;
        else if (code == 1)
            options.hideRegistrationNo = true;
    }
    return options;
}

void saveOpdReceiptSettings(const TunedValues& values, const ReceiptHideOptions& options)
{
    try {
        Transaction transaction;
        QList<RecordBuffer> ticked;
        // With only hideRegistrationNo on, ticked gets one row, chkcode 1 with chkYN Y; with both
        // off it stays empty.
        for (const auto& [code, on] : {std::pair{2, options.hidePatientId}, {1, options.hideRegistrationNo}}) {
            if (!on)
                continue;
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("chkcode"), code);
            addUpdateField(row, QStringLiteral("chkYN"), QStringLiteral("Y"));
            ticked.append(std::move(row));
        }
        replaceTableRows(QStringLiteral("BILLSETVELA"), ticked);
        saveTunedValues(values);
        transaction.commit();
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so the cache is
        // reloaded after the failed save has ended.
        loadTuningCache();
        throw;
    }
}

bool receiptWithCardInWindows()
{
    return getTuning(QStringLiteral("syopcdrcfmt"), QStringLiteral("W")).trimmed().toUpper() == u"W";
}

void saveOpdBillingSettings(TunedValues values, bool windows)
{
    // The format joins the saved values only where its code already exists.
    if (hasTuningCode(QStringLiteral("syopcdrcfmt")))
        values.append({QStringLiteral("syopcdrcfmt"), windows ? QStringLiteral("W") : QStringLiteral("D")});
    saveTunedValues(values);
}

}  // namespace vitalora
