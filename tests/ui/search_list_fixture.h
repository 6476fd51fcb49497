/*
 * Fills the department table with six known rows before each test and gives tests a way to add
 * rows and to read the codes back in recordset order. The codes and names sort alike, while ordno
 * gives another order, so a change of order shows in the codes.
 */
#pragma once
// Departments to list, for the search-list and code-lookup tests.

#include "support/test_database.h"

#include "data/queries.h"

namespace vitalora::test {

class DepartmentsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
        addDepartment(QStringLiteral("D01"), QStringLiteral("Cardiology"), 3);
        addDepartment(QStringLiteral("D02"), QStringLiteral("Casualty"), 1);
        addDepartment(QStringLiteral("D03"), QStringLiteral("Dental"), 2);
        addDepartment(QStringLiteral("D04"), QStringLiteral("ENT"), 5);
        addDepartment(QStringLiteral("D05"), QStringLiteral("General Ward"), 4);
        addDepartment(QStringLiteral("d06"), QStringLiteral("Gynaecology"), 6);
    }

    static void addDepartment(const QString& code, const QString& name, double ordno)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main, ordno) VALUES (?, ?, 'Y', ?)"),
                                 {code, name, ordno}));
    }
    // Leaves the recordset past its last row, so a test has to move it before reading a current
    // row.
    static QString codes(Recordset& rs)
    {
        QStringList all;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            all.append(rs.value(QStringLiteral("code")).toString());
        return all.join(QLatin1Char(' '));
    }
};

}  // namespace vitalora::test
