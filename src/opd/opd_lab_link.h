#pragma once
// The lab link of OPD bills: LINKWITHZOVODEDUD books the bill's lab services as one lab order,
// inside a transaction on the lab connection that the bill's save commits after its own. A service
// of a lab department without a lab test code is told, recorded in unmappedcodes and left out of
// the order.

#include "lab/pending_lab_booking.h"

#include <QString>

namespace vitalora {

struct OpdBill;

// Whether the bill's lines book a lab order (a service of a lab department with its lab test
// code), as LINKWITHZOVODEDUD books them.
bool booksLabOrder(const OpdBill& b);

// Books the bill's lab lines and writes the lab number into their grid column; labCaption gets
// "LABNO <n> IS BOOKED" (or UPDATED for a saved bill). Errors reach the save.
void LINKWITHZOVODEDUD(OpdBill& b, PendingLabBooking& pending, QString& labCaption);

}  // namespace vitalora
