#include "ipd/bill/department_billing.h"

#include "billing/bill_checks.h"
#include "billing/bill_edit_mark.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/service_rate.h"
#include "billing/service_rules.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "ipd/bill/ipd_bill_load.h"
#include "opd/refund_entry.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vitalora {

namespace department_billing {

constexpr int kLineColumns = 20;   // the columns a new line names

// The registrations of one save: their edit marks taken together inside the save's transaction
// (every registration the save may write, before its first line), and given back together before
// it commits. A registration without a BILLS row has no mark to take and counts as free.
class HeldBills {
public:
    explicit HeldBills(QString user) : user_(std::move(user)) {}

    // Takes the marks of those registrations not yet asked for.
    void take(const QStringList& patnos)
    {
        QStringList asked;
        for (const QString& patno : patnos)
            if (const QString key = patno.trimmed().toUpper(); !refusals_.contains(key)) {
                asked.append(key);
                refusals_.insert(key, QString());
            }
        if (asked.isEmpty())
            return;
        const QHash<QString, BillMarkState> states = takeOpenBillsEditMarks(asked, user_);
        std::pair<QString, QStringList> taken;
        for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
            if (it->discharged) {
                refusals_[it.key()] = QStringLiteral(" since patient is discharged ");
            } else if (it->mark.taken) {
                taken.first = it->mark.token;
                taken.second.append(it.key());
            } else {
                refusals_[it.key()] = QStringLiteral(" by ") + it->mark.holder.trimmed().toUpper();
            }
        }
        if (!taken.second.isEmpty())
            taken_.append(taken);
    }

    // Empty when the registration may be written; else the text its refused lines carry.
    QString refusal(const QString& patno)
    {
        const QString key = patno.trimmed().toUpper();
        if (const auto it = refusals_.constFind(key); it != refusals_.cend())
            return *it;
        take({patno});
        return refusals_.value(key);
    }

    // Every mark this save took, given back (inside the transaction: a rolled back save leaves
    // the marks as they were).
    void release()
    {
        for (const auto& [token, patnos] : taken_)
            releaseEditMarks(patnos, token);
        taken_.clear();
    }

private:
    QString user_;
    QHash<QString, QString> refusals_;   // by registration in capitals
    QList<std::pair<QString, QStringList>> taken_;   // the marks taken, by the token they carry
};

QString refusedLine(const DeptBillLine& line, const QString& descr, const QString& why)
{
    return QStringLiteral("\r\n") + line.patno.trimmed() + QLatin1Char(' ') + descr + why;
}

// The line's amount, bounded (its refusal raised); the sign is the line's.
Amount lineAmount(const DeptBillLine& line)
{
    if (const QString refusal = line.amt.refusal(QStringLiteral("The amount of ") + line.icode.trimmed(), true);
        !refusal.isEmpty())
        throw SaveRefused(refusal);
    return line.amt;
}

// The line's rate as typed, read by the money rule; its refusal is raised.
// The rate typed, as the save writes it: two decimals at most and, off the rate the line had (the
// stored line's, else the service's for the registration on the day), only for whom the rate
// cell's rule lets change it.
Amount typedRate(const DeptBillLine& line, const QDateTime& day)
{
    const TypedAmount rate = Amount::read(line.rate, QStringLiteral("The rate of ") + line.icode.trimmed());
    if (!rate.refusal.isEmpty())
        throw SaveRefused(rate.refusal);
    // Whom the rule lets change any rate needs no rate to compare with: no statement per line.
    if (moneyActFree(MoneyAct::TypeBillRate))
        return rate.value;
    MoneyActFacts facts;
    facts.typedRate = rate.value.toDouble();
    const QString storedCode = nullToText(line.stored.value(QStringLiteral("ICODE"))).trimmed();
    if (!line.stored.isEmpty() && storedCode.compare(line.icode.trimmed(), Qt::CaseInsensitive) == 0) {
        facts.masterRate = toNumber(line.stored.value(QStringLiteral("RATE")));
    } else if (line.offeredRate) {
        facts.masterRate = *line.offeredRate;
    } else {
        QDateTime rateDate = day;
        bool opd = false;
        facts.masterRate = GetServrate(line.icode.trimmed(), QString(), line.patno.trimmed(), rateDate, nullptr,
                                       nullptr, QString(), opd, QString());
    }
    if (const QString refusal = moneyActRefusal(MoneyAct::TypeBillRate, facts); !refusal.isEmpty())
        throw SaveRefused(line.patno.trimmed() + QStringLiteral(", ") + line.icode.trimmed() + QStringLiteral(": ") +
                          refusal);
    return rate.value;
}

