#pragma once
// The files attached to an IPD registration (IPDAttachment): listing them, storing the ones added
// (each file copied into the program folder, so that the row never points at a file that later
// moves), removing one, and the test of whether a stored file may be opened. The window is
// frmAttachment (src/ipd/admission/attachments_form.h).

#include <QList>
#include <QString>

namespace vitalora {

struct Attachment {
    QString filepath;
    QString descr;
    bool isNew = false;  // added in the window, not stored yet
};

// The registration's attachments in the order the database gives them.
QList<Attachment> loadAttachments(const QString& patno);

// Stores the new attachments of the list in one Transaction: each chosen file is copied into the
// program folder's "attachments/<patno>" folder and the row keeps the copy's path. Refused
// (message, nothing stored) without a registration number or when a chosen file cannot be read.
// Stored rows are marked not new.
QString saveAttachments(const QString& patno, QList<Attachment>& rows);

// Removes one stored row with that path and description (others alike stay).
void deleteAttachment(const QString& patno, const Attachment& row);

// The refusal to open a file: missing ("File doesn't Exists"), or a program or script. Empty: may
// be opened.
QString openRefusal(const QString& path);

} // namespace vitalora
