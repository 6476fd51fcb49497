/*
 * Inserts one fixed patient bill into the tables row by row, with every statement passing through
 * billSql to executeQuery. writeBillMasters supplies the departments, services, rooms, doctor and
 * patient whose codes the bill's rows name, so a test that needs those names calls it as well as
 * writeSampleBill. writeSampleBill writes the bill's header, then hands its lines to writeBillLine
 * and its payments to writePayment. Nothing here adds anything up: the header's amounts are
 * constants that have to agree with the lines by hand. The print settings are separate and go
 * through set and useLayout.
 */
#pragma once
// The IPD bill the bill-printing tests start from, written straight into the tables: a patient in
// R101 moved to R102 (room charges on two days under R101), a laboratory test with a 10%
// concession, two pharmacy lines of a department printed as one total, a surgeon's fee, a package,
// service tax, a discount with its detail line, and payments of every kind (one of them cancelled).
// provisional: no bill number, the last stay still open; final: numbered and discharged.

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"

#include <QDateTime>

namespace vitalora::test {

// The values fill the question marks from left to right, so their order must follow the column
// list of the statement.
inline void billSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// A setting: stored when the settings table has it, else only in the settings cache.
inline void set(const QString& code, const QString& value)
{
    if (hasTuningCode(code))
        setTuning(code, value);
    else
        app().tuningCache.add(syprop{code, QString(), value}, code);
}

// Gives both settings the same value; a test that needs them to differ calls set for each.
inline void useLayout(const QString& layout)
{
    set(QStringLiteral("sybilltyp"), layout);
    set(QStringLiteral("sybillhdtyp"), layout);
}

// All sample dates fall in March 2024. A day or hour out of range gives an invalid QDateTime and
// no error, and writeBillLine would store such an end date as null.
inline QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

inline void writeBillMasters()
{
    struct Dept {
        const char* code;
        const char* name;
        const char* type;
        const char* detail;
        const char* nameOnBill;
        double order;
    };
    // The detail and name flags differ between departments on purpose of coverage: Y/Y, N/N for
    // Pharmacy and Y/N for Consultation. The last number goes to ordno.
    for (const Dept& d : {Dept{"ROOM", "Room Charges", "4", "Y", "Y", 1}, Dept{"LAB", "Laboratory", "1", "Y", "Y", 2},
                          Dept{"PHA", "Pharmacy", "2", "N", "N", 3}, Dept{"CON", "Consultation", "3", "Y", "N", 4},
                          Dept{"PKG", "Packages", "1", "Y", "Y", 5}})
        billSql("insert into DMAST (code, name, Main, type, reqdetl, reqnmbill, ordno) values (?, ?, 'Y', ?, ?, ?, ?)",
                {d.code, d.name, d.type, d.detail, d.nameOnBill, d.order});
    struct Service {
        const char* code;
        const char* name;
        const char* group;
        double rate;
    };
    // Each group must be one of the department codes above. The rates are those of the master
    // only; a bill line carries its own, as Paracetamol does with 300 here and 30 on the bill.
    for (const Service& s : {Service{"R101", "General Ward", "ROOM", 1000}, Service{"R102", "Private Room", "ROOM", 1500},
                             Service{"OXY", "Oxygen", "ROOM", 200}, Service{"CBC", "Blood Count", "LAB", 500},
                             Service{"PARA", "Paracetamol", "PHA", 300}, Service{"C1", "Dr One", "CON", 800},
                             Service{"PK1", "Hernia Package", "PKG", 5000}})
        billSql("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, ?)", {s.code, s.name, s.group, s.rate});
    billSql("insert into RTYPE (code, name) values ('GW', 'General ward')");
    billSql("insert into RTYPE (code, name) values ('PVT', 'Private')");
    billSql("insert into ROOMMAST (code, name, rtype, status) values ('R101', 'Bed 101', 'GW', 'V')");
    billSql("insert into ROOMMAST (code, name, rtype, status) values ('R102', 'Bed 102', 'PVT', 'O')");
    // C1 is both this doctor's code and the code of a service above, and the two rows hold
    // different names, so a printed name shows which table it was read from.
    billSql("insert into CONSMAST (code, PRE, Name) values ('C1', 'Dr.', 'Anil Mehta')");
    billSql("insert into doctyp (code, name) values ('SUR', 'Surgeon')");
    // Only mode Q has a row here; writePayment's default mode C has none.
    billSql("insert into PAYTYPE (code, name) values ('Q', 'Cheque')");
    billSql("insert into Vela_taxcategory (code, name) values ('GST', 'GST')");
    billSql("insert into sourcemast (code, name) values ('WALKIN', 'Walk in')");
    billSql("insert into surgerytyp (code, name) values ('GEN', 'General')");
    // writeSampleBill names P0001 whatever patno it is given, so several sample bills share this
    // one patient.
    billSql("insert into PATIENT (code, Name, pre, age, mons, days, Sex, Addr1, addr2, City, State, gname, fpre) "
            "values ('P0001', 'Ravi Kumar', 'Mr.', 52, 0, 0, 'M', '4 Hill Street', 'Near Lake', 'Pune', 'MH', "
            "'Suresh Kumar', 'S/O')");
}

// Rows are filled by position, so a member added or moved here shifts the values in every
// initialiser of writeSampleBill. An invalid end date means the stay is still open.
struct BillLineRow {
    const char* sno;
    const char* icode;
    const char* power;
    const char* descr;
    QDateTime from;
    QDateTime to;
    double qty, rate, amt, consp;
    const char* adate;
    const char* doctype;
    const char* packcode;
    const char* chemsno;
};

inline void writeBillLine(const QString& patno, const BillLineRow& l)
{
    // The start date is also stored as bdate. The package dates, 1 to 5 March, are set only when
    // there is a package code, and the doctor C1 only when there is a doctor type.
    billSql("insert into BILLTR (patno, sno, icode, power, descr, fromdate, todate, bdate, qty, rate, amt, consp, adate, "
            "doctype, packcode, packstdate, packendate, chemsno, cons, tabval) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {patno, l.sno, l.icode, l.power, l.descr, l.from, l.to.isValid() ? QVariant(l.to) : QVariant(QMetaType(QMetaType::QDateTime)),
             l.from, l.qty, l.rate, l.amt, l.consp, l.adate, l.doctype, l.packcode,
             QString::fromLatin1(l.packcode).isEmpty() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(at(1, 0)),
             QString::fromLatin1(l.packcode).isEmpty() ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(at(5, 0)),
             l.chemsno, QString::fromLatin1(l.doctype).isEmpty() ? QString() : QStringLiteral("C1")});
}

