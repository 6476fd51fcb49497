// Table export as XML: the written file is read back with an XML reader and compared with what was
// stored; typed table names are checked against the schema; failures are shown.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/xml_export.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace vitalora::test {
namespace {

// One Fld element as the reader saw it. The type keeps the file's own number and is 0 when the
// attribute is missing or not a number.
struct ReadField {
    QString name;
    int type = 0;
    QString value;
};
using ReadRow = QList<ReadField>;

// Rows and their fields stay in file order, so tests can check positions as well as values.
struct ReadTable {
    QString name;
    QList<ReadRow> rows;
};

// The export read back with a strict XML reader (base64 values decoded).
QList<ReadTable> readExport(const QByteArray& bytes)
{
    QList<ReadTable> tables;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // End tags, line breaks between elements and the declaration are skipped. The Tables root
        // matches no branch below, so only its children leave a trace.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"Table") {
            tables.append(ReadTable{attrs.value(QStringLiteral("Name")).toString(), {}});
        } else if (xml.name() == u"Row") {
            // Row ids start again at 1 in each table: with two rows already held, the next must
            // carry id 3. The check runs before the append, while the size still counts the
            // earlier rows only. A Row is expected inside a Table, since last() needs a non-empty
            // list.
            EXPECT_EQ(attrs.value(QStringLiteral("id")).toInt(), tables.last().rows.size() + 1);
            tables.last().rows.append(ReadRow());
        } else if (xml.name() == u"Fld") {
            ReadField f{attrs.value(QStringLiteral("Name")).toString(), attrs.value(QStringLiteral("Type")).toInt(), {}};
            const bool base64 = attrs.value(QStringLiteral("Enc")) == u"base64";
            // This moves the reader on to the field's end tag, and the loop carries on from there.
            // An element nested in a field counts as a reader error and shows up in the check
            // after the loop.
            const QString text = xml.readElementText();
            // The base64 text holds UTF-8 bytes, so decoding takes two steps: base64 to bytes,
            // then bytes to text.
            f.value = base64 ? QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())) : text;
            tables.last().rows.last().append(f);
        }
    }
    // A malformed or cut-off file ends the loop early instead of hanging it, so without this check
    // it would pass as a shorter export. Empty input is an error too, which is how a file that
    // fileBytes could not open gets noticed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return tables;
}

// Takes the first field of exactly this name. A missing field must fail here: the empty string
// returned for it would otherwise equal the empty text expected of a Null.
QString valueOf(const ReadRow& row, const QString& name)
{
    for (const ReadField& f : row)
        if (f.name == name)
            return f.value;
    ADD_FAILURE() << "no field " << name.toStdString();
    return {};
}

// The row whose field has the value.
ReadRow rowWhere(const ReadTable& table, const QString& field, const QString& value)
{
    for (const ReadRow& row : table.rows)
        for (const ReadField& f : row)
            if (f.name == field && f.value == value)
                return row;
    ADD_FAILURE() << "no row of " << table.name.toStdString() << " with " << value.toStdString();
    return {};
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class XmlExportTest : public DbTest {
protected:
    // The export list is the program's own: a test that fills it leaves it empty again.
    void TearDown() override
    {
        exportList().reset();
        DbTest::TearDown();
    }
    // The values are bound, not pasted into the statement, so quotes and control codes reach the
    // table as given. The remarks column is left unset.
    void addSetting(const QString& code, const QVariant& descr, const QVariant& pos = 1)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos) VALUES (?, ?, 'v', 'C', ?)"),
                                 {code, descr, pos}));
    }
    void setExportList(const QStringList& tables)
    {
        // A fresh collection each time, so a second call replaces the earlier list and does not
        // add to it.
        exportList() = std::make_shared<Collection<QString>>();
        for (const QString& t : tables)
            exportList()->add(t);
    }
};

