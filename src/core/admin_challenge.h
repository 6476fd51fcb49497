#pragma once
// The administrator challenge behind wholesale changes. The dialog asks for a code that only the
// system administrator gives out, worked out by a fixed rule either from a number the dialog shows
// (number mode) or from today's date (date mode).
//
// The rule's constants are this installation's secret: they are read from setting SYCHKRUNRULE
// when it is present, else the program's defaults are used. Its value: the digit-group lengths and
// weights of the number rule as length:weight pairs, then ";" and the weights of the day, month
// and year of the date rule ("2:37,4:11,6:3;1231,3571,7"). A value that does not read that way
// counts as absent.

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

struct ChallengeRule {
    struct Group {
        int digits;    // the group is the number's remainder by 10^digits
        qint64 weight;
    };
    QList<Group> numberGroups;
    qint64 dayWeight = 0;
    qint64 monthWeight = 0;
    qint64 yearWeight = 0;

    static ChallengeRule defaults();
    // The rule of a setting value; nothing usable gives the defaults.
    static ChallengeRule fromText(const QString& text);
    // The rule in force: setting SYCHKRUNRULE, else the defaults.
    static ChallengeRule current();

    // The code expected for a shown number and for a day.
    qint64 numberCode(qint64 shownNumber) const;
    qint64 dateCode(const QDate& day) const;
};

// The number the dialog shows: a seed from the local clock (which also seeds the random draw), one
// draw, and a weighted sum of the month, hour, year and second of the database server's clock.
qint64 challengeNumber(const QDateTime& localNow, const QDateTime& serverNow);

// The check of a typed code: converted by toNumber (empty or non-numeric text counts 0) and
// compared with the expected code. numberText: the shown number's text in the number mode, empty
// in the date mode; today: the local date when "&OK" is pressed.
bool challengeAccepts(const QString& typed, const QString& numberText, const QDate& today,
                      const ChallengeRule& rule = ChallengeRule::current());

// The refusals shown when the code is wrong.
QString challengeRefusal(bool numberMode);

}  // namespace vitalora