bool isWritable(const DeptBillLine& line)
{
    return !line.patno.trimmed().isEmpty() && !line.icode.trimmed().isEmpty();
}

// The columns of a stored BILLTR line that the grid does not set: every stored column but the key.
void addStoredColumns(QVariantMap& columns, const QVariantMap& stored)
{
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        if (it.key() != QString::fromLatin1(kSurrogateKey).toUpper() && !isNull(it.value()))
            columns.insert(it.key(), it.value());
}

RecordBuffer bufferOf(const QVariantMap& columns)
{
    RecordBuffer buffer;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        addUpdateField(buffer, it.key(), it.value());
    return buffer;
}

}  // namespace department_billing

QString consultantRefusal(const QList<DeptBillLine>& lines, bool byCode)
{
    QStringList codes;
    for (const DeptBillLine& line : lines)
        if (line.cons.trimmed().isEmpty())
            codes.append(line.icode);
    const ConsultantRules rules(codes);
    for (const DeptBillLine& line : lines) {
        if (line.icode.trimmed().isEmpty() || !line.cons.trimmed().isEmpty())
            continue;
        if (rules.flag(line.icode, 0).trimmed().toUpper() == u"Y")
            return QStringLiteral("The Service ") + (byCode ? line.icode.trimmed() : line.descr.trimmed()) +
                   QStringLiteral(" Requires a Consultant, First Enter Consultant Code");
    }
    return {};
}

DeptBillOutcome saveDepartmentLines(const QList<DeptBillLine>& lines, const QDateTime& billDate, const QString& user)
{
    DeptBillOutcome out;
    const QDateTime day = billDate.date().startOfDay();
    const QDateTime now = toSecond(QDateTime::currentDateTime());
    Transaction transaction;
    // The lines' day (its bound and close) is the door's to check.
    department_billing::HeldBills held(user);
    QStringList registrations;
    for (const DeptBillLine& line : lines)
        if (department_billing::isWritable(line))
            registrations.append(line.patno);
    held.take(registrations);
    // Every line names the same columns in the same order: the first line's buffer is named
    // column by column, every other is a copy of it given its own values.
    RecordBuffer shape;
    const QVariant dayValue(day), nowValue(now), userValue(user);
    QList<RecordBuffer> rows;
    rows.reserve(lines.size());
    int sno = 0;
    for (const DeptBillLine& line : lines) {
        if (!department_billing::isWritable(line))
            continue;
        ++sno;
        QString descr = line.descr.trimmed();
        if (!line.billno.trimmed().isEmpty())
            descr += QStringLiteral(" (") + line.billno.trimmed() + QLatin1Char(')');
        const QString why = held.refusal(line.patno);
        if (!why.isEmpty()) {
            out.report += department_billing::refusedLine(line, descr, why);
            continue;
        }
        const QString icode = line.icode.trimmed();
        RecordBuffer row = shape;
        int at = 0;
        const auto put = [&](const QString& column, const QVariant& value) {
            if (shape.isEmpty())
                addUpdateField(row, column, value);
            else
                row.item(++at).colval = value;
        };
        if (shape.isEmpty())
            row.reserve(department_billing::kLineColumns);
        put(QStringLiteral("PATNO"), line.patno.trimmed());
        put(QStringLiteral("SNO"), QString::number(sno));
        put(QStringLiteral("ICODE"), icode);
        put(QStringLiteral("QTY"), toNumber(line.qty));
        put(QStringLiteral("FROMDATE"), dayValue);
        put(QStringLiteral("BDATE"), dayValue);
        put(QStringLiteral("TODATE"), dayValue);
        put(QStringLiteral("RATE"), department_billing::typedRate(line, day));
        put(QStringLiteral("AMT"), department_billing::lineAmount(line));
        put(QStringLiteral("POWER"), QStringLiteral("        "));
        put(QStringLiteral("DESCR"), descr);
        put(QStringLiteral("USERNAME"), userValue);
        put(QStringLiteral("LASTMOD"), nowValue);
        put(QStringLiteral("CONSP"), 0);
        put(QStringLiteral("CHEMSNO"), line.billno.trimmed());
        put(QStringLiteral("DAILYSNO"), toNumber(line.dailysno));
        put(QStringLiteral("STATUS"), QStringLiteral(" "));
        put(QStringLiteral("DOCTYPE"), line.doctype.trimmed());
        put(QStringLiteral("CONS"), line.cons.trimmed());
        put(QStringLiteral("TRID"), line.trid.trimmed());
        if (shape.isEmpty())
            shape = row;
        rows.append(std::move(row));
        out.writtenRows.append(line.row);
    }
    // The lines, their bills' totals and bounds, through the money door.
    MoneyDoor::writeDepartmentLines(rows, day);
    held.release();
    transaction.commit();
    return out;
}

