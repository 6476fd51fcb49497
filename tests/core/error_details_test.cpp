// The error details window and its error report: the report's format and escaping, the window's
// statement list and keys, and the upload against an HTTP server on 127.0.0.1
// (tests/core/http_test_server.py) that records what arrives and answers as the test says.

#include "support/fixture.h"
#include "support/script_server.h"
#include "support/screenshot.h"

#include "core/error_details_form.h"
#include "core/error_report.h"
#include "data/app_state.h"
#include "data/error_log.h"
#include "data/sql_fragment.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the Python script as a process of its own and controls it through files in its folder:
// answer() sets what it replies, and a test then reads the recorded requests with received() and
// record(), counted from 1. The answer can change between requests without a restart.
class HttpTestServer : public ScriptServer {
public:
    HttpTestServer()
        : ScriptServer(QStringLiteral("python3"), QStringLiteral(VITALORA_TEST_FOLDER "/http_test_server.py"), {})
    {
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/ErrorService.asmx").arg(port()); }
    // The answer to the next requests.
    void answer(int status, const QByteArray& body)
    {
        for (const auto& [name, data] : {std::pair{QStringLiteral("status"), QByteArray::number(status)},
                                         std::pair{QStringLiteral("answer"), body}}) {
            QFile f(filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
    }
};

// Puts the value in unchanged; a caller has to pass text that is already escaped.
QString element(const QString& name, const QString& value)
{
    return u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
}

class ErrorDetailsTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        registerErrorDetailForm();
        // These two values come back in the report as PRODUCT and COMPANY; of the head lines only
        // the first is filled.
        app().productId = QStringLiteral("VELA");
        app().headLines = {QStringLiteral("City Hospital"), QString(), QString(), QString()};
    }

    // Places the address directly in the cache of settings, so no database is needed. An earlier
    // entry is taken out first, because some tests set the address several times under the same
    // code.
    static void setAddress(const QString& address)
    {
        const QString code = QString::fromLatin1(kErrorReportAddressSetting);
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QStringLiteral("Error Report Address"), address}, code);
    }
    // A user's double-click: the press and release that make the cell current, then the second.
    static void doubleClick(QTableWidget* grid, int row)
    {
        // The cell's rectangle is measured inside the viewport, so the mouse events must go to the
        // viewport too and not to the grid around it.
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }
    // A missing file gives an empty text, so a comparison with a real report also fails when
    // nothing was written.
    static QString savedReport()
    {
        QFile f(programFile(QStringLiteral("Error.xml")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QStringList childQueries(const QString& report)
    {
        QStringList out;
        // The lazy match stops at the nearest end tag; a greedy one would return all the
        // statements as one piece.
        static const QRegularExpression child(QStringLiteral("<CHILDQUERY>(.*?)</CHILDQUERY>"));
        for (const QRegularExpressionMatch& m : child.globalMatch(report))
            out.append(m.captured(1));
        return out;
    }
};

TEST_F(ErrorDetailsTest, ValuesAreEscapedInTheReportsOwnWay)
{
    struct Case {
        QString text;
        QString escaped;
    };
    // The order of the steps shows in the results. "&" is replaced before the other characters, or
    // "<" would end as "&amp;lt;". Trimming comes before quotes turn into blanks, so the closing
    // quote of "hi" leaves a blank at the end. Each CR LF pair becomes one blank, so two pairs in
    // a row give two.
    const Case cases[] = {
        {QStringLiteral("  padded\t "), QStringLiteral("padded")},
        {QStringLiteral("a & b"), QStringLiteral("a &amp; b")},
        {QStringLiteral("it's"), QStringLiteral("it&apos;s")},
        {QStringLiteral("<x>"), QStringLiteral("&lt;x&gt;")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},                     // no entity is kept
        {QStringLiteral("say \"hi\""), QStringLiteral("say  hi ")},               // ends trimmed first
        {QStringLiteral("one\r\ntwo\r\n\r\nthree"), QStringLiteral("one two  three")},
        {QStringLiteral("cr\ralone\nlf"), QStringLiteral("cr\ralone\nlf")},       // lone CR and LF stay
        {QStringLiteral(" \r\nedge\r\n "), QStringLiteral("edge")},
        {QStringLiteral("]]>"), QStringLiteral("]]&gt;")},                        // cannot end the CDATA
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getHTMLDataforString(c.text), c.escaped) << c.text.toStdString();

    // An error text with every kind of character, as the report carries it.
    const QString report = errorReportText(QStringLiteral("  Can't save\r\n\"BILLS\" <PATNO> & more  "), {}, {""}, {});
    EXPECT_TRUE(report.contains(element(QStringLiteral("ERRORMSG"), QStringLiteral("Can&apos;t save  BILLS  &lt;PATNO&gt; &amp; more"))))
        << report.toStdString();
}

TEST_F(ErrorDetailsTest, ReportHoldsItsElementsInOrderOnOneLine)
{
    app().appVersion = QStringLiteral("6.2.1");
    const QString report = errorReportText(QStringLiteral("Disk full"), {}, queryListRows({}), controlFragment({}));
    // The address is asked from the same function, since it differs between machines. An empty
    // statement list still yields one empty CHILDQUERY, because queryListRows ends with an empty
    // row.
    const QString expected =
        QStringLiteral("<![CDATA[<Data>") + element(QStringLiteral("IPADDRESS"), localIpAddress()) +
        element(QStringLiteral("PRODUCT"), QStringLiteral("VELA")) +
        element(QStringLiteral("VERSION"), QStringLiteral("6.2.1")) +
        element(QStringLiteral("ERRORDATA"), QStringLiteral("ErrorDData")) +
        element(QStringLiteral("ERRORMSG"), QStringLiteral("Disk full")) + element(QStringLiteral("PAGE"), {}) +
        element(QStringLiteral("COMPANY"), QStringLiteral("City Hospital")) +
        element(QStringLiteral("QUERY"), element(QStringLiteral("CHILDQUERY"), {})) +
        element(QStringLiteral("CONTROL"), {}) + QStringLiteral(" </Data>]]>");
    EXPECT_EQ(report, expected);

    // The request carries the report unchanged inside its CDATA section.
    const QString request = errorReportRequest(report);
    // The report brings its own CDATA section, so the receiver gets the data elements as plain
    // text inside xmlDocString. This is why no value may contain "]]>" unescaped.
    EXPECT_EQ(request,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                             "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<SaveErrorDataForVB  xmlns=\"") +
                  errorReportNamespace() + QStringLiteral("\"> <xmlDocString>") + report +
                  QStringLiteral("</xmlDocString></SaveErrorDataForVB ></soap:Body></soap:Envelope>"));
    EXPECT_FALSE(request.contains(u'\n'));
    // The namespace must be a full address, as the SOAPAction header is formed by putting the
    // method name behind it.
    EXPECT_TRUE(QUrl(errorReportNamespace()).isValid() && !QUrl(errorReportNamespace()).isRelative());
}

TEST_F(ErrorDetailsTest, StatementListIsNewestFirstWithOneEmptyRowAtTheEnd)
{
    EXPECT_EQ(queryListRows({}), QStringList{QString()});
    // Entries that are empty or only blanks are dropped, while a kept one retains its own blanks.
    // The order is reversed: " b " was the last remembered and comes first.
    EXPECT_EQ(queryListRows({QStringLiteral("a"), QStringLiteral("  "), QString(), QStringLiteral(" b ")}),
              (QStringList{QStringLiteral(" b "), QStringLiteral("a"), QString()}));

    // Five remembered statements: rows 1 to 5 newest first, row 6 empty, and six CHILDQUERY.
    for (int i = 1; i <= 5; ++i)
        rememberQuery(SqlFragment(QStringLiteral("select %1 from BILLS where patno = ?").arg(i), {QStringLiteral("P%1").arg(i)}));
    const QStringList texts = recentQueryTexts();
    frmDetailError window;
    window.errmsg = QStringLiteral("boom");
    // The check is registered beforehand and runs while runModal is showing the window. It must
    // close the window at its end, or runModal would not return.
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget*) {
        ASSERT_EQ(window.fg1->rowCount(), 6);
        // recentQueryTexts has the oldest first, so row 0 matches index 4 and row 4 matches index
        // 0.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(window.fg1->item(row, 0)->text(), texts.at(4 - row)) << row;
        EXPECT_EQ(window.fg1->item(5, 0)->text(), QString());
        EXPECT_EQ(window.fg1->columnWidth(0), 10000 / 15);
        const QStringList reported = childQueries(window.errorReport());
        ASSERT_EQ(reported.size(), 6);
        EXPECT_EQ(reported.first(), getHTMLDataforString(texts.last()));
        EXPECT_EQ(reported.last(), QString());
        window.closeWindow();
    });
    runModal(&window);
}

