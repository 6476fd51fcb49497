#pragma once
// What the surgery tests start from: the IPD masters, departments for surgery, anaesthesia and
// medicines with their services, two consultants who are also services, the theatre charge and gas
// services, a doctor type and a surgery type, and every group of the surgery form.

#include "ipd_test_data.h"

#include "ipd/bill/surgery.h"

namespace vitalora::test {

inline // Surgery, anaesthesia and medicine departments with their services; a surgeon who is a
// consultant service; the theatre charge (10 %) and gas (2 %) services in their groups.
void prepareSurgeryMasters()
{
    const auto run = [](const char* sql, QVariantList values = {}) {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    };
    for (const auto& [code, name, type, reqcons] :
         {std::tuple{"SUR", "Surgery", "1", "Y"}, {"ANS", "Anaesthesia", "1", "Y"}, {"MED", "Medicines", "2", "N"},
          {"CON", "Consultants", "3", "N"}, {"OTC", "Theatre", "1", "N"}})
        run("insert into DMAST (code, name, Main, type, reqcons) values (?, ?, 'Y', ?, ?)",
            {code, name, type, reqcons});
    const auto service = [&](const char* code, const char* name, const char* grp, double rate, const char* type,
                             double perc) {
        run("insert into SERVICE (code, name, grp, rate, type, perc) values (?, ?, ?, ?, ?, ?)",
            {code, name, grp, rate, type, perc});
    };
    service("APP", "Appendectomy", "SUR", 25000, "1", 0);
    service("GA", "General anaesthesia", "ANS", 6000, "1", 0);
    service("SUT", "Sutures", "MED", 120, "2", 0);
    service("DRS", "Dressing kit", "MED", 350.5, "2", 0);
    service("GLV", "Gloves", "MED", 50, "2", 0);
    service("C1", "Dr One", "CON", 2000, "3", 0);
    service("OTF", "Theatre charge", "OTC", 0, "1", 10);
    service("O2G", "Theatre gas", "OTC", 0, "1", 2);
    run("insert into CONSMAST (code, Name, spl) values (?, ?, ?)", {"C2", "Dr Two", "ANS"});
    service("C2", "Dr Two", "CON", 1500, "3", 0);
    run("insert into DOCTYP (code, name) values (?, ?)", {"S", "Surgeon"});
    run("insert into SURGERYTYP (code, name) values (?, ?)", {"MAJ", "Major"});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Surgery"), {QStringLiteral("SUR"), QStringLiteral("CON")});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Anesthisia"), {QStringLiteral("ANS"), QStringLiteral("CON")});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Medicines"), {QStringLiteral("MED")});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("OT Charges"), {QStringLiteral("OTF")});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("GAS"), {QStringLiteral("O2G")});
}

} // namespace vitalora::test
