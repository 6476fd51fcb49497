// The common settings catalogue seeded into SYSTUN.

#include "support/test_database.h"

#include "data/common_settings.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"

namespace vitalora::test {
namespace {

// Both helpers query SYSTUN anew on each call, so a test sees the rows as the last
// defineCommonSettings() or update left them.
class CommonSettingsTest : public DbTest {
protected:
    // Walks the catalogue and not the table, so rows of other codes are left out and a code stored
    // twice still counts once.
    QStringList commonCodesStored()
    {
        QStringList codes;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from systun"))); !rs.eof(); rs.moveNext())
            codes.append(rs.value(0).toString());
        QStringList common;
        for (const QString& record : commonSettingsCatalogue())
            if (codes.contains(tuningField(record, 1)))
                common.append(tuningField(record, 1));
        return common;
    }
    // Gives an empty recordset when the code has no row, so callers check eof() before they read a
    // field.
    Recordset row(const QString& code)
    {
        return openRecordset(SqlFragment(
            QStringLiteral("select code, descr, value, type, pos, remarks from systun where code = ?"), {code}));
    }
};

TEST_F(CommonSettingsTest, SeedsEveryCodeOnceAndKeepsWhatUsersChose)
{
    // The catalogue's own size is fixed first; without it, 44 codes found below would not show
    // that none is absent.
    ASSERT_EQ(commonSettingsCatalogue().size(), 44);
    defineCommonSettings();
    EXPECT_EQ(commonCodesStored().size(), 44);
    // The row total is compared with itself after the second run, not with 44, because it counts
    // the whole table. A second run that inserted a code again would raise it.
    const double rows = countRows(QStringLiteral("*"), QStringLiteral("SYSTUN"));

    // Stands for a user's choice: the second run must find the row by its code and leave the value
    // alone.
    executeQuery(SqlFragment(QStringLiteral("update systun set value = 'N' where code = 'syenablelog'")));
    defineCommonSettings();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), rows);
    EXPECT_EQ(row(QStringLiteral("syenablelog")).value(QStringLiteral("value")).toString(), QStringLiteral("N"));
}

TEST_F(CommonSettingsTest, RowsHoldTheCatalogueTextsExactly)
{
    defineCommonSettings();
    struct Case {
        const char* code;
        const char* descr;
        const char* value;
        const char* type;
        int pos;
        const char* remarks;
    };
    // Leading blanks belong to the expected texts: " 72" and " Top margin" must come back
    // untrimmed, and a lone blank must not turn into an empty text.
    for (const Case& c : {
             Case{"synolpp", " No of lines in Page", " 72", "N", 7, "7"},
             // Four-field records: the position text stands in the type (cut to one character).
             Case{"sycurrcomm", "Comma Style in Lakhs", "Y", "1", 10, "10"},
             Case{"sybakdir", "BAckup Directory", " ", "C", 20, "20"},
             Case{"sytop", " Top margin", "0", "N", 5, "5"},
             Case{"uptodate", "Up to Date", "01/01/1900", "C", 50, "50"},
             Case{"srcgsrgrytyp", "Search Surgery On Behallf of Type", "N", "N", 5, "5"},
         }) {
        const Recordset rs = row(QString::fromLatin1(c.code));
        ASSERT_FALSE(rs.eof()) << c.code;
        EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QString::fromLatin1(c.descr)) << c.code;
        EXPECT_EQ(rs.value(QStringLiteral("value")).toString(), QString::fromLatin1(c.value)) << c.code;
        EXPECT_EQ(rs.value(QStringLiteral("type")).toString(), QString::fromLatin1(c.type)) << c.code;
        EXPECT_EQ(toNumber(rs.value(QStringLiteral("pos"))), c.pos) << c.code;
        EXPECT_EQ(rs.value(QStringLiteral("remarks")).toString(), QString::fromLatin1(c.remarks)) << c.code;
    }
}

}  // namespace
}  // namespace vitalora::test
