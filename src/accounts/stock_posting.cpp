/*
 * Replaces the stock lines of a bill, or of an item for some classes, in BILLTR and keeps the
 * three balances in ITEM in step with them. A posting gathers the moves that undo the stored
 * lines, links the new lines to their sale and purchase bills, and builds one record per line
 * while adding its move. MoneyDoor then swaps the lines and the net moves are written last, all in
 * one transaction. The stored lines must be read before the swap, and the selection read must
 * match the one handed to MoneyDoor, or balances and lines would no longer agree.
 */
#include "accounts/stock_posting.h"

#include "billing/money_door.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QMap>
#include <limits>

namespace vitalora {

namespace stock_posting {

// Classes whose stored lines are found by item code whatever their bill number, so a new posting
// replaces the item's earlier lines of that class.
bool byItem(const QString& tc)
{
    return tc == u"IO" || tc == u"CO";
}

// The stock moves of one posting, gathered per item and written at its end: one relative update
// of the three balances per item, in the order of the codes, so that two postings over the same
// items take their row locks in one order.
class StockMoves {
public:
    // Reversals and new lines add up in one entry per item: a stored receipt of 10 (-10) and a new
    // one of 25 (+25) leave 15. The key is trimmed and upper-cased so that two spellings of a code
    // do not become two updates.
    void add(const QString& icode, double sign, double qty, double qty2, double qty3)
    {
        if (sign == 0)
            return;
        Move& m = moves_[icode.trimmed().toUpper()];
        m.qty += sign * qty;
        m.qty2 += sign * qty2;
        m.qty3 += sign * qty3;
    }
    void apply() const
    {
        for (auto it = moves_.cbegin(); it != moves_.cend(); ++it) {
            const Move& m = it.value();
            if (m.qty == 0 && m.qty2 == 0 && m.qty3 == 0)
                continue;
            // A null balance counts as 0 here; null plus a number would stay null and lose the
            // move.
            executeQuery(SqlFragment(QStringLiteral("update ITEM set balance = coalesce(balance, 0) + ?, "
                                                    "balance2 = coalesce(balance2, 0) + ?, "
                                                    "balance3 = coalesce(balance3, 0) + ? where code = ?"),
                                     {m.qty, m.qty2, m.qty3, it.key()}));
        }
    }

private:
    struct Move {
        double qty = 0;
        double qty2 = 0;
        double qty3 = 0;
    };
    // A QMap because it is walked in key order, which gives the fixed lock order; a hash would
    // lose it.
    QMap<QString, Move> moves_;
};

// Takes the stored rows of the selection back out of the balances: each row not cancelled with
// "Y" (trimmed, any case) moves its item back by its direction.
void reverseRows(const SqlFragment& selection, StockMoves& moves)
{
    SqlFragment select = QStringLiteral("select icode, qty, qty2, qty3, ri, Cancel from BILLTR where ");
    select += selection;
    for (Recordset rs = openRecordset(select); !rs.eof(); rs.moveNext()) {
        // A cancelled line moved no stock when it was posted, so taking it back would shift the
        // balance by its quantity.
        if (isYes(nullToText(rs.value(5))))
            continue;
        // The sign is turned round: a stored issue of 4 (direction -1) comes back as +4.
        moves.add(nullToText(rs.value(0)), -stockDirection(rs.value(4)), toNumber(rs.value(1)), toNumber(rs.value(2)),
                  toNumber(rs.value(3)));
    }
}

// The quotes fence each code in the joined text, so a search for AB1 does not match inside AB12.
QString backQuoted(const QString& code)
{
    return QStringLiteral("`") + code + QStringLiteral("`");
}

// The link step: each line's sale and purchase bill by its own class.
void linkLines(QList<itemtr>& lines)
{
    // Gathered from all lines before the first is linked, since the purchase branch must know the
    // items of the whole bill.
    QString codes;
    for (const itemtr& line : lines)
        codes += backQuoted(line.Icode);
    for (itemtr& line : lines) {
        if (line.tc == u"SA") {
            line.efsabillno = line.billno;
            line.efpubillno.clear();
            // The previous bill becomes the purchase link when one of its lines carries the same
            // item; otherwise the link stays blank.
            if (!blank(line.prvbillno)) {
                for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode from BILLTR where billno = ?"),
                                                              {line.prvbillno.trimmed()}));
                     !rs.eof(); rs.moveNext()) {
                    if (nullToText(rs.value(0)).trimmed() == line.Icode.trimmed()) {
                        line.efpubillno = line.prvbillno;
                        break;
                    }
                }
            }
        } else if (line.tc == u"PU") {
            line.efsabillno.clear();
            line.efpubillno = line.billno;
            Recordset rs = openRecordset(
                SqlFragment(QStringLiteral("select distinct icode from BILLTR where efpubillno = ? and tc in ('SA', 'SR', 'PR')"),
                            {line.billno.trimmed()}));
            // Sale and return lines may still point at this purchase for an item it no longer has.
            // Say P7 held A1 and B2 and is saved with A1 alone: lines of B2 linked to P7 get a
            // blank efpubillno, while those of A1 keep theirs.
            for (; !rs.eof(); rs.moveNext()) {
                const QString icode = nullToText(rs.value(0)).trimmed();
                if (!codes.contains(backQuoted(icode), Qt::CaseInsensitive)) {
                    LineLabels labels;
                    labels.column = QStringLiteral("efpubillno");
                    labels.value = QString();
                    labels.matchColumn = QStringLiteral("efpubillno");
                    labels.matchValue = line.billno.trimmed();
                    labels.kinds = {QStringLiteral("SA"), QStringLiteral("SR"), QStringLiteral("PR")};
                    labels.icode = icode;
                    MoneyDoor::relabelLines(labels);
                }
            }
        } else if (line.tc == u"SR") {
            // A sale return names the sale in prvbillno and takes over the purchase bill from that
            // sale's line for the same item; with no such line it stays blank.
            line.efsabillno = line.prvbillno;
            line.efpubillno.clear();
            if (!blank(line.prvbillno)) {
                const Recordset rs = openRecordset(
                    SqlFragment(QStringLiteral("select efpubillno from BILLTR where billno = ? and tc = 'SA' and icode = ?"),
                                {line.prvbillno.trimmed(), line.Icode.trimmed()}));
                if (!rs.eof())
                    line.efpubillno = nullToText(rs.value(0));
            }
        } else if (line.tc == u"PR") {
            // A purchase return's previous bill is taken as the purchase itself, with no lookup.
            // Classes without a branch here keep the links they came with.
            line.efpubillno = line.prvbillno;
            line.efsabillno.clear();
        }
    }
}

}  // namespace stock_posting