TEST_F(ErrorDetailsTest, ReportCarriesTheTextBoxesOfTheWindowButNeverAPassword)
{
    QWidget failing;
    // The object name of the failing window becomes the PAGE of the report.
    failing.setObjectName(QStringLiteral("frmnewOPD"));
    auto* name = new QLineEdit(QStringLiteral("O'Brien"), &failing);
    name->setObjectName(QStringLiteral("txtName"));
    auto* combo = new QComboBox(&failing);   // its edit part is no text box of the window
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("GENERAL"));
    auto* password = new QLineEdit(QStringLiteral("s3cret"), &failing);
    password->setObjectName(QStringLiteral("txtPassword"));
    // The echo mode is what marks a box as a password here; this box must not reach the report.
    password->setEchoMode(QLineEdit::Password);
    auto* age = new QLineEdit(QStringLiteral("42"), &failing);
    age->setObjectName(QStringLiteral("txtAge"));
    // Statements keep their text and the count of their values, never the values.
    rememberQuery(SqlFragment(QStringLiteral("update USERROLE set lpass=? where uname=?"),
                              {QStringLiteral("Open Sesame 1"), QStringLiteral("ZEV")}));
    rememberQuery(SqlFragment(QStringLiteral("update systun set value=? where code=?"),
                              {QStringLiteral("ledger#77"), QStringLiteral("sypwdtarget")}));

    QString report;
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget* form) {
        auto* window = static_cast<frmDetailError*>(form);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Error Details"));
        EXPECT_EQ(window->txtErrorText->toPlainText(), QStringLiteral("Save failed"));
        EXPECT_EQ(window->formname, QStringLiteral("frmnewOPD"));
        report = window->errorReport();
        window->closeWindow();
    });
    // The second argument is not used for the page when a window is given: formname must be
    // "frmnewOPD", not "ignored".
    showErrorDetail(QStringLiteral("Save failed"), QStringLiteral("ignored"), &failing);

    EXPECT_TRUE(report.contains(element(QStringLiteral("PAGE"), QStringLiteral("frmnewOPD"))));
    // The two boxes follow one another directly in the order they were created, which also shows
    // that neither the combo's edit part nor the password box left an entry between them.
    EXPECT_TRUE(report.contains(element(
        QStringLiteral("CONTROL"), QStringLiteral("<CHILDCONTROL ID=\"txtName\">O&apos;Brien</CHILDCONTROL>"
                                                  "<CHILDCONTROL ID=\"txtAge\">42</CHILDCONTROL>"))))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(report.contains(QStringLiteral("Open Sesame")));
    EXPECT_FALSE(report.contains(QStringLiteral("ledger#77")));
    EXPECT_TRUE(report.contains(QStringLiteral("<CHILDQUERY>update systun set value=? where code=? {2 values}</CHILDQUERY>")))
        << report.toStdString();
    // An apostrophe in a value must have become "&apos;", as in O'Brien, so not a single raw one
    // may remain.
    EXPECT_FALSE(report.contains(u'\''));

    // Without a window: an empty page and no controls.
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget* form) {
        report = static_cast<frmDetailError*>(form)->errorReport();
        form->close();
    });
    showErrorDetail(QStringLiteral("Save failed"), {}, nullptr);
    EXPECT_TRUE(report.contains(QStringLiteral("<PAGE></PAGE>")));
    EXPECT_TRUE(report.contains(QStringLiteral("<CONTROL></CONTROL>")));
}