TEST_F(XmlExportTest, SettingsExportReadsBackAsStored)
{
    // Values an XML file must carry unchanged: markup characters, a CDATA end, line breaks,
    // control codes of printers, text beyond Latin-1, and Nulls.
    const QString markup = QStringLiteral("O'Brien <b> & \"x\" ]]> end");
    // An XML reader turns a bare CR LF into a single LF, so this value comes back whole only if
    // the export protects the CR.
    const QString lines = QStringLiteral("line 1\r\nline 2\ttab");
    // The literal is split because F is a hex digit: written together, \x1bF would be read as one
    // longer escape. G is not a hex digit and can follow directly. XML 1.0 has no way to hold the
    // ESC character itself, so this value depends on the base64 branch of readExport.
    const QString escape = QStringLiteral("\x1bG bold \x1b") + QStringLiteral("F");
    const QString unicode = QStringLiteral("₹ 100 — शुल्क 😀");
    addSetting(QStringLiteral("syx1"), markup, 7);
    addSetting(QStringLiteral("syx2"), lines);
    addSetting(QStringLiteral("syx3"), escape);
    addSetting(QStringLiteral("syx4"), unicode);
    addSetting(QStringLiteral("syx5"), QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::Int)));
    executeQuery(SqlFragment(
        QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod, timetaken_sec) VALUES (?, ?, ?), (?, ?, ?)"),
        {QStringLiteral("q1"), QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)), 1234567.125, QStringLiteral("q2"),
         QVariant(QMetaType(QMetaType::QDateTime)), QVariant(QMetaType(QMetaType::Double))}));

    // Names typed in any case are written as the schema spells them; an empty table is left out.
    setExportList({QStringLiteral("systun"), QStringLiteral("Data_Backup_Info"), QStringLiteral("comm_long_query")});
    const QString path = programFile(QStringLiteral("ExpSetting.xml"));
    ui().expectMessage(QStringLiteral("Data exported to ") + QDir::toNativeSeparators(path));
    exportTablesXml(false, QString());

    const QByteArray bytes = fileBytes(path);
    // The raw bytes are compared because the reader hides the declaration, the quote style and the
    // line ends.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tables>\r\n<Table Name='SYSTUN'>\r\n"
                                 "<Row id='1'>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</Row>\r\n</Table>\r\n</Tables>\r\n"));
    const QList<ReadTable> tables = readExport(bytes);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0].name, QStringLiteral("SYSTUN"));
    EXPECT_EQ(tables[1].name, QStringLiteral("COMM_LONG_Query"));

    const ReadTable& systun = tables[0];
    // Compared with the table's own count, not with the five rows added here, so any other rows in
    // it must be exported too.
    EXPECT_EQ(systun.rows.size(), static_cast<qsizetype>(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN"))));
    const ReadRow first = rowWhere(systun, QStringLiteral("code"), QStringLiteral("syx1"));
    QStringList names;
    for (const ReadField& f : first)
        names.append(f.name + u':' + QString::number(f.type));
    // One comparison covers which columns are written, their order and their type numbers. The
    // remarks column appears although no value was given for it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("code:200"), QStringLiteral("descr:200"), QStringLiteral("value:200"),
                                  QStringLiteral("type:129"), QStringLiteral("pos:3"), QStringLiteral("remarks:200")}));
    EXPECT_EQ(valueOf(first, QStringLiteral("descr")), markup);
    EXPECT_EQ(valueOf(first, QStringLiteral("pos")), QStringLiteral("7"));
    EXPECT_EQ(valueOf(rowWhere(systun, QStringLiteral("code"), QStringLiteral("syx2")), QStringLiteral("descr")), lines);
    EXPECT_EQ(valueOf(rowWhere(systun, QStringLiteral("code"), QStringLiteral("syx3")), QStringLiteral("descr")), escape);
    EXPECT_EQ(valueOf(rowWhere(systun, QStringLiteral("code"), QStringLiteral("syx4")), QStringLiteral("descr")), unicode);
    const ReadRow nulls = rowWhere(systun, QStringLiteral("code"), QStringLiteral("syx5"));
    // Nulls are written as the zero of their type: empty text here, 0 for numbers and 1899-12-30
    // at midnight for the date below.
    EXPECT_EQ(valueOf(nulls, QStringLiteral("descr")), QString());
    EXPECT_EQ(valueOf(nulls, QStringLiteral("pos")), QStringLiteral("0"));

    const ReadTable& slow = tables[1];
    ASSERT_EQ(slow.rows.size(), 2);
    const ReadRow q1 = rowWhere(slow, QStringLiteral("qry"), QStringLiteral("q1"));
    EXPECT_EQ(valueOf(q1, QStringLiteral("lastmod")), QStringLiteral("2024-01-05 09:05:07"));
    // The fraction .125 is exact in binary, so the text must match to the last digit, with no
    // exponent or digit grouping.
    EXPECT_EQ(valueOf(q1, QStringLiteral("timetaken_sec")), QStringLiteral("1234567.125"));
    const ReadRow q2 = rowWhere(slow, QStringLiteral("qry"), QStringLiteral("q2"));
    EXPECT_EQ(valueOf(q2, QStringLiteral("lastmod")), QStringLiteral("1899-12-30 00:00:00"));
    EXPECT_EQ(valueOf(q2, QStringLiteral("timetaken_sec")), QStringLiteral("0"));
    EXPECT_EQ(q2.size(), 4);   // the hidden row key is not exported
}

