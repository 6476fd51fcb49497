// The accounts side: ledger accounts, party groups, voucher lines and the two ledger work layouts.
// upgradeAccountsSchema (accounts_schema.h) brings these five to their column sets.

#include "data/schema/accounts_schema.h"

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

const QStringList& accountsTableNames()
{
    static const QStringList names{QStringLiteral("CLIENT"), QStringLiteral("pgroup"), QStringLiteral("tmpledger"),
                                   QStringLiteral("accounts"), QStringLiteral("TMPBILLTRL")};
    return names;
}

void registerAccountsTables(SchemaRegistry& registry)
{
    // Ledger accounts (parties and heads).
    registry.add(TableDef::make(
        QStringLiteral("CLIENT"),
        columnList({"code char(10) not null", "name varchar(50) null", "grp char(10) null", "sgrp char(10) null",
                    "addr1 varchar(50) null", "addr2 varchar(50) null", "addr3 varchar(50) null", "pin char(10) null",
                    "phone1 char(20) null", "phone3 char(20) null", "phone2 char(20) null", "CSTNO char(20) null",
                    "LSTNO char(20) null", "CSTDATE char(11) null", "opbal float null", "opbaldc char(1) null",
                    "BALANCE float null", "TMPBAL float null", "FLD1 char(10) null", "FLD2 char(10) null",
                    "FLD3 char(10) null", "PRE varchar(10) null", "BILLADJST char(1) null", "WMAIN char(1) null",
                    "category char(10) null", "FAX varchar(20) null", "email varchar(40) null",
                    "druglicno varchar(20) null", "crlimit float null", "area char(10) null", "sman char(10) null",
                    "prvbal float null", "tinno char(10) null", "askccentre char(1) null"}),
        {QStringLiteral("code")}));

    registry.add(TableDef::make(QStringLiteral("pgroup"),
                                columnList({"code char(10) not null", "name char(50) null", "subgrp char(10) null",
                                            "fixed char(1) null"}),
                                {QStringLiteral("code")}));

    // Kept current like the others; no operation reads or writes it.
    registry.add(TableDef::make(
        QStringLiteral("tmpledger"),
        columnList({"billno char(10) null", "acode char(10) null", "amt float null", "drcr char(1) null",
                    "vcode char(10) null", "grp char(10) null", "sgrp char(10) null", "tc char(2) null",
                    "narr varchar(4000) null", "narr2 varchar(4000) null", "active char(1) null",
                    "chqno char(20) null", "bank char(20) null", "Cacode char(10) null", "RECTNO char(10) null",
                    "REFNO char(15) null", "patno $patno null", "Ptype char(1) null", "LINKno char(10) null",
                    "UserName varchar(30) null", "vdate datetime null", "chqdt datetime null",
                    "ccentre char(10) null", "vfit char(1) null"})));

    // Voucher lines, one per debit or credit line. staxcatg, MEMNO, LVLMEM, ORBITNO and PCODE are
    // posted by the voucher posting and so belong to the table.
    registry.add(TableDef::make(
        QStringLiteral("accounts"),
        columnList({"billno char(10) null", "acode char(10) null", "amt float null", "drcr char(1) null",
                    "vcode char(10) null", "grp char(10) null", "sgrp char(10) null", "tc char(2) null",
                    "narr varchar(4000) null", "narr2 varchar(4000) null", "active char(1) null",
                    "chqno char(20) null", "bank char(20) null", "Cacode char(10) null", "RECTNO char(10) null",
                    "username char(10) null", "REFNO char(15) null", "supplcode char(10) null",
                    "VCHRREF char(10) null", "VCHRTYPE char(10) null", "patno $patno null", "LINKno char(10) null",
                    "Ptype char(1) null", "vdate datetime null", "chqdt datetime null", "ccentre char(10) null",
                    "vfit char(1) null", "staxcatg char(8) null", "MEMNO char(10) null", "LVLMEM smallint null",
                    "ORBITNO float null", "PCODE char(10) null"})));

    // Client lock dates: no line of the client dated on or before lockdt may be posted or removed;
    // a client may have several rows, the latest counts. Read by the postings; the program writes
    // none itself.
    registry.add(TableDef::make(QStringLiteral("clientlock"),
                                columnList({"acode char(10) null", "lockdt datetime null"})));

    // Kept current like the others; no operation reads or writes it.
    registry.add(TableDef::make(QStringLiteral("TMPBILLTRL"),
                                columnList({"BILLNO char(15) null", "BALANCE float null", "AMTBILL float null",
                                            "PARTYBILLNO varchar(20) null", "PARTYBILLAMT float null",
                                            "PARTYBILLDATE datetime null"})));

    // The ledger (target code) of each department, saved whole, one row per department.
    registry.add(TableDef::make(QStringLiteral("MapTarget"), columnList({"dcode char(10) null", "tcode char(10) null"}))
                     .replacedAs({.oneRowPer = {QStringLiteral("dcode")}}));

    // Sales-tax heads and tax categories, and the sale-tax form types, offered by the sales-tax
    // checks of the accounts masters.
    registry.add(TableDef::make(QStringLiteral("STAX"), columnList({"code char(10) not null", "name varchar(50) null"}),
                                {QStringLiteral("code")}));
    registry.add(TableDef::make(QStringLiteral("SALEMASTER"),
                                columnList({"CODE char(10) not null", "NAME varchar(50) null"}), {QStringLiteral("CODE")}));

    // Stock items: the three stock balances are kept by the stock posting (accounts/stock_posting.h);
    // opbal is the opening quantity, posted as the item's "IO" line.
    registry.add(TableDef::make(
        QStringLiteral("ITEM"),
        columnList({"code char(8) not null", "name varchar(50) null", "barcode char(20) null", "rate float null",
                    "grp char(10) null", "unit char(10) null", "opbal float null", "balance float null",
                    "balance2 float null", "balance3 float null"}),
        {QStringLiteral("code")}));
    // Item groups: ismain Y for a main group; sgrp the main group a group falls under.
    registry.add(TableDef::make(QStringLiteral("IGROUP"),
                                columnList({"code char(10) not null", "name varchar(50) null", "ismain char(1) null",
                                            "sgrp char(10) null", "exdutperc float null"}),
                                {QStringLiteral("code")}));
    // One row per change of an item's rate: N new item, I increased, D decreased, blank from the
    // multi-row updater.
    registry.add(TableDef::make(QStringLiteral("ITEMHISTORY"),
                                columnList({"icode char(8) null", "rate float null", "hdate datetime null",
                                            "igrp char(10) null", "oldrate float null", "type char(1) null"})));
}

}  // namespace vitalora
