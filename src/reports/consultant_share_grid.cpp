/*
 * Turns sorted share rows into the lines of the result grid and serves them to a Qt table view.
 * shareGridLines walks the rows once, makes a light line for each that points back into the shared
 * ShareRows, and inserts total lines whose cells are filled at once. The rows must already be in
 * the order of sortShareRows: a group ends where the next row differs, so a scattered group would
 * get several sub-totals. setLines hands the list to ShareGridModel, whose data() then asks a line
 * for its text cell by cell. categoryCells words the category for both grouping and display, so
 * the two agree.
 */
#include "reports/consultant_share_report.h"

#include "data/formatting.h"
#include "data/text_utils.h"
#include "reports/consultant_share_parts.h"

#include <QColor>
#include <QLocale>

namespace vitalora {

namespace consultant_share_report {

// An amount as cell text. With zeroShown false a 0 gives an empty cell; with it true the zero is
// formatted like any other amount.
QString amountCell(double value, bool zeroShown)
{
    if (value == 0 && !zeroShown)
        return {};
    return formatAmount(value, amount::Decimals, false, zeroShown);
}

// The category of a line and its Balance cell.
void categoryCells(const ShareRows::Figures& r, QString& category, QString& balance)
{
    // Settled: an OPD line still shows a balance that is not 0, an IPD line shows none whatever
    // bAL holds.
    if (r.tmpbalance == 0) {
        category = r.tmptype == 0 ? QStringLiteral("Settled Bills") : QStringLiteral("Cash Settled Bills");
        balance = r.tmptype == 0 ? amountCell(r.bAL, false) : QString();
        return;
    }
    // Unsettled: the balance is shown even when it is 0. tmppanel matters only here, so a settled
    // panel bill reads like a settled cash one.
    category = r.tmppanel != 0 ? QStringLiteral("Panel Un-Paid Bills") : QStringLiteral("Cash Un-Settled Bills");
    balance = amountCell(r.bAL, true);
}

QString dateText(const QDateTime& value)
{
    // The C locale keeps the month names English whatever the user's locale is; an invalid date
    // gives an empty text.
    return QLocale::c().toString(value, QStringLiteral("dd/MMM/yy"));
}

} // namespace consultant_share_report

// --- The grid ---

QDateTime ShareGridLine::date() const
{
    return kind == Kind::Line ? rows.date(row) : QDateTime();
}

std::array<double, 4> ShareGridLine::amounts() const
{
    // Total lines answer four zeros, so adding up amounts() over the whole grid counts each share
    // once.
    if (kind != Kind::Line)
        return {};
    const ShareRows::Figures& f = rows.figures(row);
    return {f.billamt, f.concamt, f.netamt, f.amt};
}

QString ShareGridLine::text(int column) const
{
    using namespace consultant_share_report;
    using namespace share_grid;
    if (column < 0 || column >= Count)
        return {};
    // A total line has no row to read: its text comes from the stored cells, and this return must
    // stay ahead of figures(row), as row is -1 there.
    if (kind != Kind::Line)
        return totals ? totals->cells.value(column) : QString();
    const ShareRows::Figures& f = rows.figures(row);
    // Hands back a reference to the text the rows hold, so cells that show a text unchanged need
    // no rebuilt row.
    const auto held = [this](ShareRows::Text t) -> const QString& { return rows.text(row, t); };
    switch (column) {
    case Code:
        return held(ShareRows::ConsCode);
    case Name:
        return held(ShareRows::consname).trimmed() + QStringLiteral(" (") + held(ShareRows::ConsCode).trimmed() + u')';
    case OpdIpd:
        return f.tmptype == 0 ? QStringLiteral("OPD") : QStringLiteral("IPD");
    case Category:
    case Balance: {
        QString category, balance;
        categoryCells(f, category, balance);
        return column == Category ? category : balance;
    }
    case Date:
        return dateText(rows.date(row));
    case RegdNo:
        return held(ShareRows::patno);
    case Billno:
        return held(ShareRows::billno);
    case Patient:
        return held(ShareRows::pname);
    case Service:
        return held(ShareRows::Service);
    case ChargeType:
        return held(ShareRows::sname);
    case ServiceAmount:
        return amountCell(f.billamt, true);
    case Concession:
        return amountCell(f.concamt, false);
    case NetAmount:
        return amountCell(f.netamt, true);
    case Share:
        return amountCell(f.amt, true);
    case Source:
        return held(ShareRows::SOURCE);
    case ReferBy:
        return held(ShareRows::referby);
    case ConsultantIncharge:
        return held(ShareRows::consinch);
    case Panel:
        return held(ShareRows::PANEL);
    case EffPatno:
        return held(ShareRows::linktopatno);
    default:
        break;
    }
    // The members of a unit and their shares.
    if (column >= 22 && column < 30) {
        // Makes the whole row again, which the other columns avoid; the unit members can only be
        // read this way.
        const ConsultantShareRow r = rows[row];
        // Columns 22 to 29 are four pairs of member and share: 22 and 23 give m = 0, 28 and 29
        // give m = 3. The odd column of a pair is the share.
        const int m = (column - 22) / 2;
        if (column % 2 == 1)
            return amountCell(r.docshare[m], false);
        // The name wins; without one the code stands in brackets, and a place with neither reads
        // "()".
        return !blank(r.docname[m])     ? r.docname[m].trimmed()
               : r.doccode[m].isEmpty() ? QStringLiteral("()")
                                        : u'(' + r.doccode[m].trimmed() + u')';
    }
    // On a share line IsTotal, columns 20 and 21, and EntryType end here with no text.
    return {};
}

// Example: one consultant with settled OPD shares of 100 and 50, then a settled IPD share of 200,
// gives six lines: two share lines, sub-total 150, one share line, sub-total 200, grand total 350.
QList<ShareGridLine> shareGridLines(const ShareRows& rows)
{
    using namespace consultant_share_report;
    using namespace share_grid;
    // A sub-total after each run of lines of one consultant, kind and category; the grand total last.
    QList<ShareGridLine> lines;
    // Room for a sub-total in every 64 lines: more grow the list in place.
    lines.reserve(rows.size() + rows.size() / 64 + 2);
    std::array<double, 4> grand{};
    std::array<double, 4> sums{};
    QString groupKey;
    ShareGridLine sub;
    const auto totalLine = [](ShareGridLine::Kind kind, const QString& code, const QString& name, const QString& opdIpd,
                              const std::array<double, 4>& amounts) {
        ShareGridLine line;
        line.kind = kind;
        line.totals = new ShareTotalCells;
        QList<QString>& cells = line.totals->cells;
        cells.resize(Count);
        cells[Code] = code;
        cells[Name] = name;
        cells[OpdIpd] = opdIpd;
        cells[IsTotal] = QStringLiteral("Y");
        // Relies on ServiceAmount, Concession, NetAmount and Share being neighbours (12 to 15) in
        // the order of the amounts: gross, concession, net, share.
        for (int a = 0; a < 4; ++a)
            cells[ServiceAmount + a] = amountCell(amounts[a], true);
        return line;
    };
    QString code, name;
    QString key, groupCode, groupKind, groupCategory, category, balance;
    // Reads code, name and sums as they stand when called, so it must run before the next group
    // overwrites them.
    const auto closeGroup = [&] {
        lines.append(totalLine(ShareGridLine::Kind::SubTotal, code, name, QStringLiteral("Total"), sums));
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ShareRows::Figures& f = rows.figures(i);
        const QString& consultant = rows.text(i, ShareRows::ConsCode);
        const std::array<double, 4> amounts{f.billamt, f.concamt, f.netamt, f.amt};
        ShareGridLine line;
        // Shares the rows instead of copying them, and keeps them alive as long as the line
        // exists.
        line.rows = rows;
        line.row = qint32(i);
        // The group's key is made again only when the code, the kind or the category changes.
        const QString kind = f.tmptype == 0 ? QStringLiteral("OPD") : QStringLiteral("IPD");
        categoryCells(f, category, balance);
        if (groupKey.isEmpty() || consultant != groupCode || kind != groupKind || category != groupCategory) {
            groupCode = consultant;
            groupKind = kind;
            groupCategory = category;
            // The code goes in through keyOf, so "d01" following "D01" stays in the same group
            // although the texts differ. The separators keep the three parts apart and also make
            // the key never empty, which lets an empty groupKey mean that no group is open yet.
            key = keyOf(consultant) + QLatin1Char('\x1f') + kind + QLatin1Char('\x1f') + category;
        }
        if (key != groupKey) {
            if (!groupKey.isEmpty())
                closeGroup();
            groupKey = key;
            sums = {};
            // The sub-total takes its code and name from the first row of the group.
            code = consultant;
            name = line.text(Name);
        }
        for (int a = 0; a < 4; ++a) {
            sums[a] += amounts[a];
            grand[a] += amounts[a];
        }
        lines.append(std::move(line));
    }
    // The loop closes a group only on meeting the next one, so the last is closed here, ahead of
    // the grand total.
    if (!groupKey.isEmpty())
        closeGroup();
    if (!rows.isEmpty())
        lines.append(totalLine(ShareGridLine::Kind::GrandTotal, QString(), QStringLiteral("Total"), QString(), grand));
    return lines;
}

void ShareGridModel::setLines(QList<ShareGridLine> lines)
{
    // lines_ may change only between these two calls: the reset makes attached views drop their
    // old indexes and read the new row count.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

QString ShareGridModel::heading(int column)
{
    // Held by position: entry n heads share_grid column n, so a moved column must move here too.
    static const std::array<const char*, share_grid::Count> headings{"Code",
                                                                     "Name",
                                                                     "OPD/IPD",
                                                                     "Credit/Panel",
                                                                     "IS Total",
                                                                     "Date",
                                                                     "Regd No.",
                                                                     "Billno",
                                                                     "Balance",
                                                                     "Name",
                                                                     "Service",
                                                                     "Charge Type",
                                                                     "Service Amount",
                                                                     "Concession",
                                                                     "Net Amount",
                                                                     "Share",
                                                                     "Source",
                                                                     "ReferBy",
                                                                     "Consultant Incharge",
                                                                     "Panel",
                                                                     "",
                                                                     "",
                                                                     "Unit Consultant(1)",
                                                                     "Unit Consultant(1) Share",
                                                                     "Unit Consultant(2)",
                                                                     "Unit Consultant(2) Share",
                                                                     "Unit Consultant(3)",
                                                                     "Unit Consultant(3) Share",
                                                                     "Unit Consultant(4)",
                                                                     "Unit Consultant(4) Share",
                                                                     "Eff patno",
                                                                     "Entry Type"};
    return column >= 0 && column < share_grid::Count ? QString::fromLatin1(headings[column]) : QString();
}

int ShareGridModel::columnTwips(int column)
{
    // Covers columns 0 to 19 only. Code and IsTotal are 0, and later columns fall to the 0 below,
    // so all of these are hidden while their texts can still be read through the model.
    static const std::array<int, 20> twips{0,    1900, 700,  800,  0,    1100, 1000, 1000, 800,  2000,
                                           2000, 2000, 1100, 1100, 1100, 1100, 1300, 1300, 1400, 1400};
    return column >= 0 && column < int(twips.size()) ? twips[column] : 0;
}

int ShareGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows, as Qt expects of table
    // models.
    return parent.isValid() ? 0 : int(lines_.size());
}

int ShareGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : share_grid::Count;
}

QVariant ShareGridModel::data(const QModelIndex& index, int role) const
{
    // Only the row is checked here; text() itself answers empty for a column out of range.
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    const ShareGridLine& line = lines_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return line.text(index.column());
    if (role == Qt::BackgroundRole && index.column() >= 1) {
        if (line.kind == ShareGridLine::Kind::SubTotal)
            return QColor(255, 255, 0);
        if (line.kind == ShareGridLine::Kind::GrandTotal)
            return QColor(0, 255, 0);
    }
    // Right-aligns columns 12 to 15; Balance, column 8, lies outside this range and keeps the
    // view's default.
    if (role == Qt::TextAlignmentRole && index.column() >= share_grid::ServiceAmount &&
        index.column() <= share_grid::Share)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ShareGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and the other roles keep Qt's defaults, such as row numbers from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace vitalora
