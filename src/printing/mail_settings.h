#pragma once
// The one row of mail settings in MailSend, as the "Email Setting" form shows and saves it. The
// password is stored sealed (data/secret_store.h) and is never read back into the form: a save with
// the password box left blank keeps the stored password (sealing one an earlier program stored in
// the clear, when this workstation holds the key).

#include <QString>

namespace vitalora {

struct MailSettingsRow {
    QString port = QStringLiteral("0");
    QString host;
    QString clientAddress;
    QString userName;
    QString password;       // on loading: always blank; on saving: blank keeps the stored one
    bool hasPassword = false;   // on loading: a password is stored
    int enableSsl = 0;      // 0, 1, or another stored value
    int useOutlook = 0;
};

// The first row of MailSend; all blank, port "0", when there is none.
MailSettingsRow loadMailSettings();

// Replaces the table's rows by one built from the fields (trimmed; a blank port is 0), in one
// transaction: a failure leaves the previous row.
void saveMailSettings(const MailSettingsRow& row);

}  // namespace vitalora