TEST_F(ErrorDetailsTest, DoubleClickShowsTheWholeStatementAndEscapeCloses)
{
    // Over 300 characters, so that the viewer and the cell can be checked for a statement cut
    // short. It is remembered last and therefore stands in row 0.
    const QString longStatement = QStringLiteral("select ") + QString(300, u'x') + QStringLiteral(" from BILLS");
    rememberQuery(SqlFragment(QStringLiteral("select 1")));
    rememberQuery(SqlFragment(longStatement));
    frmDetailError window;
    window.errmsg = QStringLiteral("Statement failed: no such column x");
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget*) {
        // Key handling and focus depend on the window being active, so the test waits for that
        // first.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        saveScreenshot(window, QStringLiteral("frmDetailError"));
        // Typing on the grid opens nothing; a double-click opens the viewer over the cell.
        window.fg1->setFocus();
        window.fg1->setCurrentCell(0, 0);
        QTest::keyClick(window.fg1, Qt::Key_A);
        EXPECT_EQ(window.txtedit(), nullptr);
        doubleClick(window.fg1, 0);
        // The cast gives null if the editor is no line edit, so the assertion below covers both
        // its presence and its kind.
        auto* viewer = qobject_cast<QLineEdit*>(window.txtedit());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->objectName(), QStringLiteral("txtedit"));
        EXPECT_EQ(viewer->text(), longStatement);
        EXPECT_TRUE(viewer->isReadOnly());
        // Leaving it writes nothing back.
        QTest::keyClick(viewer, Qt::Key_Return);
        // After Return the window holds no editor any more, so the viewer pointer must not be used
        // from here on; the next double-click opens a new one.
        EXPECT_EQ(window.txtedit(), nullptr);
        EXPECT_EQ(window.fg1->item(0, 0)->text(), longStatement);

        // Escape in the viewer closes the window itself.
        doubleClick(window.fg1, 0);
        ASSERT_NE(window.txtedit(), nullptr);
        // The key goes to the viewer, which has to pass it on: one Escape closes the whole window
        // and not just the viewer.
        QTest::keyClick(window.txtedit(), Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
    runModal(&window);
}

