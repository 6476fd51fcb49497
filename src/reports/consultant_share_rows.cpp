#include "reports/consultant_share_report.h"

#include "billing/payment_sums.h"
#include "billing/registration_money.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_window_pages.h"
#include "reports/consultant_share_parts.h"

#include <QSet>
#include <algorithm>

namespace vitalora {

namespace consultant_share_report {

QString codeOf(const QVariant& value)
{
    return nullToText(value).trimmed();
}

QString keyOf(const QString& text)
{
    return text.trimmed().toUpper();
}

// A balance as the report keeps it: in whole paise, less than half a paisa being 0.
double balanceInPaise(double balance)
{
    return paise(balance);
}

// Unsettled: a balance above 1.00.
bool unsettled(double balance)
{
    return amountInPaise(balance) > 100;
}

// The consultants, panels and cash or credit of the choices, as a condition on BILLS and BILLTR.
SqlFragment consultantCondition(const ShareReportChoices& c)
{
    SqlFragment sql = sqlTrimLength(SqlFragment(QStringLiteral("BILLTR.cons"))) +
                      QStringLiteral(" > 0 and BILLTR.cons in ") + sqlInList(c.consultants, false, false, {}, true);
    if (c.patients == SharePatients::Regular)
        sql += SqlFragment(QStringLiteral(" and ")) + sqlTrimLength(SqlFragment(QStringLiteral("BILLS.panel"))) +
               QStringLiteral(" = 0");
    else if (c.patients == SharePatients::SelectedPanels)
        sql += SqlFragment(QStringLiteral(" and BILLS.panel in ")) + sqlInList(c.panels, false, false, {}, true);
    if (c.payment == SharePayment::Cash)
        sql += SqlFragment(QStringLiteral(" and (")) + sqlTrimLength(SqlFragment(QStringLiteral("BILLS.cashcredit"))) +
               QStringLiteral(" = 0 or BILLS.cashcredit = 'CASH')");
    else if (c.payment == SharePayment::Credit)
        sql += QStringLiteral(" and BILLS.cashcredit = 'CREDIT'");
    return sql;
}

// The period: the first day at 0:00 to the last at 23:59, both included.
QVariantList periodOf(const ShareReportChoices& c)
{
    return {localDateTime(c.from, QTime(0, 0)), localDateTime(c.to, QTime(23, 59))};
}

// The balances of the registrations the condition on BILLS picks: the bill amount less the live
// payments and credits plus the live refunds and debit notes, whatever their dates.
SelectionMoney settlementsOf(const SqlFragment& registrations)
{
    return SelectionMoney::balancesOnly(registrations, openUpperBound());
}

// The bills of the half whose lines the condition picks.
SqlFragment registrationsOf(const SqlFragment& billCondition, const SqlFragment& lineCondition)
{
    return billCondition + QStringLiteral(" and exists (select 1 from BILLTR where BILLTR.patno = BILLS.patno and ") +
           lineCondition + QStringLiteral(")");
}

// The masters' names of a line, joined once for the whole statement: a missing master row gives an
// empty name, never a lost line (the masters are keyed by code; the document types, which are not,
// give the greatest name of a code).
const QString kDocTypesJoin = QStringLiteral(
    "left join (select code, max(name) as name from DOCTYP group by code) doctypes on doctypes.code = BILLTR.doctype ");
const QString kNames = QStringLiteral(
    "CONSMAST.name as Consname, PATIENT.name as PNAME, doctypes.name as doctypename, SERVICE.grp as deptcode, "
    "SERVICE.type as ServiceType ");
const QString kNamesFrom =
    QStringLiteral(
        "from BILLS inner join BILLTR on BILLS.patno = BILLTR.patno "
        "left join CONSMAST on CONSMAST.code = BILLTR.cons left join PATIENT on PATIENT.code = BILLS.pcode ") +
    kDocTypesJoin + QStringLiteral("left join SERVICE on SERVICE.code = BILLTR.icode ");

// The cut rows of the questions of one run, asked of the run's cache once for each consultant,
// service and room type (the rows answer every amount and cut kind).
class RunCutRows {
public:
    explicit RunCutRows(ConsultantCutCache& cache) : cache_(cache) {}
    const ConsultantCutRows& of(const ConsultantCutQuestion& q)
    {
        // The lines come in runs of one consultant: his services are found again without the outer
        // look-ups (only the services' table grows while the run lasts).
        if (!byService_ || q.consultantCode != consultant_ || q.roomType != roomType_) {
            byService_ = &rows_[q.consultantCode][q.roomType];
            consultant_ = q.consultantCode;
            roomType_ = q.roomType;
        }
        auto it = byService_->constFind(q.serviceCode);
        if (it == byService_->constEnd())
            it = byService_->insert(q.serviceCode, cache_.rows(q));
        return *it;
    }

private:
    ConsultantCutCache& cache_;
    QHash<QString, QHash<QString, QHash<QString, ConsultantCutRows>>> rows_; // consultant, room type, service
    QHash<QString, ConsultantCutRows>* byService_ = nullptr;                 // of the last consultant and room type
    QString consultant_, roomType_;
};

// The share of one line (and the percentage asked for with the variable formula).
double lineShare(RunCutRows& cuts, const ShareReportChoices& c, const QString& consultant, const QString& service,
                 double amount, double concessionPercent, bool ipd, bool credit, const QString& roomType)
{
    const double net = amount * (100 - concessionPercent) / 100;
    const bool variable = keyOf(c.cutType) == u"V";
    ConsultantCutQuestion q;
    q.consultantCode = consultant;
    q.serviceCode = service;
    q.cutKind = ipd ? cons_cut::Ipd : credit ? cons_cut::CreditOpd : cons_cut::CashOpd;
    q.billKind = ipd ? cons_cut::IpdBill : cons_cut::OpdBill;
    q.amount = net;
    q.returnPercent = variable;
    q.roomType = ipd && !variable ? roomType : QString();
    const double answer = consultantCutFromRows(cuts.of(q), q).result;
    if (!variable)
        return answer;
    // The concession is borne by the consultant.
    return net - amount * (100 - answer) / 100;
}

// The keep rule: a share that is not 0, or a zero share with "Show entries with Zero Share ", unless
// the net is 0 as well and "Show Zero Service Amount" is clear.
bool keepRow(const ShareReportChoices& c, double share, double net)
{
    const bool zeroShare = amountInPaise(share) == 0;
    if (!zeroShare)
        return true;
    if (!c.showZeroShare)
        return false;
    return c.showZeroService || amountInPaise(net) != 0;
}

QString referralSource(const QString& source, const QString& referrer, bool* referred)
{
    const QString s = keyOf(source);
    *referred = true;
    if (s == u"REFERED")
        return QStringLiteral("RF.") + referrer.trimmed();
    if (s == u"CASUAL" || s == u"CASUALITY")
        return QStringLiteral("CS.") + referrer.trimmed();
    *referred = false;
    return source;
}

// keyOf(text) == code for an upper-case code, without a copy while the text is plain ASCII.
bool isCode(const QVariant& value, QLatin1String code)
{
    const QString text = nullToText(value);
    const QStringView key = QStringView(text).trimmed();
    if (std::any_of(key.begin(), key.end(), [](QChar ch) { return ch.unicode() >= 128; }))
        return keyOf(text) == code;
    if (key.size() != code.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t ch = key[i].unicode();
        if ((ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch) != char16_t(code[i].unicode()))
            return false;
    }
    return true;
}

// A column's text, or the equal text (null told from empty) kept from the row before: the rows of
// a run share one text instead of holding a copy each.
class RepeatedText {
public:
    const QString& operator()(QString text)
    {
        if (text.isNull() != last_.isNull() || text != last_)
            last_ = std::move(text);
        return last_;
    }

private:
    QString last_;
};

// The columns of a statement's rows, found by name on its first row.
template <std::size_t N> struct ColumnsOf {
    std::array<int, N> at{};
    bool found = false;
    void find(const Recordset& rs, const std::array<const char*, N>& names)
    {
        if (found)
            return;
        for (std::size_t i = 0; i < N; ++i)
            at[i] = rs.fieldIndex(QString::fromLatin1(names[i]));
        found = true;
    }
    int operator[](std::size_t i) const { return at[i]; }
};

// The OPD half as read: a row for each live line (appended to the build's rows from first on),
// and what its share is worked out from.
struct OpdHalf {
    struct Line {
        double amount = 0, concessionPercent = 0;
        quint32 icode = 0; // in services
        bool credit = false;
    };
    qsizetype first = 0;
    // Of each row. Grown by doubling, a year's lines are held apart from the rows' blocks and given
    // back whole when the half is done, not left as gaps between the rows.
    std::vector<Line> lines;
    ShareTexts services; // the lines' service codes, each once
};

// The OPD half's live lines, read row by row into their rows.
OpdHalf readOpdHalf(const ShareReportChoices& c, ShareRows& rows)
{
    const SqlFragment lines = SqlFragment(QStringLiteral("BILLTR.bdate >= ? and BILLTR.bdate <= ? and "), periodOf(c)) +
                              consultantCondition(c);
    const SqlFragment bills(QStringLiteral("BILLS.typ in ('O','G')"));
    const SelectionMoney settlements = settlementsOf(registrationsOf(bills, lines));
    SqlFragment sql(QStringLiteral("select BILLTR.status, BILLTR.cancel, BILLTR.consp, BILLTR.amt, BILLTR.cons, "
                                   "BILLTR.icode, BILLTR.descr, BILLS.source, BILLS.panel, BILLS.cashcredit, "
                                   "BILLTR.bdate, BILLTR.patno, BILLTR.rectno, BILLS.amt as BIGAMT, ") +
                    kNames + kNamesFrom + QStringLiteral("where "));
    sql += bills + QStringLiteral(" and ") + lines + QStringLiteral(" order by ");
    QStringList order;
    for (const char* column : {"BILLS.billno", "BILLTR.cons", "BILLTR.patno", "BILLTR.icode"})
        order.append(dbConnection().dialect().caseBlindSortKey(QString::fromLatin1(column)));
    sql += order.join(QStringLiteral(", "));
    // The shares are worked out once the statement is done (addOpdHalf), since the cut cache may
    // read a table when asked and no statement may run while the rows are being read.
    OpdHalf read;
    read.first = rows.size();
    enum {
        Status,
        Cancel,
        Amt,
        Consp,
        Cons,
        Icode,
        Cashcredit,
        Patno,
        Consname,
        Bdate,
        Rectno,
        Pname,
        Descr,
        Doctypename,
        Panel,
        Source,
        Bigamt,
        Deptcode,
        Count
    };
    ColumnsOf<Count> col;
    std::array<RepeatedText, Count> same;
    forEachRow(sql, [&](const Recordset& rs) {
        col.find(rs, {"status", "cancel", "amt", "consp", "cons", "icode", "cashcredit", "patno", "Consname", "bdate",
                      "rectno", "PNAME", "descr", "doctypename", "panel", "source", "BIGAMT", "deptcode"});
        if (isCode(rs.value(col[Status]), QLatin1String("C")) || isCode(rs.value(col[Cancel]), QLatin1String("Y")))
            return;
        OpdHalf::Line& l = read.lines.emplace_back();
        l.amount = toNumber(rs.value(col[Amt]));
        l.concessionPercent = toNumber(rs.value(col[Consp]));
        const QString icode = codeOf(rs.value(col[Icode]));
        l.icode = read.services.indexOf(icode);
        l.credit = isCode(rs.value(col[Cashcredit]), QLatin1String("CREDIT"));
        ConsultantShareRow r;
        const double net = l.amount * (100 - l.concessionPercent) / 100;
        const double concession = l.amount * l.concessionPercent / 100;
        r.patno = same[Patno](codeOf(rs.value(col[Patno])));
        r.ConsCode = same[Cons](codeOf(rs.value(col[Cons])));
        r.consname = same[Consname](rightTrimmed(nullToText(rs.value(col[Consname]))));
        r.BDATE = toDateValue(rs.value(col[Bdate]));
        r.linktopatno = r.patno;
        r.billno = same[Rectno](codeOf(rs.value(col[Rectno])));
        r.pname = same[Pname](rightTrimmed(nullToText(rs.value(col[Pname]))));
        r.Service = icode == r.ConsCode ? QStringLiteral("Consultation Charges")
                                        : same[Descr](rightTrimmed(nullToText(rs.value(col[Descr]))));
        r.sname = same[Doctypename](rightTrimmed(nullToText(rs.value(col[Doctypename]))));
        if (!blank(r.sname))
            r.doctyp = r.sname.trimmed();
        r.billamt = net + concession;
        r.concamt = concession;
        r.netamt = net;
        r.panelCode = same[Panel](codeOf(rs.value(col[Panel])));
        r.PANEL = r.panelCode;
        r.SOURCE = same[Source](codeOf(rs.value(col[Source])));
        r.TYP = QStringLiteral("G");
        r.bAL = balanceInPaise(settlements.balance(r.patno, toNumber(rs.value(col[Bigamt]))));
        r.tmptype = 0;
        r.tmpbalance = unsettled(r.bAL) ? 1 : 0;
        r.tmppanel = 0;
        r.deptCode = same[Deptcode](codeOf(rs.value(col[Deptcode])));
        rows.append(r);
    });
    return read;
}

// The rows of the OPD lines read that earn a share, with their shares: they become the build's
// first rows, those that earn none taken out.
void addOpdHalf(const ShareReportChoices& c, RunCutRows& cutRows, OpdHalf& read, ShareBuild& build, double& n,
                const std::function<void(const QString&)>& progress)
{
    ShareRows& rows = build.rows;
    std::vector<bool> kept(read.lines.size());
    for (size_t i = 0; i < read.lines.size(); ++i) {
        const OpdHalf::Line& l = read.lines[i];
        const qsizetype at = read.first + qsizetype(i);
        const QString& consultant = rows.text(at, ShareRows::ConsCode);
        ShareRows::Figures f = rows.figures(at);
        const double share = lineShare(cutRows, c, consultant, read.services[l.icode], l.amount, l.concessionPercent,
                                       false, l.credit, QString());
        if (!keepRow(c, share, f.netamt))
            continue;
        f.amt = share;
        const QString patno = rows.text(at, ShareRows::patno);
        if (progress)
            progress(patno);
        QString code = consultant;
        build.collections.addConultantPatno(patno, code, patno);
        f.sno = n;
        n += 1;
        build.collections.repaddinCollSummarizedCut(consultant, consultant, patno, share, 0, 0, 0, patno);
        rows.setFigures(at, f);
        kept[i] = true;
    }
    rows.retain(read.first, [&](qsizetype at) { return kept[size_t(at - read.first)]; });
}

// The IPD half as read: a run of like lines (consultant, registration, service and document type)
// makes one group, whose row is appended to the build's rows from first on and whose lines'
// shares are not yet worked out.
struct IpdHalf {
    struct Group {
        double netamt = 0, concamt = 0, amt = 0;
        QString roomType;
    };
    qsizetype first = 0;
    struct Line {
        double amount, concessionPercent;
        quint32 group;
        quint32 icode; // in services
    };
    std::vector<Group> groups; // held and given back apart from the rows, as the OPD half's lines
    std::vector<Line> lines;
    ShareTexts services; // the lines' service codes, each once
};

// A bill of the IPD half: what its groups show of it, worked out once for all its lines.
struct IpdBill {
    QString panelCode, pname, billno, consinchCode, consinch, referby, SOURCE, ISREF, PANEL, roomType;
    QDateTime BDATE;
    double bAL = 0;
    int tmpbalance = 0, tmppanel = 0;
};

IpdHalf readIpdHalf(const ShareReportChoices& c, ShareRows& rows)
{
    const SqlFragment lines = consultantCondition(c);
    const SqlFragment bills =
        SqlFragment(QStringLiteral("BILLS.discharge = 'Y' and BILLS.typ = 'I' and BILLS.disdate >= ? and "
                                   "BILLS.disdate <= ?"),
                    periodOf(c));
    const SelectionMoney settlements = settlementsOf(registrationsOf(bills, lines));
    // The period's bills are read first with their own names, apart from their lines: a few
    // hundred bills, whose columns and names are then neither sent nor sorted once per line.
    QHash<QString, IpdBill> billOf; // by the registration as read
    {
        SqlFragment sql(QStringLiteral(
            "select BILLS.patno, BILLS.cons as reff, BILLS.iproomcatg as IPRoomCatg, BILLS.consinch, BILLS.panel, "
            "BILLS.amt as BIGAMT, BILLS.source, BILLS.disdate, BILLS.billno, incharge.name as ConsinchName, "
            "referrer.name as refbyname, PANEL.name as panelname, PATIENT.name as PNAME "
            "from BILLS left join CONSMAST incharge on incharge.code = BILLS.consinch "
            "left join CONSMAST referrer on referrer.code = BILLS.cons "
            "left join PANEL on PANEL.code = BILLS.panel left join PATIENT on PATIENT.code = BILLS.pcode where "));
        sql += bills;
        enum {
            Patno,
            Reff,
            RoomCategory,
            Consinch,
            Panel,
            Bigamt,
            Source,
            Disdate,
            Billno,
            ConsinchName,
            Refbyname,
            Panelname,
            Pname,
            Count
        };
        ColumnsOf<Count> col;
        forEachRow(sql, [&](const Recordset& rs) {
            col.find(rs, {"patno", "reff", "IPRoomCatg", "consinch", "panel", "BIGAMT", "source", "disdate", "billno",
                          "ConsinchName", "refbyname", "panelname", "PName"});
            const QString patno = nullToText(rs.value(col[Patno]));
            if (billOf.contains(patno))
                return;
            IpdBill& b = billOf[patno];
            b.panelCode = codeOf(rs.value(col[Panel]));
            b.pname = rightTrimmed(nullToText(rs.value(col[Pname])));
            b.BDATE = toDateValue(rs.value(col[Disdate]));
            b.billno = codeOf(rs.value(col[Billno]));
            b.consinchCode = codeOf(rs.value(col[Consinch]));
            b.consinch = nullToText(rs.value(col[ConsinchName])).trimmed() + u'(' + b.consinchCode + u')';
            const QString reff = codeOf(rs.value(col[Reff]));
            b.referby = nullToText(rs.value(col[Refbyname])).trimmed() + u'(' + reff + u')';
            bool referred = false;
            b.SOURCE = referralSource(codeOf(rs.value(col[Source])), reff, &referred);
            b.ISREF = referred ? QStringLiteral("Y") : QStringLiteral("N");
            b.PANEL = blank(b.panelCode) ? QString()
                                         : nullToText(rs.value(col[Panelname])).trimmed() + u'(' + b.panelCode + u')';
            const double balance = settlements.balance(patno, toNumber(rs.value(col[Bigamt])));
            b.bAL = unsettled(balance) ? balanceInPaise(balance) : 0;
            b.tmpbalance = b.bAL != 0 ? 1 : 0;
            b.tmppanel = b.bAL != 0 && !blank(b.panelCode) ? 1 : 0;
            b.roomType = codeOf(rs.value(col[RoomCategory]));
        });
    }
    // The lines of the period's bills, each with its bill's registration as read; the bills keep
    // the columns the choices' condition reads.
    const Dialect& dialect = dbConnection().dialect();
    SqlFragment sql(QStringLiteral(
        "with periodbills as materialized (select BILLS.patno, BILLS.panel, BILLS.cashcredit from BILLS where "));
    sql += bills +
           QStringLiteral(
               ") select BILLS.patno as billpatno, BILLTR.descr as servname, BILLTR.consp, BILLTR.amt, BILLTR.cons, "
               "BILLTR.status, BILLTR.patno, BILLTR.icode, CONSMAST.name as Consname, doctypes.name as doctypename, "
               "SERVICE.grp as deptcode, SERVICE.type as ServiceType "
               "from periodbills BILLS inner join BILLTR on BILLS.patno = BILLTR.patno "
               "left join CONSMAST on CONSMAST.code = BILLTR.cons ") +
           kDocTypesJoin + QStringLiteral("left join SERVICE on SERVICE.code = BILLTR.icode where ");
    sql += lines + QStringLiteral(" order by ");
    QStringList order;
    for (const char* column : {"BILLTR.cons", "BILLTR.patno", "BILLTR.icode", "BILLTR.doctype"})
        order.append(dialect.caseBlindSortKey(QString::fromLatin1(column)));
    sql += order.join(QStringLiteral(", "));
    // The rows are read row by row; the shares of their lines are worked out once the statement is
    // done (addIpdHalf), since the cut cache may read a table when asked.
    IpdHalf half;
    half.first = rows.size();
    std::vector<IpdHalf::Group>& groups = half.groups;
    std::vector<IpdHalf::Line>& groupLines = half.lines;
    // The open group's key: its four texts as read, and as the groups compare them.
    std::array<QString, 4> keyRead, keyFolded;
    enum {
        Status,
        Cons,
        Patno,
        Icode,
        Doctypename,
        ServiceType,
        Servname,
        Consname,
        Deptcode,
        BillPatno,
        Amt,
        Consp,
        Count
    };
    ColumnsOf<Count> col;
    std::array<RepeatedText, Count> same;
    static const IpdBill noBill;
    forEachRow(sql, [&](const Recordset& rs) {
        col.find(rs, {"status", "cons", "patno", "icode", "doctypename", "ServiceType", "servname", "Consname",
                      "deptcode", "billpatno", "amt", "consp"});
        // A cancelled line counts nowhere, as on the bill itself.
        if (isCode(rs.value(col[Status]), QLatin1String("C")))
            return;
        bool sameGroup = !groups.empty();
        const std::array<int, 4> keyColumns{col[Cons], col[Patno], col[Icode], col[Doctypename]};
        for (std::size_t k = 0; k < keyColumns.size(); ++k) {
            const QString text = nullToText(rs.value(keyColumns[k]));
            if (sameGroup && text == keyRead[k])
                continue;
            QString folded = keyOf(text);
            sameGroup = sameGroup && folded == keyFolded[k];
            keyRead[k] = text;
            keyFolded[k] = std::move(folded);
        }
        if (!sameGroup) {
            const auto found = billOf.constFind(nullToText(rs.value(col[BillPatno])));
            const IpdBill& b = found == billOf.constEnd() ? noBill : *found;
            IpdHalf::Group& g = groups.emplace_back();
            ConsultantShareRow r;
            r.TYP = QStringLiteral("I");
            r.tmptype = 1;
            r.Service = toNumber(rs.value(col[ServiceType])) == 3
                            ? QStringLiteral("Consultation Charges")
                            : same[Servname](rightTrimmed(nullToText(rs.value(col[Servname]))));
            r.consname = same[Consname](rightTrimmed(nullToText(rs.value(col[Consname]))));
            r.ConsCode = same[Cons](codeOf(rs.value(col[Cons])));
            r.deptCode = same[Deptcode](codeOf(rs.value(col[Deptcode])));
            r.panelCode = b.panelCode;
            r.patno = same[Patno](codeOf(rs.value(col[Patno])));
            r.pname = b.pname;
            r.BDATE = b.BDATE;
            r.billno = b.billno;
            r.consinchCode = b.consinchCode;
            r.consinch = b.consinch;
            r.referby = b.referby;
            r.SOURCE = b.SOURCE;
            r.ISREF = b.ISREF;
            r.PANEL = b.PANEL;
            r.bAL = b.bAL;
            r.tmpbalance = b.tmpbalance;
            r.tmppanel = b.tmppanel;
            const QString docType = rightTrimmed(nullToText(rs.value(col[Doctypename])));
            if (!blank(docType))
                r.sname = same[Doctypename](docType);
            g.roomType = b.roomType;
            rows.append(r);
        }
        const double amount = toNumber(rs.value(col[Amt]));
        const double concessionPercent = toNumber(rs.value(col[Consp]));
        IpdHalf::Group& g = groups.back();
        g.netamt += amount * (100 - concessionPercent) / 100;
        g.concamt += concessionPercent * amount / 100;
        groupLines.push_back({amount, concessionPercent, quint32(groups.size() - 1),
                              half.services.indexOf(codeOf(rs.value(col[Icode])))});
    });
    return half;
}

// The rows of the IPD groups read, with the shares of their lines.
void addIpdHalf(const ShareReportChoices& c, RunCutRows& cutRows, IpdHalf& half, ShareBuild& build, double& n,
                const std::function<void(const QString&)>& progress)
{
    ShareRows& rows = build.rows;
    for (const IpdHalf::Line& l : half.lines) {
        IpdHalf::Group& g = half.groups[l.group];
        g.amt += lineShare(cutRows, c, rows.text(half.first + qsizetype(l.group), ShareRows::ConsCode),
                           half.services[l.icode], l.amount, l.concessionPercent, true, false, g.roomType);
    }
    std::vector<bool> kept(half.groups.size());
    for (size_t i = 0; i < half.groups.size(); ++i) {
        const IpdHalf::Group& g = half.groups[i];
        const qsizetype at = half.first + qsizetype(i);
        const QString& consultant = rows.text(at, ShareRows::ConsCode);
        const QString& patno = rows.text(at, ShareRows::patno);
        if (progress)
            progress(patno);
        ShareRows::Figures f = rows.figures(at);
        f.sno = n;
        f.netamt = g.netamt;
        f.concamt = g.concamt;
        f.amt = g.amt;
        QString code = consultant;
        build.collections.addConultantPatno(patno, code, patno);
        f.billamt = f.netamt + f.concamt;
        const bool settled = f.bAL == 0;
        const bool panel = !blank(rows.text(at, ShareRows::panelCode));
        build.collections.repaddinCollSummarizedCut(consultant, consultant, patno, 0, settled ? f.amt : 0,
                                                    !settled && panel ? f.amt : 0, !settled && !panel ? f.amt : 0,
                                                    patno);
        rows.setFigures(at, f);
        kept[i] = keepRow(c, f.amt, f.netamt);
        n += 1;
    }
    rows.retain(half.first, [&](qsizetype at) { return kept[size_t(at - half.first)]; });
}

} // namespace consultant_share_report

// --- Choices ---

QString shareReportRefusal(const ShareReportChoices& c)
{
    if (c.patients == SharePatients::SelectedPanels && c.panels.isEmpty())
        return QString::fromLatin1(kSharePickAPanel);
    if (c.consultants.isEmpty())
        return QString::fromLatin1(kShareNoConsultant);
    return {};
}

QStringList widenByUnits(const QStringList& consultants)
{
    QStringList codes = consultants;
    QSet<QString> seen;
    for (const QString& code : codes)
        seen.insert(trimmedUpper(code));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select distinct CODE as unitcode from CONSTR where CCODE = ?"), {codes[i].trimmed()}));
        for (; !rs.eof(); rs.moveNext()) {
            const QString unit = rightTrimmed(nullToText(rs.value(0)));
            if (!seen.contains(trimmedUpper(unit))) {
                seen.insert(trimmedUpper(unit));
                codes.append(unit);
            }
        }
    }
    return codes;
}

