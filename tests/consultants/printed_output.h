#pragma once
// The outputs of the consultant reports read back in tests: what the text printer was given (the
// printer-ready dialog answered with "Save", the report saved to a file in the test's program
// folder, its bytes read back), and the text of a report written by the PDF writer.

#include "support/scripted_ui.h"

#include "consultants/consultant_reports.h"
#include "printing/text_print_forms.h"

#include <QByteArray>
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

// The pages of the report as the PDF writer writes it, through `pdftotext -layout`, pages apart by
// form feeds, the run date and time as "<now>".
QString pdfReportText(ConsultantReport& report);

}  // namespace vitalora::test
