#include "core/admin_challenge.h"

#include "data/conversions.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cmath>

namespace vitalora {

namespace {

qint64 powerOfTen(int digits)
{
    qint64 p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    return p;
}

}  // namespace

ChallengeRule ChallengeRule::defaults()
{
    ChallengeRule rule;
    rule.numberGroups = {{2, 37}, {4, 11}, {6, 3}};
    rule.dayWeight = 1231;
    rule.monthWeight = 3571;
    rule.yearWeight = 7;
    return rule;
}

ChallengeRule ChallengeRule::fromText(const QString& text)
{
    const QStringList halves = text.trimmed().split(u';');
    if (halves.size() != 2)
        return defaults();
    ChallengeRule rule;
    for (const QString& pair : halves[0].split(u',')) {
        const QStringList parts = pair.split(u':');
        bool digitsOk = false;
        bool weightOk = false;
        const int digits = parts.value(0).trimmed().toInt(&digitsOk);
        const qint64 weight = parts.value(1).trimmed().toLongLong(&weightOk);
        if (parts.size() != 2 || !digitsOk || !weightOk || digits < 1 || digits > 12 || weight < 1)
            return defaults();
        rule.numberGroups.append({digits, weight});
    }
    const QStringList dateWeights = halves[1].split(u',');
    if (dateWeights.size() != 3)
        return defaults();
    qint64* targets[] = {&rule.dayWeight, &rule.monthWeight, &rule.yearWeight};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *targets[i] = dateWeights[i].trimmed().toLongLong(&ok);
        if (!ok || *targets[i] < 1)
            return defaults();
    }
    return rule;
}

ChallengeRule ChallengeRule::current()
{
    const QString text = getTuning(QStringLiteral("SYCHKRUNRULE"));
    return text.trimmed().isEmpty() ? defaults() : fromText(text);
}

qint64 ChallengeRule::numberCode(qint64 shownNumber) const
{
    qint64 code = 0;
    for (const Group& g : numberGroups)
        code += (shownNumber % powerOfTen(g.digits)) * g.weight;
    return code;
}

qint64 ChallengeRule::dateCode(const QDate& day) const
{
    return day.day() * dayWeight + day.month() * monthWeight + day.year() * yearWeight;
}

qint64 challengeNumber(const QDateTime& localNow, const QDateTime& serverNow)
{
    const QTime t = localNow.time();
    const qint64 seed = (localNow.date().day() * 100 + t.hour()) * 10000 + t.minute() * 100 + t.second();
    QRandomGenerator generator(static_cast<quint32>(seed));
    const qint64 draw = std::llround(generator.generateDouble() * 100000.0);
    const qint64 server = serverNow.date().month() * 7919LL + serverNow.time().hour() * 613LL +
                          serverNow.date().year() * 17LL + serverNow.time().second() * 101LL;
    return seed + draw + server;
}

bool challengeAccepts(const QString& typed, const QString& numberText, const QDate& today, const ChallengeRule& rule)
{
    const double given = toNumber(typed);
    const qint64 expected = numberText.isEmpty() ? rule.dateCode(today)
                                                 : rule.numberCode(static_cast<qint64>(toNumber(numberText)));
    return given == static_cast<double>(expected);
}

QString challengeRefusal(bool numberMode)
{
    return numberMode ? QStringLiteral("Please type the correct password. Please specify the number displayed above "
                                       "to your administrator")
                      : QStringLiteral("Please type the correct password");
}

}  // namespace vitalora