// --- Collections ---

void ShareCollections::addConultantPatno(const QString& patno, QString& CONS, const QString&)
{
    // A pair equal to the one before adds nothing: a run of one registration's rows keeps one.
    if (pairs_.empty() || texts_[pairs_.back().patno] != patno || texts_[pairs_.back().cons] != CONS)
        pairs_.push_back({texts_.indexOf(patno), texts_.indexOf(CONS)});
    CONS = CONS.trimmed().toUpper();
}

void ShareCollections::repaddinCollSummarizedCut(const QString& ConsCode, const QString& consUnit, const QString& patno,
                                                 double opdcut, double ipdcut, double ipdcutpanel,
                                                 double ipdcutcashnuset, const QString&)
{
    const std::array<double, 4> amounts{opdcut, ipdcut, ipdcutpanel, ipdcutcashnuset};
    // A cut for each amount that is not 0; a call of none still makes its items.
    bool made = false;
    for (quint8 category = 0; category < amounts.size(); ++category) {
        if (amounts[category] == 0 && (made || category + 1u < amounts.size()))
            continue;
        const double amount = amounts[category];
        made = true;
        if (!cuts_.empty()) {
            Cut& last = cuts_.back();
            if (texts_[last.cons] == ConsCode && texts_[last.unit] == consUnit && texts_[last.patno] == patno &&
                (last.category == category || amount == 0)) {
                last.amount += amount;
                continue;
            }
        }
        cuts_.push_back({texts_.indexOf(ConsCode), texts_.indexOf(consUnit), texts_.indexOf(patno), category, amount});
    }
}

