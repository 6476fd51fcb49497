/*
 * Collects column values in a TableRow, writes them as one bound insert, and reads rows back as
 * comparable text. The row builders return a filled TableRow, so nothing is inserted until write()
 * is called; paymentRow alone queries the database while building. cellsOf and asLines serve the
 * other end, turning stored rows into text that a failed comparison can show.
 */
#include "support/hospital_rows.h"

#include "data/queries.h"
#include "data/conversions.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/sql_fragment.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace vitalora::test {

QDateTime stamp(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

TableRow::TableRow(QString table) : table_(std::move(table)) {}

// The search ignores case, so setting patno replaces the value under Patno instead of naming the
// column twice in the insert. The first spelling and place are kept.
TableRow& TableRow::set(const QString& column, const QVariant& value)
{
    for (auto& [name, stored] : columns_) {
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            stored = value;
            return *this;
        }
    }
    columns_.append({column, value});
    return *this;
}

QVariant TableRow::value(const QString& column) const
{
    for (const auto& [name, stored] : columns_)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return stored;
    // An invalid QVariant means that the column was never set; one set to nullText() gives a null
    // that still has the text type.
    return {};
}

void TableRow::write() const
{
    QStringList names;
    QStringList places;
    QVariantList values;
    // One pass fills the three lists, so that the nth name, mark and value belong together: code
    // and Name give (code, Name) values (?, ?). The table and column names become part of the
    // statement's text; just the values are bound.
    for (const auto& [name, value] : columns_) {
        names.append(name);
        places.append(QStringLiteral("?"));
        values.append(value);
    }
    executeQuery(SqlFragment(QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(table_, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                             values));
}

TableRow registrationRow(const QString& patno, const QString& typ, const QDateTime& when)
{
    TableRow row(QStringLiteral("BILLS"));
    row.set("Patno", patno)
        .set("typ", typ)
        .set("Pcode", "P1")
        .set("bdate", when)
        .set("admission", when)
        .set("consinch", "DR1")
        .set("Panel", "")
        .set("discharge", "N")
        .set("totalamt", 0.0)
        .set("dptcons", 0.0)
        .set("consa", 0.0)
        .set("amt", 0.0);
    return row;
}

TableRow dischargedRow(const QString& patno, const QString& typ, const QDateTime& admitted, const QDateTime& discharged,
                       const QString& billno)
{
    TableRow row = registrationRow(patno, typ, admitted);
    row.set("discharge", "Y").set("disdate", discharged).set("billno", billno);
    return row;
}

TableRow billLineRow(const QString& patno, const QString& sno, const QString& icode, double amt, const QDateTime& when)
{
    TableRow row(QStringLiteral("BILLTR"));
    // With a quantity of 1, rate and amt are the same figure; a test that overrides one must set
    // the other too if they are to agree.
    row.set("Patno", patno)
        .set("sno", sno)
        .set("icode", icode)
        .set("power", "")
        .set("fromdate", when)
        .set("todate", when)
        .set("bdate", when)
        .set("qty", 1.0)
        .set("rate", amt)
        .set("amt", amt)
        .set("consp", 0.0)
        .set("adate", "Y");
    return row;
}

TableRow paymentRow(const QString& rectno, const QString& patno, const QString& ptype, double amt,
                    const QDateTime& when)
{
    // Read when the row is built, not when it is written: write one payment before building the
    // next of the same registration, or both get the same sno.
    const Recordset last = openRecordset(
        SqlFragment(QStringLiteral("select max(sno) from PAYMENT where Patno = ?"), {patno}));
    // max over no rows gives one row holding Null, which toInt reads as 0, so a first payment gets
    // 1; after a highest sno of 3 comes 4.
    const int sno = last.eof() ? 1 : last.value(0).toInt() + 1;
    TableRow row(QStringLiteral("PAYMENT"));
    row.set("Patno", patno)
        .set("sno", sno)
        .set("paymode", "C")
        .set("rectno", rectno)
        .set("ptype", ptype)
        .set("amt", amt)
        .set("Bdate", when)
        .set("cancel", nullText());
    return row;
}

TableRow patientRow(const QString& code, const QString& name)
{
    TableRow row(QStringLiteral("PATIENT"));
    row.set("code", code).set("Name", name);
    return row;
}

QStringList cellsOf(const QString& select)
{
    QStringList rows;
    for (Recordset rs = openRecordset(SqlFragment(select)); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString name = rs.field(i).name.toLower();
            if (name.compare(QLatin1String(kSurrogateKey), Qt::CaseInsensitive) == 0)
                continue;
            const QVariant v = rs.value(i);
            // Null is tested first, as a null of type text would otherwise come out as an empty
            // text. Whole numbers and doubles share one form below, so 12 and 12.0 both read
            // amt=12.
            if (isNull(v))
                cells.append(name + QStringLiteral("=<null>"));
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                cells.append(name + u'=' + QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
            else if (v.typeId() == QMetaType::QDateTime)
                cells.append(name + u'=' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
            else
                cells.append(name + QStringLiteral("='") + v.toString() + u'\'');
        }
        rows.append(cells.join(u' '));
    }
    return rows;
}

std::string asLines(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

std::string asLines(const std::vector<const char*>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return asLines(list);
}

}  // namespace vitalora::test
