/*
 * Keeps the IPDAttachment rows of a registration and the copied files on disk in step, since a
 * database transaction covers only the rows. Saving copies each new file first, inserts its row
 * next and commits last; a list of the copies made lets a failed save delete them again. The
 * caller's list changes only after the commit, so after a failure it still shows what is unsaved.
 * Deleting works on rows alone, and the opening test reads the file system, not the table.
 */
#include "ipd/admission/attachments.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/private_files.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace vitalora {

namespace {

// Compared with the lower-cased last suffix, so entries need lower case and no dot:
// "report.pdf.EXE" gives "exe" and matches.
const QStringList kProgramSuffixes = {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
                                      QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"),
                                      QStringLiteral("ps1"), QStringLiteral("vbs"), QStringLiteral("js"),
                                      QStringLiteral("jar"), QStringLiteral("sh"),  QStringLiteral("lnk"),
                                      QStringLiteral("desktop"), QStringLiteral("appimage")};

void insertRow(const QString& patno, const QString& path, const QString& descr)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("patno"), patno);
    addUpdateField(b, QStringLiteral("filepath"), path);
    addUpdateField(b, QStringLiteral("descr"), descr);
    updatedatatable(QStringLiteral("IPDAttachment"), QStringLiteral("I"), b);
}

// A copy of the chosen file in the registration's folder, under a name no other copy has.
QString copyIntoProgramFolder(const QString& patno, const QString& chosen, QStringList& made)
{
    QDir folder(programFolder());
    // Anything but letters, digits, underscore and hyphen becomes an underscore, so a number
    // cannot add folder levels: "I/24/7" gives "attachments/I_24_7".
    const QString sub = QStringLiteral("attachments/") + QString(patno).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (!folder.mkpath(sub))
        return {};
    const QFileInfo source(chosen.trimmed());
    const QString target = folder.filePath(sub + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                           QLatin1Char('_') + source.fileName());
    if (!QFile::copy(source.filePath(), target))
        return {};
    makeOwnerOnly(target); // a patient's document
    // Recorded only once the copy exists, so the caller's clean-up deletes files made in this save
    // and not the user's original.
    made.append(target);
    return target;
}

} // namespace

QList<Attachment> loadAttachments(const QString& patno)
{
    QList<Attachment> rows;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select filepath, descr from IPDAttachment where patno = ?"),
                                             {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(QStringLiteral("filepath"))), nullToText(rs.value(QStringLiteral("descr"))),
                     false});
    return rows;
}

QString saveAttachments(const QString& patno, QList<Attachment>& rows)
{
    if (patno.trimmed().isEmpty())
        return QStringLiteral("Please choose the IPD registration before saving its attachments.");
    QStringList made;
    try {
        Transaction transaction;
        // Every pass appends exactly one path, old or new, which keeps stored[i] the path for
        // rows[i].
        QList<QString> stored;
        for (const Attachment& row : rows) {
            if (!row.isNew) {
                stored.append(row.filepath);
                continue;
            }
            const QString copy = copyIntoProgramFolder(patno.trimmed(), row.filepath, made);
            // This return skips the commit and the catch block, so the copies made for earlier
            // rows are deleted here.
            if (copy.isEmpty()) {
                for (const QString& file : made)
                    QFile::remove(file);
                return QStringLiteral("The file ") + row.filepath.trimmed() + QStringLiteral(" cannot be read.");
            }
            insertRow(patno.trimmed(), copy, row.descr);
            stored.append(copy);
        }
        transaction.commit();
        // Waits for the commit: a row marked as stored too early would be passed over by the next
        // save.
        for (int i = 0; i < rows.size(); ++i) {
            rows[i].filepath = stored[i];
            rows[i].isNew = false;
        }
    } catch (...) {
        for (const QString& file : made)
            QFile::remove(file);
        throw;
    }
    return {};
}

void deleteAttachment(const QString& patno, const Attachment& row)
{
    // The table has no key of its own: the rows alike are taken out and all but one put back.
    const SqlFragment alike(QStringLiteral("patno = ? and coalesce(filepath, '') = ? and coalesce(descr, '') = ?"),
                            {patno.trimmed(), row.filepath, row.descr});
    Transaction transaction;
    // Counted before the delete, because the loop needs the old number: with 3 rows alike, all 3
    // go and 2 are inserted again; with 1, none is.
    const int count = int(countRows(QStringLiteral("*"), QStringLiteral("IPDAttachment"), alike));
    executeQuery(SqlFragment(QStringLiteral("delete from IPDAttachment where ")) + alike);
    for (int i = 1; i < count; ++i)
        insertRow(patno.trimmed(), row.filepath, row.descr);
    transaction.commit();
}

QString openRefusal(const QString& path)
{
    const QFileInfo file(path.trimmed());
    if (path.trimmed().isEmpty() || !file.exists() || !file.isFile())
        return QStringLiteral("File doesn't Exists");
    // The executable test also refuses files the system would run whatever their suffix, such as a
    // script without one.
    if (kProgramSuffixes.contains(file.suffix().toLower()) || file.isExecutable())
        return QStringLiteral("Programs and scripts are not opened from the attachments.");
    return {};
}

} // namespace vitalora