const ShareCollections::Items& ShareCollections::items() const
{
    for (const Pair& pair : pairs_)
        items_.addPair(texts_[pair.patno], texts_[pair.cons]);
    pairs_ = {};
    for (const Cut& cut : cuts_) {
        std::array<double, 4> amounts{};
        amounts[cut.category] = cut.amount;
        items_.addCut(texts_[cut.cons], texts_[cut.unit], texts_[cut.patno], amounts[0], amounts[1], amounts[2],
                      amounts[3]);
    }
    cuts_ = {};
    texts_ = {};
    return items_;
}

bool ShareCollections::ExistinPatnoCons(const QString& patno, QString& CONS) const
{
    CONS = CONS.trimmed().toUpper();
    return items().pairIndex.contains(Key{CONS, patno.trimmed().toUpper()});
}

QStringList ShareCollections::consultants() const
{
    return items().consultantOrder;
}

QList<clsConsPatno> ShareCollections::patientsOf(const QString& consultant) const
{
    return items().patients.value(consultant.trimmed().toUpper());
}

const QList<clsDocShareSumm>& ShareCollections::consultantSummaries() const
{
    return items().summaries;
}

const QList<clsZqPatient>& ShareCollections::collectionConsPatWiseCut() const
{
    return items().patientCuts;
}

