#pragma once
// The line records of the accounts side: `voucher`, one debit or credit line that saveVoucher
// writes into `accounts` (accounts/ledger_posting.h), and `itemtr`, one stock line that
// saveItemTransactions writes into BILLTR (accounts/stock_posting.h). Plain values: no member
// checks, trims or derives anything. Members marked "not posted" are carried for other builders.

#include "data/conversions.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace vitalora {

// A date as voucher lines carry it: dd/MMM/yyyy with English month names.
inline QString voucherDateText(const QDate& day)
{
    return QLocale::c().toString(day, QStringLiteral("dd/MMM/yyyy"));
}

struct voucher {
    QString vchrtype;              // posted when not blank
    QString STAXCATg;              // posted as staxcatg when not blank
    QString VFIT;                  // posted always
    QString username;              // not posted: the posting writes the logged-in user
    QString patientcode;           // not posted
    QString address1;              // not posted
    QDateTime valuedate = zeroDate();   // not posted
    QString narr;                  // not posted: the narration comes from desc
    QString ccentre;               // posted when not blank
    QString patno;                 // not posted
    double orbitno = 0;            // posted as ORBITNO under program type ZEVRAK
    QString pcode;                 // posted as PCODE under program type ZEVRAK
    QString supplier;              // posted as supplcode when not blank
    qint16 LVLMEM = 0;             // posted under program type ZEVRAK
    QString MEMNO;                 // posted under program type ZEVRAK
    QString refno;
    QString rectno;
    QString CACODE;                // contra ledger; filled in by the posting when blank
    QString CHQNO;
    QString bankname;
    QDateTime chqdt = QDate::currentDate().startOfDay();
    QString billno;
    QString active = QStringLiteral("Y");   // every line of a voucher carries the same flag
    QString tc;                    // transaction class ("OP" opening balance)
    QString vdate = voucherDateText(QDate::currentDate());   // the voucher date as text
    QString drcr;                  // "D" or "C"; the posting stores it trimmed and upper-cased
    QString grp;                   // not posted: the group comes from the ledger
    QString acode;                 // the ledger's code
    QString desc;                  // the narration (posted as narr)
    QString VCODE;                 // the voucher code shared by the lines
    double amt = 0;
    double tabno = 0;              // not set or read
    double per = 0;                // not set or read
};

struct itemtr {
    // ---- fields ----
    QString warranty;              // WARRANTY when SYISCHBASE is on
    QString chlno;                 // CHLNO when syischbase is on
    QString scheme;                // when sySCHCOR or syisschemed is on
    QDateTime pdate = zeroDate();
    QString vchrtype;              // when not blank
    double packing = 0;
    double rpack = 0;
    QString Remarks;
    double effqty = 0;
    double discper = 0;
    double saletax = 0;
    double MRP = 0;                // itemmrp when above 0
    QString GCODE;
    double TAXP = 0;
    QString unit;                  // not posted: the unit comes from ITEM
    QString IndentNo;
    double amtaftertax = 0;
    double JobRate = 0;
    double JobAmt = 0;
    double billedqty = 0;
    QString ITYPE;
    QString zqtrid;
    double purpack = 0;
    QString Godowncode;
    double experitem = 0;
    double OrgAmt = 0;
    double OrgQty = 0;
    double OrgQty2 = 0;
    double OrgQty3 = 0;
    double OrgAmtAfterTax = 0;
    QDateTime manufacturedate = zeroDate();   // manfdate when syismfgdate is on and after 1900
    double itemGrossAmt = 0;
    QString salebillno;
    double freeitemqty = 0;
    double ItemEffrate = 0;
    QString agnsbill;
    QString companycode;
    double amtbeforeDiscount = 0;  // amtbfrdiscount when not 0
    double ItemTaxperInclude = 0;
    double ItemTaxableAmt = 0;
    double ItemTaxAmt = 0;
    // ---- properties ----
    QString staxcat;
    QString dcode;
    QString BCODE;
    QString LOTNO;
    QString orderno;
    QString FREEWITH;
    bool ISFREE = false;           // isfree "Y" / "N"
    QString purcbillno;            // when not blank
    double QtyPerPack = 0;         // when syisrqpack is on
    QString TYPEPACK;              // when syisrqpack is on
    QString remitem;
    qint16 sno = 0;                // not posted: the line's position is
    QString active = QStringLiteral("Y");   // "N" posts N only when exactly "N"
    QDateTime manufactdt = zeroDate();
    QDateTime expirydt = zeroDate();   // expdt, always
    QString subcode;
    QString sitem;
    QString saleac;
    double addp = 0;
    double qty3 = 0;               // moves ITEM.balance3
    double QTY2 = 0;               // moves ITEM.balance2
    QString codefld3;
    QString codefld2;
    QString codefld1;
    QString fld5;
    QString fld4;
    QString cancitem;              // Cancel; exactly "Y" moves no stock
    QString saleman;
    QString efpubillno;            // the purchase bill the line is linked to (link step)
    QString efsabillno;            // the sale bill the line is linked to (link step)
    QString prvbillno;             // the earlier bill the line refers to; read by the link step
    QString narr;
    QString fld3;
    QString fld2;
    QString fld1;
    double Discp = 0;
    double disc = 0;
    QString igrp;                  // not posted: the group comes from ITEM
    QString desc;
    QDateTime idate = zeroDate();  // Date
    QString acode;
    QString RI;                    // the stock direction letter
    QString tc;                    // the class; line 1's is written for every line
    double amt = 0;
    QString Icode;
    double rate = 0;
    double Ht = 0;
    double wt = 0;
    double totsqft = 0;
    double qty = 0;                // moves ITEM.balance
    QString billno;
    double notIncludeinStockHand = 0;
};

}  // namespace vitalora
