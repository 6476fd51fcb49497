// The indexes of the statements on the busy paths: the tests of the number series against the
// document tables, the daily numbers and voucher codes, the day windows of bills and payments, the
// bill lines and payments of a registration, and the bill lines of a receipt. Without them each of
// these reads a whole document table. tests/data/query_plans_test.cpp names the index each of them
// must use. Beside them, the joint statistics of columns whose values go together.

#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerIndexes(SchemaRegistry& registry)
{
    auto index = [&](const char* table, std::initializer_list<const char*> columns) {
        QStringList names;
        for (const char* c : columns)
            names.append(QString::fromLatin1(c));
        registry.addIndex(QString::fromLatin1(table), names);
    };
    // Registrations: the day's bills (with the type and number, so that the daily OPD number's
    // query reads the index alone), and the bill and link numbers the series test.
    index("BILLS", {"bdate", "typ", "Patno"});
    index("BILLS", {"billno"});
    index("BILLS", {"TARGLINKNO"});
    // The highest registration number of a kind (the IPD registration's skipped-number check).
    index("BILLS", {"typ", "Patno"});
    // The admitted patients (kind I, the discharge flag not Y): the flag is read from the index.
    index("BILLS", {"typ", "discharge"});
    // The room lines of a registration (icode = power, power set): its last room, its open stays.
    // Made before the next one, which SQLite then prefers for the other reads by registration.
    index("BILLTR", {"Patno", "power"});
    // Bill lines of a registration (with the service: the daily OPD number's department), and the
    // line ids of the TRI series.
    index("BILLTR", {"Patno", "icode"});
    index("BILLTR", {"TRID"});
    // The lines a receipt paid for: the services of the daily collection, the receipts of the
    // department collection summary, a receipt's cancellation.
    index("BILLTR", {"rectno"});
    // The charge lines of a surgery, replaced and deleted by its number and group.
    index("BILLTR", {"surgerycode", "tabval"});
    // The day's payments, and the link numbers of the LNO series.
    index("PAYMENT", {"Bdate"});
    // A registration's payments (its balance, its bill's receipts).
    index("PAYMENT", {"Patno"});
    index("PAYMENT", {"Linkno"});
    // The refunds and adjustments that name a receipt: what it can still give back, and what other
    // registrations' claims took of a registration's receipts in every balance and bound.
    index("PAYMENT", {"AGNSTRECT"});
    // Voucher lines by code, and the highest code of a type overall and on a day.
    index("accounts", {"vcode"});
    index("accounts", {"tc", "vcode"});
    index("accounts", {"tc", "vdate"});
    // Numbers handed out: by series and number (giving one back, the highest of a running
    // series) and by the day's shape (the highest daily number or voucher code of a day).
    index("COUNTERDETAIL", {"CCODE", "CURRVAL"});
    index("COUNTERDETAIL", {"DAYKEY", "CURRVAL"});
    // A service's rates for a panel or a room type, as billing prices a line and the rate forms
    // write each cell by its key; a service's panel discounts.
    index("PANELSERVRATE", {"panel", "icode"});
    index("SRTWISE", {"icode", "rcode"});
    index("PANELTR", {"icode", "pcode"});
    // The referred-by cut of a bill line, level by level: per service, per department and room
    // type, per department.
    index("refbyCONSSERV", {"scode", "ccode"});
    index("refBycutroomwise", {"ccode", "dcode", "rtype"});
    index("refbyDPTCONSCUT", {"Ccode", "dcode"});

    // The welcome screen's unread count and the inbox of one user; a message by its number.
    index("zqmsg", {"touser", "isread"});
    index("zqmsg", {"code"});

    // The IPD registers' selections: the admissions of a period, the discharges of a period.
    index("BILLS", {"admission", "typ"});
    index("BILLS", {"disdate", "typ"});

    // Only an admission is discharged: estimated apart, the kind I and the flag Y of the
    // registers' discharged admissions made a month's few hundred one or two rows to PostgreSQL,
    // which then summed the month's payments again for each of them (a second or more).
    registry.addJointStatistics(QStringLiteral("BILLS"), {QStringLiteral("typ"), QStringLiteral("discharge")});
}

}  // namespace vitalora
