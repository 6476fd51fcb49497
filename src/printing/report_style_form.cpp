// The report style form.

#include "printing/report_style_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "printing/report_style.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>

namespace vitalora {

namespace {

// The position in this list is the case number in applyStyle, and the chosen text is what save
// stores as repstyl, so reordering or renaming entries affects both.
const QStringList kStyles = {QStringLiteral("Standard"), QStringLiteral("Diffrentiator"), QStringLiteral("Tabular"),
                             QStringLiteral("Professional"), QStringLiteral("Custom")};
// Index of "Custom" in kStyles; it has to move with that entry.
constexpr int kCustom = 4;

QFrame* sampleLine(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(x, y, w, h);
    line->setStyleSheet(QStringLiteral("background-color: black"));
    // Hidden explicitly, because a child that was not hidden would appear together with its
    // window.
    line->hide();
    return line;
}

// A band is a sample line made 18 high and recoloured. It is lowered behind its siblings so that
// the sample texts stay readable in front of it.
QFrame* sampleBand(QWidget* parent, const QString& name, int y, const QString& colour)
{
    QFrame* band = sampleLine(parent, name, 8, y, 300, 18);
    band->setStyleSheet(QStringLiteral("background-color: ") + colour);
    band->lower();
    return band;
}

// Gives the shortest usual form, up to six significant digits: 10 becomes "10" and 0.5 becomes
// "0.5".
QString marginText(double value)
{
    return QString::number(value);
}

}  // namespace

frmcustrep::frmcustrep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcustrep"));
    setWindowTitle(QStringLiteral("customize your report"));
    // The window deletes itself on closing, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    place(new QLabel(QStringLiteral("Customize report"), this), "Label31", 8, 4, 200);
    place(new QLabel(QStringLiteral("Select report style"), this), "Label32", 8, 32, 130);
    Combo1 = place(new QComboBox(this), "Combo1", 140, 30, 140, 24);
    Combo1->addItems(kStyles);
    place(new QLabel(QStringLiteral("Font"), this), "Label38", 8, 64, 130);
    Combo2 = place(new QComboBox(this), "Combo2", 140, 62, 140, 24);
    chkvline = place(new QCheckBox(QStringLiteral("Vertical lines"), this), "chkvline", 8, 96, 200);
    chkhline = place(new QCheckBox(QStringLiteral("Horizontal lines"), this), "chkhline", 8, 120, 200);
    Chkhglight = place(new QCheckBox(QStringLiteral("Highlighted"), this), "Chkhglight", 8, 144, 200);
    Chkdiff = place(new QCheckBox(QStringLiteral("Diffrentiate alternate rows"), this), "Chkdiff", 8, 168, 220);
    place(new QLabel(QStringLiteral("Use buttons to select border"), this), "Label34", 8, 196, 220);
    Command3 = button(QStringLiteral("-----"), "Command3", this);
    Command4 = button(QStringLiteral("|"), "Command4", this);
    Command5 = button(QStringLiteral("-----"), "Command5", this);
    Command6 = button(QStringLiteral("|"), "Command6", this);
    Command3->setGeometry(60, 220, 60, 22);
    Command4->setGeometry(20, 244, 30, 22);
    Command6->setGeometry(130, 244, 30, 22);
    Command5->setGeometry(60, 268, 60, 22);
    place(new QLabel(QStringLiteral("Page setup"), this), "Label40", 8, 300, 130);
    Text1 = edit(this, "Text1", 60, 324, 50);
    Text2 = edit(this, "Text2", 170, 324, 50);
    TEXT3 = edit(this, "TEXT3", 60, 350, 50);
    Text4 = edit(this, "Text4", 170, 350, 50);
    // These zeros stay in the boxes when no style has been stored.
    for (QLineEdit* margin : {Text1, Text2, TEXT3, Text4})
        margin->setText(QStringLiteral("0"));
    Cmdrestore = button(QStringLiteral("&Restore default"), "Cmdrestore", this);
    cmdOK = button(QStringLiteral("&Ok"), "cmdOK", this);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    Cmdrestore->setGeometry(8, 390, 120, 26);
    cmdOK->setGeometry(400, 390, 80, 26);
    cmdCancel->setGeometry(490, 390, 80, 26);

