// Password masking of connection strings and of the texts that carry them (logs, messages).

#include "data/connection_string.h"

#include <gtest/gtest.h>

namespace vitalora {
namespace {

TEST(MaskPasswords, EveryPasswordValueIsMaskedWhateverItHolds)
{
    const QString longValue(100000, u'x');
    const QChar loneHigh(0xD800);
    struct Case {
        QString text;
        QString masked;
    };
    const Case cases[] = {
        {"Host=h;Database=d;uid=vitalora;pwd=s3cret;", "Host=h;Database=d;uid=vitalora;pwd=***;"},
        {"PWD = s3cret ; Port=5432", "PWD=***; Port=5432"},
        {"Password=s3cret", "Password=***"},
        // Braces and quotes keep a ";" inside the value; one never closed runs to the end.
        {"pwd={a;s3cret};uid=u", "pwd=***;uid=u"},
        {"pwd={a;s3cret", "pwd=***"},
        {"pwd={a}}b;c};uid=u", "pwd=***;uid=u"},
        {"Password='a;s3cret' ;uid=u", "Password=***;uid=u"},
        {"password=\"a;s3cret", "password=***"},
        // The connection file's and the settings' own keys.
        {"S||SQLITE||DbPassword=s1;FirstPassword={s2;x};", "S||SQLITE||DbPassword=***;FirstPassword=***;"},
        {"db_password=s3;sypwdtarget=s4", "db_password=***;sypwdtarget=***"},
        // In the middle of a message or a statement.
        {"Cannot open Host=h;pwd=s3cret;: refused", "Cannot open Host=h;pwd=***;: refused"},
        {"update users set pwd=? where userid=?", "update users set pwd=***"},
        {"pwd=" + longValue + ";uid=u", "pwd=***;uid=u"},
        {QString(loneHigh) + "Host=h;pwd=s3cret", QString(loneHigh) + "Host=h;pwd=***"},
        {"pwd=", "pwd=***"},
        // A password handed to SQL as a literal, in each way the server takes one.
        {"alter role x password 'p4ss'", "alter role x password '***'"},
        // A statement that names a password has every literal masked.
        {"ALTER ROLE x ENCRYPTED PASSWORD 'p4''ss' VALID UNTIL 'infinity'",
         "ALTER ROLE x ENCRYPTED PASSWORD '***' VALID UNTIL '***'"},
        {"alter role x password E'p4\\'s''s' login", "alter role x password E'***' login"},
        {"alter role x password U&'p4ss'", "alter role x password U&'***'"},
        {"create role x password $q$p4'ss$q$ login", "create role x password $q$***$q$ login"},
        {"create role x password $$p4ss$$", "create role x password $$***$$"},
        {"alter role x password'p4ss';alter role y password 'p5ss'", "alter role x password'***';alter role y password '***'"},
        {"alter role x password 'p4ss", "alter role x password '***'"},
        {"alter role x password $q$p4ss", "alter role x password $q$***$q$"},
        {"create server s options (host 'h', password 'p4ss')", "create server s options (host '***', password '***')"},
        {"alter role x password /* its new one */ 'p4ss'", "alter role x password /* its new one */ '***'"},
        {"alter role x password 'p4'\n  'ss'", "alter role x password '***'\n  '***'"},
        {"select dblink_connect('host=h password=p4ss dbname=d')", "select dblink_connect('***'"},
        // The word in a literal or a comment names none.
        {"update t set a = 'the password' -- password", "update t set a = 'the password' -- password"},
        {"alter role x password null", "alter role x password null"},
        // Nothing to mask: a password word that is no key, a key that is no password.
        {"uid=pwd;Host=password", "uid=pwd;Host=password"},
        {"the password was wrong", "the password was wrong"},
        {"Host=h;uid=u;", "Host=h;uid=u;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maskPasswords(c.text).toStdString(), c.masked.toStdString()) << c.text.left(60).toStdString();
}

}  // namespace
}  // namespace vitalora
