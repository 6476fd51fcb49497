#pragma once
// Stock posting: saveItemTransactions writes item transaction lines (itemtr) into BILLTR and moves
// the stock balances of their items; reverseItemStock takes the stored lines of a bill (or of an
// item's opening stock) back out of the balances and deletes them. Posting replaces: the stored
// lines of the same selection are reversed and deleted before the new lines are written.
//
// Each quantity moves its balance (qty balance, QTY2 balance2, qty3 balance3) by the line's
// direction: +1 for "R" and "S", -1 for "I", none for anything else; a line cancelled with
// exactly "Y" and the class "OS" move nothing. Every move is one relative update of the stored
// balances, and each routine runs in one Transaction (a savepoint inside the caller's), so that a
// failure part way leaves the lines and balances as they were.
//
// Selections: classes "IO" and "CO" (an item's opening stock) go by item code and class, "PO" by
// item code, account code and class, any other by bill number and class.
//
// Two columns are stored under BILLTR's own names: the line's desc in descr and its idate in Bdate.

#include "accounts/voucher_lines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

// -1 for "I", +1 for "R" and "S", 0 otherwise (after trimming and upper-casing; Null is empty).
qint16 stockDirection(const QVariant& letter);

void reverseItemStock(const QString& billNo, const QString& tc, const QString& icode);

// lines: at least one, at most 32,767. extraColumns: "column`value" texts written as further text
// columns of every line. tc receives line 1's class, the class of every stored line. amount is not
// read. stockFlag "N" (exactly) writes the lines without moving any balance. The link step writes
// efsabillno and efpubillno back into the lines. True when all are posted.
bool saveItemTransactions(QList<itemtr>& lines, const QStringList& extraColumns, QString& tc, double amount,
                          const QString& stockFlag);

}  // namespace vitalora
