#pragma once
// What the IPD text bill reads of the database, read for a whole list of registrations at once:
// the bill rows with the patient's names, the lines, the room lines, the live payment rows, the
// claims other registrations made on their receipts and the payment sums, a chunk of
// registrations at a time in one statement each, with the departments of the lines; the master
// names the bills show, each code read once; and the settings and checkout
// rules, read once for the list. A single bill is a list of one; a batch of bills hands the whole
// list, so that its bills cost a few statements together instead of a score each. The caller holds
// one read transaction over a chunk's reads and its bills (printEachBill in ipd_bill_batches.cpp).

#include "billing/payment_sums.h"
#include "billing/room_days.h"
#include "data/recordset.h"
#include "ipd/print/ipd_bill_print.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vitalora {

// A department's columns that the bills use, as DMAST holds them.
struct BillDepartment {
    QString name;
    QString reqdetl;     // trimmed, in capitals
    QString type;
    QString reqnmbill;   // in capitals
};

// The settings the text bill follows, read once per list (as its heading and footer lines).
struct BillSettings {
    bool showUser = true, showRunDate = true, showReceiptNo = true;
    bool roomDaysShown = false;      // syroomdays: a room line of layout 5 shows its days
    bool concessionsFirst = false;   // syiporder: concessions before the credit notes
    bool refundShown = true;         // syipswblrf: a negative balance shown as a refund
    bool preparedByShown = false;    // SYIPshwdsby
    bool authorisedSigns = false;    // syipbilauth
    QString billType, headType, sexLabel, guardianLabel;   // guardianLabel: gaurdaas, blank when not set
    double leftMargin = 0, topMargin = 0, pageLength = 0;
};

class IpdBillReads {
public:
    // The registrations as they will be asked for (trimmed; any case).
    explicit IpdBillReads(const QStringList& registrations);

    // The chunk of the list that holds regNo (registrations are read a chunk at a time, in the
    // list's order); -1 for a registration not in the list.
    int chunkOf(const QString& regNo) const;

    // Reads the chunk that holds regNo unless it is the one read last. linesSelection: the layout's
    // selection of the lines (ipdBillLinesSelection), linesFilter: its condition on BILLTR appended
    // to it (both the same for every bill of a list).
    void load(const QString& regNo, const QString& linesSelection, const QString& linesFilter);

    // The rows of regNo (its chunk loaded), each a snapshot of its own positioned on its first row:
    // the bill row as IpdBillRun::billQuery selects it; the lines in the bill's order; the room
    // lines (icode = power) latest first; the live payment rows by bdate and rectno (the columns the
    // bill prints of them and their kind).
    Recordset bill(const QString& regNo) const;
    // The place of a field in the bill rows and in the lines (the same for every bill of the
    // list), -1 for none; name a text that lives as long as the reads (a literal).
    int billField(const char* name);
    int lineField(const char* name);
    Recordset lines(const QString& regNo) const;
    Recordset roomsLatestFirst(const QString& regNo) const;
    Recordset payments(const QString& regNo) const;
    // What other registrations' live refunds and previous adjustments took of its live receipts,
    // one row each (claimsElsewhereOf), by date and number.
    Recordset claimsElsewhere(const QString& regNo) const;
    // The department of a line by the code read with it (DMAST's own code, read with the chunk);
    // nullptr for none.
    const BillDepartment* department(const QString& code) const;
    // The admission and room lines the room days count reads (readStayContext).
    StayContext stayContext(const QString& regNo) const;
    // The server's moment, read once for the chunk loaded: every open stay of the chunk's bills is
    // charged up to the same moment, as they are read from one snapshot.
    QDateTime serverMoment();
    // sumPaymentsBefore(regNo, kind, openUpperBound()) for "PAYMENT", "CREDIT", "REFUND" and "DEBIT".
    double paymentSum(const QString& regNo, const QString& kind) const;

    // lookupByCode(code, table, field) and getConsultantName(code), each read once per list.
    QString lookup(const QString& code, const QString& table, const QString& field);
    QString consultantName(const QString& code);
    // lookupField(keyField, code, table, resultField), each read once per list.
    QString field(const QString& keyField, const QString& code, const QString& table, const QString& resultField);
    // The name of a payment mode in PAYTYPE, or nothing when it has no row there.
    std::optional<QString> payTypeName(const QString& mode);
    // LoadBillHeaderFooterLines(true), read once per list: the settings stay as they are while a
    // list prints.
    const BillHeaderFooterLines& settingsLines();
    const BillSettings& settings();
    // The checkout rules, read once per list (an unknown type is told once).
    const CheckoutRules& checkoutRules();

    // What a master name was read by: the kind of read, the names it was given (any case) and the
    // code.
    struct LookupKey {
        enum Kind : unsigned char { ByCode, ByField, Consultant } kind;
        QString table, keyField, resultField, code;
    };

private:
    QString cachedLookup(const LookupKey& key, const std::function<QString()>& read);
    Recordset rowsOf(const QHash<QString, Recordset>& groups, const Recordset& none, const QString& regNo) const;
    static int placeIn(const Recordset& rows, QHash<const char*, int>& places, const char* name);

    QStringList registrations_;
    QHash<QString, int> chunkOf_;
    int loaded_ = -1;
    QDateTime moment_;   // invalid until asked for in the chunk loaded
    Recordset bills_, lines_, rooms_, payments_, claims_;   // the chunk's rows, empty of rows, for a missing group
    QHash<QString, Recordset> billsOf_, linesOf_, roomsOf_, paymentsOf_, claimsOf_;
    QHash<QString, QList<RoomLine>> roomLinesOf_;
    QHash<QString, PaymentGroupSums> sumsOf_;
    QHash<QString, BillDepartment> departments_;   // by DMAST's code as it is held
    QHash<const char*, int> billFields_, lineFields_;   // places by the name asked for
    QHash<LookupKey, QString> lookups_;
    QHash<QString, std::optional<QString>> payTypes_;
    std::optional<BillHeaderFooterLines> settingsLines_;
    std::optional<BillSettings> settings_;
    std::optional<CheckoutRules> checkoutRules_;
};

bool operator==(const IpdBillReads::LookupKey& a, const IpdBillReads::LookupKey& b);
size_t qHash(const IpdBillReads::LookupKey& key, size_t seed = 0);

}  // namespace vitalora