    // The sample report.
    auto* frame = place(new QFrame(this), "Frame1", 260, 30, 320, 270);
    frame->setFrameShape(QFrame::Box);
    place(new QLabel(QStringLiteral("Preview"), this), "Label33", 260, 8, 100);
    const QStringList heads = {QStringLiteral("Company Name"), QStringLiteral("Company Address"),
                               QStringLiteral("Report Heading"), QStringLiteral("Account"), QStringLiteral("Name"),
                               QStringLiteral("Amount"), QStringLiteral("Page 1")};
    const QStringList names = {QStringLiteral("Ajay"), QStringLiteral("Bhavna"), QStringLiteral("Chitra"),
                               QStringLiteral("Deepak"), QStringLiteral("Esha"), QStringLiteral("Farhan"),
                               QStringLiteral("Gita")};
    const QStringList amounts = {QStringLiteral("1000"), QStringLiteral("1100"), QStringLiteral("1000"),
                                 QStringLiteral("900"), QStringLiteral("950"), QStringLiteral("900"), QStringLiteral("900")};
    // Keeps the label in sampleLabels_ as well, since changefont reaches the sample's texts only
    // through that list.
    auto sample = [&](int index, const QString& text, int x, int y, int w) {
        auto* label = new QLabel(text, frame);
        label->setObjectName(QStringLiteral("Label%1").arg(index));
        label->setGeometry(x, y, w, 18);
        sampleLabels_.append(label);
    };
    sample(1, heads[0], 100, 2, 140);
    sample(2, heads[1], 100, 20, 140);
    sample(3, heads[2], 100, 38, 140);
    sample(4, heads[3], 12, 60, 70);
    sample(5, heads[4], 90, 60, 120);
    sample(6, heads[5], 230, 60, 70);
    sample(7, heads[6], 250, 2, 60);
    // Seven rows, 20 apart. Row i = 0 makes Label8, Label15 and Label22 at y = 80; row i = 6 makes
    // Label14, Label21 and Label28 at y = 200, so the numbers do not collide and Label29 is free
    // for the total.
    for (int i = 0; i < 7; ++i) {
        const int y = 80 + 20 * i;
        sample(8 + i, QString(QChar(u'A' + i)), 12, y, 70);
        sample(15 + i, names[i], 90, y, 120);
        sample(22 + i, amounts[i], 230, y, 70);
    }
    sample(29, QStringLiteral("Total"), 12, 222, 70);
    // A fixed text, not a computed sum: 1000 + 1100 + 1000 + 900 + 950 + 900 + 900 = 6750. It has
    // to be changed along with the amounts.
    sample(30, QStringLiteral("6750"), 230, 222, 70);
    verticalLines_ = {sampleLine(frame, QStringLiteral("Line1"), 8, 58, 1, 184), sampleLine(frame, QStringLiteral("Line2"), 86, 58, 1, 184),
                      sampleLine(frame, QStringLiteral("Line3"), 226, 58, 1, 184), sampleLine(frame, QStringLiteral("Line4"), 308, 58, 1, 184)};
    const char* rowLineNames[] = {"Line5", "Line6", "Line7", "Line18", "Line19", "Line20"};
    // Six lines separate seven rows. A row's labels are 18 high, so the first row ends just above
    // y = 99 and the second starts at 100.
    for (int i = 0; i < 6; ++i)
        rowLines_.append(sampleLine(frame, QString::fromLatin1(rowLineNames[i]), 8, 99 + 20 * i, 300, 1));
    // The bands use the y of the column headings (60) and of the total line (222).
    highlightBands_ = {sampleBand(frame, QStringLiteral("Shape1"), 60, QStringLiteral("#c0c0c0")),
                       sampleBand(frame, QStringLiteral("Shape2"), 222, QStringLiteral("#c0c0c0"))};
    // At y = 100, 140 and 180 the bands lie behind the second, fourth and sixth rows.
    alternateBands_ = {sampleBand(frame, QStringLiteral("Shape3"), 100, QStringLiteral("#e0e0e0")),
                       sampleBand(frame, QStringLiteral("Shape4"), 140, QStringLiteral("#e0e0e0")),
                       sampleBand(frame, QStringLiteral("Shape5"), 180, QStringLiteral("#e0e0e0"))};
    Line12 = sampleLine(frame, QStringLiteral("Line12"), 4, 56, 1, 190);
    Line13 = sampleLine(frame, QStringLiteral("Line13"), 4, 56, 308, 1);
    Line14 = sampleLine(frame, QStringLiteral("Line14"), 312, 56, 1, 190);
    Line24 = sampleLine(frame, QStringLiteral("Line24"), 4, 246, 308, 1);

