// The mail settings row.

#include "printing/mail_settings.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/secret_store.h"
#include "data/whole_tables.h"

#include <cmath>

namespace vitalora {

namespace {

constexpr int kPasswordWidth = 255; // MailSend.Password, which holds the sealed form

} // namespace

// Defaults are returned untouched when the table is empty, so the form can open before anything
// was ever saved.
MailSettingsRow loadMailSettings()
{
    MailSettingsRow row;
    const Recordset rs = openRecordset(QStringLiteral("select * from MailSend"));
    if (rs.eof())
        return row;
    row.port = QString::number(toNumber(rs.value(QStringLiteral("Port"))));
    row.host = nullToText(rs.value(QStringLiteral("SMTPHost")));
    row.clientAddress = nullToText(rs.value(QStringLiteral("SmtpClAdd")));
    row.userName = nullToText(rs.value(QStringLiteral("username")));
    // Only the fact that a password exists leaves this function; row.password stays blank. A
    // stored value of spaces counts as none.
    row.hasPassword = !nullToText(rs.value(QStringLiteral("Password"))).trimmed().isEmpty();
    row.enableSsl = static_cast<int>(toNumber(rs.value(QStringLiteral("EnableSSL"))));
    row.useOutlook = static_cast<int>(toNumber(rs.value(QStringLiteral("useoutlook"))));
    return row;
}

void saveMailSettings(const MailSettingsRow& row)
{
    // The callback reads the old password and returns the new row, so the old row must still be
    // there when it runs.
    replaceTableRows(QStringLiteral("MailSend"), [&] {
        QString stored;
        if (const Recordset rs = openRecordset(QStringLiteral("select Password from MailSend")); !rs.eof())
            stored = nullToText(rs.value(QStringLiteral("Password"))).trimmed();
        // Trimming comes first, so a password box holding only spaces counts as blank and keeps
        // the stored value, which is passed along for that purpose.
        const QString password = secretToStore(row.password.trimmed(), stored, kPasswordWidth, dbConnection());
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("Port"), toNumber(row.port));
        addUpdateField(buffer, QStringLiteral("SmtpHost"), row.host.trimmed());
        addUpdateField(buffer, QStringLiteral("SmtpClAdd"), row.clientAddress.trimmed());
        addUpdateField(buffer, QStringLiteral("username"), row.userName.trimmed());
        addUpdateField(buffer, QStringLiteral("Password"), password);
        addUpdateField(buffer, QStringLiteral("useoutlook"), row.useOutlook);
        addUpdateField(buffer, QStringLiteral("EnableSSL"), row.enableSsl);
        // One buffer, so the table ends with exactly one row.
        return QList<RecordBuffer>{buffer};
    });
}

}  // namespace vitalora
