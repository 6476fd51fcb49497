// The attachments of an admission without the window: files stored as owner-only copies in the
// program folder, nothing stored without a registration or with an unreadable file, one of two alike rows
// removed, and which files may be opened.

#include "ipd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/admission/attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Calls the attachment functions directly, without a window, and compares the table with the files
// on disk. Saving takes the caller's list, copies new files into the program folder and updates
// the list entries, which later calls in the same test rely on. Loading, deleting and the check
// before opening are tried on files made in a temporary folder outside the program.
class AttachmentsTest : public DbTest {
protected:
    QTemporaryDir outside;

    QString file(const char* name, const QByteArray& bytes = "report")
    {
        const QString path = outside.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    int rows() { return int(countRows(QStringLiteral("*"), QStringLiteral("IPDAttachment"))); }
};

TEST_F(AttachmentsTest, AddedFilesAreStoredAsCopiesInTheProgramFolder)
{
    // An entry is the path, the description and the new mark; with the mark set, the save takes
    // the file in.
    QList<Attachment> list{{file("xray.jpg", "picture"), QStringLiteral("Chest X-ray"), true}};
    ASSERT_TRUE(saveAttachments(QStringLiteral("IP00001"), list).isEmpty());
    const QList<Attachment> stored = loadAttachments(QStringLiteral("IP00001"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].descr, u"Chest X-ray");
    // The stored path has to point at the copy and not at the file in the temporary folder.
    EXPECT_TRUE(QFileInfo(stored[0].filepath).absoluteFilePath().startsWith(QDir(programFolder()).absolutePath()));
    QFile copy(stored[0].filepath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("picture"));
    // On Unix, Qt reports the current user's rights beside the owner's, so the User bits are
    // masked out first. What remains must be exactly read and write for the owner; a single group
    // or other bit fails the comparison.
    EXPECT_EQ(copy.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "a patient's document is for the program's account alone";
    // The save clears the mark in the caller's own list. That is what lets the second save below
    // pass over the entry.
    EXPECT_FALSE(list[0].isNew);

    // Saving again stores nothing twice.
    ASSERT_TRUE(saveAttachments(QStringLiteral("IP00001"), list).isEmpty());
    EXPECT_EQ(rows(), 1);
}

TEST_F(AttachmentsTest, NothingIsStoredWithoutANumberOrWithAFileThatCannotBeRead)
{
    // The first file can be read and the second does not exist. The readable one must not be
    // stored either: a list is saved whole or not at all.
    QList<Attachment> list{{file("a.pdf"), QString(), true}, {outside.filePath(QStringLiteral("gone.pdf")), {}, true}};
    EXPECT_FALSE(saveAttachments(QStringLiteral("  "), list).isEmpty());
    EXPECT_TRUE(saveAttachments(QStringLiteral("IP00001"), list).contains(u"cannot be read"));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/attachments/IP00001")).isEmpty());
}

TEST_F(AttachmentsTest, DeletingRemovesOneOfTwoAlikeRows)
{
    QList<Attachment> list{{file("a.pdf"), QStringLiteral("Consent"), true}};
    ASSERT_TRUE(saveAttachments(QStringLiteral("IP00001"), list).isEmpty());
    // A second save would skip the entry, so the twin row is inserted by hand, with the path and
    // description the save left in list[0].
    executeQuery(SqlFragment(QStringLiteral("insert into IPDAttachment (patno, filepath, descr) values (?, ?, ?)"),
                             {QStringLiteral("IP00001"), list[0].filepath, list[0].descr}));
    // Both rows match the entry equally, yet one call takes away one row: 2 becomes 1, and the
    // second call makes it 0.
    deleteAttachment(QStringLiteral("IP00001"), list[0]);
    EXPECT_EQ(rows(), 1);
    deleteAttachment(QStringLiteral("IP00001"), list[0]);
    EXPECT_EQ(rows(), 0);
}

TEST_F(AttachmentsTest, OnlyExistingFilesThatAreNoProgramsMayBeOpened)
{
    EXPECT_TRUE(openRefusal(file("scan.pdf")).isEmpty());
    EXPECT_EQ(openRefusal(outside.filePath(QStringLiteral("moved.pdf"))), u"File doesn't Exists");
    EXPECT_FALSE(openRefusal(file("setup.exe")).isEmpty());
    const QString script = file("run.txt");
    // The name ends in .txt, so the execute permission alone makes this file a program. The check
    // must look at both the name and the permissions.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(openRefusal(script).isEmpty());
}

} // namespace
} // namespace vitalora::test