QList<DeptBillLine> loadDayLines(const QDate& day, const QStringList& departments)
{
    QList<DeptBillLine> lines;
    if (departments.isEmpty())
        return lines;
    SqlFragment sql(QStringLiteral("select BILLTR.*, BILLTR.") + QString::fromLatin1(kSurrogateKey) +
                    QStringLiteral(" as zlinekey, BILLS.pcode as zbillpcode from BILLTR, BILLS, SERVICE "
                                   "where BILLS.patno = BILLTR.patno and SERVICE.code = BILLTR.icode and"));
    sql += departmentCondition(QStringLiteral("SERVICE.grp"), departments);
    sql += SqlFragment(QStringLiteral(" and (BILLS.discharge is null or BILLS.discharge <> ?) and BILLTR.bdate >= ? "
                                      "and BILLTR.bdate < ? order by BILLTR.dailysno, BILLTR.descr"),
                       {QStringLiteral("Y"), day.startOfDay(), day.addDays(1).startOfDay()});
    Recordset rs = openRecordset(sql);
    QHash<QString, QString> patients;
    QHash<QString, QString> consultants;
    for (; !rs.eof(); rs.moveNext()) {
        DeptBillLine line;
        line.row = int(lines.size());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString name = rs.field(i).name.toUpper();
            if (name == u"ZLINEKEY")
                line.stored.insert(QString::fromLatin1(kSurrogateKey).toUpper(), rs.value(i));
            else if (name != u"ZBILLPCODE")
                line.stored.insert(name, rs.value(i));
        }
        const auto text = [&](const char* column) { return nullToText(line.stored.value(QString::fromLatin1(column))).trimmed(); };
        const auto number = [&](const char* column) { return numberText(toNumber(line.stored.value(QString::fromLatin1(column)))); };
        line.patno = text("PATNO");
        line.icode = text("ICODE");
        line.descr = nullToText(line.stored.value(QStringLiteral("DESCR")));
        line.rate = number("RATE");
        line.qty = number("QTY");
        line.amt = Amount::rounded(toNumber(line.stored.value(QStringLiteral("AMT"))));
        line.billno = text("CHEMSNO");
        line.dailysno = number("DAILYSNO");
        line.consp = number("CONSP");
        line.cons = text("CONS");
        line.labno = text("LABNO");
        line.trid = text("TRID");
        line.doctype = text("DOCTYPE");
        lines.append(line);
    }
    return lines;
}