// Gives the factor a quantity is multiplied by, for posting and for taking back alike, so both
// agree on each letter. A blank or other letter gives 0 and the line moves no stock.
qint16 stockDirection(const QVariant& letter)
{
    const QString l = nullToText(letter).trimmed().toUpper();
    if (l == u"I")
        return -1;
    if (l == u"R" || l == u"S")
        return 1;
    return 0;
}

void reverseItemStock(const QString& billNo, const QString& tc, const QString& icode)
{
    using namespace stock_posting;
    const QString cls = tc.trimmed().toUpper();
    const SqlFragment selection =
        (cls == u"IO" || cls == u"CO")
            ? SqlFragment(QStringLiteral("icode = ? and tc = ?"), {icode.trimmed(), tc})
            : SqlFragment(QStringLiteral("billno = ? and tc = ?"), {billNo.trimmed(), tc});
    const MoneyDoor::StockLines stock{tc, (cls == u"IO" || cls == u"CO") ? QString() : billNo.trimmed(),
                                      icode.trimmed(), {}};
    Transaction transaction;
    StockMoves moves;
    // OS lines moved no balance when posted, so they are deleted without moves.
    if (tc != u"OS")
        reverseRows(selection, moves);
    QList<RecordBuffer> none;
    MoneyDoor::replaceStockLines(stock, none);
    moves.apply();
    transaction.commit();
}