void ShareCollections::Items::addPair(const QString& patno, const QString& given)
{
    if (lastPair.same(patno, given)) // recorded by the last call
        return;
    lastPair.remember(patno, given, -1);
    const QString CONS = given.trimmed().toUpper();
    Key pair{CONS, patno.trimmed().toUpper()};
    if (pairIndex.contains(pair))
        return;
    auto list = patients.find(CONS);
    if (list == patients.end()) {
        consultantOrder.append(CONS);
        list = patients.insert(CONS, {});
    }
    pairIndex.insert(std::move(pair), int(list->size()));
    list->append({CONS, patno});
}

namespace {

// The item under the key, made by make() and appended when there is none.
template <typename T, typename K, typename Make>
T& keptItem(QList<T>& items, QHash<K, int>& index, const K& key, Make make)
{
    int at = index.value(key, -1);
    if (at < 0) {
        at = int(items.size());
        index.insert(key, at);
        items.append(make());
    }
    return items[at];
}

// The same, for the two texts of last's call (the key made of them) found again without a key.
template <typename T, typename K, typename KeyOf, typename Make>
T& keptItem(QList<T>& items, QHash<K, int>& index, auto& last, const QString& a, const QString& b, KeyOf key, Make make)
{
    if (!last.same(a, b)) {
        T& item = keptItem(items, index, K(key()), make);
        last.remember(a, b, int(&item - items.data()));
    }
    return items[last.at];
}

} // namespace

