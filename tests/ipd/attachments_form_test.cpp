// The attachments window opened for an admission: files added through "Add File" (browsed and
// typed), numbered, one removed after the question, the additions saved with "Data Save
// Successfully"; a cancelled or empty "Add File" adds nothing; a moved file is told on viewing.

#include "support/test_database.h"

#include "data/queries.h"
#include "ipd/admission/attachments_form.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the attachments window and its "Add File" dialog against the test database. The tests
// make real files in a temporary folder, open the window for admission IP00001 and pass paths
// through the dialog, typed or browsed. The grid then shows what was accepted, and IPDAttachment
// shows what the save stored. Dialog handlers and message answers are set up before the click that
// needs them, because the click does not return until the dialog is closed.
class AttachmentsFormTest : public DbTest {
protected:
    QTemporaryDir outside;

    // Writes a small real file and returns its full path. The folder goes away with the fixture,
    // so nothing is left on disk between tests.
    QString file(const char* name)
    {
        const QString path = outside.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
        return path;
    }

    static std::unique_ptr<frmAttachment> open()
    {
        auto form = std::make_unique<frmAttachment>();
        form->ipd = QStringLiteral("IP00001");
        form->PNAME = QStringLiteral("Ravi Kumar");
        form->frmtype = QStringLiteral("D");
        form->load();
        form->show();
        return form;
    }

    // Fills the dialog and presses OK or Cancel. With a browsed path the file chooser is scripted
    // and cmdBrowse is clicked; with an empty one the typed text stands alone. The handler may
    // capture by reference, as it runs inside the click below while the arguments are still alive.
    void addThroughDialog(frmAttachment& form, const QString& typed, const QString& browsed, bool ok = true)
    {
        modal().expectForm(QStringLiteral("frmAddfile"), [&](QWidget* widget) {
            auto* dialog = static_cast<frmAddfile*>(widget);
            dialog->TxtFname->setText(typed);
            if (!browsed.isEmpty()) {
                ui().expectOpenFile(browsed);
                dialog->cmdBrowse->click();
            }
            dialog->txtdesc->setPlainText(QStringLiteral("Scan"));
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        form.cmdAddfile->click();
    }
};

TEST_F(AttachmentsFormTest, FilesAreAddedNumberedRemovedAndSaved)
{
    auto form = open();
    EXPECT_FALSE(form->txtregNo->isEnabled());
    // The first file added takes this blank row over, which is why two additions give two rows
    // below and not three.
    EXPECT_EQ(form->fg1->rowCount(), 1);  // the blank row of an empty list

    addThroughDialog(*form, QString(), file("a.pdf"));
    addThroughDialog(*form, file("b.jpg"), QString());
    addThroughDialog(*form, file("c.jpg"), QString(), false);
    addThroughDialog(*form, QStringLiteral("   "), QString());
    // Four attempts leave two rows: a.pdf and b.jpg. The cancelled c.jpg and the path of three
    // spaces added nothing.
    ASSERT_EQ(form->fg1->rowCount(), 2);
    EXPECT_EQ(form->fg1->item(1, 0)->text(), u"2");

    // Row 0 holds a.pdf. After the Yes below, b.jpg moves up and is renumbered from 2 to 1.
    form->fg1->setCurrentCell(0, 4);
    ui().expectMessage(QStringLiteral("Do you want to delete this row?"), MsgResult::No);
    form->RemoveRow();
    EXPECT_EQ(form->fg1->rowCount(), 2);
    ui().expectMessage(QStringLiteral("Do you want to delete this row?"), MsgResult::Yes);
    form->RemoveRow();
    ASSERT_EQ(form->fg1->rowCount(), 1);
    EXPECT_EQ(form->fg1->item(0, 0)->text(), u"1");
    EXPECT_TRUE(form->fg1->item(0, 2)->text().endsWith(u"b.jpg"));

    ui().expectMessage(QStringLiteral("Data Save Successfully"));
    form->cmdsave->click();
    EXPECT_FALSE(form->isVisible());
    // The removed file was never stored, so one row is left for the admission.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("IPDAttachment"),
                        SqlFragment(QStringLiteral("patno = 'IP00001'"))),
              1);
}

TEST_F(AttachmentsFormTest, AMovedFileIsToldOnViewing)
{
    const QString path = file("moved.pdf");
    auto form = open();
    addThroughDialog(*form, path, QString());
    // The file goes only after it was accepted, so the row is in the list and the check made on
    // viewing is the one that speaks.
    QFile::remove(path);
    ui().expectMessage(QStringLiteral("File doesn't Exists"));
    // Emitting the table's signal stands in for a double click on the first row.
    Q_EMIT form->fg1->cellDoubleClicked(0, 3);
}

} // namespace
} // namespace vitalora::test