TEST_F(XmlExportTest, TypedTableNameMustBeATableOfTheSchema)
{
    // An unknown name, a path leading out of the folder, a second statement after a real name, and
    // a real name with a file ending: each must be refused with the name quoted as typed.
    for (const char* typed : {"NO_SUCH_TABLE", "../SYSTUN", "SYSTUN; DROP TABLE SYSTUN", "SYSTUN.xml"}) {
        ui().expectMessage(QStringLiteral("There is no table named \"%1\"").arg(QString::fromUtf8(typed)));
        exportTableXml(QString::fromUtf8(typed));
    }
    EXPECT_TRUE(QDir(programFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());

    // A table of the schema, typed in another case: its file is named as the schema spells it,
    // and a second export replaces the first.
    const QString path = programFile(QStringLiteral("SYSTUN.xml"));
    addSetting(QStringLiteral("syx1"), QStringLiteral("first"));
    ui().expectMessage(QStringLiteral("Data exported to ") + QDir::toNativeSeparators(path));
    exportTableXml(QStringLiteral(" systun "));
    // value(0) gives an empty table when the export holds none, so the comparison fails instead of
    // the index. Had the second export been appended to the first, the file would have two roots
    // and readExport would report it.
    const qsizetype before = readExport(fileBytes(path)).value(0).rows.size();
    addSetting(QStringLiteral("syx2"), QStringLiteral("second"));
    ui().expectMessage(QStringLiteral("Data exported to ") + QDir::toNativeSeparators(path));
    exportTableXml(QStringLiteral("SYSTUN"));
    EXPECT_EQ(readExport(fileBytes(path)).value(0).rows.size(), before + 1);

    // A table without rows gives the bare list.
    ui().expectMessage(QStringLiteral("Data exported to "));
    exportTableXml(QStringLiteral("data_backup_info"));
    EXPECT_EQ(fileBytes(programFile(QStringLiteral("Data_Backup_Info.xml"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tables>\r\n</Tables>\r\n"));
}

TEST_F(XmlExportTest, BlankNameFallsBackToTheExportList)
{
    // One message for each of the two calls below. The second call passes a table name, yet with
    // the list empty that name is not exported.
    ui().expectMessage(QStringLiteral("Please select atleast one table in export"))
        .expectMessage(QStringLiteral("Please select atleast one table in export"));
    exportTableXml(QStringLiteral("  "));
    exportTablesXml(false, QStringLiteral("SYSTUN"));
    EXPECT_TRUE(QDir(programFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());

    setExportList({QStringLiteral("SYSTUN")});
    addSetting(QStringLiteral("syx1"), QStringLiteral("listed"));
    ui().expectMessage(QStringLiteral("ExpSetting.xml"));
    // A null name acts like the blank one, but now the list has a table, and the result goes to
    // ExpSetting.xml rather than a file named after the table.
    exportTableXml(QString());
    EXPECT_EQ(readExport(fileBytes(programFile(QStringLiteral("ExpSetting.xml")))).value(0).name, QStringLiteral("SYSTUN"));
}

TEST_F(XmlExportTest, FailuresAreShownAndLeaveTheOldFile)
{
    const QString path = programFile(QStringLiteral("ExpSetting.xml"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    // Closing flushes the text to disk, so the export meets a complete old file.
    old.close();

    // A table the schema knows but the database lacks: the read fails after the first table was
    // written, and the half-written export never replaces the old file.
    schema().add(TableDef::make(QStringLiteral("XMLNOTCREATED"), {QStringLiteral("code,code varchar(8) null")}));
    addSetting(QStringLiteral("syx1"), QStringLiteral("written first"));
    // The order matters: SYSTUN has rows to write before the missing table makes the read fail.
    // The other way round, nothing would be half written.
    setExportList({QStringLiteral("SYSTUN"), QStringLiteral("XMLNOTCREATED")});
    ui().expectMessage(QStringLiteral("The data could not be exported. "));
    exportTablesXml(false, QString());
    EXPECT_EQ(fileBytes(path), QByteArray("previous export"));

    // A file that cannot be created (a folder stands in its place).
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("SYSTUN.xml"))));
    ui().expectMessage(QStringLiteral("The data could not be exported. "));
    exportTableXml(QStringLiteral("SYSTUN"));
}

}  // namespace
}  // namespace vitalora::test
