/*
 * Keeps a lab order in an open transaction on the lab connection until its owner commits it.
 * Commit, rollback and the destructor drop the transaction first and close the lab link after it.
 * Services without a lab code are noted in a table of their own.
 */
#include "lab/pending_lab_booking.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "lab/lab_booking.h"
#include "lab/lab_link.h"

namespace vitalora {

PendingLabBooking::~PendingLabBooking()
{
    rollback();
}

void PendingLabBooking::begin()
{
    if (!transaction_)
        transaction_ = std::make_unique<Transaction>(labConnection());
}

void PendingLabBooking::commit()
{
    if (!transaction_)
        return;
    try {
        transaction_->commit();
    } catch (...) {
        // A failed commit still drops the transaction and closes the link before the error goes
        // on.
        rollback();
        throw;
    }
    transaction_.reset();
    closeLabConnection();
}

void PendingLabBooking::rollback()
{
    if (!transaction_)
        return;
    transaction_.reset();
    closeLabConnection();
}

void recordUnmappedCode(const QString& serviceCode)
{
    QString code = serviceCode.trimmed();
    if (code.isEmpty() || !noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("unmappedcodes")))
        return;
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("code"), code);
    updatedatatable(QStringLiteral("unmappedcodes"), QStringLiteral("I"), row);
}

}  // namespace vitalora
