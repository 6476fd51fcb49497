#pragma once
// Rows of a test hospital written straight into its tables, for tests that need data on file
// before they drive a form or run a report: a registration (BILLS), a bill line (BILLTR), a
// payment (PAYMENT) and the few masters they name. Each builder starts from the values most tests
// take, so a test names only what it is about; set() overrides or adds any column. Every value is
// bound; write() inserts the row on the test's database.
//
//   registrationRow("I1", "I", stamp(2026, 3, 1)).set("Panel", "CGHS").write();
//   billLineRow("I1", "1", "PHYS", 400, stamp(2026, 3, 1, 11)).set("consp", 10).write();
//   paymentRow("R001", "I1", "A", 300, stamp(2026, 3, 2)).write();

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace vitalora::test {

// A moment of the test calendar (no time zone, no today).
QDateTime stamp(int year, int month, int day, int hour = 10, int minute = 0, int second = 0);
// A moment of March 2026, the month most report tests are set in.
inline QDateTime inMarch(int day, int hour = 10, int minute = 0, int second = 0)
{
    return stamp(2026, 3, day, hour, minute, second);
}

// A typed null for a column (a text column's NULL, not an empty text).
QVariant nullText();

// The rows a select gives, each as one text of its cells (the surrogate key left out), every cell
// named in lower case and told apart: Null, a number to the last bit (in its shortest text that
// reads back as the same double), a date-time to the millisecond, a text untrimmed. For holding a
// work table filled one way equal to the same table filled another, or stored rows equal to the
// values a test keeps for them on either engine.
QStringList cellsOf(const QString& select);

// Texts one to a line, for comparing lists of rows so that a failure shows which rows differ.
std::string asLines(const QStringList& texts);
std::string asLines(const std::vector<const char*>& texts);

class TableRow {
public:
    explicit TableRow(QString table);

    // Sets a column (a column already set takes the new value).
    TableRow& set(const QString& column, const QVariant& value);
    TableRow& set(const char* column, const QVariant& value) { return set(QString::fromLatin1(column), value); }
    TableRow& set(const char* column, const char* text) { return set(column, QVariant(QString::fromUtf8(text))); }
    QVariant value(const QString& column) const;

    // Inserts the row on the test's database (an error fails the test where it is raised).
    void write() const;

private:
    QString table_;
    QList<QPair<QString, QVariant>> columns_;
};

// A registration of kind typ ("O" OPD card, "G" OPD bill, "I" admission, ...) dated and admitted
// when: patient P1, consultant DR1, no panel, not discharged, every amount 0.
TableRow registrationRow(const QString& patno, const QString& typ, const QDateTime& when);
// A discharged registration: the registration row of registrationRow with its discharge.
TableRow dischargedRow(const QString& patno, const QString& typ, const QDateTime& admitted, const QDateTime& discharged,
                       const QString& billno);
// A service line of quantity 1 at amount amt, no concession, not a room, dated when.
TableRow billLineRow(const QString& patno, const QString& sno, const QString& icode, double amt, const QDateTime& when);
// A live cash payment of kind ptype (A advance, P payment, RF refund, CR credit note ...) dated when;
// its serial is the next of the registration's.
TableRow paymentRow(const QString& rectno, const QString& patno, const QString& ptype, double amt,
                    const QDateTime& when);
// A patient of the patient master.
TableRow patientRow(const QString& code, const QString& name);

}  // namespace vitalora::test