inline void writePayment(const QString& patno, const QString& rectno, const char* ptype, double amt, QDateTime date,
                         const char* mode = "C", const char* chqno = "", const char* bank = "", const char* against = "",
                         const char* cancel = "", const char* descr = "")
{
    // The number runs on through the whole test process, across patients and tests, so no test
    // should expect a given sno.
    static int sno = 0;
    billSql("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, paymode, chqno, chqdt, bankname, AGNSTRECT, "
            "cancel, descr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {patno, ++sno, rectno, ptype, amt, date, mode, chqno, date, bank, against, cancel, descr});
}

// The sample bill; its lines sum to 12,450.00 (the open stay as stored).
inline void writeSampleBill(bool final, const QString& patno = QStringLiteral("IP0001"))
{
    // Must equal the sum of the line amounts below: 2000 + 3000 + 200 + 200 + 500 + 300 + 450 +
    // 800 + 5000. Change a line and this constant has to change with it.
    const double total = 12450;
    // The net amount is 12450 - 150 discount - 50 line concession + 50 tax = 12300. The 50 of
    // concession is 10% of the 500 blood count, and the 50 of tax is 5% of the taxable 1000.
    billSql("insert into BILLS (Patno, typ, Pcode, billno, discharge, admission, disdate, billdate, nodays, consinch, "
            "cons, Casetype, source, totalamt, dptcons, consa, amt, taxcategory, taxablep, Taxableamt, Servicetaxamt, "
            "COMMBILL, patstatus, disby) values (?, 'I', 'P0001', ?, ?, ?, ?, ?, ?, 'C1', 'C1', 'GEN', 'WALKIN', ?, 50, "
            "150, ?, 'GST', 5, 1000, 50, 'Get well soon', 'LAMA', 'NURSE1')",
            {patno, final ? QStringLiteral("B000123") : QString(), final ? QStringLiteral("Y") : QStringLiteral("N"),
             at(1, 10), final ? QVariant(at(5, 11)) : QVariant(QMetaType(QMetaType::QDateTime)),
             final ? QVariant(at(5, 11)) : QVariant(QMetaType(QMetaType::QDateTime)), final ? 4 : 0, total,
             total - 150 - 50 + 50});
    // Left invalid, so that writeBillLine stores a null end date for the last stay of a
    // provisional bill.
    const QDateTime open;
    for (const BillLineRow& l :
         {BillLineRow{"1", "R101", "R101", "General Ward", at(1, 10), at(3, 10), 2, 1000, 2000, 0, "Y", "", "", ""},
          BillLineRow{"2", "R102", "R102", "Private Room", at(3, 10), final ? at(5, 11) : open, 2, 1500, 3000, 0,
                      final ? "Y" : "N", "", "", ""},
          BillLineRow{"3", "OXY", "R101", "Oxygen", at(1, 12), at(1, 12), 1, 200, 200, 0, "Y", "", "", ""},
          BillLineRow{"4", "OXY", "R101", "Oxygen", at(2, 12), at(2, 12), 1, 200, 200, 0, "Y", "", "", ""},
          BillLineRow{"5", "CBC", "", "Blood Count", at(2, 9), at(2, 9), 1, 500, 500, 10, "Y", "", "", ""},
          BillLineRow{"6", "PARA", "", "Paracetamol", at(2, 9), at(2, 9), 10, 30, 300, 0, "Y", "", "", "B12"},
          BillLineRow{"7", "PARA", "", "Paracetamol", at(3, 9), at(3, 9), 15, 30, 450, 0, "Y", "", "", "B13"},
          BillLineRow{"8", "C1", "", "Dr One", at(2, 15), at(2, 15), 1, 800, 800, 0, "Y", "SUR", "", ""},
          BillLineRow{"9", "PK1", "", "Hernia Package", at(1, 11), at(5, 11), 1, 5000, 5000, 0, "Y", "", "PK1", ""}})
        writeBillLine(patno, l);
    // The 150 repeats the discount in the bill's header; the two have to stay equal.
    billSql("insert into CONSDETL (patno, sno, descr, amt) values (?, 1, 'Staff discount', 150)", {patno});
    // Receipt numbers end in the last two characters of patno, R0001/01 for IP0001, so two bills
    // in one database need patient numbers that differ there.
    writePayment(patno, QStringLiteral("R0001/") + patno.right(2), "AD", 2000, at(1, 10, 30));
    writePayment(patno, QStringLiteral("R0002/") + patno.right(2), "PA", 1000, at(3, 17), "Q", "123456", "State Bank");
    // The cancelled payment. The seven amounts all differ, so a sum that wrongly takes or drops
    // one of them is off by an amount that tells which.
    writePayment(patno, QStringLiteral("R0003/") + patno.right(2), "PA", 999, at(3, 18), "C", "", "", "", "Y");
    writePayment(patno, QStringLiteral("R0004/") + patno.right(2), "BK", 500, at(1, 9), "C", "", "", "B0001");
    writePayment(patno, QStringLiteral("R0005/") + patno.right(2), "CR", 250, at(4, 12), "C", "", "", "", "", "Goodwill");
    writePayment(patno, QStringLiteral("R0006/") + patno.right(2), "RF", 100, at(4, 13));
    writePayment(patno, QStringLiteral("R0007/") + patno.right(2), "CA", 50, at(4, 14));   // in the balance only
}

}  // namespace vitalora::test
