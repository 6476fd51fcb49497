#pragma once
// The discharge summary's test data: a discharged patient (IP001, ASHA RAO, 45, F, her guardian,
// consultant, unit and a room in the general ward), a registration still in the ward (IP002), and
// helpers that drive the rich-text editor and read stored rows back.

#include "support/test_database.h"

#include "clinical/rich_text_editor_form.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "masters/opened_forms.h"

#include <QDateTime>
#include <QTest>
#include <QTextEdit>

namespace vitalora::test {

inline void dischargeSql(const char* text, const QVariantList& values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), values));
}

// The masters and the two registrations.
inline void writeDischargeData()
{
    dischargeSql("insert into PATIENT (code, Name, age, Sex, gname, fpre) values ('P1', 'Asha Rao', 45, 'F', "
                 "'Ravi Rao', '')");
    dischargeSql("insert into PATIENT (code, Name, age, Sex) values ('P2', 'Mohan Das', 60, 'M')");
    dischargeSql("insert into CONSMAST (code, Name) values ('C1', 'DR MEHTA')");
    dischargeSql("insert into DMAST (code, name, Main) values ('MED', 'MEDICINE', 'N')");
    dischargeSql("insert into RTYPE (code, name) values ('GW', 'GENERAL WARD')");
    dischargeSql("insert into ROOMMAST (code, name, rtype) values ('R101', 'BED 101', 'GW')");
    dischargeSql("insert into BILLS (Patno, typ, Pcode, consinch, dept, discharge, admission, disdate, billno) "
                 "values ('IP001', 'I', 'P1', 'C1', 'MED', 'Y', ?, ?, 'B001')",
                 {QDateTime(QDate(2024, 3, 15), QTime(9, 0)), QDateTime(QDate(2024, 3, 20), QTime(11, 30))});
    dischargeSql("insert into BILLS (Patno, typ, Pcode, consinch, discharge, admission) "
                 "values ('IP002', 'I', 'P2', 'C1', 'N', ?)",
                 {QDateTime(QDate(2024, 3, 18), QTime(10, 0))});
    dischargeSql("insert into BILLTR (patno, sno, icode, power, qty, fromdate) values ('IP001', '1', 'R101', 'R101', 1, ?)",
                 {QDateTime(QDate(2024, 3, 15), QTime(9, 0))});
}

// An RTF document of one paragraph.
inline QString rtfDocument(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + body + QStringLiteral("\\par}");
}

// The editor, opened by the next button or double-click: types the text at the end and presses
// OK (F8).
inline void expectEditorTyping(ScriptedForms& modal, const QString& typed, QString* caption = nullptr)
{
    modal.expectForm(QStringLiteral("frmRichtxt"), [typed, caption](QWidget* w) {
        auto* form = qobject_cast<frmRichtxt*>(w);
        ASSERT_NE(form, nullptr);
        if (caption)
            *caption = form->windowTitle();
        form->RTB1->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->RTB1, typed);
        QTest::keyClick(form->RTB1, Qt::Key_F8);
        if (form->isVisible())
            form->close();
    });
}

// One column of the registration's stored summary, as stored.
inline QString storedSummary(Connection& c, const QString& patno, const QString& column)
{
    const Recordset rs =
        c.select(SqlFragment(QStringLiteral("select %1 from DischargeSummary where patno = ?").arg(column), {patno}));
    return rs.eof() ? QStringLiteral("<no row>") : nullToText(rs.value(0));
}

}  // namespace vitalora::test
