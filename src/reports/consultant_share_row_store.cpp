/*
 * Holds the report's rows compactly: a row keeps its date and figures itself, but its texts as
 * indexes into one shared list and its unit members as an index into another. The build appends
 * whole rows while a statement is read, corrects their figures in place, drops the unwanted ones
 * with retain and then squeezes; sorting later calls reorder. Rows can be moved or dropped freely
 * because the indexes they carry stay valid: neither list is ever renumbered, and entries of
 * dropped rows stay until the store is cleared.
 */
#include "reports/consultant_share_report.h"

#include <QHash>
#include <QSharedData>

#include <deque>

namespace vitalora {

// The held forms of the rows; named, as the rows' shared data outside this file holds them.
namespace share_row_store {

// A row as held: its texts by index, and a unit index (-1 none).
struct HeldRow {
    std::array<quint32, ShareRows::TextCount> texts{};
    qint32 units = -1; // beside the texts, in the room the date's alignment leaves
    QDateTime date;
    ShareRows::Figures figures;
};

// Kept apart from HeldRow, so that a row without members pays for one index instead of eight texts
// and four numbers.
struct UnitMembers {
    std::array<QString, 4> docname;
    std::array<QString, 4> doccode;
    std::array<double, 4> docshare{};
};

} // namespace share_row_store

using share_row_store::HeldRow;
using share_row_store::UnitMembers;

namespace {

// An empty but non-null name or code counts as a member, so such a row reads back with null and
// empty still told apart.
bool hasMembers(const ConsultantShareRow& r)
{
    for (int m = 0; m < 4; ++m)
        if (!r.docname[m].isNull() || !r.doccode[m].isNull() || r.docshare[m] != 0)
            return true;
    return false;
}

} // namespace

// Index 0 stands for the null text. An empty text that is not null gets an entry of its own.
quint32 ShareTexts::indexOf(const QString& text)
{
    if (text.isNull())
        return 0;
    if (const auto found = byValue_.constFind(text); found != byValue_.constEnd())
        return *found;
    const auto at = quint32(texts_.size());
    texts_.append(text);
    byValue_.insert(text, at);
    return at;
}

// Drops the look-up table but keeps the texts, so indexes already given out still hold. A text
// added afterwards is stored again even if an equal one is held, so this belongs after the last
// append.
void ShareTexts::squeeze()
{
    byValue_ = {};
    texts_.squeeze();
}

struct ShareRows::Data : QSharedData {
    std::deque<HeldRow> rows; // in blocks: a year's rows grow without being copied
    std::vector<UnitMembers> units;
    ShareTexts texts;
    // Each column's text of the last row appended: a run of rows shares its texts.
    std::array<quint32, ShareRows::TextCount> last{};
};

// Defaulted here and not in the class, since copying or destroying the pointer to Data needs its
// full definition.
ShareRows::ShareRows() = default;
ShareRows::ShareRows(const ShareRows& other) = default;
ShareRows::ShareRows(ShareRows&& other) noexcept = default;
ShareRows& ShareRows::operator=(const ShareRows& other) = default;
ShareRows& ShareRows::operator=(ShareRows&& other) noexcept = default;
ShareRows::~ShareRows() = default;

qsizetype ShareRows::size() const
{
    return d_ ? qsizetype(d_->rows.size()) : 0;
}

void ShareRows::clear()
{
    d_.reset();
}

void ShareRows::append(const ConsultantShareRow& r)
{
    if (!d_)
        d_ = new Data;
    Data& d = *d_;
    HeldRow& held = d.rows.emplace_back();
    // The order must be that of the Text enumeration: readers pick a column by its enumerator, so
    // a swapped pair would exchange two columns without an error.
    const std::array<const QString*, TextCount> texts{
        &r.ConsCode, &r.consname, &r.patno,    &r.linktopatno,  &r.billno,    &r.pname,
        &r.Service,  &r.sname,    &r.doctyp,   &r.PANEL,        &r.SOURCE,    &r.TYP,
        &r.ISREF,    &r.referby,  &r.consinch, &r.consinchCode, &r.panelCode, &r.deptCode};
    for (int t = 0; t < TextCount; ++t) {
        // A text whose characters are those of the column's last one held (the characters of a
        // held text stay as they are) is that text.
        const QString& text = *texts[t];
        const QString& last = d.texts[d.last[t]];
        if (text.isNull() || last.isNull() || text.constData() != last.constData() || text.size() != last.size())
            d.last[t] = d.texts.indexOf(text);
        held.texts[t] = d.last[t];
    }
    held.date = r.BDATE;
    held.figures = {r.billamt, r.concamt, r.netamt, r.amt, r.bAL, r.sno, r.tmptype, r.tmpbalance, r.tmppanel};
    if (hasMembers(r)) {
        held.units = qint32(d.units.size());
        d.units.push_back({r.docname, r.doccode, r.docshare});
    }
}

// Rebuilds a full row by value. The index is not checked, and the store must not be empty, as d_
// is then null.
ConsultantShareRow ShareRows::operator[](qsizetype i) const
{
    const HeldRow& held = d_->rows[size_t(i)];
    const ShareTexts& texts = d_->texts;
    const auto text = [&](Text t) { return texts[held.texts[t]]; };
    ConsultantShareRow r;
    r.ConsCode = text(ConsCode);
    r.consname = text(consname);
    r.BDATE = held.date;
    r.patno = text(patno);
    r.linktopatno = text(linktopatno);
    r.billno = text(billno);
    r.pname = text(pname);
    r.Service = text(Service);
    r.sname = text(sname);
    r.doctyp = text(doctyp);
    const Figures& f = held.figures;
    r.billamt = f.billamt;
    r.concamt = f.concamt;
    r.netamt = f.netamt;
    r.amt = f.amt;
    r.PANEL = text(PANEL);
    r.SOURCE = text(SOURCE);
    r.TYP = text(TYP);
    r.bAL = f.bAL;
    r.ISREF = text(ISREF);
    r.sno = f.sno;
    r.tmptype = f.tmptype;
    r.tmpbalance = f.tmpbalance;
    r.tmppanel = f.tmppanel;
    if (held.units >= 0) {
        const UnitMembers& u = d_->units[size_t(held.units)];
        r.docname = u.docname;
        r.doccode = u.doccode;
        r.docshare = u.docshare;
    }
    r.referby = text(referby);
    r.consinch = text(consinch);
    r.consinchCode = text(consinchCode);
    r.panelCode = text(panelCode);
    r.deptCode = text(deptCode);
    return r;
}

// Rows with the same text index get the very same object, which sortShareRows relies on to spot a
// run by address. Appending a new text may move the list, so don't keep the reference across an
// append.
const QString& ShareRows::text(qsizetype i, Text column) const
{
    return d_->texts[d_->rows[size_t(i)].texts[column]];
}

const QDateTime& ShareRows::date(qsizetype i) const
{
    return d_->rows[size_t(i)].date;
}

const ShareRows::Figures& ShareRows::figures(qsizetype i) const
{
    return d_->rows[size_t(i)].figures;
}

void ShareRows::squeeze()
{
    if (!d_)
        return;
    d_->texts.squeeze();
}

void ShareRows::setFigures(qsizetype i, const Figures& figures)
{
    d_->rows[size_t(i)].figures = figures;
}

// Closes the gaps in one pass, keeping the order; rows before first are not asked about. keep
// receives the place a row had before the call: with five rows, first 2 and only 2 and 4 kept, row
// 4 moves to place 3 and four rows remain. first must not exceed the size.
void ShareRows::retain(qsizetype first, const std::function<bool(qsizetype)>& keep)
{
    if (!d_)
        return;
    std::deque<HeldRow>& rows = d_->rows;
    size_t kept = size_t(first);
    for (size_t i = size_t(first); i < rows.size(); ++i) {
        if (!keep(qsizetype(i)))
            continue;
        if (kept != i)
            rows[kept] = std::move(rows[i]);
        ++kept;
    }
    rows.erase(rows.begin() + qsizetype(kept), rows.end());
}

// order[to] is the place the row for "to" comes from. With {2, 0, 1}, row 0 goes to the spare, row
// 2 to place 0, row 1 to place 2 and the spare to place 1. The order must name every place exactly
// once, since a cycle ends only on coming back to its start.
void ShareRows::reorder(const std::vector<qsizetype>& order)
{
    if (!d_)
        return;
    // Each cycle of the order through one spare row: no second set of rows.
    std::deque<HeldRow>& rows = d_->rows;
    std::vector<bool> placed(order.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        HeldRow spare = std::move(rows[start]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = size_t(order[to]);
            if (from == start)
                break;
            rows[to] = std::move(rows[from]);
            to = from;
        }
        rows[to] = std::move(spare);
    }
}

} // namespace vitalora