    // The toggled signal also fires when code changes a box, so the style methods refresh the
    // sample through it too.
    for (QCheckBox* box : {chkvline, chkhline, Chkhglight, Chkdiff})
        connect(box, &QCheckBox::toggled, this, [this] { showSample(); });
    // Tests the line's own hidden flag. That flag is the only record of the border choice, and
    // save reads it back.
    auto toggle = [](QFrame* line) { return [line] { line->setVisible(line->isHidden()); }; };
    connect(Command3, &QPushButton::clicked, this, toggle(Line13));
    connect(Command4, &QPushButton::clicked, this, toggle(Line12));
    connect(Command5, &QPushButton::clicked, this, toggle(Line24));
    connect(Command6, &QPushButton::clicked, this, toggle(Line14));
    // The activated signal comes from the user's choice only. Code that sets an index in Combo1 or
    // Combo2 must call the matching method itself, as load does with setcustom and setstandard
    // with changefont.
    connect(Combo2, &QComboBox::activated, this, [this] { changefont(Combo2->currentText()); });
    connect(Combo1, &QComboBox::activated, this, [this](int position) {
        runHandler(this, QStringLiteral("frmcustrep.Combo1_Click"), [this, position] { applyStyle(position); });
    });
    connect(Cmdrestore, &QPushButton::clicked, this, [this] {
        if (!askYesNo(QStringLiteral("Are you sure you want to restore default settings"), {}, 2))
            return;
        // Changes the form only; the stored row stays until Ok. The button works only while
        // custom_ is true, so setstandard leaves the detail controls enabled and Combo1 keeps its
        // entry.
        setstandard();
        for (QLineEdit* margin : {Text1, Text2, TEXT3, Text4})
            margin->setText(QStringLiteral("0"));
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("frmcustrep.cmdOK_Click"), [this] { save(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    resize(590, 430);
}

void frmcustrep::load()
{
    // The stored style under "Custom".
    dispsetting(false);
    // The table has to exist before loadrepsetVars selects from it.
    createtable();
    const ReportStyle stored = loadrepsetVars();
    if (stored.stored) {
        Text1->setText(marginText(stored.repsetleftmargin));
        Text2->setText(marginText(stored.repsetrightmargin));
        TEXT3->setText(marginText(stored.repsettopmargin));
        Text4->setText(marginText(stored.repsetbottommargin));
    }
    // The fonts must be in the list before selectArial and setcustom search it.
    Combo2->addItems(QFontDatabase::families());
    selectArial();
    Combo1->setCurrentIndex(kCustom);
    setcustom();
}

void frmcustrep::applyStyle(int position)
{
    // Set before the switch, because setstandard, which every style runs through, reads it to
    // decide whether to lock the detail controls. Position 2 gives false, so settabular first
    // locks them and then ticks both line boxes.
    custom_ = position == kCustom;
    switch (position) {
    case 0: setstandard(); break;
    case 1: setdiffren(); break;
    case 2: settabular(); break;
    case 3: setprofessional(); break;
    default: setcustom(); break;
    }
}

// Takes the first match, ignoring case and outer spaces. Without an Arial in the list the current
// selection stays.
void frmcustrep::selectArial()
{
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->itemText(i).trimmed().toUpper() == u"ARIAL") {
            Combo2->setCurrentIndex(i);
            return;
        }
}

// Brings lines and bands in step with the four boxes. The outer border has no box, so it is left
// alone here.
void frmcustrep::showSample()
{
    for (QFrame* f : verticalLines_)
        f->setVisible(chkvline->isChecked());
    for (QFrame* f : rowLines_)
        f->setVisible(chkhline->isChecked());
    for (QFrame* f : highlightBands_)
        f->setVisible(Chkhglight->isChecked());
    for (QFrame* f : alternateBands_)
        f->setVisible(Chkdiff->isChecked());
}

void frmcustrep::dispsetting(bool enabled)
{
    // These labels have no member pointer and are found by object name; a name that is not found
    // is skipped.
    for (const char* name : {"Label34", "Label38", "Label40"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(enabled);
    // The four margin boxes are not in this list, so they stay editable under the ready-made
    // styles as well.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Command3, Command4, Command5, Command6, chkvline, chkhline,
                                                      Chkhglight, Chkdiff, Cmdrestore})
        w->setEnabled(enabled);
}

void frmcustrep::changefont(const QString& name)
{
    for (QLabel* label : sampleLabels_) {
        // Works on a copy of the label's font, so size and weight stay and only the family
        // changes.
        QFont font = label->font();
        font.setFamily(name);
        label->setFont(font);
    }
}

// The common starting point of the other styles: it clears boxes and borders, and they add their
// own settings afterwards. The margin texts are not touched.
void frmcustrep::setstandard()
{
    if (!custom_)
        dispsetting(false);
    for (QCheckBox* box : {chkvline, chkhline, Chkhglight, Chkdiff})
        box->setChecked(false);
    for (QFrame* line : {Line12, Line13, Line14, Line24})
        line->hide();
    selectArial();
    changefont(Combo2->currentText());
    // Needed although the boxes refresh the sample themselves: a box that was already clear sends
    // no signal.
    showSample();
}

void frmcustrep::setdiffren()
{
    setstandard();
    Chkdiff->setChecked(true);
}

void frmcustrep::settabular()
{
    setstandard();
    chkvline->setChecked(true);
    chkhline->setChecked(true);
}

// Builds on settabular. The borders are shown last because the setstandard call inside it hides
// them.
void frmcustrep::setprofessional()
{
    settabular();
    Chkhglight->setChecked(true);
    for (QFrame* line : {Line12, Line13, Line14, Line24})
        line->show();
}

void frmcustrep::setcustom()
{
    // Must be true before setstandard runs, otherwise that call would lock the controls enabled on
    // the next line.
    custom_ = true;
    dispsetting(true);
    setstandard();
    const ReportStyle stored = loadrepsetVars();
    // Without a stored row the form shows the standard look with the detail controls enabled.
    if (!stored.stored)
        return;
    Text1->setText(marginText(stored.repsetleftmargin));
    Text2->setText(marginText(stored.repsetrightmargin));
    TEXT3->setText(marginText(stored.repsettopmargin));
    Text4->setText(marginText(stored.repsetbottommargin));
    chkhline->setChecked(stored.repsethorizontalline);
    chkvline->setChecked(stored.repsetVerticalline);
    Chkhglight->setChecked(stored.repsethighlight);
    Chkdiff->setChecked(stored.repsetdifference);
    Line12->setVisible(stored.repsetleftline);
    Line14->setVisible(stored.repsetrightline);
    Line13->setVisible(stored.repsettopline);
    Line24->setVisible(stored.repsetbottomline);
    // Applied by name, so the sample asks for the stored font even when Combo2 does not list it.
    changefont(stored.repsetfont);
    // The match is case-sensitive: a stored "ARIAL" does not find an entry "Arial", but
    // selectArial has already chosen that one. Any other name that is not found also leaves Combo2
    // on the selectArial choice.
    const int exact = Combo2->findText(stored.repsetfont, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        Combo2->setCurrentIndex(exact);
    showSample();
}

void frmcustrep::save()
{
    ReportStyle style;
    style.repsetVerticalline = chkvline->isChecked();
    style.repsethorizontalline = chkhline->isChecked();
    style.repsetdifference = Chkdiff->isChecked();
    style.repsethighlight = Chkhglight->isChecked();
    style.repsetfont = Combo2->currentText();
    style.repstyl = Combo1->currentText();
    style.repsetleftmargin = toNumber(Text1->text());
    style.repsetrightmargin = toNumber(Text2->text());
    style.repsettopmargin = toNumber(TEXT3->text());
    style.repsetbottommargin = toNumber(Text4->text());
    // Reads each line's own hidden flag; isVisible would also depend on whether the window itself
    // is showing.
    style.repsetleftline = !Line12->isHidden();
    style.repsettopline = !Line13->isHidden();
    style.repsetrightline = !Line14->isHidden();
    style.repsetbottomline = !Line24->isHidden();
    saveReportStyle(style);
    // Reached only when saveReportStyle returns, so an exception from it leaves the window open
    // with its entries.
    closeFormWindow(this);
}

// The factory only constructs the form. The load step is registered separately, so the opener can
// run it on the finished window.
void registerReportStyleForm()
{
    registerForm(QStringLiteral("frmcustrep"),
                 {[](const QVariantMap&) -> QWidget* { return new frmcustrep; }, {}, loadOf(&frmcustrep::load)});
}

}  // namespace vitalora
