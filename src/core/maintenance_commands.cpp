/*
 * Makes bulk corrections to bills, bill lines, BillRegister, service and roommast with statements
 * over whole sets, not a loop over registrations. Totals and the labels of bill lines go through
 * MoneyDoor, told what to change by a LineLabels record; the other tables are changed by SQL text
 * handed to run(). Each command does its writes between opening a Transaction and the commit that
 * ends it, so an exception on the way never reaches the commit.
 */
#include "core/maintenance_commands.h"

#include "billing/money_door.h"
#include "billing/room_lookups.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

void run(const QString& sql)
{
    executeQuery(SqlFragment(sql), nullptr, true);
}

// The registrations whose lines a command touches.
// The discharged IPD bill that stands for a bill number, as a condition on <alias>.patno.
QString billOfNumber(const QString& alias, const QString& number)
{
    // Two discharged bills can carry one number, and max() picks the greater patno: with a number
    // on patno 1001 and 1005, only 1005 passes. The number is SQL text, and the callers pass a
    // column, which ties the subquery to the row of the statement around it.
    return QStringLiteral("%1.typ = 'I' and %1.discharge = 'Y' and %1.billno = %2 and %1.patno = "
                          "(select max(b2.patno) from bills b2 where b2.typ = 'I' and b2.discharge = 'Y' "
                          "and b2.billno = %2)")
        .arg(alias, number);
}

}  // namespace

void updateIpdBillTotals(bool discharged)
{
    Transaction transaction;
    MoneyDoor::recountAdmissionTotals(discharged);
    transaction.commit();
}

void blankDepartmentConsultant(const QString& department, bool ipd)
{
    if (department.trimmed().isEmpty())
        return;
    Transaction transaction;
    LineLabels labels;
    labels.column = QStringLiteral("cons");
    // The empty value is what blanks the column; setConsultantFromItem() sets from instead, to
    // take the new text from the item.
    labels.value = QString();
    labels.serviceGroup = department.trimmed();
    labels.registrations = ipd ? LineLabels::Registrations::Ipd : LineLabels::Registrations::Opd;
    MoneyDoor::relabelLines(labels);
    transaction.commit();
}

void setConsultantFromItem(bool ipd)
{
    Transaction transaction;
    LineLabels labels;
    labels.column = QStringLiteral("cons");
    labels.from = LineLabels::From::ItemCode;
    labels.serviceType = QStringLiteral("3");
    labels.registrations = ipd ? LineLabels::Registrations::Ipd : LineLabels::Registrations::Opd;
    MoneyDoor::relabelLines(labels);
    transaction.commit();
}

void updateBillRegister()
{
    Transaction transaction;
    const QString pick = billOfNumber(QStringLiteral("b"), QStringLiteral("BillRegister.billno"));
    // BillRegister.billno is the row being updated, so each subquery finds that row's own bill.
    // Without the exists test, a number with no discharged IPD bill would have its billdate, patno
    // and amt set to null.
    run(QStringLiteral("update BillRegister set cancel = 'N', "
                       "billdate = (select b.billdate from bills b where %1), "
                       "patno = (select b.patno from bills b where %1), "
                       "amt = (select b.amt from bills b where %1) "
                       "where exists (select 1 from bills b where %1)")
            .arg(pick));
    // The number compared here is b's own, so b passes only as the highest patno for its billno.
    // The not exists test keeps numbers already in the register from getting a second row.
    run(QStringLiteral("insert into BillRegister (billno, cancel, billdate, patno, amt) "
                       "select b.billno, 'N', b.billdate, b.patno, b.amt from bills b where %1 "
                       "and b.billno is not null and trim(b.billno) <> '' "
                       "and not exists (select 1 from BillRegister r where r.billno = b.billno)")
            .arg(billOfNumber(QStringLiteral("b"), QStringLiteral("b.billno"))));
    transaction.commit();
}

void copyCardNumbers()
{
    Transaction transaction;
    run(QStringLiteral("update bills set cardno=Patno where typ='O'"));
    transaction.commit();
}

void setBillDateToDischarge()
{
    Transaction transaction;
    run(QStringLiteral("update bills set billdate=disdate where (bills.typ='I' and bills.discharge='Y')"));
    transaction.commit();
}

void fillLineDescriptions()
{
    Transaction transaction;
    LineLabels labels;
    labels.column = QStringLiteral("descr");
    labels.from = LineLabels::From::ServiceName;
    labels.onlyBlank = true;
    MoneyDoor::relabelLines(labels);
    transaction.commit();
}

void synchronizeServices(WaitWindow* wait)
{
    struct Master {
        const char* table;
        const char* shown;
    };
    Transaction transaction;
    // In this order: a code kept in two masters ends with the later one's name and rate.
    for (const auto [master, shown] : {Master{"roommast", "Rooms"}, Master{"GSmast", "General Services"},
                                       Master{"MEDImast", "Medicines"}, Master{"CONSmast", "Consultants"}}) {
        if (wait)
            wait->setText(QStringLiteral("updating ") + QString::fromLatin1(shown));
        // For a service code this master lacks, the subqueries would give null, so the where
        // clause keeps such rows out. The replace turns O'Neil into O`Neil.
        run(QStringLiteral(
                "update service set "
                "name = (select replace(coalesce(m.name, ''), '''', '`') from %1 m where m.code = service.code), "
                "rate = (select coalesce(m.rate, 0) from %1 m where m.code = service.code) "
                "where code in (select code from %1)")
                .arg(QString::fromLatin1(master)));
    }
    transaction.commit();
}

void updateRoomStatus()
{
    Transaction transaction;
    // The reset must come first: the second statement only sets O, so a room no longer in use
    // keeps its V from here. In the other order every room would end as V.
    run(QStringLiteral("update roommast set status='V'"));
    run(QStringLiteral("update roommast set status='O' where code in (select ") + lastRoomExpression() +
        QStringLiteral(" from bills where typ='I' and discharge<>'Y')"));
    transaction.commit();
}

void updateRevisitDates()
{
    // Serves as the exists test: max() over no charges is null and would erase the cardexp of
    // other registrations. Blank refcodes are dropped so that lines with a blank icode do not
    // count as charges.
    const QString charges =
        QStringLiteral("select l.bdate from billtr l where l.patno = bills.patno and l.icode in "
                       "(select refcode from opdtype where refcode is not null and trim(refcode) <> '')");
    // The dialect writes the date arithmetic for the connected engine. Charges on 1 and 10 March
    // give a cardexp of 9 April.
    const QString latest = dbConnection().dialect().plusDays(QStringLiteral("max(l.bdate)"), 30);
    Transaction transaction;
    run(QStringLiteral("update bills set cardexp = (select %1 from billtr l where l.patno = bills.patno and l.icode in "
                       "(select refcode from opdtype where refcode is not null and trim(refcode) <> '')) "
                       "where exists (%2)")
            .arg(latest, charges));
    transaction.commit();
}

}  // namespace vitalora
