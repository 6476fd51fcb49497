#pragma once
// The rate right of the bill lines a save writes over a registration's stored ones, asked of the
// table of acts' row (core/money_acts.h) inside the save's transaction, as the rate cells ask it
// before they open: a line keeps the rate it had (the stored line's it stands for, or one the rate
// rule gives it) whoever saves it; any other rate is the row's to take or refuse. The IPD bill's
// save (its service lines under TypeBillRate, its room stays under IpdRoomRent) and the surgery's
// use it; each reads nothing for it when the row leaves the logged-in user free (moneyActFree),
// and says which stored lines a written line may stand for.

#include "core/money_acts.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace vitalora {

// A line the save writes: the stored lines it may stand for (their key), its name in the refusal
// and the rate it carries.
struct WrittenRate {
    QString key;
    QString name;
    double rate = 0;
};

// The rates the rate rule gives the lines asked for (their indexes in the written lines), one or
// more each: asked once, only for the lines whose rate is not a stored one of their key.
using RuleRates = std::function<QHash<int, QList<double>>(const QList<int>& lines)>;

// Pairs the written lines with the stored ones of their key (a stored line of the same rate
// first, then the others in their order) and raises SaveRefused, naming the line, with the row's
// refusal for the first line whose rate is neither its stored line's nor one the rule gives it and
// which the act's row does not let the logged-in user type over the rate it had (the stored
// line's, else the rule's first). stored: the stored lines' rates by key, in their order.
void refuseTypedRates(const QList<WrittenRate>& lines, QHash<QString, QList<double>> stored, const RuleRates& ruleRates,
                      MoneyAct act = MoneyAct::TypeBillRate);

} // namespace vitalora
