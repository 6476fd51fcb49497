// The admitted patient's cover page and admission form: layout files whose report-header texts
// beginning with "{" are expanded as templates when the viewer formats them; plain texts stay.

#include "../printing/pdf_text.h"
#include "ipd_test_data.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/admission/patient_document_forms.h"
#include "printing/page_painter.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_viewer.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Every test begins with one saved admission and works on its number. The tests write a small
// layout file, let a form load it, and read the result from the viewer's page model; the last test
// also writes that model to a PDF and measures the words in it.
class PatientDocumentsTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        IpdAdmission a = newAdmission();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty registration number.
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno;
    }

    // The second text contains braces but does not begin with one, so it must be printed unchanged
    // beside the expanded template.
    static void writeLayout(const QString& path, const char* templateText)
    {
        Report layout;
        Section& header = layout.Areas(QStringLiteral("RH")).Sections(1);
        header.AddTextObject(QString::fromLatin1(templateText), 100, 300);
        header.AddTextObject(QStringLiteral("Plain {text}"), 100, 600);
        saveReportFile(layout, path);
    }

    // Collects the items of all pages in order, without filtering, so comparing the whole list
    // also catches an item that should not be there.
    static QStringList printed(ReportViewer* viewer)
    {
        QStringList texts;
        for (const PrintedPage& page : viewer->pages().pages)
            for (const PageItem& item : page.items)
                texts << item.text.trimmed();
        return texts;
    }

    QString patno;
};

TEST_F(PatientDocumentsTest, TheCoverPageExpandsTheHeaderTemplatesFromTheRegistration)
{
    // The form is given no path; it finds the layout by this name in the program folder.
    const QString path = QDir(programFolder()).filePath(QStringLiteral("COVERP.RPT"));
    writeLayout(path, "{[consinch]}");
    {
        // The inner scope destroys the form before its layout file is removed.
        frmregistration form;
        form.Text1->setText(patno);
        form.cmdpreview->click();
        EXPECT_EQ(printed(form.CRViewer1), (QStringList{"C1", "Plain {text}"}));
        EXPECT_FALSE(form.cmdpreview->isEnabled()) << "one preview per opening";
    }
    QFile::remove(path);
}

TEST_F(PatientDocumentsTest, TheAdmissionFormHandsTheAdmissionsNamesToItsTemplates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adm.rpt"));
    // Here the value comes from the variables the form passes along, the same "Bed R101" that
    // admissionFormVariables returns for RoomNo below.
    writeLayout(path, "{'M^RoomNo'}");
    frmcrconsentform form;
    form.location = path;
    form.patno = patno;
    form.load();
    EXPECT_EQ(printed(form.CRViewer1), (QStringList{"Bed R101", "Plain {text}"}));

    // With 0 years, 6 months and 3 days the age becomes " 6Mon 3Dys": the zero years are left out
    // and the leading space stays.
    executeQuery(SqlFragment(QStringLiteral("update PATIENT set Age = 0, Mons = 6, Days = 3")));
    const auto vars = admissionFormVariables(patno);
    QStringList names, values;
    for (const auto& [name, value] : vars) {
        names << name;
        values << value;
    }
    EXPECT_EQ(names, (QStringList{"REFFBY", "consinch", "age", "RoomNo", "ROOMTYP", "PANEL"}));
    // The variable consinch holds the consultant's name, "Dr One", whereas the field [consinch] on
    // the cover page gives the code C1.
    EXPECT_EQ(values, (QStringList{"Dr One", "Dr One", " 6Mon 3Dys", "Bed R101", "General ward", ""}));

    const auto none = admissionFormVariables(QStringLiteral("IP09999"));
    for (const auto& [name, value] : none)
        EXPECT_TRUE(value.isEmpty()) << name.toStdString() << " of an unknown registration";
}

// A name of 25 "W" in a growing cell 1500 twips wide: the word breaks at the cell's edge onto lines
// below it, the cell grows to hold them, and in the PDF every letter stands inside the cell.
TEST_F(PatientDocumentsTest, ANameWiderThanItsCellBreaksOntoTheLinesBelowIt)
{
    // Without a space in it, the name can only be broken inside the word.
    const QString name(25, u'W');
    executeQuery(SqlFragment(
        QStringLiteral("update PATIENT set Name = ? where code = (select pcode from BILLS where patno = ?)"),
        {name, patno}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adm.rpt"));
    {
        Report layout;
        ReportObject& cell =
            layout.Areas(QStringLiteral("RH")).Sections(1).AddTextObject(QStringLiteral("{[name]}"), 720, 300);
        cell.Width = 1500;
        cell.CanGrow = true;
        saveReportFile(layout, path);
    }
    // The form keeps only a pointer to this recordset, so it is declared first and outlives the
    // form.
    const Recordset patient = openRecordset(SqlFragment(
        QStringLiteral("select p.name from PATIENT p, BILLS b where p.code = b.pcode and b.patno = ?"), {patno}));
    frmcrconsentform form;
    form.location = path;
    form.patno = patno;
    form.rs = &patient;
    form.load();
    const PageModel& model = form.CRViewer1->pages();
    ASSERT_FALSE(model.pages.isEmpty());
    const PageItem* drawn = nullptr;
    // The page model keeps the name whole in one item; the break shows only in the item's height
    // and in the PDF.
    for (const PageItem& item : model.pages.first().items)
        if (item.text == name)
            drawn = &item;
    ASSERT_NE(drawn, nullptr) << "the name is expanded into the cell";
    EXPECT_GE(drawn->rect.height(), 3 * lineHeight(drawn->font)) << "the cell grows to the lines of the broken word";

    const QString pdf = dir.filePath(QStringLiteral("adm.pdf"));
    writePdf(model, pdf);
    const QList<PdfWord> words = pdfWords(pdf);
    QString letters;
    QSet<int> rows;
    // The page model measures in twips and the PDF in points, 20 twips to a point, so the cell of
    // 1500 twips is 75 points wide.
    const double left = drawn->rect.left() / 20.0, right = (drawn->rect.left() + drawn->rect.width()) / 20.0;
    for (const PdfWord& w : words) {
        letters += w.text;
        // Rounding the top edge to whole points lets pieces of the same line count as one row.
        rows.insert(qRound(w.yMin));
        EXPECT_GE(w.xMin, left - 0.5) << w.text.toStdString();
        EXPECT_LE(w.xMax, right + 0.5) << w.text.toStdString() << " runs past the cell's right edge";
    }
    // All letters are alike, so this proves that 25 were printed, none lost or doubled, but not
    // their order.
    EXPECT_EQ(letters, name) << "every letter printed once";
    EXPECT_GE(rows.size(), 3) << "on lines one below the other";
}

} // namespace
} // namespace vitalora::test