void ShareCollections::Items::addCut(const QString& ConsCode, const QString& consUnit, const QString& patno,
                                     double opdcut, double ipdcut, double ipdcutpanel, double ipdcutcashnuset)
{
    clsDocShareSumm& summary = keptItem(
        summaries, summaryIndex, lastSummary, ConsCode, consUnit,
        [&] {
            return Key{ConsCode.trimmed().toUpper(), consUnit.trimmed().toUpper()};
        },
        [&] {
            clsDocShareSumm item;
            item.ConsCode = ConsCode;
            item.againstConsCode = consUnit;
            return item;
        });
    summary.cashIPD += ipdcut;
    summary.cashopd += opdcut;
    summary.cashunsettleipd += ipdcutcashnuset;
    summary.panelipd += ipdcutpanel;

    clsZqPatient& patient = keptItem(
        patientCuts, patientCutIndex, lastPatientCut, patno, ConsCode,
        [&] {
            return Key{patno.trimmed().toUpper(), ConsCode.trimmed().toUpper()};
        },
        [&] {
            clsZqPatient item;
            item.patno = patno;
            item.refbycode = ConsCode;
            return item;
        });
    patient.Billamt += ipdcut + opdcut + ipdcutcashnuset + ipdcutpanel;
}

// --- The rows ---

