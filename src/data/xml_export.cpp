/*
 * Copies whole database tables into an XML file in the program folder. exportTablesXml collects
 * the table names, matches them to the schema and tells the user how it went, while writeTablesXml
 * reads the rows and passes every exported value through fieldElement, which picks plain CDATA or
 * base64. Failures travel up from the writer as Error and become messages in exportTablesXml. The
 * output goes through a QSaveFile, so the target file changes only at the final commit.
 */
#include "data/xml_export.h"
#include "data/private_files.h"

#include "data/ado_types.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>

namespace vitalora {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString attributeText(const QString& text)
{
    QString out = text;
    // The ampersand has to go first: replaced later, it would also hit the entities made by the
    // other steps and turn "&lt;" into "&amp;lt;".
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    // The format quotes its attributes with apostrophes, so a bare one in a name would end the
    // attribute early.
    out.replace(u'\'', QStringLiteral("&apos;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

// Whether an XML reader gives the text back exactly: no control character but tab and line feed
// (a carriage return would come back as a line feed), no lone surrogate, no U+FFFE or U+FFFF.
bool travelsAsText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != 0x09 && c != 0x0a)
            return false;
        if (c == 0xfffe || c == 0xffff)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            // Steps over the low half of a valid pair; otherwise the next turn would take it for a
            // lone surrogate and reject the text.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QString numberText(const QVariant& value, int type)
{
    if (!isDecimalType(type)) {
        bool whole = false;
        const qlonglong n = value.toLongLong(&whole);
        // A Double is kept off this path because QVariant converts it to a whole number and still
        // reports success, so 2.5 would lose its fraction. Other whole numbers stay integers all
        // the way, which keeps digits that a double cannot hold.
        if (whole && value.typeId() != QMetaType::Double)
            return QString::number(n);
    }
    const double number = toNumber(value);
    // Negative zero also compares equal to 0, so it is written as "0" and not "-0".
    if (number == 0)
        return QStringLiteral("0");
    // The shortest form prints the fewest digits that read back as the same double, so 0.1 stays
    // "0.1"; the 'f' format rules out an exponent.
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

QString valueText(const QVariant& value, int type)
{
    if (isDateType(type))
        return toDateValue(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (isNumericType(type))
        return numberText(value, type);
    // Null and empty are caught before toNumber, so an unanswered Yes/No field stays distinct from
    // "False".
    if (type == ado::adBoolean)
        return isNull(value) || isEmpty(value) ? QString() : nullToText(QVariant(toNumber(value) != 0));
    return nullToText(value);
}

QByteArray fieldElement(const Field& field, const QVariant& value)
{
    const QString text = valueText(value, field.type);
    QString out = QStringLiteral("<Fld Name='") + attributeText(field.name) + QStringLiteral("' Type='") +
                  QString::number(field.type) + u'\'';
    if (travelsAsText(text)) {
        QString cdata = text;
        // For a]]>b the first section holds a]] and the second >b; neither contains the closing
        // mark, and joining them gives the value back.
        cdata.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        out += QStringLiteral("><![CDATA[") + cdata;
    } else {
        // Base64 text has no "]" in it, so this branch needs no splitting.
        out += QStringLiteral(" Enc='base64'><![CDATA[") + QString::fromLatin1(text.toUtf8().toBase64());
    }
    out += QStringLiteral("]]></Fld>");
    return out.toUtf8();
}

void writeLine(QSaveFile& file, const QByteArray& line)
{
    // The results of the writes are not looked at here: QSaveFile remembers a write error, and
    // commit() then returns false.
    file.write(line);
    file.write(kLineEnd);
}

}  // namespace

std::shared_ptr<Collection<QString>>& exportList()
{
    // One list for the whole program; the reference lets a caller replace the pointer itself as
    // well as change the list behind it.
    static std::shared_ptr<Collection<QString>> list;
    return list;
}

void writeTablesXml(const QString& path, const QStringList& tables)
{
    // If a read throws before commit(), the destructor discards the temporary file and the target
    // keeps its old content.
    QSaveFile file(path);
    if (!openOwnerOnly(file, QIODevice::WriteOnly))
        throw Error(err::InvalidProcedureCall, QStringLiteral("%1: %2").arg(path, file.errorString()),
                    QStringLiteral("exportTablesXml"));
    writeLine(file, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    writeLine(file, QByteArrayLiteral("<Tables>"));
    for (const QString& table : tables) {
        // The name is the schema's own (bare, so that the fields take their types from the schema).
        Recordset rs = openRecordset(QStringLiteral("select * from ") + table);
        if (rs.recordCount() == 0)
            continue;
        writeLine(file, (QStringLiteral("<Table Name='") + attributeText(table) + QStringLiteral("'>")).toUtf8());
        // Password settings never leave the database.
        const bool settings = table.compare(QStringLiteral("SYSTUN"), Qt::CaseInsensitive) == 0;
        qsizetype number = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The skip comes before the row number is raised, so the ids stay without gaps: with
            // the second of three rows left out, the others are numbered 1 and 2.
            if (settings && isPasswordSetting(nullToText(rs.value(QStringLiteral("code")))))
                continue;
            writeLine(file, QStringLiteral("<Row id='%1'>").arg(++number).toUtf8());
            QByteArray line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Field& field = rs.field(i);
                if (field.type == ado::adLongVarBinary)
                    continue;
                line += fieldElement(field, rs.value(i));
            }
            writeLine(file, line + QByteArrayLiteral("</Row>"));
        }
        writeLine(file, QByteArrayLiteral("</Table>"));
    }
    writeLine(file, QByteArrayLiteral("</Tables>"));
    if (!file.commit())
        throw Error(err::InvalidProcedureCall, QStringLiteral("%1: %2").arg(path, file.errorString()),
                    QStringLiteral("exportTablesXml"));
}

void exportTablesXml(bool oneTable, const QString& table)
{
    try {
        QStringList names;
        const bool single = oneTable && !table.trimmed().isEmpty();
        if (single) {
            names.append(table);
        } else {
            const auto& list = exportList();
            if (!list || list->isEmpty()) {
                msgBox(QStringLiteral("Please select atleast one table in export"));
                return;
            }
            for (const auto& entry : *list)
                names.append(entry.value);
        }
        // Only tables of the schema are read: a typed name never reaches a statement or a path.
        QStringList registered;
        // All names are resolved before the file is opened, so an unknown third name stops the
        // export before anything is written for the first two.
        for (const QString& name : names) {
            const TableDef* def = dbConnection().findTable(name);
            if (!def) {
                msgBox(QStringLiteral("There is no table named \"%1\" in this database. Nothing was exported.")
                           .arg(name.trimmed()),
                       MsgButtons::Ok, MsgIcon::Exclamation);
                return;
            }
            registered.append(def->name);
        }
        const QString path =
            programFile(single ? registered.first() + QStringLiteral(".xml") : QStringLiteral("ExpSetting.xml"));
        writeTablesXml(path, registered);
        msgBox(QStringLiteral("Data exported to ") + QDir::toNativeSeparators(path));
    } catch (const Error& e) {
        msgBox(QStringLiteral("The data could not be exported. ") + e.description(), MsgButtons::Ok, MsgIcon::Critical);
    }
}

void exportTableXml(const QString& table)
{
    exportTablesXml(true, table);
}

}  // namespace vitalora
