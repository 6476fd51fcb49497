/*
 * Runs two forms over separate stores. The page set-up form fills its boxes from loadPageSetup and
 * hands them back whole to savePageSetup. The printer properties form works on the one printer
 * object held by programPrinter: it shows that printer's present state, applies the choices step
 * by step, and copies what the printer then reports into the application state. Paper choices run
 * through one shared entry list whose last entry stands for a user-defined size.
 */
#include "printing/page_setup_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/paper_sizes.h"
#include "data/ui_ports.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include <cmath>
#include <limits>

namespace vitalora {

namespace {

// Stands for no size of its own: applyPrinterProperties skips the paper step for it, and it is
// added last to the entry list, where printerPaperEntry expects it.
constexpr int kUserDefinedPaper = 256;

QLineEdit* lineBox(QWidget* parent, const QString& name, int x, int y, int w, bool courier)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, w, 24);
    if (courier)
        box->setFont(QFont(QStringLiteral("Courier New"), 10));
    return box;
}

} // namespace

// ---- frmpageset -----------------------------------------------------------------------------

frmpageset::frmpageset(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpageset"));
    setWindowTitle(QStringLiteral("Page Setup"));
    // The form deletes itself when closed, so it has to be created with new, and a pointer to it
    // is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(620, 400);
    SSTab1 = place(new QTabWidget(this), "SSTab1", 8, 8, 604, 330);
    auto* header = new QWidget;
    auto* footer = new QWidget;
    specificTab_ = new QWidget;
    SSTab1->addTab(header, QStringLiteral("Set Page &Header"));
    SSTab1->addTab(footer, QStringLiteral("Set Page &Footer"));
    SSTab1->addTab(specificTab_, QStringLiteral("&Specific Details"));
    for (int i = 0; i < 8; ++i) {
        TxtHD.append(lineBox(header, QStringLiteral("TxtHD_%1").arg(i), 12, 12 + i * 34, 570, true));
        TxtFT.append(lineBox(footer, QStringLiteral("TxtFT_%1").arg(i), 12, 12 + i * 34, 570, true));
    }
    // The hidden pair takes index 0, so specific item n sits at index n of both lists and save()
    // can start from 1.
    Label.append(place(new QLabel(specificTab_), "Label_0", 720 / kTwipsPerPixel, 720 / kTwipsPerPixel, 1765 / kTwipsPerPixel, 375 / kTwipsPerPixel));
    Text.append(lineBox(specificTab_, QStringLiteral("Text_0"), 2585 / kTwipsPerPixel, 720 / kTwipsPerPixel, 2655 / kTwipsPerPixel, false));
    Label[0]->hide();
    Text[0]->hide();
    Command1 = button(QStringLiteral("&Save"), "Command1", this);
    Command1->setGeometry(380, 350, 110, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(500, 350, 110, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

// The constructor does not call this, so whoever opens the form must, once and before showing it.
// A second call would append the specific items again, and children added to a visible parent stay
// hidden until shown themselves.
void frmpageset::Form_Load()
{
    const PageSetup setup = loadPageSetup();
    SSTab1->setCurrentIndex(2);
    for (size_t i = 0; i < 8; ++i) {
        TxtHD[int(i)]->setText(setup.headers[i]);
        TxtFT[int(i)]->setText(setup.footers[i]);
    }
    for (qsizetype n = 1; n <= setup.specific.size(); ++n) {
        const PageSetItem& item = setup.specific[n - 1];
        // Rows lie 475 twips apart. At 15 twips a pixel, item 1 starts at 720 / 15 = 48 and item 2
        // at 1195 / 15, cut to 79.
        const int top = (720 + int(n - 1) * 475) / kTwipsPerPixel;
        auto* label = new QLabel(item.descp, specificTab_);
        label->setObjectName(QStringLiteral("Label_%1").arg(n));
        label->setGeometry(720 / kTwipsPerPixel, top, 1765 / kTwipsPerPixel, 375 / kTwipsPerPixel);
        // The item's name is kept as a property because the label shows only the caption; save()
        // needs the name to find the row.
        label->setProperty("tag", item.fld1);
        auto* text = lineBox(specificTab_, QStringLiteral("Text_%1").arg(n), 2585 / kTwipsPerPixel, top,
                             2655 / kTwipsPerPixel, false);
        text->setText(item.tval);
        text->setProperty("tag", item.fld1);
        Label.append(label);
        Text.append(text);
    }
}

void frmpageset::save()
{
    runHandler(this, QStringLiteral("frmpageset Command1_Click"), [this] {
        PageSetup setup;
        for (size_t i = 0; i < 8; ++i) {
            setup.headers[i] = TxtHD[int(i)]->text();
            setup.footers[i] = TxtFT[int(i)]->text();
        }
        // Goes from 1 to pass over the hidden pair. The caption goes back as well, because
        // savePageSetup writes descp along with the value.
        for (qsizetype n = 1; n < Text.size(); ++n)
            setup.specific.append({Text[n]->property("tag").toString(), Label[n]->text(), Text[n]->text()});
        savePageSetup(setup);
        // Reached only after savePageSetup has committed; an error leaves the handler before it.
        msgBox(QStringLiteral("Data saved"));
    });
}

// ---- frmprintprops --------------------------------------------------------------------------

QPrinter& programPrinter()
{
    // Made on the first call and kept until the program ends, so settings applied to it last
    // beyond the form. QPrinter needs the application object to exist by then.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

const QList<PrinterPaperEntry>& printerPaperEntries()
{
    static const QList<PrinterPaperEntry> entries = [] {
        QList<PrinterPaperEntry> list;
        for (int code : printerPaperOrder())
            list.append({printerPaperText(code), code});
        list.append({printerPaperText(kUserDefinedPaper), kUserDefinedPaper});
        return list;
    }();
    return entries;
}

int printerPaperEntry(int code)
{
    const QList<PrinterPaperEntry>& entries = printerPaperEntries();
    // The loop stops short of the last entry, because that one is the answer for a code found
    // nowhere else, 256 included.
    for (qsizetype k = 0; k + 1 < entries.size(); ++k)
        if (entries[k].code == code)
            return int(k);
    return int(entries.size() - 1);
}

QString applyPrinterProperties(QPrinter& printer, int orientation, int paperCode, const QString& copies)
{
    const QPageLayout::Orientation wanted = orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (!printer.setPageOrientation(wanted))
        return QStringLiteral("Orientation Of Printer Not Correct,The printer refused the orientation.");
    if (paperCode != kUserDefinedPaper) {
        // QPageSize::id answers Custom for a code it does not know, and a page size made from
        // Custom is invalid. So an unknown code is refused here and never reaches the printer.
        const QPageSize size(QPageSize::id(paperCode));
        if (!size.isValid() || !printer.setPageSize(size))
            return QStringLiteral("Paper Size Printer Not Correct,The printer refused the paper size %1.")
                .arg(paperCode);
    }
    // Halves round to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double count = std::nearbyint(toNumber(copies));
    // The 16-bit range is tested before the lower limit, so 40000 answers "Overflow" while 0
    // answers "Invalid number of copies: 0".
    if (count < std::numeric_limits<qint16>::min() || count > std::numeric_limits<qint16>::max())
        return QStringLiteral("No Of Copies By Printer Not Correct,Overflow");
    if (count < 1)
        return QStringLiteral("No Of Copies By Printer Not Correct,Invalid number of copies: %1").arg(count);
    printer.setCopyCount(int(count));
    return {};
}

frmprintprops::frmprintprops(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmprintprops"));
    setWindowTitle(QStringLiteral("Printer Properites"));
    setFixedSize(400, 230);
    auto* frame = new QGroupBox(QStringLiteral("Orientrations"), this);
    frame->setGeometry(12, 10, 376, 60);
    Option1 = place(new QRadioButton(QStringLiteral("&Potrait"), frame), "Option1", 14, 26, 140);
    Option2 = place(new QRadioButton(QStringLiteral("&Landscape"), frame), "Option2", 180, 26, 140);
    auto* sizeLabel = new QLabel(QStringLiteral("Page &Size"), this);
    sizeLabel->setGeometry(12, 86, 80, 22);
    Combo1 = place(new QComboBox(this), "Combo1", 100, 84, 288, 24);
    sizeLabel->setBuddy(Combo1);
    auto* copiesLabel = new QLabel(QStringLiteral("Copies"), this);
    copiesLabel->setGeometry(12, 124, 80, 22);
    kvTextBox1 = edit(this, "kvTextBox1", 100, 122, 80);
    kvTextBox1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), kvTextBox1));
    kvTextBox1->setText(QStringLiteral("1"));
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(150, 180, 100, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { apply(); });
    installFormKeys(this);
    // Replaces the "1" set above with the printer's present copy count, so reopening the form
    // shows what was last applied.
    Form_Load();
}

void frmprintprops::Form_Load()
{
    QPrinter& printer = programPrinter();
    (printer.pageLayout().orientation() == QPageLayout::Portrait ? Option1 : Option2)->setChecked(true);
    kvTextBox1->setText(QString::number(printer.copyCount()));
    Combo1->clear();
    for (const PrinterPaperEntry& entry : printerPaperEntries())
        Combo1->addItem(entry.text, entry.code);
    // A size whose code is not in the list selects "User-defined", and pressing OK then leaves the
    // printer's size as it is.
    Combo1->setCurrentIndex(printerPaperEntry(QPageSize::windowsId(printer.pageLayout().pageSize().id())));
}

void frmprintprops::apply()
{
    const int index = Combo1->currentIndex();
    // With nothing selected the code is 0, which is no paper code, so the paper step refuses it.
    const int code = index < 0 ? 0 : Combo1->itemData(index).toInt();
    QPrinter& printer = programPrinter();
    const QString refusal = applyPrinterProperties(printer, Option1->isChecked() ? 1 : 2, code, kvTextBox1->text());
    // What was applied (every step before a refusal) holds for every routine that prints from now on.
    PrinterProperties& chosen = app().printerProperties;
    // The values are read back from the printer and not from the boxes, because a refusal may come
    // midway. If the paper is refused, the new orientation is recorded together with the paper and
    // copies the printer still has.
    chosen.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    // The user-defined choice is kept as 256, since the code of the printer's current size would
    // lose that choice.
    chosen.paperCode = code == kUserDefinedPaper ? code : QPageSize::windowsId(printer.pageLayout().pageSize().id());
    chosen.copies = printer.copyCount();
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return;
    }
    accept();
}

} // namespace vitalora