bool saveItemTransactions(QList<itemtr>& lines, const QStringList& extraColumns, QString& tc, double /*amount*/,
                          const QString& stockFlag)
{
    using namespace stock_posting;
    // The first line decides the class and the selection, so an empty list is refused before the
    // transaction opens.
    if (lines.isEmpty())
        throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), QStringLiteral("saveItemTransactions"));
    if (lines.size() > std::numeric_limits<qint16>::max())
        throw Error(err::Overflow, QStringLiteral("Overflow"), QStringLiteral("saveItemTransactions"));

    const bool packs = isYes(getTuning(QStringLiteral("syisrqpack"), QStringLiteral("N")));
    const bool challans = isYes(getTuning(QStringLiteral("syischbase"), QStringLiteral("N")));
    const bool warranties = isYes(getTuning(QStringLiteral("SYISCHBASE"), QStringLiteral("N")));
    const bool schemes = isYes(getTuning(QStringLiteral("syisschemed"))) || isYes(getTuning(QStringLiteral("sySCHCOR")));

    const itemtr& first = lines.first();
    // The caller's tc is overwritten with the first line's class, and every record is written
    // under it, while linkLines goes by each line's own tc.
    tc = first.tc;
    SqlFragment selection;
    // What counts as already stored depends on the class: the item for IO and CO, item and account
    // for PO, the bill for the rest. A PO posting for item A1 and account X thus leaves A1's lines
    // for other accounts alone.
    if (byItem(tc))
        selection = SqlFragment(QStringLiteral("icode = ? and tc = ?"), {first.Icode.trimmed(), tc});
    else if (tc == u"PO")
        selection = SqlFragment(QStringLiteral("icode = ? and acode = ? and tc = ?"),
                                {first.Icode.trimmed(), first.acode.trimmed(), tc});
    else
        selection = SqlFragment(QStringLiteral("billno = ? and tc = ?"), {first.billno.trimmed(), tc});
    const MoneyDoor::StockLines stock{tc, byItem(tc) || tc == u"PO" ? QString() : first.billno.trimmed(),
                                      first.Icode.trimmed(), tc == u"PO" ? first.acode.trimmed() : QString()};
    // When false, neither the stored lines nor the new ones touch the balances; the lines
    // themselves are still replaced.
    const bool movesStock = stockFlag != u"N" && tc != u"OS";

    Transaction transaction;
    StockMoves moves;
    if (movesStock)
        reverseRows(selection, moves);
    // The stored lines of the selection go when the new ones are written (the links read other
    // bills' lines only).
    linkLines(lines);
    QList<RecordBuffer> written;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const itemtr& l = lines.at(i);
        RecordBuffer r;
        // A stock line belongs to no registration.
        addUpdateField(r, QStringLiteral("Patno"), QString());
        addUpdateField(r, QStringLiteral("icode"), l.Icode);
        addUpdateField(r, QStringLiteral("BILLNO"), l.billno);
        addUpdateField(r, QStringLiteral("acode"), l.acode);
        addUpdateField(r, QStringLiteral("Bdate"), l.idate);
        addUpdateField(r, QStringLiteral("descr"), l.desc);
        addUpdateField(r, QStringLiteral("rate"), Amount::rounded(l.rate));
        addUpdateField(r, QStringLiteral("qty"), l.qty);
        addUpdateField(r, QStringLiteral("qty2"), l.QTY2);
        addUpdateField(r, QStringLiteral("qty3"), l.qty3);
        addUpdateField(r, QStringLiteral("amt"), Amount::rounded(l.amt));
        if (l.amtbeforeDiscount != 0)
            addUpdateField(r, QStringLiteral("amtbfrdiscount"), l.amtbeforeDiscount);
        addUpdateField(r, QStringLiteral("disc"), l.disc);
        addUpdateField(r, QStringLiteral("RI"), l.RI);
        addUpdateField(r, QStringLiteral("discp"), l.Discp);
        addUpdateField(r, QStringLiteral("addp"), l.addp);
        addUpdateField(r, QStringLiteral("tc"), tc);
        addUpdateField(r, QStringLiteral("fld1"), l.fld1);
        addUpdateField(r, QStringLiteral("fld2"), l.fld2);
        addUpdateField(r, QStringLiteral("fld3"), l.fld3);
        addUpdateField(r, QStringLiteral("saleac"), l.saleac);
        addUpdateField(r, QStringLiteral("subcode"), l.subcode);
        addUpdateField(r, QStringLiteral("TAXP"), l.TAXP);
        addUpdateField(r, QStringLiteral("codefld1"), l.codefld1);
        addUpdateField(r, QStringLiteral("codefld2"), l.codefld2);
        addUpdateField(r, QStringLiteral("codefld3"), l.codefld3);
        addUpdateField(r, QStringLiteral("narr"), l.narr);
        // Just an exact N switches a line off; blank or other text is stored as Y.
        addUpdateField(r, QStringLiteral("active"), l.active == u"N" ? QStringLiteral("N") : QStringLiteral("Y"));
        addUpdateField(r, QStringLiteral("Cancel"), l.cancitem);
        addUpdateField(r, QStringLiteral("saleman"), l.saleman);
        addUpdateField(r, QStringLiteral("efsabillno"), l.efsabillno);
        addUpdateField(r, QStringLiteral("efpubillno"), l.efpubillno);
        addUpdateField(r, QStringLiteral("Username"), app().currentUser);
        addUpdateField(r, QStringLiteral("sitem"), l.sitem);
        addUpdateField(r, QStringLiteral("sno"), QString::number(i + 1));
        // 1 January 1900 or earlier counts as no manufacturing date, and the column is then left
        // out.
        if (isYes(getTuning(QStringLiteral("syismfgdate"), QStringLiteral("N"))) &&
            l.manufacturedate > localDateTime(QDate(1900, 1, 1), QTime(0, 0)))
            addUpdateField(r, QStringLiteral("manfdate"), l.manufacturedate);
        addUpdateField(r, QStringLiteral("expdt"), l.expirydt);
        addUpdateField(r, QStringLiteral("freewith"), l.FREEWITH);
        addUpdateField(r, QStringLiteral("isfree"), l.ISFREE ? QStringLiteral("Y") : QStringLiteral("N"));
        if (warranties)
            addUpdateField(r, QStringLiteral("WARRANTY"), l.warranty);
        if (challans)
            addUpdateField(r, QStringLiteral("CHLNO"), l.chlno);
        if (!blank(l.vchrtype))
            addUpdateField(r, QStringLiteral("vchrtype"), l.vchrtype);
        if (schemes)
            addUpdateField(r, QStringLiteral("scheme"), l.scheme);
        // Each text splits at the back quote: "godown`MAIN" writes MAIN into column godown.
        for (const QString& extra : extraColumns)
            addUpdateField(r, nthToken(1, extra, QStringLiteral("`")).trimmed(),
                           nthToken(2, extra, QStringLiteral("`")).trimmed());

        // An item without a master row still gets its line, with blank group and unit, but moves
        // no stock.
        const Recordset item = openRecordset(
            SqlFragment(QStringLiteral("select grp, unit from ITEM where code = ?"), {l.Icode.trimmed()}));
        // The cancelled test mirrors the one in reverseRows; if the two differed, a later reversal
        // would not undo this posting exactly.
        if (!item.eof() && movesStock && !isYes(l.cancitem))
            moves.add(l.Icode, stockDirection(l.RI), l.qty, l.QTY2, l.qty3);
        addUpdateField(r, QStringLiteral("igrp"), item.eof() ? QString() : nullToText(item.value(0)));
        addUpdateField(r, QStringLiteral("unit"), item.eof() ? QString() : nullToText(item.value(1)));
        addUpdateField(r, QStringLiteral("orderno"), l.orderno);
        if (packs) {
            addUpdateField(r, QStringLiteral("qtyperpack"), l.QtyPerPack);
            addUpdateField(r, QStringLiteral("typepack"), l.TYPEPACK);
        }
        if (!blank(l.purcbillno))
            addUpdateField(r, QStringLiteral("purcbillno"), l.purcbillno);
        if (l.MRP > 0)
            addUpdateField(r, QStringLiteral("itemmrp"), l.MRP);
        written.append(std::move(r));
    }
    MoneyDoor::replaceStockLines(stock, written);
    // Reversal and posting are written as one net change; if this fails, the transaction takes the
    // line swap back too.
    moves.apply();
    transaction.commit();
    return true;
}

}  // namespace vitalora
