/*
 * Reads what a list of bills needs in chunks of 200 registrations and then serves each bill from
 * memory. The constructor assigns registrations to chunks; load must have run for a registration's
 * chunk before its rows, sums, stay context or departments are asked for. Loading another chunk
 * replaces all of those together with the server moment. Master names, payment modes, settings and
 * checkout rules are instead read on first request and kept for the life of the object, across
 * chunks.
 */
#include "ipd/print/ipd_bill_reads.h"

#include "billing/bill_checks.h"
#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset_rows.h"
#include "data/sql_dialect_helpers.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_bill_sections.h"

namespace vitalora {

namespace {

// Registrations read in one statement: a few hundred bound values stay far inside what either
// engine takes, and a chunk's rows stay small beside a printing run.
constexpr int kBillReadChunk = 200;

// One form of a registration number for every map here: " ab12 " and "AB12" both give "AB12". The
// grouped rows and sums are looked up by it too, so their keys must have this same form.
QString billReadKey(const QString& regNo)
{
    return regNo.trimmed().toUpper();
}

}  // namespace

// A registration repeated in the list, even in other capitals or with spaces around it, keeps only
// its first place, so no chunk holds it twice.
IpdBillReads::IpdBillReads(const QStringList& registrations)
{
    for (const QString& regNo : registrations) {
        const QString key = billReadKey(regNo);
        if (chunkOf_.contains(key))
            continue;
        // The size before appending is the index of the new entry: the 200th registration has
        // index 199 and goes to chunk 0, the 201st has index 200 and opens chunk 1. Appending
        // first would shift the boundary by one against the slices load takes.
        chunkOf_.insert(key, int(registrations_.size() / kBillReadChunk));
        registrations_ << regNo.trimmed();
    }
}

int IpdBillReads::chunkOf(const QString& regNo) const
{
    return chunkOf_.value(billReadKey(regNo), -1);
}

void IpdBillReads::load(const QString& regNo, const QString& linesSelection, const QString& linesFilter)
{
    const int chunk = chunkOf(regNo);
    // An unknown registration is refused before anything is changed, so the chunk already loaded
    // stays usable.
    if (chunk < 0)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The registration ") + regNo.trimmed() +
                                                   QStringLiteral(" is not among the bills read."),
                    QStringLiteral("PrintIpdBill"));
    // Only the chunk number is compared. A different selection or filter for the same chunk would
    // not cause a new read, hence both must stay the same for the whole list.
    if (chunk == loaded_)
        return;
    // No chunk counts as loaded until the last read has succeeded. If a statement throws halfway,
    // the next call reads everything again instead of taking a mix of two chunks for a complete
    // one.
    loaded_ = -1;
    moment_ = QDateTime();
    // Chunk 1 takes entries 200 to 399; mid shortens the last slice by itself when fewer remain.
    const SqlFragment list = sqlInList(registrations_.mid(qsizetype(chunk) * kBillReadChunk, kBillReadChunk), false, false, {}, true);

    bills_ = openRecordset(SqlFragment(ipdBillSelection() + QStringLiteral(" where bills.patno in ")) + list);
    billsOf_ = rowsByColumn(bills_, QStringLiteral("patno"));
    // Each statement sorts by registration first, so that the engine reads the registrations' rows
    // by its index and sorts each one's few apart, instead of sorting the whole chunk's together;
    // grouping then keeps each registration's rows in their order.
    lines_ = openRecordset(SqlFragment(linesSelection + QStringLiteral(" where billtr.patno in ")) + list +
                           linesFilter + QStringLiteral(" order by billtr.patno, ") + ipdBillLinesOrder());
    linesOf_ = rowsByColumn(lines_, QStringLiteral("patno"));
    // The printed room rows and the room lines for the day count come from this one read, so the
    // two cannot disagree.
    rooms_ = readRoomLineRows(list);
    roomLinesOf_ = roomLinesOfEach(rooms_);
    roomsOf_ = rowsByColumn(rooms_, QStringLiteral("patno"));
    payments_ = openRecordset(SqlFragment(QStringLiteral("select patno, ptype, rectno, bdate, amt, paymode, chqno, "
                                                         "chqdt, bankname, descr, agnstrect from payment where patno in ")) +
                              list +
                              QString::fromLatin1(kLivePayment) + QStringLiteral(" order by patno, bdate, rectno"));
    paymentsOf_ = rowsByColumn(payments_, QStringLiteral("patno"));
    // This call takes the registrations themselves rather than the finished list, so the slice has
    // to be the same as the one above.
    claims_ = openRecordset(claimsElsewhereOf(registrations_.mid(qsizetype(chunk) * kBillReadChunk, kBillReadChunk)));
    claimsOf_ = rowsByColumn(claims_, QStringLiteral("patno"));
    // The departments once for the chunk's lines, which read only their code: a few rows against a
    // name and three marks on every line.
    departments_.clear();
    // The values are taken by position, so the order of the selected columns must match the
    // indexes below.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, name, reqdetl, type, reqnmbill from dmast")));
         !rs.eof(); rs.moveNext())
        departments_.insert(rs.text(0), BillDepartment{rs.text(1), rs.text(2).trimmed().toUpper(), rs.text(3),
                                                        rs.text(4).toUpper()});
    const SqlFragment registrations = SqlFragment(QStringLiteral("BILLS.patno in ")) + list;
    sumsOf_ = sumPaymentGroupsOfEach(registrations, openUpperBound());
    // Grouping left the whole reads with their fields alone: a registration without rows gets them.
    loaded_ = chunk;
}

