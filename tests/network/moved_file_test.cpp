// SQLite: a database file moved, renamed or deleted while the program runs is never written on
// silently. The save is refused with a message that says so, the entry is kept, and the save goes
// through once the file is back under its name.

#include "network_fixture.h"

#include "data/app_state.h"
#include "data/queries.h"

#include <QFile>

namespace vitalora::test {
namespace {

class MovedFileTest : public DbTest {
protected:
    void SetUp() override
    {
        if (testingOnPostgres())
            GTEST_SKIP() << "a database file: SQLite only";
        DbTest::SetUp();
        writeSaveFixture();
    }
    void TearDown() override
    {
        if (!testingOnPostgres())
            DbTest::TearDown();
    }
};

TEST_F(MovedFileTest, ASaveIntoAFileMovedOrDeletedSinceItWasOpenedIsRefusedWithTheReason)
{
    const QString path = home() + QStringLiteral("/vitalora.db");
    const QString moved = home() + QStringLiteral("/elsewhere.db");
    ASSERT_TRUE(QFile::rename(path, moved));
    PaymentEntry e = newPayment(QStringLiteral("400"));
    PaymentSaveResult result = savePayment(e);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.refusal.startsWith(QStringLiteral("Error in Saving Receipt \nThe database file ")));
    EXPECT_TRUE(result.refusal.contains(QStringLiteral("is no longer the file this program opened")))
        << result.refusal.toStdString();
    EXPECT_EQ(e.amount.value, Amount::rounded(400)) << "the entry kept as it was";

    // Another file under the old name is not the one opened either.
    ASSERT_TRUE(QFile::copy(moved, path));
    EXPECT_FALSE(savePayment(e).saved);
    ASSERT_TRUE(QFile::remove(path));

    ASSERT_TRUE(QFile::rename(moved, path));
    result = savePayment(e);
    EXPECT_TRUE(result.saved) << result.refusal.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 1);

    // Deleted while open: the writes would vanish with the last handle.
    ASSERT_TRUE(QFile::remove(path));
    PaymentEntry lost = newPayment(QStringLiteral("90"));
    EXPECT_FALSE(savePayment(lost).saved);
}

}  // namespace
}  // namespace vitalora::test
