#pragma once
// The outputs of the consultant reports read back in tests: what the text printer was given (the
// printer-ready dialog answered with "Save", the report saved to a file in the test's program
// folder, its bytes read back), and the text of a report written by the PDF writer.

#include "support/scripted_ui.h"

#include "printing/text_print_forms.h"
#include "reports/consultant_reports.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <functional>

#include <gtest/gtest.h>

namespace vitalora::test {

inline QByteArray printedToFile(ScriptedForms& modal, ScriptedDialogs& ui, const QString& path,
                                const std::function<void()>& run)
{
    registerTextPrintForms();
    modal.expectForm(QStringLiteral("fileName"), [](QWidget* form) { static_cast<fileName*>(form)->cmdSave->click(); });
    ui.expectSaveFile(path).expectMessage(QStringLiteral("The report was saved in "));
    run();
    modal.verifyDone();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The ground of a report test: the printer codes, the expression functions, the hospital's heading
// lines ("City Hospital", "MG Road"), the start-up margins, and the patients P1 Asha Rao, P2 Vijay
// Nair and P3 Meena Iyer.
void prepareReportGround();

// A receipt of the registration (paid in cash, dated 2 March 2026 unless told).
void addPayment(const char* patno, int sno, const char* ptype, double amt, const char* cancel = "",
                const QDateTime& when = QDateTime(QDate(2026, 3, 2), QTime(10, 0)));

// The pages of the report as the PDF writer writes it, through `pdftotext -layout`, pages apart by
// form feeds, the run date and time as "<now>".
QString pdfReportText(ConsultantReport& report);

}  // namespace vitalora::test