ShareBuild buildShareRows(const ShareReportChoices& choices, ConsultantCutCache& cuts,
                          const std::function<void(const QString&)>& progress)
{
    using namespace consultant_share_report;
    ShareBuild build;
    double n = 1;
    const QString kinds = keyOf(choices.billKinds);
    // The chosen consultants' cut rows in a few statements, as the lines will ask for them (their
    // codes trimmed), in place of four statements for each consultant.
    if (kinds == u"BOTH" || kinds == u"OPD" || kinds == u"IPD") {
        QStringList codes;
        for (const QString& code : choices.consultants)
            codes.append(code.trimmed());
        cuts.readConsultants(codes);
    }
    // Each half's shares are worked out once its statement is done: the cut cache may read a table.
    RunCutRows cutRows(cuts);
    if (kinds == u"BOTH" || kinds == u"OPD") {
        OpdHalf opdHalf = readOpdHalf(choices, build.rows);
        addOpdHalf(choices, cutRows, opdHalf, build, n, progress);
    }
    if (kinds == u"BOTH" || kinds == u"IPD") {
        IpdHalf ipdHalf = readIpdHalf(choices, build.rows);
        addIpdHalf(choices, cutRows, ipdHalf, build, n, progress);
    }
    build.rows.squeeze();
    return build;
}

