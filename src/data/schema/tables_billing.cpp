// Registrations and bills, bill lines, payments.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerBillingTables(SchemaRegistry& registry)
{
    // One row per registration (OPD, OPD bill, IPD admission, cancelled admission, booking).
    registry.add(TableDef::make(
        QStringLiteral("BILLS"),
        columnList({"Patno $patno not null", "typ char(1) null", "billno char(10) null", "BDATE datetime null",
                    "Pcode char(8) null", "CARDNO char(10) null", "entrytype char(1) null", "Panel char(8) null",
                    "Effpanel char(8) null", "dept char(8) null", "cons char(8) null", "CONSNAME varchar(50) null",
                    "consinch char(8) null", "surgeon char(8) null", "admission datetime null",
                    "disdate datetime null", "username varchar(10) null", "source char(10) null",
                    "Casetype char(10) null", "mlcno char(20) null", "HSNO varchar(20) null",
                    "TYPEOPD char(1) null", "CASHCREDIT varchar(6) null", "ROOMNO char(8) null",
                    "visitno int null", "lastmod datetime null", "rmks varchar(100) null", "totalamt float null",
                    "dptcons float null", "consp float null", "consa float null", "amt float null",
                    "paid float null", "orgbillamt float null", "taxcategory varchar(8) null", "taxablep float null",
                    "Servicetaxamt float null", "Taxableamt float null", "TARGLINKNO char(10) null",
                    "NewPat char(1) null", "finalize char(1) null", "locked varchar(25) null",
                    "discharge char(1) null", "cancel char(1) null", "cancreason varchar(255) null",
                    "status char(1) null", "wname varchar(35) null", "wrelation varchar(50) null",
                    "waddress varchar(50) null"}),
        {QStringLiteral("Patno")}));

    registry.add(TableDef::make(
        QStringLiteral("BILLTR"),
        columnList({"Patno $patno not null", "sno char(3) not null", "PSNO float null", "visitno int null",
                    "icode char(8) not null", "descr varchar(50) null", "qty float not null", "rate float null",
                    "amt float null", "ramt float null", "power char(8) null", "adate char(1) null",
                    "fromdate datetime null", "todate datetime null", "Bdate datetime null", "lastmod datetime null",
                    "cons char(8) null", "consp float null", "consa float null", "consdetl varchar(100) null",
                    "ConsBy varchar(10) null", "patname varchar(50) null", "billno char(10) null",
                    "rectno char(10) null", "status char(1) null", "CANCEL char(1) null", "desk char(3) null",
                    "drcr char(1) null", "username varchar(10) null", "LABNO char(10) null", "rmks varchar(40) null",
                    "TABVAL int null", "SURGERYCode char(10) null", "Doctype char(10) null",
                    "ispackage char(1) null", "packcode char(8) null", "packstdate datetime null",
                    "packendate datetime null", "chemsno char(10) null", "dailysno float null",
                    "TRID char(10) null"}),
        {}));

    registry.add(TableDef::make(
        QStringLiteral("PAYMENT"),
        columnList({"Patno $patno not null", "sno int not null", "paymode char(1) not null",
                    "chqno varchar(20) null", "chqdt datetime null", "bankname varchar(25) null", "pcode char(8) null",
                    "type char(1) null", "rectno char(10) not null", "username varchar(10) null", "cancel char(1) null",
                    "cancreason varchar(255) null", "amt float null", "drcr char(1) null", "ptype char(2) null",
                    "dcode char(8) null", "AGNSTRECT varchar(10) null", "Linkno char(10) null",
                    "descr varchar(4000) null", "lastmod datetime null", "Bdate datetime null",
                    "Spltrid char(10) null"}),
        {QStringLiteral("rectno")}));

    // Header of a receipt split over several registrations.
    registry.add(TableDef::make(QStringLiteral("ZQ_Patient_Payment"),
                                columnList({"pcode char(8) not null", "code char(10) not null", "bdate datetime null",
                                            "amt float null"}),
                                {QStringLiteral("code")}));
}

}  // namespace vitalora
