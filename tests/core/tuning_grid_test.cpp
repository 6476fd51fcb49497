// The settings grid systune over an updatable recordset of SYSTUN: only the value is edited and it
// is written back to its row (the code a hidden key), read by getTuning after the cache rebuild;
// find and find-next over the descriptions and codes; password settings masked in the grid and left out of
// the XML export; a picture of the grid.

#include "support/screenshot.h"
#include "support/test_database.h"

#include "core/main_window.h"
#include "core/tuning_grid_form.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "ui/grid_cell_editor.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class TuningGridTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerMainWindowForms();
        executeQuery(SqlFragment(QStringLiteral("delete from systun")));
        const char* rows[][3] = {
            {"syA", "Alpha one", "1"},
            {"syB", "Bravo", "2"},
            {"syC", "alpha two", "3"},
            {"sypwdtarget", "Password For Target Financial", "secret"},
        };
        for (const auto& row : rows)
            executeQuery(
                SqlFragment(QStringLiteral("insert into systun (code, descr, value) values (?, ?, ?)"),
                            {QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString::fromLatin1(row[2])}));
        loadTuningCache();
    }

    // The grid as the settings listing opens it: descr and value, the code fetched as hidden key.
    void openGrid(const std::function<void(systune&)>& steps)
    {
        modal().expectForm(QStringLiteral("systune"), [steps](QWidget* form) {
            auto& grid = *static_cast<systune*>(form);
            steps(grid);
            grid.cmdok->click();
        });
        listTunings({}, false);
    }

    static int rowOf(systune& grid, const QString& descr)
    {
        QAbstractItemModel* model = grid.DataGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == descr)
                return r;
        ADD_FAILURE() << descr.toStdString();
        return -1;
    }
    static QString shown(systune& grid, int row) { return grid.DataGrid1->model()->index(row, 1).data().toString(); }
    static QString stored(const QString& code) { return getTuning(code, QStringLiteral("<none>"), &dbConnection()); }

    // Opens the cell's editor, types the text in place of what it holds and presses Enter.
    static void typeValue(systune& grid, int row, const QString& text)
    {
        grid.DataGrid1->setCurrentIndex(grid.DataGrid1->model()->index(row, 1));
        ASSERT_TRUE(editGridCell(grid.DataGrid1, 32));
        auto* box = qobject_cast<QLineEdit*>(GridCellEditor::of(grid.DataGrid1)->editor());
        ASSERT_NE(box, nullptr);
        if (!text.isNull())
            box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(TuningGridTest, OnlyTheValueIsEditedAndItIsReadBackAfterTheCacheRebuild)
{
    openGrid([](systune& grid) {
        EXPECT_EQ(grid.DataGrid1->model()->columnCount(), 2);   // descr and value; the code stays hidden
        const int bravo = rowOf(grid, QStringLiteral("Bravo"));
        typeValue(grid, bravo, QStringLiteral(" 22 "));
        EXPECT_EQ(shown(grid, bravo), u" 22 ");
        grid.DataGrid1->setCurrentIndex(grid.DataGrid1->model()->index(bravo, 0));
        EXPECT_FALSE(editGridCell(grid.DataGrid1, 32));   // the description is not edited
    });
    EXPECT_EQ(stored(QStringLiteral("syB")), u" 22 ");
    EXPECT_EQ(getTuning(QStringLiteral("syB")), u" 22 ");
    EXPECT_EQ(
        lookupField(QStringLiteral("code"), QStringLiteral("syB"), QStringLiteral("systun"), QStringLiteral("descr")),
        u"Bravo");
}

TEST_F(TuningGridTest, FindAndFindNextWalkTheDescriptionsAndCodesAndWrapRound)
{
    openGrid([this](systune& grid) {
        ui().expectInput(QStringLiteral("Find What"), QStringLiteral("ALPHA"));
        grid.cmdfind->click();
        EXPECT_EQ(grid.DataGrid1->currentIndex().row(), rowOf(grid, QStringLiteral("Alpha one")));
        grid.cmdfindnext->click();
        EXPECT_EQ(grid.DataGrid1->currentIndex().row(), rowOf(grid, QStringLiteral("alpha two")));
        grid.cmdfindnext->click();
        EXPECT_EQ(grid.DataGrid1->currentIndex().row(), rowOf(grid, QStringLiteral("Alpha one")));

        ui().expectInput(QStringLiteral("Find What"), QStringLiteral("secret"));   // values are not searched
        ui().expectMessage(QStringLiteral("Not Found"));
        grid.cmdfind->click();

        // A setting is found by its code too, hidden as the code is.
        ui().expectInput(QStringLiteral("Find What"), QStringLiteral("syb"));
        grid.cmdfind->click();
        EXPECT_EQ(grid.DataGrid1->currentIndex().row(), rowOf(grid, QStringLiteral("Bravo")));
    });
}

TEST_F(TuningGridTest, PasswordSettingsAreMaskedInTheGridAndLeftOutOfTheExport)
{
    openGrid([this](systune& grid) {
        const int password = rowOf(grid, QStringLiteral("Password For Target Financial"));
        EXPECT_EQ(shown(grid, password), u"********");
        EXPECT_EQ(shown(grid, rowOf(grid, QStringLiteral("Bravo"))), u"2");

        // Opened and left as it was: the password stays (sealed now, as every save stores it); the
        // box masks what is typed, and what is typed is stored sealed.
        typeValue(grid, password, QString());
        EXPECT_TRUE(isSealedSecret(stored(QStringLiteral("sypwdtarget"))));
        EXPECT_EQ(openSecret(stored(QStringLiteral("sypwdtarget")), dbConnection()), u"secret");
        grid.DataGrid1->setCurrentIndex(grid.DataGrid1->model()->index(password, 1));
        ASSERT_TRUE(editGridCell(grid.DataGrid1, 'n'));
        auto* box = qobject_cast<QLineEdit*>(GridCellEditor::of(grid.DataGrid1)->editor());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        QTest::keyClicks(box, QStringLiteral("ew"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(isSealedSecret(stored(QStringLiteral("sypwdtarget"))));
        EXPECT_EQ(openSecret(stored(QStringLiteral("sypwdtarget")), dbConnection()), u"new");

        ui().expectMessage(QStringLiteral("Data exported to"));
        grid.cmdexport->click();
    });
    QFile file(programFile(QStringLiteral("SYSTUN.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("Bravo"));
    EXPECT_FALSE(xml.contains("sypwdtarget"));
    EXPECT_FALSE(xml.contains("new"));
}

TEST_F(TuningGridTest, PasswordSettingsAreKnownByTheirCode)
{
    const std::pair<const char*, bool> cases[] = {
        {"sypwdtarget", true},    {" SYPWDTARGET ", true}, {"sysmtppwd", true},
        {"symailpassword", true}, {"syrepwdlndo", false},   // a report width
        {"sygnrquser", false},                            // a yes/no switch about passwords
        {"syhead1", false},
    };
    for (const auto& [code, password] : cases)
        EXPECT_EQ(isPasswordSetting(QString::fromLatin1(code)), password) << code;
}

TEST_F(TuningGridTest, SettingsGridPicture)
{
    openGrid([](systune& grid) { saveScreenshot(grid, QStringLiteral("systune")); });
}

}  // namespace
}  // namespace vitalora::test