TEST_F(ErrorDetailsTest, FaultTextIsTakenBetweenItsTags)
{
    struct Case {
        const char* answer;
        const char* fault;
    };
    // No fault element and an empty one both give an empty text. With two faults the first counts,
    // and the blanks inside it are kept.
    const Case cases[] = {
        {"<soap:Envelope><soap:Body/></soap:Envelope>", ""},
        {"", ""},
        {"<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Store is full</faultstring></soap:Fault>",
         "Store is full"},
        {"<faultstring></faultstring>", ""},
        {"<faultstring> a </faultstring><faultstring>b</faultstring>", " a "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faultString(QString::fromLatin1(c.answer)), QString::fromLatin1(c.fault)) << c.answer;
    // An end tag that is missing, or stands before the fault's text, cannot be read.
    for (const char* bad : {"<faultstring>never ends", "</faultstring><faultstring>late"})
        EXPECT_THROW(faultString(QString::fromLatin1(bad)), Error) << bad;
}

TEST_F(ErrorDetailsTest, UploadPostsTheReportWithItsHeadersAndClosesSilently)
{
    HttpTestServer server;
    setAddress(server.address());
    server.answer(200, "<soap:Envelope><soap:Body><SaveErrorDataForVBResponse/></soap:Body></soap:Envelope>");
    rememberQuery(SqlFragment(QStringLiteral("select * from PATIENT where name = ?"), {QStringLiteral("Ravi")}));

    QString report;
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget* form) {
        auto* window = static_cast<frmDetailError*>(form);
        // Taken before the upload, so that the body received and the file written can both be
        // compared with what the window held at that moment.
        report = window->errorReport();
        // The window is already closed when the key click returns, so the upload runs to its end
        // while the key is handled. No waiting is needed before the requests are counted.
        QTest::keyClick(window->fg1, Qt::Key_F5);
        EXPECT_FALSE(window->isVisible());
    });
    showErrorDetail(QStringLiteral("Überweisung failed"), {}, nullptr);

    ASSERT_EQ(server.received(), 1);
    const QJsonObject request = server.record(1);
    EXPECT_EQ(request.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(request.value(QStringLiteral("path")).toString(), QStringLiteral("/ErrorService.asmx"));
    EXPECT_EQ(recordHeader(request, QStringLiteral("Content-Type")), QStringLiteral("text/xml; charset=utf-8"));
    EXPECT_EQ(recordHeader(request, QStringLiteral("SOAPAction")), errorReportNamespace() + QStringLiteral("SaveErrorDataForVB"));
    EXPECT_EQ(request.value(QStringLiteral("body")).toString(), errorReportRequest(report));
    // The "Ü" checks the encoding on both ways out: the HTTP body and the file must each give it
    // back as the same character.
    EXPECT_TRUE(report.contains(QStringLiteral("Überweisung failed")));
    // The file holds the bare report, without the SOAP envelope that was sent.
    EXPECT_EQ(savedReport(), report);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(ErrorDetailsTest, UploadShowsAFaultOrAFailureAndKeepsTheFile)
{
    HttpTestServer server;
    const QString report = errorReportText(QStringLiteral("boom"), {}, {QString()}, {});
    struct Case {
        int status;
        QByteArray answer;
        const char* message;   // nullptr: none
    };
    // A fault's text is preferred to the status, so 500 shows "Report store is full". A fault of
    // blanks counts as none. A fault cut short is reported as such despite status 200, and 404
    // without a fault shows the status itself.
    const Case cases[] = {
        {500, "<soap:Fault><faultstring>Report store is full</faultstring></soap:Fault>", "Report store is full"},
        {200, "<faultstring>  </faultstring>", nullptr},
        {200, "<faultstring>cut short", "fault that cannot be read"},
        {404, "Not here", "refused the report: 404"},
    };
    setAddress(server.address());
    for (const Case& c : cases) {
        server.answer(c.status, c.answer);
        if (c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        // The list of messages grows over the whole test, so each case counts only what was added
        // since this point.
        const qsizetype shown = ui().messages().size();
        // An Error that escapes the upload is turned into a message here, so the count below
        // covers failures that are thrown as well as texts that are shown.
        runGuarded([&] { uploadErrorReport(report); }, [](const Error& e) { msgBox(e.description()); });
        ui().verifyDone();
        EXPECT_EQ(ui().messages().size() - shown, c.message ? 1 : 0) << c.answer.constData();
    }
    // Each of the four cases reached the server, the refused ones included.
    EXPECT_EQ(server.received(), 4);

    // Nobody listening: the reason is said, and Error.xml was written before.
    QFile::remove(programFile(QStringLiteral("Error.xml")));
    setAddress(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
    ui().expectMessage(QStringLiteral("refused"));
    modal().expectForm(QStringLiteral("frmDetailError"), [&](QWidget* form) {
        // The button does what F5 does on the grid, and the window closes even though the upload
        // failed.
        static_cast<frmDetailError*>(form)->Command2->click();
        EXPECT_FALSE(form->isVisible());
    });
    showErrorDetail(QStringLiteral("boom"), {}, nullptr);
    EXPECT_TRUE(savedReport().contains(QStringLiteral("<ERRORMSG>boom</ERRORMSG>")));
}

TEST_F(ErrorDetailsTest, WithoutAnAddressTheReportIsOnlySaved)
{
    const QString report = errorReportText(QStringLiteral("boom"), {}, {QString()}, {});
    // An address of blanks counts as not set. Neither case is an error: the user gets a message,
    // the call returns normally and the report is in the file.
    for (const QString& address : {QString(), QStringLiteral("   ")}) {
        setAddress(address);
        QFile::remove(programFile(QStringLiteral("Error.xml")));
        ui().expectMessage(QStringLiteral("No error-report address is set"));
        uploadErrorReport(report);
        EXPECT_EQ(savedReport(), report);
    }
    // An address that is no web address is refused before anything is sent.
    setAddress(QStringLiteral("file:///etc/passwd"));
    EXPECT_THROW(uploadErrorReport(report), Error);
    EXPECT_EQ(savedReport(), report);
}

TEST_F(ErrorDetailsTest, ImageToHexGivesTheBytesInUpperCase)
{
    const QString path = programFile(QStringLiteral("logo.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 00 and 10 show that each byte gives two digits with its zeros kept, and ab and ff show the
    // upper case.
    f.write(QByteArray::fromHex("00ab10ff"));
    // Closing writes out the buffered bytes; the function opens the file by its path and could
    // otherwise find it empty.
    f.close();
    frmDetailError window;
    EXPECT_EQ(window.Image2Hex(path), QStringLiteral("00AB10FF"));
    EXPECT_EQ(window.getHTMLDataforString(QStringLiteral(" <a> ")), QStringLiteral("&lt;a&gt;"));

    ui().expectMessage(QStringLiteral("Can't find the file"));
    // A missing file gives a message and an empty text, not an exception.
    EXPECT_EQ(Image2Hex(programFile(QStringLiteral("missing.bmp"))), QString());
}

}  // namespace
}  // namespace vitalora::test