namespace {

SqlFragment finalisedIn(const QString& kind, const QDate& from, const QDate& to)
{
    SqlFragment sql(QStringLiteral("select patno from BILLS where ") + kind +
                    QStringLiteral(" and BILLS.finalize = 'Y' and BILLS.finaldate >= "));
    sql += sqlDate(localDateTime(from, QTime(0, 0))) + QStringLiteral(" and BILLS.finaldate <= ") +
           sqlDate(localDateTime(to, QTime(23, 59)));
    QStringList registrations;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext())
        registrations.append(nullToText(rs.value(0)));
    if (registrations.isEmpty())
        registrations.append(QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXX"));
    return sqlInList(registrations, false, true, QStringLiteral("BILLS.PATNO"), true);
}

} // namespace

SqlFragment getIPDNosinDate(const QDate& from, const QDate& to)
{
    return finalisedIn(QStringLiteral("BILLS.typ = 'I' and BILLS.discharge = 'Y'"), from, to);
}

SqlFragment getOPDNosinDate(const QDate& from, const QDate& to)
{
    return finalisedIn(QStringLiteral("BILLS.typ in ('O','G')"), from, to);
}

void sortShareRows(ShareRows& rows, ShareOrder order)
{
    // The texts compare without regard to case: each row's keys are folded once. A consultant's
    // name and code repeat over his rows: each pair is folded once and ranked, the rows compare
    // their ranks.
    struct Consultant {
        QString name, code;
    };
    std::vector<Consultant> consultants;
    QHash<QString, QHash<QString, int>> consultantOf; // name, code as held -> consultants
    std::vector<int> consultantAt;
    consultantAt.reserve(size_t(rows.size()));
    const ShareRows& held = rows;
    for (qsizetype i = 0; i < held.size(); ++i) {
        const QString& name = held.text(i, ShareRows::consname);
        const QString& code = held.text(i, ShareRows::ConsCode);
        // The rows come in runs of one consultant.
        if (i > 0 && name == held.text(i - 1, ShareRows::consname) && code == held.text(i - 1, ShareRows::ConsCode)) {
            consultantAt.push_back(consultantAt.back());
            continue;
        }
        QHash<QString, int>& byCode = consultantOf[name];
        auto it = byCode.constFind(code);
        if (it == byCode.constEnd()) {
            it = byCode.insert(code, int(consultants.size()));
            consultants.push_back({name.toCaseFolded(), code.toCaseFolded()});
        }
        consultantAt.push_back(*it);
    }
    std::vector<int> byName(consultants.size());
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = int(i);
    const auto before = [&](int a, int b) {
        if (const int c = consultants[size_t(a)].name.compare(consultants[size_t(b)].name))
            return c < 0;
        return consultants[size_t(a)].code.compare(consultants[size_t(b)].code) < 0;
    };
    std::sort(byName.begin(), byName.end(), before);
    std::vector<int> rank(consultants.size());
    for (size_t i = 0; i < byName.size(); ++i)
        rank[size_t(byName[i])] = i > 0 && !before(byName[i - 1], byName[i]) ? rank[size_t(byName[i - 1])] : int(i);

    // The rows' order texts folded one after another into one buffer (no text of its own per row):
    // plain ASCII folds to lower case, any other text as toCaseFolded folds it.
    // A text held for a run of rows (the lines of one bill) is folded once for the run.
    std::vector<char16_t> folded;
    struct Folded {
        quint32 at = 0, size = 0;
    };
    struct LastFolded {
        const QString* text = nullptr;
        Folded span;
    };
    const auto foldOnce = [&folded](const QString& text) {
        const Folded span{quint32(folded.size()), quint32(text.size())};
        const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* end = begin + text.size();
        if (std::all_of(begin, end, [](char16_t ch) { return ch < 128; })) {
            for (const char16_t* p = begin; p != end; ++p)
                folded.push_back(*p >= u'A' && *p <= u'Z' ? char16_t(*p + 32) : *p);
            return span;
        }
        const QString caseFolded = text.toCaseFolded();
        const char16_t* data = reinterpret_cast<const char16_t*>(caseFolded.constData());
        folded.insert(folded.end(), data, data + caseFolded.size());
        return Folded{span.at, quint32(caseFolded.size())};
    };
    const auto fold = [&foldOnce](const QString& text, LastFolded& last) {
        if (last.text != &text) {
            last.span = foldOnce(text);
            last.text = &text;
        }
        return last.span;
    };
    LastFolded lastFirst, lastSecond;
    struct SortKey {
        int consultant;
        int type, balance, panel;
        Folded first, second;
        quint32 at;
    };
    std::vector<SortKey> keys;
    keys.reserve(size_t(rows.size()));
    const ShareRows::Text firstText = order == ShareOrder::PatientName               ? ShareRows::pname
                                      : order == ShareOrder::EffectiveRegistrationNo ? ShareRows::linktopatno
                                                                                     : ShareRows::billno;
    for (qsizetype i = 0; i < held.size(); ++i) {
        const ShareRows::Figures& f = held.figures(i);
        const Folded firstFolded = fold(held.text(i, firstText), lastFirst);
        keys.push_back({rank[size_t(consultantAt[size_t(i)])], f.tmptype, f.tmpbalance, f.tmppanel, firstFolded,
                        order == ShareOrder::PatientName ? fold(held.text(i, ShareRows::billno), lastSecond) : Folded(),
                        quint32(i)});
    }
    const auto view = [&folded](const Folded& f) { return QStringView(folded.data() + f.at, f.size); };
    // Equal keys keep the rows' order by their places: a sort in place, without the stable sort's
    // buffer of half the keys.
    std::sort(keys.begin(), keys.end(), [&view](const SortKey& a, const SortKey& b) {
        if (a.consultant != b.consultant)
            return a.consultant < b.consultant;
        if (a.type != b.type)
            return a.type < b.type;
        if (a.balance != b.balance)
            return a.balance < b.balance;
        if (a.panel != b.panel)
            return a.panel > b.panel;
        if (const int c = view(a.first).compare(view(b.first)))
            return c < 0;
        if (const int c = view(a.second).compare(view(b.second)))
            return c < 0;
        return a.at < b.at;
    });
    std::vector<qsizetype> placeOrder;
    placeOrder.reserve(keys.size());
    for (const SortKey& key : keys)
        placeOrder.push_back(key.at);
    keys = {};
    folded = {};
    rows.reorder(placeOrder);
}

} // namespace vitalora
