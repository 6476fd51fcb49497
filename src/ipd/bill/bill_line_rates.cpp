#include "ipd/bill/bill_line_rates.h"

#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"

#include <algorithm>

namespace vitalora {

namespace {

// The row's refusal of rate typed over had; empty when the logged-in user may.
QString rateRefusal(MoneyAct act, double had, double rate)
{
    MoneyActFacts facts;
    facts.masterRate = had;
    facts.typedRate = rate;
    return moneyActRefusal(act, facts);
}

} // namespace

void refuseTypedRates(const QList<WrittenRate>& lines, QHash<QString, QList<double>> stored, const RuleRates& ruleRates,
                      MoneyAct act)
{
    // A stored line written again at its rate stands for itself, whoever saves it.
    QList<int> changed;
    for (int i = 0; i < lines.size(); ++i) {
        QList<double>& rates = stored[lines[i].key];
        const qint64 rate = amountInPaise(lines[i].rate);
        const auto same =
            std::find_if(rates.begin(), rates.end(), [rate](double r) { return amountInPaise(r) == rate; });
        if (same != rates.end())
            rates.erase(same);
        else
            changed.append(i);
    }
    // Each other line stands for the next stored line left of its key, whose rate the cell held;
    // a line with none is new.
    QHash<int, double> had;
    QList<int> unsettled;
    for (int i : std::as_const(changed)) {
        QList<double>& rates = stored[lines[i].key];
        if (!rates.isEmpty()) {
            had.insert(i, rates.takeFirst());
            if (rateRefusal(act, had.value(i), lines[i].rate).isEmpty())
                continue;
        }
        unsettled.append(i);
    }
    if (unsettled.isEmpty())
        return;
    // A rate the rule gives the line is the program's, not typed: the window puts it in itself
    // (a service entered again, a line moved to another day, a room chosen again).
    const QHash<int, QList<double>> ruled = ruleRates(unsettled);
    for (int i : std::as_const(unsettled)) {
        const QList<double> rates = ruled.value(i);
        const qint64 rate = amountInPaise(lines[i].rate);
        if (std::any_of(rates.begin(), rates.end(), [&](double r) {
                return amountInPaise(r) == rate || rateRefusal(act, r, lines[i].rate).isEmpty();
            }))
            continue;
        const double before = had.contains(i) ? had.value(i) : rates.value(0);
        if (const QString refusal = rateRefusal(act, before, lines[i].rate); !refusal.isEmpty())
            throw SaveRefused(lines[i].name + QStringLiteral(": ") + refusal);
    }
}

} // namespace vitalora
