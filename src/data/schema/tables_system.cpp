// The program's own tables: users and their rights, the version row, print set-up and templates,
// form memory, keyboard macros, report column memory, mail settings, messages, backups.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

namespace {

void registerUserTables(SchemaRegistry& registry)
{
    // Users; lpass holds the password's argon2id hash (or, until the user is saved again, a
    // password held as typed).
    registry.add(TableDef::make(
        QStringLiteral("USERROLE"),
        columnList({"username varchar(10) not null", "role varchar(10) not null", "lpass varchar(255) null",
                    "dptbill varchar(60) null", "recpno varchar(60) null", "hideAdmission int null"}),
        {QStringLiteral("username")}));
    registry.markSecret(QStringLiteral("USERROLE"), QStringLiteral("lpass"));

    // Menu items hidden from a user: a user's rights are saved whole, one row per menu name.
    registry.add(TableDef::make(QStringLiteral("MENUITEM"), columnList({"code varchar(10) null", "name char(40) null"}))
                     .replacedAs({.scope = {QStringLiteral("code")},
                                  .oneRowPer = {QStringLiteral("code"), QStringLiteral("name")}}));

    // Per-user limits on modifying entries.
    registry.add(TableDef::make(QStringLiteral("ModiRCT"),
                                columnList({"Username varchar(10) null", "ToHide varchar(100) null",
                                            "DaysBack int null", "Typ char(1) null"})));

    registry.add(TableDef::make(
        QStringLiteral("USERPOWERS"),
        columnList({"USERNAME varchar(10) not null", "OGIVECONCBYUSER char(1) null", "OCHSERVICENAME char(1) null",
                    "ORQPANEL char(1) null", "OCHDATE char(1) null", "OCHOPD char(1) null"}),
        {QStringLiteral("USERNAME")}));

    // Logins in progress; the set-up wizard empties it with the business tables.
    registry.add(TableDef::make(QStringLiteral("progLoginStat"),
                                columnList({"username varchar(10) null", "hostname varchar(50) null",
                                            "logintime datetime null"})));

    // The version text of the first program that ran the version check.
    registry.add(TableDef::make(QStringLiteral("VERTAB"), columnList({"VER varchar(20) null"})));

    // The check value of the key that seals the stored passwords (data/secret_store.h): one row.
    registry.add(TableDef::make(QStringLiteral("KEYCHECK"),
                                columnList({"id int not null", "keycheck varchar(64) not null"}),
                                {QStringLiteral("id")}));

    // The data steps of the schema upgrade already run on this database, each run once.
    registry.add(TableDef::make(QStringLiteral("UPGRADESTEPS"),
                                columnList({"step varchar(50) not null", "done datetime null"}),
                                {QStringLiteral("step")}));
}

void registerPrintSetup(SchemaRegistry& registry)
{
    // Page set-up per document code (header, footer, margins, logo). fld1 to ttype belong to an
    // older item-per-line set-up.
    registry.add(TableDef::make(
        QStringLiteral("PAGESET"),
        columnList({"code char(3) not null", "fld1 varchar(50) null", "tval varchar(255) null",
                    "descp varchar(50) null", "ttype char(1) null", "head memo null", "foot memo null",
                    "headerHT float null", "footerHT float null", "lmargin float null", "tmargin float null",
                    "bottommargin float null", "pagewid float null", "custwid int null", "reqimg int null",
                    "imgleft float null", "imgwid float null", "imgtop float null", "imght float null"}),
        {}));   // one row per code and item: no natural key

    // Print templates of the text printer, one per template code.
    registry.add(TableDef::make(
        QStringLiteral("BILLSETT"),
        columnList({"code char(10) not null", "name char(50) null", "descbody memo null", "deschead memo null",
                    "descfoot memo null", "descOTHER memo null", "descnxthead memo null", "descnxtfoot memo null",
                    "lastpgfooter memo null", "detlen float null", "pgln float null", "pgtop float null",
                    "pglft float null", "lastpgftln float null"}),
        {QStringLiteral("code")}));

    // OPD bill options that are switched on, saved whole.
    registry.add(TableDef::make(QStringLiteral("BILLSETVELA"),
                                columnList({"chkcode int not null", "chkYN char(1) null"}), {QStringLiteral("chkcode")})
                     .replacedAs({.oneRowPer = {QStringLiteral("chkcode")}}));

    // The paged report viewer's style, one row saved whole.
    registry.add(TableDef::make(QStringLiteral("testfrm"),
                                columnList({"repstyl varchar(100) null", "lleft float null", "rright float null",
                                            "ttop float null", "bbottom float null", "lbline char(1) null",
                                            "rbline char(1) null", "tbline char(1) null", "bbline char(1) null",
                                            "hghlight char(1) null", "ffont varchar(50) null", "diffl char(1) null",
                                            "hchk char(1) null", "vchk char(1) null"}))
                     .replacedAs({}));

    // Report column widths and paper memory per report (report method names pass 20 characters).
    registry.add(TableDef::make(QStringLiteral("F5SETTINGS"),
                                columnList({"frmName char(60) null", "fldName char(20) null", "fldLength int null"})));
    registry.add(TableDef::make(QStringLiteral("F5SETTINGS_PRINTER"),
                                columnList({"frmName varchar(60) not null", "isDefinedPaper int null",
                                            "PaperSize varchar(100) null", "PaperOrient varchar(100) null"}),
                                {QStringLiteral("frmName")}));

    // Letters of the letter designer: header, body and footer as RTF, margins in inches.
    registry.add(TableDef::make(QStringLiteral("ZqCustReportSet"),
                                columnList({"code char(10) not null", "hdr memo null", "Dtl memo null",
                                            "ftr memo null", "Lmargin float null", "Tmargin float null",
                                            "Bmargin float null"}),
                                {QStringLiteral("code")}));
}

void registerFormMemory(SchemaRegistry& registry)
{
    // Remembered form values; names and values are at most 30 characters.
    registry.add(TableDef::make(QStringLiteral("TAGMEMO"),
                                columnList({"tagname varchar(30) null", "tagtype char(1) null", "tagval varchar(30) null"})));

    // Text macros typed by CTRL or ALT and a key.
    registry.add(TableDef::make(QStringLiteral("macrotable"),
                                columnList({"cntrl char(10) not null", "mkey char(1) not null", "descr memo null"})));

    // The rich-text editor's word list.
    registry.add(TableDef::make(QStringLiteral("SPELLCHECK"), columnList({"code varchar(40) not null"}),
                                {QStringLiteral("code")}));
}

void registerMessaging(SchemaRegistry& registry)
{
    // Outgoing mail settings, one row saved whole; the password is stored sealed (data/secret_store.h).
    registry.add(TableDef::make(
        QStringLiteral("MailSend"),
        columnList({"Port int null", "SmtpHost varchar(100) null", "SmtpClAdd varchar(100) null",
                    "username varchar(100) null", "Password varchar(255) null", "useoutlook smallint null",
                    "EnableSSL smallint null"}))
                     .replacedAs({}));
    registry.markSecret(QStringLiteral("MailSend"), QStringLiteral("Password"));

    // Internal messages between users.
    registry.add(TableDef::make(
        QStringLiteral("zqmsg"),
        columnList({"code char(10) null", "fuser char(10) null", "touser char(10) null", "message varchar(1000) null",
                    "sendtime datetime null", "readtime datetime null", "isread char(1) null"})));

    // Message templates by event.
    registry.add(TableDef::make(QStringLiteral("ZQ_MessageString"),
                                columnList({"EventCode int not null", "MessageString memo null",
                                            "MSubject varchar(255) null"}),
                                {QStringLiteral("EventCode")}));

    // The link to another hospital's database, one row saved whole. Its password, at most 10
    // characters as typed, is stored sealed: the column holds the sealed form.
    registry.add(
        TableDef::make(QStringLiteral("keslink"),
                       columnList({"kesdsn varchar(10) null", "kesusr varchar(10) null", "kespwd varchar(600) null"}))
            .replacedAs({}));
    registry.markSecret(QStringLiteral("keslink"), QStringLiteral("kespwd"));

    // One row per database backup.
    registry.add(TableDef::make(QStringLiteral("Data_Backup_Info"),
                                columnList({"backup_date datetime null", "Backup_User varchar(50) null",
                                            "Backup_Path varchar(255) null"})));
}

void registerReportTables(SchemaRegistry& registry)
{
    // The rows of an IPD register or balance report run (discharged and admitted patients, balance,
    // patient-wise balance): a work table, so that two desks printing at once never mix their rows.
    registry.add(TableDef::make(
        QStringLiteral("tmptable"),
        columnList({"vdate datetime null", "disdate datetime null", "admdate datetime null", "patno $patno null",
                    "Name varchar(100) null", "panel char(10) null", "CName varchar(100) null",
                    "discharge char(1) null", "namt float null", "consa float null", "pay float null",
                    "paid float null", "consinch varchar(30) null", "billno char(10) null", "totalamt float null",
                    "refund float null", "credit float null", "balance float null", "sno int null",
                    "roomno char(20) null"}),
        {}, true));
}

// Tables that a form or report creates for one run: temporary tables of the run's connection.
void registerWorkTables(SchemaRegistry& registry)
{
    // The findings of the last self-diagnosis.
    registry.add(TableDef::make(QStringLiteral("Errdesc"),
                                columnList({"item varchar(20) null", "descr varchar(50) null"}), {}, true));

    // Work-table names offered for clean-up.
    registry.add(TableDef::make(QStringLiteral("TMPTABLIST"), columnList({"name varchar(100) null"}), {}, true));

    // Header and footer of the document being built, handed to its report.
    registry.add(TableDef::make(QStringLiteral("TMPBILLPRINTSETUP"),
                                columnList({"hdr memo null", "ftr memo null"}), {}, true));

    // The rows of a room summary run: each admission's room on the chosen date.
    registry.add(TableDef::make(QStringLiteral("tmprsummary"),
                                columnList({"fdate datetime null", "room varchar(255) null", "pname varchar(255) null",
                                            "cons varchar(255) null", "pno varchar(255) null",
                                            "grp1 varchar(255) null", "orderno float null"}),
                                {}, true));

    // The rows of a user-wise collection run: one per payment row of the period.
    registry.add(TableDef::make(QStringLiteral("TMPACCT"),
                                columnList({"BDATE datetime null", "PATNO $patno null", "rectno char(10) null",
                                            "AMT float null", "PTYPE char(2) null", "NAME varchar(60) null",
                                            "USERNAME char(20) null"}),
                                {}, true));

    // The rows of a concession report run: one per concession entry or concession-bearing bill.
    registry.add(TableDef::make(QStringLiteral("tmpconc"),
                                columnList({"Sno int null", "patno $patno null", "pname varchar(255) null",
                                            "billno varchar(30) null", "bdate datetime null", "conc float null",
                                            "USERNAME varchar(20) null", "detl varchar(255) null",
                                            "DPT varchar(4000) null", "CONSDTL varchar(200) null",
                                            "REMARKS varchar(200) null"}),
                                {}, true));

    // The rows of an OPD register run: one per consultation line, numbered in date order; keyed by
    // that number, so that the rows are kept and read back in it.
    registry.add(TableDef::make(QStringLiteral("TEMPOPDREG"),
                                columnList({"sno int not null", "Pname varchar(50) null", "AGE varchar(20) null",
                                            "SEX char(1) null", "BDATE datetime null", "PATNO $patno null",
                                            "Pcode char(10) null", "CONS varchar(50) null", "VISITNO int null",
                                            "AMT float null", "UserName varchar(10) null"}),
                                {QStringLiteral("sno")}, true));

    // The rows of a missing-numbers run: one per number missing from a series, or one per long gap
    // given as a range, in the walk's order.
    registry.add(TableDef::make(QStringLiteral("TMPMISSBILL"),
                                columnList({"sno int null", "PNO varchar(40) null"}), {}, true));

    // The rows of a department-wise OPD revenue or collection summary run: one per department and
    // the fixed rows after them, in sno order.
    registry.add(TableDef::make(QStringLiteral("tmphospsumm"),
                                columnList({"vdate datetime null", "sno int null", "dcode varchar(40) null",
                                            "totpat int null", "totamt float null", "cons float null",
                                            "Due float null", "Net float null"}),
                                {}, true));

    // The rows of a total revenue run: one per department, IPD and OPD side by side.
    registry.add(TableDef::make(QStringLiteral("TMPTOTALREV"),
                                columnList({"sno int null", "Dept varchar(255) null", "iamt float null",
                                            "iconc float null", "inamt float null", "oamt float null",
                                            "oconc float null", "onamt float null", "tamt float null"}),
                                {}, true));

    // The rows of a discharge register run: one per discharged registration, numbered in discharge order.
    registry.add(TableDef::make(QStringLiteral("tmpdis"),
                                columnList({"sno int null", "pno varchar(15) null", "pname varchar(250) null",
                                            "cons varchar(250) null", "consinch varchar(250) null",
                                            "age varchar(6) null", "Sex varchar(6) null", "Religion varchar(15) null",
                                            "Nation varchar(15) null", "WARD varchar(250) null",
                                            "rcat varchar(250) null", "panel varchar(250) null",
                                            "admdate datetime null", "disdate datetime null",
                                            "disadm varchar(100) null", "billno varchar(30) null",
                                            "patstatus varchar(8) null"}),
                                {}, true));

    // The rows of a discharged patients' revenue run: one per bill line of a chosen department.
    registry.add(TableDef::make(QStringLiteral("TmpPatDisRev"),
                                columnList({"Patno $patno null", "bdate datetime null", "ServiceName varchar(40) null",
                                            "DeptName varchar(40) null", "Tamt float null", "conc float null",
                                            "Amt float null"}),
                                {}, true));

    // The rows of an admission and discharge register run: one per admission of the period.
    registry.add(TableDef::make(QStringLiteral("tmpad"),
                                columnList({"pno char(15) null", "pname varchar(255) null", "cons varchar(255) null",
                                            "admission varchar(255) null", "discharge varchar(255) null",
                                            "amt float null", "STATUS char(20) null"}),
                                {}, true));

    // The rows of a panel admission register run: one per admission of the period.
    registry.add(TableDef::make(QStringLiteral("tmpadm"),
                                columnList({"sno int null", "pno char(15) null", "pname varchar(255) null",
                                            "adate datetime null", "cons varchar(100) null",
                                            "consinch varchar(100) null", "age char(6) null", "Sex char(6) null",
                                            "Religion char(15) null", "Nation char(15) null",
                                            "WARD varchar(100) null", "rcat varchar(100) null",
                                            "panel varchar(100) null", "admission datetime null",
                                            "source varchar(100) null"}),
                                {}, true));

    // The rows of an ICD register run: one per medical-record entry of the ICD range.
    registry.add(TableDef::make(QStringLiteral("tmpicdreg"),
                                columnList({"patno $patno null", "npat varchar(255) null", "con varchar(255) null",
                                            "i1 varchar(255) null", "iname1 varchar(255) null",
                                            "i2 varchar(255) null", "iname2 varchar(255) null",
                                            "i3 varchar(255) null", "iname3 varchar(255) null",
                                            "doA datetime null", "dod datetime null", "bd varchar(255) null",
                                            "panel varchar(255) null", "status varchar(255) null"}),
                                {}, true));

    // The rows of an IPD revenue summary run: one per department, in code order.
    registry.add(TableDef::make(QStringLiteral("tmpirevenue"),
                                columnList({"sno int null", "Dept varchar(255) null", "amt float null",
                                            "conc float null", "namt float null"}),
                                {}, true));

    // The rows of a deposit exhaust list run: one per admitted patient with the bill so far, the
    // deposits, refunds, credit notes and the balance.
    registry.add(TableDef::make(QStringLiteral("tmpdeposit"),
                                columnList({"patno $patno null", "roomno varchar(30) null", "consinch varchar(100) null",
                                            "amt float null", "damt float null", "oamt float null", "camt float null",
                                            "ramt float null", "Panel char(8) null", "pname varchar(4000) null",
                                            "remarks varchar(4000) null", "doa datetime null"}),
                                {}, true));

    // The rows of a collection summary run: one per day that has a payment, refund or credit note.
    registry.add(TableDef::make(QStringLiteral("TmpTurnOver"),
                                columnList({"Bdate datetime null", "Pamt float null", "ramt float null",
                                            "cnamt float null", "namt float null"}),
                                {}, true));

    // The rows of a bills payment register run: one per IPD registration chosen.
    registry.add(TableDef::make(QStringLiteral("tmppayments"),
                                columnList({"adate datetime null", "ddate datetime null", "Regnno varchar(20) null",
                                            "Pname varchar(100) null", "Billno varchar(20) null", "amt float null",
                                            "conc float null", "pay float null", "paid float null",
                                            "balance float null", "credit float null", "refund float null"}),
                                {}, true));

    // The rows of a package break-up run: each content's share, under its package's name.
    registry.add(TableDef::make(QStringLiteral("TMPPACKPRIN"),
                                columnList({"name2 varchar(100) null", "rate float null", "packcode char(8) null",
                                            "packdescr varchar(50) null"}),
                                {}, true));
}

}  // namespace

void registerSystemTables(SchemaRegistry& registry)
{
    registerUserTables(registry);
    registerPrintSetup(registry);
    registerFormMemory(registry);
    registerMessaging(registry);
    registerReportTables(registry);
    registerWorkTables(registry);
}

}  // namespace vitalora
