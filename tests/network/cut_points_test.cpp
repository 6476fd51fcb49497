// A payment save and an OPD bill save with the link cut at every protocol message the save sends,
// before, during and right after COMMIT: the link gone before the message ("server away"), the
// message delivered and its answer lost ("reply lost"), and the answer lost with no server to ask
// afterwards until the cut ends. Every case is told as the server holds it (saved, failed, or
// unknown with its number); the Ok pressed again after the cut leaves exactly one document.

#include "network_fixture.h"

#include "data/app_state.h"
#include "data/transaction.h"

#include <QMap>
#include <iostream>

namespace vitalora::test {
namespace {

struct Told {
    bool saved = false;
    bool undecided = false;
    QString message;
};

struct CutCase {
    const char* name;
    PgProxy::Cut cut;
    bool refuseAfter;
    int lastMessages;   // cut only at this many of the run's last messages (0: at every one)
};

// An answer lost with no server to ask afterwards differs from one lost alone only where the
// inquiry begins: from the statement before COMMIT on.
const CutCase kCuts[] = {
    {"server away", PgProxy::Cut::ServerAway, false, 0},
    {"reply lost", PgProxy::Cut::ReplyLost, false, 0},
    {"reply lost, no server after", PgProxy::Cut::ReplyLost, true, 8},
};

class CutPointsTest : public ProxiedTest {
protected:
    // Runs save (one attempt: true when told saved) at every cut point of its uncut run; after
    // each cut the same document is saved again until told saved. table counts the documents.
    void everyCut(const char* what, const char* table, const std::function<Told(int, bool)>& save)
    {
        freshSession();
        ASSERT_TRUE(save(0, false).saved) << "a first save, so that every case finds the same settings read";
        freshSession();
        proxy_->startCounting();
        ASSERT_TRUE(save(1, false).saved) << "the uncut run";
        const int messages = proxy_->counted();
        ASSERT_GT(messages, 5);
        QMap<QString, int> tally;
        int document = 2;
        for (const CutCase& c : kCuts) {
            for (int n = c.lastMessages ? messages - c.lastMessages + 1 : 1; n <= messages; ++n) {
                const std::string where = std::string(what) + ", " + c.name + " at message " + std::to_string(n);
                freshSession();
                const int before = rowsOn(*direct_, table);
                proxy_->startCounting();
                proxy_->cutAt(n, c.cut, c.refuseAfter);
                const Told told = save(document, false);
                proxy_->release();
                const int held = rowsOn(*direct_, table) - before;
                if (told.saved) {
                    EXPECT_EQ(held, 1) << where << ": told saved";
                    ++tally[QStringLiteral("%1 saved").arg(QLatin1String(c.name))];
                } else if (told.undecided) {
                    EXPECT_TRUE(told.message.contains(QStringLiteral("not yet said")) ||
                                told.message.contains(QStringLiteral("did not answer whether")))
                        << where << ": " << told.message.toStdString();
                    ++tally[QStringLiteral("%1 unknown (%2)").arg(QLatin1String(c.name)).arg(held ? "held" : "absent")];
                } else {
                    EXPECT_EQ(held, 0) << where << ": told failed";
                    EXPECT_TRUE(told.message.contains(QStringLiteral("does not answer"))) << where << ": "
                                                                                        << told.message.toStdString();
                    ++tally[QStringLiteral("%1 failed").arg(QLatin1String(c.name))];
                }
                if (!told.saved) {
                    const Told again = save(document, true);
                    EXPECT_TRUE(again.saved) << where << ", pressed again: " << again.message.toStdString();
                }
                EXPECT_EQ(rowsOn(*direct_, table) - before, 1) << where << ": one document, neither lost nor doubled";
                ++document;
            }
        }
        EXPECT_TRUE(dbConnection().pendingOutcomes().isEmpty());
        std::cout << what << ": " << messages << " messages a save;";
        for (auto it = tally.cbegin(); it != tally.cend(); ++it)
            std::cout << ' ' << it.key().toStdString() << ' ' << it.value() << ';';
        std::cout << std::endl;
    }
};

TEST_F(CutPointsTest, APaymentSaveIsWholeOnceAndToldAsTheServerHoldsIt)
{
    std::map<int, PaymentEntry> entries;
    everyCut("payment", "PAYMENT", [&](int document, bool again) {
        if (!again)
            entries[document] = newPayment(QStringLiteral("%1").arg(100 + document));
        PaymentEntry& e = entries[document];
        const PaymentSaveResult result = savePayment(e);
        return Told{result.saved, result.undecided, result.refusal};
    });
}

TEST_F(CutPointsTest, AnOpdBillSaveIsWholeOnceAndToldAsTheServerHoldsIt)
{
    std::map<int, OpdBill> bills;
    OtherHospitalLink link;
    everyCut("OPD bill", "BILLS", [&](int document, bool again) {
        if (!again)
            bills[document] = newCashBill();
        OpdBill& b = bills[document];
        try {
            const OpdSaveResult result = savebill(b, link);
            return Told{result.saved, bool(b.undecided), result.refusal.message};
        } catch (const Error& e) {
            return Told{false, bool(b.undecided), serverAwayLine(e).isEmpty() ? e.description() : serverAwayLine(e)};
        }
    });
}

// A window closed while its save's outcome is unknown gives the save's numbers back only when
// the save was not made: a saved document's number given back would be drawn again, and every
// later save refused as a duplicate.
class ClosedOnUnknownTest : public CutPointsTest {
protected:
    // save(document) makes one attempt; close gives its numbers back as the window's close does.
    void closeAtEveryLateCut(const char* table, const std::function<Told(int)>& save,
                             const std::function<void(int)>& close)
    {
        freshSession();
        ASSERT_TRUE(save(0).saved);
        freshSession();
        proxy_->startCounting();
        ASSERT_TRUE(save(1).saved);
        const int messages = proxy_->counted();
        int heldCases = 0;
        for (int n = messages - 7, document = 2; n <= messages; ++n, document += 2) {
            SCOPED_TRACE(n);
            freshSession();
            const int before = rowsOn(*direct_, table);
            proxy_->startCounting();
            proxy_->cutAt(n, PgProxy::Cut::ReplyLost, true);
            const Told told = save(document);
            proxy_->release();
            if (!told.undecided)
                continue;
            const bool held = rowsOn(*direct_, table) - before == 1;
            heldCases += held;
            close(document);
            const Told later = save(document + 1);
            EXPECT_TRUE(later.saved) << later.message.toStdString();
            EXPECT_EQ(rowsOn(*direct_, table) - before, held ? 2 : 1);
        }
        EXPECT_GT(heldCases, 0) << "no cut left a saved document undecided";
    }
};

TEST_F(ClosedOnUnknownTest, APaymentWindowKeepsTheNumberOfAReceiptThatWasSaved)
{
    std::map<int, PaymentEntry> entries;
    closeAtEveryLateCut(
        "PAYMENT",
        [&](int document) {
            entries[document] = newPayment(QStringLiteral("%1").arg(100 + document));
            const PaymentSaveResult result = savePayment(entries[document]);
            return Told{result.saved, result.undecided, result.refusal};
        },
        [&](int document) {
            giveReceiptNumberBack(entries[document]);
            EXPECT_TRUE(dbConnection().pendingOutcomes().isEmpty()) << "the close asked the server and was told";
        });
}

TEST_F(ClosedOnUnknownTest, AnOpdBillWindowKeepsTheNumbersOfABillThatWasSaved)
{
    std::map<int, OpdBill> bills;
    OtherHospitalLink link;
    closeAtEveryLateCut(
        "BILLS",
        [&](int document) {
            bills[document] = newCashBill();
            OpdBill& b = bills[document];
            try {
                const OpdSaveResult result = savebill(b, link);
                return Told{result.saved, bool(b.undecided), result.refusal.message};
            } catch (const Error& e) {
                return Told{false, bool(b.undecided), e.description()};
            }
        },
        [&](int document) {
            bills[document].keepNumbers = false;   // as the window's Cancel and close do
            const QString told = releaseReservedNumbers(bills[document], true);
            EXPECT_TRUE(dbConnection().pendingOutcomes().isEmpty()) << "the close asked the server and was told";
            EXPECT_TRUE(told.contains(QStringLiteral("it is saved")) || told.isEmpty()) << told.toStdString();
        });
}

}  // namespace
}  // namespace vitalora::test
