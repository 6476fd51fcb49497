/*
 * Posts vouchers to the accounts table and keeps the ledger balances in step with it. saveVoucher
 * first checks the lines without touching the database, then in one transaction checks the days,
 * takes back a stored voucher of the same code or bill, inserts the new lines and applies the
 * balance changes. deleteVoucher is the take-back alone. Both gather their changes in BalanceMoves
 * and write them last, so old and new effects on a ledger merge into one update. Amounts are
 * compared in whole paise, not as floating-point sums.
 */
#include "accounts/ledger_posting.h"

#include "billing/money_guards.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "data/voucher_codes.h"

#include <QHash>
#include <QMap>
#include <cmath>

namespace vitalora {

namespace ledger_posting {

const QString kSource = QStringLiteral("saveVoucher");

// Shows the text and then leaves by throwing, so code after a call may rely on the condition
// having passed. The description is for an error that should carry other words than the box.
[[noreturn]] void refuse(const QString& text, const QString& description = {})
{
    msgBox(text);
    throw Error(kVoucherPostingError, description.isEmpty() ? text : description, kSource);
}

// A voucher date text as a date; a text that is no date raises the conversion error.
QDateTime voucherDate(const QString& text)
{
    // The invalid fallback is what makes an unreadable text detectable here.
    const QDateTime date = toDateValue(text, QDateTime());
    if (!date.isValid())
        throw Error(13, QStringLiteral("Type mismatch"), kSource);
    return date;
}

// The voucher dates of a posting's lines, each distinct text read once (the lines of a voucher
// mostly share one date).
class VoucherDates {
public:
    // Only the latest text is remembered, so lines that alternate between two dates are converted
    // again each time.
    QDateTime of(const QString& text)
    {
        // The validity test matters for the first call: an empty text equals the still empty
        // lastText_, and without the test an invalid date would be returned instead of the error
        // raised.
        if (text != lastText_ || !last_.isValid()) {
            last_ = voucherDate(text);
            lastText_ = text;
        }
        return last_;
    }

private:
    QString lastText_;
    QDateTime last_;
};

// The records of a posting's lines, built column by column: a line that names the columns the line
// before it named, in the same order (every line of a voucher whose lines fill the same optional
// columns), copies that line's record and takes its own values, its names already brought to
// capitals and checked.
class LineRecords {
public:
    // Values pair with names by position. Optional columns may be left out of a line, but then its
    // name list differs from its neighbour's and the record is built afresh.
    void add(const QString& column, const QVariant& value)
    {
        names_.append(column);
        values_.append(value);
    }
    // The line's record appended to the rows; the next line starts empty.
    void endLine(QList<RecordBuffer>& rows)
    {
        if (!rows.isEmpty() && names_ == lastNames_) {
            RecordBuffer r = rows.constLast();
            // Record items count from 1, the value list from 0. Every value is replaced, so
            // nothing of the copied line remains.
            for (qsizetype i = 0; i < values_.size(); ++i)
                r.item(i + 1).colval = std::move(values_[i]);
            rows.append(std::move(r));
        } else {
            RecordBuffer r;
            r.reserve(names_.size());
            for (qsizetype i = 0; i < names_.size(); ++i)
                addUpdateField(r, names_[i], values_[i]);
            rows.append(std::move(r));
            lastNames_ = names_;
        }
        names_.resize(0);
        values_.resize(0);
    }

private:
    QStringList names_;
    QVariantList values_;
    QStringList lastNames_;
};

// The ledger rows a posting names, each read once.
class Ledgers {
public:
    explicit Ledgers(const QString& table) : table_(table) {}
    struct Row {
        bool exists = false;
        QString grp;
        QString sgrp;
        QString name;
    };
    // Spaces and case are ignored in the key: " bl01 " and "BL01" share one entry. A missing
    // ledger is remembered too, with exists false. The reference points into the hash, and a later
    // look-up that inserts may move the rows, so use it before asking for another ledger.
    const Row& row(const QString& code)
    {
        const QString key = code.trimmed().toUpper();
        auto it = rows_.find(key);
        if (it != rows_.end())
            return it.value();
        Row row;
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select grp, sgrp, name from %1 where code = ?").arg(table_), {code.trimmed()}));
        if (!rs.eof())
            row = {true, nullToText(rs.value(0)), nullToText(rs.value(1)), nullToText(rs.value(2))};
        return rows_.insert(key, row).value();
    }
    bool exists(const QString& code) { return row(code).exists; }
    // The ledger's name; the code itself when there is no such ledger.
    QString name(const QString& code)
    {
        const Row& r = row(code);
        return r.exists ? r.name : code.trimmed();
    }

private:
    QString table_;
    QHash<QString, Row> rows_;
};

// The balance moves of one posting, gathered per ledger and written at its end: one relative
// update per ledger, in the order of the codes, so that two postings over the same ledgers take
// their row locks in one order and never wait on each other in a circle.
class BalanceMoves {
public:
    // Adds to what is already there for the ledger. Re-saving a voucher whose debit goes from 100
    // to 150 gives -100 from the stored line and +150 from the new one, a single move of 50.
    void add(const QString& code, double delta) { moves_[code.trimmed().toUpper()] += delta; }
    // A missing row changes nothing.
    void apply(const QString& table, const QString& codeColumn, const QString& balanceColumn) const
    {
        // The change is added in the database rather than computed from a balance read earlier, so
        // another posting's change is not overwritten. A null balance counts as 0.
        const QString sql = QStringLiteral("update %1 set %2 = coalesce(%2, 0) + ? where %3 = ?")
                                .arg(table, balanceColumn, codeColumn);
        for (auto it = moves_.cbegin(); it != moves_.cend(); ++it) {
            // A sum of exactly zero, such as a voucher saved again unchanged, needs no update and
            // takes no row lock.
            if (it.value() != 0)
                executeQuery(SqlFragment(sql, {it.value(), it.key()}));
        }
    }

private:
    QMap<QString, double> moves_;
};

// A stored line's effect on its ledger's balance: a credit only when drcr is exactly "C".
double storedEffect(const Recordset& rs)
{
    // The result is signed as it was added to the balance: a stored credit of 40 gives -40.
    // Callers negate it to take the line back.
    const double amount = toNumber(rs.value(QStringLiteral("amt")));
    return nullToText(rs.value(QStringLiteral("drcr"))) == u"C" ? -amount : amount;
}

QString amountText(double amount)
{
    return numberText(amount);
}

// A bill number takes precedence: the lines are then found by bill number and class, and vcode is
// not looked at. Without one the code alone decides, and tc has no effect. saveVoucher uses this
// for both the day check and the take-back, so they cover the same lines.
SqlFragment storedLines(const QString& vcode, const QString& billNo, const QString& tc)
{
    if (blank(billNo))
        return SqlFragment(QStringLiteral("vcode = ?"), {vcode.trimmed()});
    return SqlFragment(QStringLiteral("billno = ? and tc = ?"), {billNo.trimmed(), tc.trimmed()});
}

bool isZevrak()
{
    return getTuning(QStringLiteral("syprogtype")).trimmed().toUpper() == u"ZEVRAK";
}

// What one pass over the lines yields. The paise sums decide whether the voucher balances; the
// double totals only appear in the listing of a refusal. The first codes of each side serve as
// contra ledgers, and narration fills lines that have none.
struct Checked {
    qint64 debitPaise = 0;
    qint64 creditPaise = 0;
    double debitTotal = 0;
    double creditTotal = 0;
    QString firstDebit;
    QString firstCredit;
    QString narration;
};

// The checks of every line, in order, before anything is changed. vcode receives the last line's
// code as it stands.
Checked checkLines(QList<voucher>& lines, Ledgers& ledgers, QString& vcode)
{
    Checked c;
    if (lines.isEmpty())
        return c;
    // The first line sets the pattern the others must match. Code and class are compared without
    // regard to case or outer spaces, active without regard to case only.
    const QString refActive = lines.first().active.toUpper();
    const QString refTc = lines.first().tc.trimmed().toUpper();
    const QString refCode = lines.first().VCODE.trimmed().toUpper();
    // Called only for the error it raises on an unreadable date. The dates of the other lines are
    // read later, at the lock check in saveVoucher.
    voucherDate(lines.first().vdate);
    for (voucher& line : lines) {
        // Set before the tests, so that if one refuses, the caller's error message names the code
        // of the line that failed.
        vcode = line.VCODE;
        if (line.VCODE.trimmed().toUpper() != refCode)
            refuse(QStringLiteral("Voucher code is not common across voucher so cannot save this entry Vcode ") +
                   refCode + QStringLiteral(" other ") + line.VCODE);
        if (line.tc.trimmed().toUpper() != refTc)
            refuse(QStringLiteral("TC is not common across voucher so cannot save this entry voucher  ") + refTc +
                   QStringLiteral(" other ") + line.tc);
        if (c.narration.isEmpty() && !blank(line.desc))
            c.narration = line.desc;
        const QString side = line.drcr.trimmed().toUpper();
        if (side != u"D" && side != u"C")
            refuse(QStringLiteral("Cannot save voucher since DRCR is ") + line.drcr + QStringLiteral(" for ") +
                   line.acode + QStringLiteral(" for amt ") + amountText(line.amt));
        // Written back into the caller's list: " d " becomes "D". The later comparisons with "D"
        // in this file depend on it.
        line.drcr = side;
        const qint64 paise = amountInPaise(line.amt);
        // A line with neither ledger nor amount passes and is skipped when the rows are built. An
        // amount without a ledger is refused here, and a named ledger must exist even when its
        // amount is zero.
        if (blank(line.acode) && paise != 0)
            refuse(QStringLiteral("Cannot save voucher Because Acode can not left blank."));
        if ((!blank(line.acode) || paise != 0) && !ledgers.exists(line.acode))
            refuse(QStringLiteral("The ledger code ") + line.acode.trimmed().toUpper() +
                   QStringLiteral("  does not exist in ledgers"));
        if (side == u"D") {
            c.debitPaise += paise;
            c.debitTotal += line.amt;
            if (c.firstDebit.isEmpty() && !line.acode.isEmpty())
                c.firstDebit = line.acode;
        } else {
            c.creditPaise += paise;
            c.creditTotal += line.amt;
            if (c.firstCredit.isEmpty() && !line.acode.isEmpty())
                c.firstCredit = line.acode;
        }
        if (line.active.toUpper() != refActive)
            refuse(QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "));
    }
    return c;
}

// Does not return: after the two boxes it throws. The listing can treat whatever is not "D" as a
// credit because checkLines has already limited drcr to the two letters.
void refuseUnbalanced(const QList<voucher>& lines, const Checked& c)
{
    msgBox(QStringLiteral("Voucher not saved (Debit <> Credit) "), MsgButtons::Ok, MsgIcon::Exclamation);
    QString listing;
    for (const voucher& line : lines)
        listing += QStringLiteral("    ") + line.acode + QStringLiteral("   ") + amountText(line.amt) +
                   (line.drcr == u"D" ? QStringLiteral("D") : QStringLiteral("C")) + QLatin1Char('\n');
    listing += QLatin1Char('\n');
    listing += QStringLiteral("Debit Total = ") + amountText(c.debitTotal) + QStringLiteral("   Credit total ") +
               amountText(c.creditTotal);
    msgBox(listing, MsgButtons::Ok, MsgIcon::Information);
    throw Error(kVoucherPostingError, QStringLiteral("debit <> credit in voucher"), kSource);
}

// Takes the stored lines of the voucher back out of their ledgers and deletes them. A stored line
// whose ledger is gone refuses: its amount could not be taken back.
void takeBackStored(const SqlFragment& selection, Ledgers& ledgers, BalanceMoves& moves)
{
    SqlFragment select = QStringLiteral("select acode, amt, drcr from accounts where ");
    select += selection;
    // For a new voucher the selection finds nothing, so no moves are added. The loop must finish
    // before the delete below, as the amounts to reverse come from those rows.
    for (Recordset rs = openRecordset(select); !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(QStringLiteral("acode")));
        if (!ledgers.exists(code)) {
            msgBox(QStringLiteral("Client code ") + code + QStringLiteral(" does not exist "), MsgButtons::Ok,
                   MsgIcon::Information);
            throw Error(kVoucherPostingError,
                        QStringLiteral("The stored voucher has a line of ledger ") + code.trimmed() +
                            QStringLiteral(", which no longer exists"),
                        kSource);
        }
        moves.add(code, -storedEffect(rs));
    }
    SqlFragment remove = QStringLiteral("delete from accounts where ");
    remove += selection;
    executeQuery(remove);
}

}  // namespace ledger_posting

// Returns true once committed and false only for a voucher with neither code nor bill number;
// other failures throw. The caller's lines are changed on the way: drcr is put in capitals and
// blank narrations are filled.
bool saveVoucher(QList<voucher>& lines, const QStringList& extraFields, const QString& billNo, const QString& tc,
                 const QString& ledgerTable)
{
    using namespace ledger_posting;
    // Declared outside the try so that the message in the catch can name the voucher.
    QString vcode;
    try {
        const bool contraFromOtherSide = isYes(getTuning(QStringLiteral("SYLMCACODE"), QStringLiteral("Y")));
        Ledgers ledgers(ledgerTable);
        const Checked c = checkLines(lines, ledgers, vcode);
        // Whole paise avoid false differences from binary fractions: debits of 0.10 and 0.20
        // against a credit of 0.30 compare as 30 and 30, where the doubles would not be equal.
        if (c.creditPaise != c.debitPaise)
            refuseUnbalanced(lines, c);
        // A line keeps its own narration; the others take the first one found. This runs after the
        // balance test, so an unbalanced voucher leaves the narrations as they were.
        for (voucher& line : lines) {
            if (blank(line.desc))
                line.desc = c.narration;
        }
        VoucherDates dates;
        for (const voucher& line : lines) {
            if (!checkClientLock(line.acode, billNo, tc, vcode, dates.of(line.vdate)))
                refuse(QStringLiteral("Cannot save this transaction as this violates the Lock date for client "));
        }
        // An empty list reaches this point as balanced, 0 against 0, and stops here unless a bill
        // number is given. With one, the save goes on to take back the bill's stored lines.
        if (blank(billNo) && blank(vcode)) {
            msgBox(QStringLiteral("Sorry the voucher code is blank. Cannot save voucher"), MsgButtons::Ok,
                   MsgIcon::Information);
            return false;
        }

        Transaction transaction;
        // The day of every line, and of every stored line the voucher replaces, must still be open;
        // the opening balances' placeholder date is not a day.
        const auto isOpening = [](const QString& lineClass) { return lineClass.trimmed().toUpper() == u"OP"; };
        // Lines without an amount are not stored, so their dates are not held against the voucher.
        for (const voucher& line : lines)
            if (!isOpening(line.tc) && amountInPaise(line.amt) != 0)
                checkEntryDate(dates.of(line.vdate), dbConnection(), QStringLiteral("The voucher date"));
        for (Recordset stored = openRecordset(SqlFragment(QStringLiteral("select vdate, tc from accounts where ")) +
                                              storedLines(vcode, billNo, tc));
             !stored.eof(); stored.moveNext())
            if (!isOpening(nullToText(stored.value(1))))
                checkStoredDate(toDateValue(stored.value(0)), dbConnection());
        BalanceMoves moves;
        // The old lines must be gone before the new ones are inserted: the delete selects by code
        // or bill number and would remove the new lines as well.
        takeBackStored(storedLines(vcode, billNo, tc), ledgers, moves);
        const QString debitName = c.firstDebit.isEmpty() ? QString() : ledgers.name(c.firstDebit);
        const QString creditName = c.firstCredit.isEmpty() ? QString() : ledgers.name(c.firstCredit);
        QList<RecordBuffer> rows;
        rows.reserve(lines.size());
        // Outside the loop because it compares each line with the one before.
        LineRecords r;
        const bool zevrak = isZevrak();

        for (const voucher& line : lines) {
            const qint64 paise = amountInPaise(line.amt);
            if (paise == 0)
                continue;
            // The rounded amount goes both into the row and into the balance move, so the ledger
            // balance cannot drift from the sum of its stored lines.
            const double amount = double(paise) / 100;
            r.add(QStringLiteral("vcode"), line.VCODE);
            r.add(QStringLiteral("drcr"), line.drcr);
            r.add(QStringLiteral("acode"), line.acode);
            r.add(QStringLiteral("amt"), amount);
            r.add(QStringLiteral("vdate"), dates.of(line.vdate));
            r.add(QStringLiteral("narr"), line.desc);
            r.add(QStringLiteral("tc"), line.tc);
            r.add(QStringLiteral("active"), line.active);
            if (!blank(line.STAXCATg))
                r.add(QStringLiteral("staxcatg"), line.STAXCATg);
            r.add(QStringLiteral("VFIT"), line.VFIT);
            r.add(QStringLiteral("billno"), line.billno);
            r.add(QStringLiteral("chqno"), line.CHQNO);
            r.add(QStringLiteral("chqdt"), line.chqdt);
            r.add(QStringLiteral("bank"), line.bankname);
            r.add(QStringLiteral("RECTNO"), line.rectno);
            if (!blank(line.vchrtype))
                r.add(QStringLiteral("vchrtype"), line.vchrtype);
            if (!blank(line.supplier))
                r.add(QStringLiteral("supplcode"), line.supplier);
            QString contra;
            QString contraName;
            // A contra code on the line wins. Otherwise, with SYLMCACODE at Y, the first ledger of
            // the other side is taken: for a debit on A against credits on B and C, A gets B,
            // while B and C both get A. With neither, the two columns are stored blank.
            if (!blank(line.CACODE)) {
                contra = line.CACODE;
                contraName = ledgers.name(line.CACODE);
            } else if (contraFromOtherSide) {
                contra = line.drcr == u"D" ? c.firstCredit : c.firstDebit;
                contraName = (line.drcr == u"D" ? creditName : debitName).trimmed();
            }
            r.add(QStringLiteral("CACODE"), contra);
            r.add(QStringLiteral("narr2"), contraName);
            // An extra field is a column name and a value joined by a backquote, as in
            // "colour`red"; the same extras go on every stored line.
            for (const QString& extra : extraFields)
                r.add(nthToken(1, extra, QStringLiteral("`")).trimmed(), nthToken(2, extra, QStringLiteral("`")).trimmed());

            // Read after the contra names above, since their look-ups could make an earlier
            // reference stale. From here to sgrp no other ledger is asked for.
            const Ledgers::Row& ledger = ledgers.row(line.acode);
            if (ledger.exists)
                moves.add(line.acode, line.drcr == u"D" ? amount : -amount);
            r.add(QStringLiteral("grp"), ledger.grp);
            r.add(QStringLiteral("sgrp"), ledger.sgrp);
            r.add(QStringLiteral("Username"), app().currentUser);
            r.add(QStringLiteral("REFNO"), line.refno);
            if (!blank(line.ccentre))
                r.add(QStringLiteral("ccentre"), line.ccentre);
            if (zevrak) {
                r.add(QStringLiteral("MEMNO"), line.MEMNO);
                r.add(QStringLiteral("LVLMEM"), line.LVLMEM);
                r.add(QStringLiteral("ORBITNO"), line.orbitno);
                r.add(QStringLiteral("PCODE"), line.pcode);
            }
            r.endLine(rows);
        }
        insertRecords(QStringLiteral("accounts"), rows);
        // Last before the commit, which keeps the ledger rows locked as briefly as possible and
        // lets the take-back and the new lines count together.
        moves.apply(ledgerTable, QStringLiteral("code"), QStringLiteral("balance"));
        transaction.commit();
        return true;
    } catch (const Error& e) {
        if (isRefusal(e)) // a closed or out-of-bounds day: the outer save shows its message alone
            throw;
        // Set before the log is written, as writeLog itself is passed only a text.
        setCurrentError(e);
        msgBox(QStringLiteral("Error in voucher posting ") + vcode + QString::number(e.number()) +
                   QStringLiteral("  ") + e.description() + QStringLiteral("  ") + e.source() +
                   QStringLiteral(" View Error Log file for more details"),
               MsgButtons::Ok, MsgIcon::Critical);
        writeLog(nullptr, 0, QStringLiteral("Error in voucher "));
        // The caller receives one posting error number whatever went wrong, with the original
        // description kept.
        throw Error(kVoucherPostingError, e.description(), kSource);
    }
}

// The caller names the ledger table and its code and balance columns. False comes with a message
// and means nothing was deleted; a database error is thrown on, as there is no catch here.
bool deleteVoucher(const QString& vcode, const QString& tc, const QString& billNo, const QString& ledgerTable,
                   const QString& codeColumn, const QString& balanceColumn)
{
    using namespace ledger_posting;
    // A blank class adds no condition, so the lines of the code are deleted whatever their class.
    const SqlFragment classCondition =
        blank(tc) ? SqlFragment() : SqlFragment(QStringLiteral(" and tc = ?"), {tc.trimmed()});
    // With the setting on, one line under a client lock stops the whole delete. This runs before
    // the transaction, so returning leaves nothing to undo.
    if (isYes(getTuning(QStringLiteral("sylmclosing"), QStringLiteral("N")))) {
        SqlFragment select = QStringLiteral("select acode, vdate from accounts where ");
        select += storedLines(vcode, billNo, tc);
        for (Recordset rs = openRecordset(select); !rs.eof(); rs.moveNext()) {
            if (!checkClientLock(nullToText(rs.value(0)), billNo, tc, vcode, toDateValue(rs.value(1), zeroDate()))) {
                msgBox(QStringLiteral("Sorry this transaction cannot be completed as this will delete the locked client"));
                return false;
            }
        }
    }
    SqlFragment selection;
    // A bill number takes precedence over the code here too. Only when there is none does a blank
    // code matter, and it is refused rather than used as a selection.
    if (!blank(billNo)) {
        selection = storedLines(vcode, billNo, tc);
    } else if (blank(vcode)) {
        msgBox(QStringLiteral("Cannot delete the blank voucher code "), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    } else {
        selection = SqlFragment(QStringLiteral("vcode = ?"), {vcode.trimmed()});
        selection += classCondition;
    }

    Transaction transaction;
    SqlFragment select = QStringLiteral("select acode, amt, drcr from accounts where ");
    select += selection;
    BalanceMoves moves;
    // Unlike takeBackStored, this does not ask whether the ledger exists: the update for a missing
    // ledger changes no row, and the voucher can still be deleted. The sums are collected before
    // the delete removes the rows they come from.
    for (Recordset rs = openRecordset(select); !rs.eof(); rs.moveNext())
        moves.add(nullToText(rs.value(0)), -storedEffect(rs));
    SqlFragment remove = QStringLiteral("delete from accounts where ");
    remove += selection;
    executeQuery(remove);
    moves.apply(ledgerTable, codeColumn, balanceColumn);
    transaction.commit();
    return true;
}

}  // namespace vitalora
