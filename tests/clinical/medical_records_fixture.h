#pragma once
// The medical records' test data: a discharged in-patient IP001 (Asha Rao, admitted 01/03/2024
// 9:00, discharged 06/03/2024 11:30, five days, status "RW"), IP002 still in the ward, two
// consultants, three room types (PVT and SEMI share the name PRIVATE), ICD codes, clinical heads
// (pulse and temperature of type C, one each of I, O, M, N) and medicines.

#include "support/test_database.h"

#include "data/queries.h"
#include "data/recordset.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {

inline void recordSql(const char* text, const QVariantList& values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), values));
}

inline void writeMedicalRecordData()
{
    recordSql("insert into PATIENT (code, Name, age, Sex, addr1, addr2, city, state) values "
              "('P1', 'Asha Rao', 45, 'F', '12 MG Road', 'Camp', 'Pune', 'MH'), ('P2', 'Mohan Das', 60, 'M', '', '', "
              "'', '')");
    recordSql("insert into PATSTATUS (code, name) values ('RW', 'Recovered Well')");
    recordSql("insert into CONSMAST (code, Name) values ('C1', 'DR MEHTA'), ('C2', 'DR IYER')");
    recordSql("insert into RTYPE (code, name, orderno) values ('GW', 'GENERAL', 1), ('PVT', 'PRIVATE', 2), "
              "('SEMI', 'PRIVATE', 3)");
    recordSql("insert into ICDMAST (code, Name) values ('A01', 'Typhoid fever'), ('B02', 'Zoster'), "
              "('J18', 'Pneumonia')");
    recordSql("insert into BILLS (Patno, typ, Pcode, cons, discharge, admission, disdate, nodays, patstatus, billno) "
              "values ('IP001', 'I', 'P1', 'C1', 'Y', ?, ?, 5, 'RW', 'B001')",
              {QDateTime(QDate(2024, 3, 1), QTime(9, 0)), QDateTime(QDate(2024, 3, 6), QTime(11, 30))});
    recordSql("insert into BILLS (Patno, typ, Pcode, cons, discharge, admission) values ('IP002', 'I', 'P2', 'C2', "
              "'N', ?)",
              {QDateTime(QDate(2024, 3, 18), QTime(10, 0))});
    recordSql("insert into CLINICM (code, Name, typ) values ('PUL', 'Pulse', 'C'), ('TMP', 'Temperature', 'C'), "
              "('IN', 'Oral intake', 'I'), ('OUT', 'Urine', 'O'), ('MED', 'Medicine', 'M'), ('NOTE', 'Note', 'N')");
    recordSql("insert into MEDIMAST (code, Name) values ('M1', 'PARACETAMOL'), ('M2', 'AMOXYCILLIN')");
}

inline QStringList storedRows(const char* sql, const QVariantList& values = {})
{
    QStringList rows;
    for (Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(sql), values)); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            cells.append(v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString().trimmed());
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Types into a grid cell as a clerk does: the cell made current, the text typed (the first
// character opens the editor), Enter ends the edit.
inline void typeCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid) << "no editor opened on " << row << "," << column;
    QTest::keyClicks(editor, text.mid(1));
    // Enter ends the edit; in a note of several lines it starts a new line, and leaving the note
    // for its grid ends the edit.
    if (qobject_cast<QPlainTextEdit*>(editor))
        grid->setFocus();
    else
        QTest::keyClick(editor, Qt::Key_Return);
}

// Opens the date editor of a cell with Enter, sets the date in it and ends the edit with Enter.
inline void typeDateCell(QTableWidget* grid, int row, int column, const QDate& date)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* editor = qobject_cast<QDateEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no date editor on " << row << "," << column;
    editor->setDate(date);
    QTest::keyClick(editor, Qt::Key_Return);
}

inline QString cellOf(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace vitalora::test
