// Payment kinds: the value-list texts of each kind and sub-kind, a wrong kind's message, the
// captions and collection signs of the codes; and the referral kinds' captions, codes and numbers.

#include "support/fixture.h"

#include "billing/payment_kinds.h"
#include "billing/referral_kinds.h"

namespace vitalora::test {
namespace {

// These tests pin the exact texts, signs and numbers that payment and referral codes turn into,
// blanks and quotes included. Payment kinds go from a numeric kind and sub-kind to a list of
// quoted codes, while single codes go to a caption or a signed amount. Unknown input yields an
// empty or neutral result, except that a wrong payment kind also shows a message, which a test
// must announce beforehand.
class PaymentKindsTest : public VitaloraTest {};

TEST_F(PaymentKindsTest, EachKindAndSubKindGivesItsList)
{
    // The columns are the results of paymentTypeList, paymentTypeListEx, and paymentTypeListEx
    // with its last argument true. That argument strips quotes only from a list of one code:
    // sub-kind 3 turns 'BD' into BD, while sub-kind 1 keeps 'FS','FI'. Blanks are part of the
    // expected text, as in " ('RF' ) ".
    struct Case {
        const char* rule;
        int kind;
        int subKind;
        bool wrap;
        const char* list;
        const char* extended;
        const char* extendedNoQuotes;
    } cases[] = {
        {"all payments", 0, 0, false, "'PA','FI','AD','FS','BD','PV'", "'PA','FI','AD','FS','BD','PV','AO'",
         "'PA','FI','AD','FS','BD','PV','AO'"},
        {"settlements", 0, 1, false, "'FS','FI'", "'FS','FI'", "'FS','FI'"},
        {"advances", 0, 2, false, "'PA','AD','BD'", "'PA','AD','BD'", "'PA','AD','BD'"},
        {"admission advance alone loses its quotes", 0, 3, false, "'BD'", "'BD'", "BD"},
        {"received and advances", 0, 4, false, "'PA','AD'", "'PA','AD'", "'PA','AD'"},
        {"previous adjustments alone", 0, 5, false, "'PV'", "'PV'", "PV"},
        {"an unknown sub-kind is empty without a message", 0, 9, false, "", "", ""},
        {"an unknown sub-kind wrapped holds nothing", 0, 9, true, " () ", " () ", " () "},
        {"refunds keep their blank inside the parentheses", 1, 0, true, " ('RF' ) ", " ('RF' ) ", " (RF ) "},
        {"the sub-kind never narrows credits", 2, 3, false, "'CR','BK','CA'", "'CR','BK','CA','PD','CT','BO'",
         "'CR','BK','CA','PD','CT','BO'"},
    };
    // The same kind, wrap and sub-kind go through all three calls, so a row also shows where the
    // extended list adds codes, such as AO for kind 0 with sub-kind 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(paymentTypeList(c.kind, c.wrap, c.subKind), QString::fromLatin1(c.list));
        EXPECT_EQ(paymentTypeListEx(c.kind, c.wrap, c.subKind), QString::fromLatin1(c.extended));
        EXPECT_EQ(paymentTypeListEx(c.kind, c.wrap, c.subKind, true), QString::fromLatin1(c.extendedNoQuotes));
    }
    // Debits, a list of two, keep their quotes and their trailing blank.
    EXPECT_EQ(paymentTypeListEx(3, false, 0, true), u"'DB','DK' ");
}

TEST_F(PaymentKindsTest, AWrongKindSaysSoOnceAndGivesACodeNoRowCarries)
{
    // The expectation has to be set before the call that raises the message.
    ui().expectMessage(QStringLiteral("You Have Selected A Wrong payment Type, Plz Contact Vendor"));
    EXPECT_EQ(paymentTypeList(4, true), u" ('xx') ");
    // Counted before the second wrong kind is tried, so the one message belongs to the call above.
    EXPECT_EQ(ui().messages().size(), 1);
    // The plain list knows no debits.
    ui().expectMessage(QStringLiteral("Wrong payment Type"));
    // Unwrapped by default, the placeholder code comes without the parentheses and outer blanks
    // seen for kind 4.
    EXPECT_EQ(paymentTypeList(3), u"'xx'");
    // The code list is empty here and does not carry the 'xx' of the text form.
    EXPECT_TRUE(paymentKindCodes(3).isEmpty());
}

TEST_F(PaymentKindsTest, CaptionsMatchTheCodeExactly)
{
    // kind is a QVariant so that a null string can stand beside real codes; like "pa" and "PA " it
    // gives an empty caption, since neither case nor blanks are forgiven.
    struct Case {
        QVariant kind;
        const char* caption;
        const char* longCaption;
    } cases[] = {
        {"PA", "RECEIVED", "IPD Pymnt."},
        {"FI", "RECEIEVD", "Final Payment"},
        {"RF", "REFUND", "REFUND"},
        {"CR", "CREDIT NOTE", "CREDIT NOTE"},
        {"AD", "ADVANCE", "ADVANCE"},
        {"FS", "Bill Settlement", "Bill Settlement"},
        {"BK", "Payment Adjustment", "Payment Adjustment"},
        {"BD", "Admission Advance", "Admission Advance"},
        {"PV", "Previous Adjustments", "Previous Adjustments"},
        {"pa", "", ""},
        {"PA ", "", ""},
        {QVariant(QMetaType::fromType<QString>()), "", ""},
        {"AO", "", ""},
        {"CA", "", ""},
        {"DK", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toString().toStdString());
        EXPECT_EQ(paymentTypeCaption(c.kind, false), QString::fromLatin1(c.caption));
        EXPECT_EQ(paymentTypeCaption(c.kind, true), QString::fromLatin1(c.longCaption));
    }
}

TEST_F(PaymentKindsTest, MoneyCollectedIsPaymentsLessRefundsAndNothingElse)
{
    // Unlike the captions, the sign ignores case and surrounding blanks: " rf " counts as a
    // refund, so 500 becomes -500.
    EXPECT_EQ(collectedAmount(500, QStringLiteral(" rf ")), -500);
    EXPECT_EQ(collectedAmount(500, QStringLiteral("PA")), 500);
    EXPECT_EQ(collectedAmount(500, QStringLiteral("ad")), 500);
    // Credits, debits and an empty code add nothing to the collection, whatever the amount.
    for (const char* apart : {"CR", "BK", "CA", "DB", "DK", ""})
        EXPECT_EQ(collectedAmount(500, QString::fromLatin1(apart)), 0) << apart << " is listed apart";
}

TEST_F(PaymentKindsTest, ReferralKindsConvertBetweenCaptionCodeAndNumber)
{
    // The order matters: a caption's position from zero is its number, so "Refer to Consultant" is
    // 2.
    EXPECT_EQ(referralCaptions(), (QStringList{"None", "Refer to Hospital", "Refer to Consultant",
                                                "Self Reference by Consultant"}));
    EXPECT_EQ(getReferralKindByCaption(QStringLiteral("  refer to consultant ")), 2);
    EXPECT_EQ(getReferralKindByCaption(QStringLiteral("None")), 0);
    // An unknown caption falls back to 0, the same number as "None", so the two cannot be told
    // apart afterwards.
    EXPECT_EQ(getReferralKindByCaption(QStringLiteral("Walk in")), 0);
    EXPECT_EQ(getReferralKindByCode(QStringLiteral(" selfref")), 3);
    EXPECT_EQ(getReferralKindByCode(QStringLiteral("HOSPREF")), 1);
    EXPECT_EQ(getReferralKindByCode(QString()), 0);
    EXPECT_EQ(getReferralCaption(2), u"Refer to Consultant");
    // Numbers past either end of the list, 7 and -1, give "None" as well.
    EXPECT_EQ(getReferralCaption(7), u"None");
    EXPECT_EQ(getReferralCaption(-1), u"None");
}

}  // namespace
}  // namespace vitalora::test
