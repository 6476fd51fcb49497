// The about box, the connection information box, the room-days help window and the rich-text
// converter.

#include "support/test_database.h"

#include "core/main_window.h"
#include "core/info_forms.h"
#include "core/info_pages.h"
#include "data/app_state.h"
#include "data/connection_string.h"
#include "ui/form_runner.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

namespace vitalora::test {
namespace {

// Checks the windows that present facts about the program and its connection, and the conversion
// of rich text to plain text. The about and connection boxes fill their labels while they are
// constructed, so a test prepares app() first and reads the labels without showing the form.
// Expected values are mostly taken from app() and its connection string, which keeps the tests
// independent of the database in use. The converter is tried both as a plain function and as a
// form opened by name through the registry.
class InfoFormsTest : public DbTest {};

TEST_F(InfoFormsTest, AboutBoxShowsTheConnectionAndAnyKeyClosesIt)
{
    // Label2 shows this name, so it must be cleared before the box is constructed.
    app().mainDsn.clear();   // opened from a connection string, not a data source
    frmabout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Software Information"));
    EXPECT_EQ(about.Label2->text(), QString());
    // Only the end of the path is compared, as the folder depends on where the test program was
    // built.
    EXPECT_TRUE(about.Label4->text().endsWith(QStringLiteral("/test_core"))) << about.Label4->text().toStdString();
    EXPECT_EQ(about.Label6->text(), ConnectionString::parse(app().connectString).value({"Database"}));
    EXPECT_EQ(about.Label8->text(), app().databaseType);

    // A fresh box for each key, so that one key's result cannot hide another's. The key goes to a
    // label and not to the form, which shows that the box also reacts when a child widget receives
    // it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_A, Qt::Key_F5}) {
        frmabout box;
        modal().expectForm(QStringLiteral("frmabout"), [&](QWidget*) { QTest::keyClick(box.Label6, key); });
        runModal(&box);
        EXPECT_FALSE(box.isVisible()) << key;
    }

    // Without a database the value keeps its design text; the others are still filled.
    dbConnection().close();
    // Label2 and Label8 come from app() and survive the closed connection. Label6 needs an open
    // one, although the connection string still names the database.
    app().mainDsn = QStringLiteral("HMSDSN");
    frmabout closed;
    EXPECT_EQ(closed.Label2->text(), QStringLiteral("HMSDSN"));
    EXPECT_EQ(closed.Label6->text(), QStringLiteral("DSN NAME"));
    EXPECT_EQ(closed.Label8->text(), app().databaseType);
}

TEST_F(InfoFormsTest, ConnectionInformationNamesProgramDatabaseAndComputer)
{
    frmdatabaseinfo info;
    const QString database = ConnectionString::parse(app().connectString).value({"Database"});
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Connection Infomation"));
    EXPECT_TRUE(info.Label5->text().startsWith(QStringLiteral("Executable File: ")));
    EXPECT_EQ(info.Label5->toolTip(), info.Label5->text());
    // The name follows the bracket without a space: type SQLITE and database /a/b.db give "Target
    // Database: (SQLITE)/a/b.db".
    EXPECT_EQ(info.Label4->text(), QStringLiteral("Target Database: (") + app().databaseType + u')' + database);
    EXPECT_EQ(info.Label4->toolTip(), info.Label4->text());
    EXPECT_TRUE(info.lblMachineName->text().startsWith(QStringLiteral("Machine Name : ")));
    EXPECT_FALSE(info.Label1->text().isEmpty());
}

TEST_F(InfoFormsTest, RoomHelpIsWrittenAndShownFromItsFileEveryTime)
{
    const QString path = programFile(QStringLiteral("roomRate.html"));
    QByteArray first;
    // The second pass is the real test: the file was removed at the end of the first, so the
    // window has to write it again, with the same bytes.
    for (int opening = 0; opening < 2; ++opening) {
        frmHelponRoom help;
        EXPECT_EQ(help.windowTitle(), QStringLiteral("Help on room Settings"));
        help.show();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // In the first pass the bytes are compared with themselves; only the second pass compares
        // two separate writings.
        if (opening == 0)
            first = bytes;
        EXPECT_EQ(bytes, first);
        EXPECT_EQ(help.WebBrowser1->source().toLocalFile(), path);
        const QString shown = help.WebBrowser1->toPlainText();
        for (const char* part : {"Help on Room Checkout Types available", "10 am to 10 am", "No .of nights in the hospital",
                                 "24 hours format", "highest tariff"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(part))) << part;
        help.hide();
        // Without this the second window could pass by showing the file left by the first.
        QFile::remove(path);
    }
}

TEST_F(InfoFormsTest, PlainTextOfRichText)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0\fs20 Hello \b world\b0\par})",
         "Hello world\n"},
        {R"({\rtf1 Caf\'e9\tab 10\{x\}\line end})", "Caf\xc3\xa9\t10{x}\nend"},
        {R"({\rtf1\uc1 \u8364?5 and {\*\generator Writer;}kept})", "\xe2\x82\xac" "5 and kept"},
        {R"({\rtf1{\info{\title Report}}Body {\i italic} text})", "Body italic text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainTextOfRtf(QString::fromLatin1(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;

    // The converter window, as a caller would use it through the registry.
    registerMainWindowForms();
    // It hides itself once shown.
    modal().expectForm(QStringLiteral("frmGetTextfromRTF"), [](QWidget*) { QCoreApplication::processEvents(); });
    // The text goes in as the property ipRTFText and the result is read from the returned map
    // under ipRetTXT. The name is only known to openForm after the registration above.
    const QVariantMap answer = openForm(QStringLiteral("frmGetTextfromRTF"),
                                        {{QStringLiteral("ipRTFText"), QStringLiteral(R"({\rtf1 Discharged\par})")}}, true);
    EXPECT_EQ(answer.value(QStringLiteral("ipRetTXT")), QStringLiteral("Discharged\n"));
}

}  // namespace
}  // namespace vitalora::test