// A registration outside the loaded chunk gets empty rows here, not an error, just like one that
// has none.
Recordset IpdBillReads::rowsOf(const QHash<QString, Recordset>& groups, const Recordset& none,
                               const QString& regNo) const
{
    // A snapshot of its own each time: the bill moves over its rows.
    return rowsCopy(groups.value(billReadKey(regNo), none));
}

Recordset IpdBillReads::bill(const QString& regNo) const
{
    return rowsOf(billsOf_, bills_, regNo);
}

// The hash compares the pointer, not the text: a reused buffer would return the place of an
// earlier name. Places outlive a chunk, so the first request must come after a load.
int IpdBillReads::placeIn(const Recordset& rows, QHash<const char*, int>& places, const char* name)
{
    auto it = places.constFind(name);
    if (it == places.cend())
        it = places.insert(name, rows.fieldIndex(QString::fromLatin1(name)));
    return it.value();
}

int IpdBillReads::billField(const char* name)
{
    return placeIn(bills_, billFields_, name);
}

int IpdBillReads::lineField(const char* name)
{
    return placeIn(lines_, lineFields_, name);
}

Recordset IpdBillReads::lines(const QString& regNo) const
{
    return rowsOf(linesOf_, lines_, regNo);
}

Recordset IpdBillReads::roomsLatestFirst(const QString& regNo) const
{
    return rowsOf(roomsOf_, rooms_, regNo);
}

Recordset IpdBillReads::payments(const QString& regNo) const
{
    return rowsOf(paymentsOf_, payments_, regNo);
}

Recordset IpdBillReads::claimsElsewhere(const QString& regNo) const
{
    return rowsOf(claimsOf_, claims_, regNo);
}

// The code is matched exactly, without trimming or change of case. The pointer leads into the map
// that the next chunk's load clears, so it must not be kept beyond that.
const BillDepartment* IpdBillReads::department(const QString& code) const
{
    const auto it = departments_.constFind(code);
    return it == departments_.cend() ? nullptr : &it.value();
}

// Without a bill row the admission keeps its initial value, and without room lines the list is
// empty.
StayContext IpdBillReads::stayContext(const QString& regNo) const
{
    StayContext context;
    // As readStayContext has it: the admission read as text.
    const Recordset row = bill(regNo);
    if (!row.eof())
        context.admission = toDateValue(nullToText(row.value(QStringLiteral("admission"))), QDateTime());
    context.roomLines = roomLinesOf_.value(billReadKey(regNo));
    return context;
}

QDateTime IpdBillReads::serverMoment()
{
    if (!moment_.isValid())
        moment_ = serverDate();
    return moment_;
}

double IpdBillReads::paymentSum(const QString& regNo, const QString& kind) const
{
    const PaymentGroupSums sums = sumsOf_.value(billReadKey(regNo));
    if (kind == u"PAYMENT")
        return sums.paid;
    if (kind == u"CREDIT")
        return sums.credit;
    if (kind == u"DEBIT")
        return sums.debit;
    // "REFUND" ends here, as does any kind not matched above; the comparison is case-sensitive.
    return sums.refund;
}