DeptBillOutcome rewriteDayLines(const QList<DeptBillLine>& lines, const QDate& day, const QStringList& departments,
                                const QString& user)
{
    if (departments.isEmpty())
        throw Error(5, kNoDepartmentsMessage);
    DeptBillOutcome out;
    const QDateTime from = day.startOfDay();
    const QDateTime now = toSecond(QDateTime::currentDateTime());
    const QString keyName = QString::fromLatin1(kSurrogateKey).toUpper();

    // The registrations in the order their first writable row stands, each with its rows.
    QStringList order;
    QHash<QString, QList<const DeptBillLine*>> byRegistration;
    for (const DeptBillLine& line : lines) {
        if (!department_billing::isWritable(line))
            continue;
        const QString key = line.patno.trimmed();
        if (!byRegistration.contains(key))
            order.append(key);
        byRegistration[key].append(&line);
    }

    Transaction transaction;
    // The day's lines, stored and new, lie in the one day: its bound and close are the door's to
    // check.
    department_billing::HeldBills held(user);
    // Every registration the save may write: those of the rows, and those a loaded row leaves.
    QStringList registrations = order;
    for (const QString& patno : order)
        for (const DeptBillLine* line : byRegistration.value(patno))
            if (!line->stored.isEmpty())
                registrations.append(nullToText(line->stored.value(QStringLiteral("PATNO"))));
    held.take(registrations);
    QVariantList movedKeys;   // the keys of loaded lines moved off another registration
    QList<MoneyDoor::DepartmentDayLines> written;
    int sno = 0;
    for (const QString& patno : order) {
        const QString why = held.refusal(patno);
        QList<std::pair<int, QVariantMap>> accepted;   // grid row, columns written
        for (const DeptBillLine* line : byRegistration.value(patno)) {
            ++sno;
            // A loaded line moved here from another registration leaves that one too: both bills
            // must be free.
            const QString origin = nullToText(line->stored.value(QStringLiteral("PATNO"))).trimmed();
            const bool moved = !line->stored.isEmpty() && origin.compare(patno, Qt::CaseInsensitive) != 0;
            const QString originWhy = moved ? held.refusal(origin) : QString();
            if (!why.isEmpty() || !originWhy.isEmpty()) {
                out.report += department_billing::refusedLine(*line, line->descr.trimmed(), why.isEmpty() ? originWhy : why);
                continue;
            }
            QVariantMap columns;
            if (!line->stored.isEmpty()) {
                department_billing::addStoredColumns(columns, line->stored);
                if (moved)
                    movedKeys.append(line->stored.value(keyName));
            } else {
                columns.insert(QStringLiteral("FROMDATE"), from);
                columns.insert(QStringLiteral("TODATE"), from);
                columns.insert(QStringLiteral("BDATE"), from);
            }
            columns.insert(QStringLiteral("PATNO"), patno);
            columns.insert(QStringLiteral("SNO"), QString::number(sno));
            columns.insert(QStringLiteral("ICODE"), line->icode.trimmed());
            columns.insert(QStringLiteral("QTY"), toNumber(line->qty));
            columns.insert(QStringLiteral("RATE"), department_billing::typedRate(*line, from));
            columns.insert(QStringLiteral("AMT"), department_billing::lineAmount(*line));
            columns.insert(QStringLiteral("POWER"), QStringLiteral("        "));
            columns.insert(QStringLiteral("DESCR"), line->descr);
            columns.insert(QStringLiteral("USERNAME"), user);
            columns.insert(QStringLiteral("LASTMOD"), now);
            columns.insert(QStringLiteral("CONSP"), toNumber(line->consp));
            columns.insert(QStringLiteral("CHEMSNO"), line->billno.trimmed());
            columns.insert(QStringLiteral("DAILYSNO"), toNumber(line->dailysno));
            columns.insert(QStringLiteral("CONS"), line->cons.trimmed());
            columns.insert(QStringLiteral("LABNO"), line->labno.trimmed());
            columns.insert(QStringLiteral("TRID"), line->trid.trimmed());
            accepted.append({line->row, columns});
        }
        if (accepted.isEmpty())
            continue;
        // The registration's lines of the day in these departments are replaced by its rows.
        MoneyDoor::DepartmentDayLines lines{patno, {}};
        for (const auto& [row, columns] : accepted) {
            lines.lines.append(department_billing::bufferOf(columns));
            out.writtenRows.append(row);
        }
        written.append(std::move(lines));
    }
    MoneyDoor::rewriteDepartmentDay(from, departments, movedKeys, written);
    held.release();
    transaction.commit();
    return out;
}

}  // namespace vitalora