// Table "DMAST" equals "dmast", but code "a1" and code "A1" are two keys, each with its own read.
bool operator==(const IpdBillReads::LookupKey& a, const IpdBillReads::LookupKey& b)
{
    const auto same = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; };
    return a.kind == b.kind && a.code == b.code && same(a.table, b.table) && same(a.keyField, b.keyField) &&
           same(a.resultField, b.resultField);
}

size_t qHash(const IpdBillReads::LookupKey& key, size_t seed)
{
    // The code alone: the names beside it compare without regard to case.
    return qHash(key.code, seed) ^ key.kind;
}

// The read runs only on a miss and before the insert, so one that throws leaves no entry and is
// tried again next time. An empty name is kept like any other.
QString IpdBillReads::cachedLookup(const LookupKey& key, const std::function<QString()>& read)
{
    auto it = lookups_.constFind(key);
    if (it == lookups_.constEnd())
        it = lookups_.insert(key, read());
    return it.value();
}

QString IpdBillReads::lookup(const QString& code, const QString& table, const QString& field)
{
    return cachedLookup({LookupKey::ByCode, table, {}, field, code},
                        [&] { return lookupByCode(code, table, nullptr, nullptr, field); });
}

QString IpdBillReads::field(const QString& keyField, const QString& code, const QString& table,
                           const QString& resultField)
{
    return cachedLookup({LookupKey::ByField, table, keyField, resultField, code},
                        [&] { return lookupField(keyField, code, table, resultField); });
}

QString IpdBillReads::consultantName(const QString& code)
{
    return cachedLookup({LookupKey::Consultant, {}, {}, {}, code}, [&] { return getConsultantName(code); });
}

// A mode without a row is remembered as nothing, so it costs one statement too; a row whose name
// is null gives a text instead, which keeps the two cases apart.
std::optional<QString> IpdBillReads::payTypeName(const QString& mode)
{
    auto it = payTypes_.constFind(mode);
    if (it == payTypes_.constEnd()) {
        Recordset kind = openRecordset(SqlFragment(QStringLiteral("select name from paytype where code = ?"), {mode}));
        it = payTypes_.insert(mode, kind.eof() ? std::nullopt
                                               : std::optional<QString>(nullToText(kind.value(QStringLiteral("name")))));
    }
    return it.value();
}

// The empty optional marks lines not yet read; the reference returned stays valid as long as this
// object.
const BillHeaderFooterLines& IpdBillReads::settingsLines()
{
    if (!settingsLines_)
        settingsLines_ = LoadBillHeaderFooterLines(true);
    return *settingsLines_;
}

const CheckoutRules& IpdBillReads::checkoutRules()
{
    if (!checkoutRules_)
        checkoutRules_ = readCheckoutRules();
    return *checkoutRules_;
}

const BillSettings& IpdBillReads::settings()
{
    if (settings_)
        return *settings_;
    BillSettings& s = settings_.emplace();
    const auto yes = [](const char* code, const char* byDefault) {
        return isYes(getTuning(QString::fromLatin1(code), QString::fromLatin1(byDefault)));
    };
    s.showUser = yes("syshowuser", "Y");
    s.showRunDate = yes("syipshwrdat", "Y");
    s.showReceiptNo = yes("syipshrcno", "Y");
    s.roomDaysShown = yes("syroomdays", "");
    s.concessionsFirst = yes("syiporder", "N");
    s.refundShown = yes("syipswblrf", "Y");
    s.preparedByShown = yes("SYIPshwdsby", "N");
    s.authorisedSigns = yes("syipbilauth", "N");
    // Both layout codes are kept as read, neither trimmed nor changed in case, so whoever compares
    // them has to do that.
    s.billType = getTuning(QStringLiteral("sybilltyp"));
    s.headType = getTuning(QStringLiteral("sybillhdtyp"));
    s.sexLabel = getTuning(QStringLiteral("syshsexas"), QStringLiteral("Sex"));
    s.guardianLabel = getTuning(QStringLiteral("gaurdaas"));
    s.leftMargin = toNumber(getTuning(QStringLiteral("sybilllft")));
    s.topMargin = toNumber(getTuning(QStringLiteral("sybilltop")));
    s.pageLength = toNumber(getTuning(QStringLiteral("sybillpgln")));
    return s;
}

}  // namespace vitalora
