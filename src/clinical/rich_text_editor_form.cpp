// The rich-text document editor.

#include "clinical/rich_text_editor_form.h"

#include "clinical/rich_text_documents.h"
#include "core/handler_guard.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/private_files.h"
#include "data/ui_ports.h"
#include "printing/report_printer.h"
#include "printing/rtf_text.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

namespace vitalora {

namespace rich_text_editor_form {

// The tops and heights describe the form at its first size, and resizeEvent() works out larger
// layouts from them. The details panel ends at 5520 + 1935 = 7455, which leaves 105 twips above
// the library panel at 7560.
constexpr double kFormWidth = 12255;   // twips
constexpr double kFormHeight = 8595;
constexpr int kEditorTop = 1560;
constexpr int kEditorHeight = 3855;
constexpr int kDetailsTop = 5520;
constexpr int kDetailsHeight = 1935;
constexpr int kLibraryTop = 7560;   // the test library's panel
constexpr int kLibraryHeight = 735;
constexpr const char* kRtfMime = "text/rtf";

enum Attribute { Bold, Italic, Underline };

// The font belongs to the character: Wingdings and Webdings draw symbols of their own for these
// codes, so the same code in Arial shows another sign.
struct SpecialCharacter {
    const char* font;
    unsigned char code;   // in the Windows code page 1252
    const char* tip;
};

// Three columns, nine rows; the last row holds one.
constexpr SpecialCharacter kSpecialCharacters[25] = {
    {"Arial", 169, ""},     {"Arial", 174, ""},     {"Wingdings", 251, ""}, {"Arial", 181, "Micro"},
    {"Arial", 212, ""},     {"Arial", 134, ""},     {"Arial", 243, ""},     {"Arial", 166, ""},
    {"Arial", 175, ""},     {"Arial", 177, ""},     {"Arial", 153, ""},     {"Arial", 214, ""},
    {"Webdings", 232, ""},  {"Wingdings", 215, ""}, {"Wingdings", 216, ""}, {"Wingdings", 217, ""},
    {"Wingdings", 218, ""}, {"Wingdings", 253, ""}, {"Wingdings", 254, ""}, {"Wingdings", 252, ""},
    {"Arial", 176, ""},     {"Arial", 163, ""},     {"Arial", 188, ""},     {"Arial", 189, ""},
    {"Arial", 190, ""},
};

QString specialText(const SpecialCharacter& special)
{
    // Codes 128 to 159 are mostly printable in this code page but control characters in Latin-1,
    // so entries such as 134 and 153 need this decoder and not fromLatin1().
    QStringDecoder decode("windows-1252");
    return decode(QByteArray(1, char(special.code)));
}

// Whether every character of the selection (the insertion point's format when none) has the
// attribute.
bool wholeSelection(const QTextCursor& cursor, const std::function<bool(const QTextCharFormat&)>& has)
{
    // Without a selection the format at the insertion point answers, so the tool bar follows the
    // cursor as it moves through the text.
    if (!cursor.hasSelection())
        return has(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that merely touch the selection do not count: for a selection from 5 to 8,
            // a fragment covering 0 to 5 ends where the selection starts and is skipped. A
            // selection that covers no fragment at all, such as empty paragraphs, reaches the end
            // and yields true.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!has(f.charFormat()))
                return false;
        }
    }
    return true;
}

// Writes an RTF (or plain) text over the cursor's selection.
void insertRichText(QTextCursor& cursor, const QString& text)
{
    // The cursor passed in is a copy of the box's own. Callers hand it back with setTextCursor()
    // afterwards, so that the box's insertion point ends up where this insertion left the copy.
    if (!text.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        cursor.insertText(text);
        return;
    }
    QTextDocument part;
    readRtf(text, part);
    cursor.insertFragment(QTextDocumentFragment(&part));
}

}  // namespace rich_text_editor_form


// Builds the widgets, loads the text and the details, and connects most signals last. That order
// matters: selectionChanged() writes into fontcombo and sizecombo, so if it were connected before
// the load, reading the document would overwrite the opening texts of both boxes. Panels that
// start hidden are made visible only after fillDetails() has found out whether there is anything
// to show.
frmRichtxt::frmRichtxt(const QString& rtf, const RichTextDetails& details, double width, QWidget* parent)
    : QDialog(parent), txtrtf(rtf), maxwid(width), TESTCODE(details.TESTCODE)
{
    setObjectName(QStringLiteral("frmRichtxt"));
    resize(px(rich_text_editor_form::kFormWidth), px(rich_text_editor_form::kFormHeight));

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    // The tool bar stops where the find and replace frame begins.
    Toolbar1->setGeometry(0, 0, px(9000), px(420));
    QFont toolFont = Toolbar1->font();
    toolFont.setPointSizeF(6.75);
    Toolbar1->setFont(toolFont);
    Toolbar1->layout()->setSpacing(0);
    Toolbar1->layout()->setContentsMargins(0, 0, 0, 0);
    buildToolbar();

    fontcombo = place(new QComboBox(this), "fontcombo", px(240), px(765), px(3135), px(360));
    // Editable so that selectionChanged() can show a text that is not in the list, and NoInsert so
    // that a typed name is not added to it.
    fontcombo->setEditable(true);
    fontcombo->setInsertPolicy(QComboBox::NoInsert);
    sizecombo = place(new QComboBox(this), "sizecombo", px(3480), px(765), px(735), px(360));
    sizecombo->setEditable(true);
    sizecombo->setInsertPolicy(QComboBox::NoInsert);

    cmdspecial = button(QStringLiteral("Special Character(F9)"), "cmdspecial", this);
    cmdspecial->setGeometry(px(4290), px(840), px(1650), px(495));
    QFont smaller = cmdspecial->font();
    smaller.setPointSizeF(7);
    cmdspecial->setFont(smaller);
    cmdok = button(QStringLiteral("&OK(F8)"), "cmdok", this);
    cmdok->setGeometry(px(6000), px(840), px(1335), px(495));
    cmdcancel = button(QStringLiteral("E&xit(ESC)"), "cmdcancel", this);
    cmdcancel->setGeometry(px(7440), px(840), px(1215), px(495));
    // Sentence case has no key of its own: its button stands under the size box.
    cmdsentence = button(QStringLiteral("S&entence Case"), "cmdsentence", this);
    cmdsentence->setGeometry(px(240), px(1170), px(1455), px(345));

    txtfind = edit(this, "txtfind", px(9120), px(160), px(1575));
    cmdfind = button(QStringLiteral("Fin&d Next"), "cmdfind", this);
    cmdfind->setGeometry(px(10800), px(165), px(920), px(330));
    txtreplace = edit(this, "txtreplace", px(9120), px(600), px(1575));
    cmdreplace = button(QStringLiteral("Re&place"), "cmdreplace", this);
    cmdreplace->setGeometry(px(10800), px(600), px(920), px(330));
    // Stays disabled until txtfind holds some text; the connection to its textChanged signal below
    // switches it.
    cmdreplace->setEnabled(false);
    // The two ticks stand one under the other, so that their labels can be read.
    Check2 = place(new QCheckBox(QStringLiteral("Find whole word only"), this), "Check2", px(9120), px(1000), px(2700),
                   px(270));
    Check1 = place(new QCheckBox(QStringLiteral("Match Case"), this), "Check1", px(9120), px(1260), px(2700), px(270));

    RTB1 = place(new QTextEdit(this), "RTB1", px(120), px(rich_text_editor_form::kEditorTop), px(10920), px(rich_text_editor_form::kEditorHeight));
    RTB1->setAcceptRichText(true);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(9.75);
    // Characters without a size or family of their own fall back to this font, and
    // selectionChanged() reads the same default when it fills the font and size boxes.
    RTB1->document()->setDefaultFont(boxFont);

    Frame6 = place(new QGroupBox(QStringLiteral("Tab Settings"), this), "Frame6", px(6000), px(480), px(3015), px(975));
    caption("No. of Spaces", Frame6, px(120), px(300), px(1100));
    kvspaces = edit(Frame6, "kvspaces", px(1320), px(300), px(600));
    kvspaces->setAlignment(Qt::AlignRight);
    caption("F5: Hide", Frame6, px(2040), px(300), px(900));
    Frame6->hide();

    frmadvance = place(new QWidget(this), "frmadvance", px(10440), px(1800), px(1575), px(3855));
    buildSpecialCharacters();
    frmadvance->hide();

    Frame4 = place(new QGroupBox(QStringLiteral("Details"), this), "Frame4", px(120), px(rich_text_editor_form::kDetailsTop), px(10200),
                   px(rich_text_editor_form::kDetailsHeight));
    fg1 = place(new QTableWidget(Frame4), "fg1", px(120), px(240), px(3135), px(1575));
    Detailtxt = place(new QTextEdit(Frame4), "Detailtxt", px(3360), px(240), px(6735), px(1095));
    Detailtxt->setReadOnly(true);
    Cmdcopydetail = button(QStringLiteral("Copy To Main Remark"), "Cmdcopydetail", Frame4);
    Cmdcopydetail->setGeometry(px(7560), px(1440), px(2415), px(360));
    Frame4->hide();
    Frame8 = place(new QGroupBox(this), "Frame8", px(120), px(rich_text_editor_form::kLibraryTop), px(10200),
                   px(rich_text_editor_form::kLibraryHeight));
    cmdUpdate = button(QStringLiteral("Update Test Library"), "cmdUpdate", Frame8);
    cmdUpdate->setGeometry(px(7440), px(240), px(2535), px(375));
    Frame8->hide();

    // Load.
    kvspaces->setText(QStringLiteral("5"));
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    fontcombo->addItems(families);
    fg1->setColumnCount(2);
    fg1->horizontalHeader()->hide();
    fg1->verticalHeader()->hide();
    fg1->setColumnWidth(0, px(2600));
    // The hidden column carries the detail text itself, with the text's number in its user role;
    // showSelectedDetail(), copyDetail() and updateLibrary() read it from there.
    fg1->setColumnHidden(1, true);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int size = 8; size <= 72; size += 2)
        sizecombo->addItem(QString::number(size));

    // activated comes from the user's choice and not from setEditText(), so selectionChanged() can
    // write into the box without changing the document's format in turn.
    connect(fontcombo, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{fontcombo->itemText(index)});
        RTB1->mergeCurrentCharFormat(f);
        if (!loading_)
            focusEditor();
    });
    auto applySize = [this](int index) {
        const double size = sizecombo->itemText(index).toDouble();
        if (size > 0) {
            QTextCharFormat f;
            f.setFontPointSize(size);
            RTB1->mergeCurrentCharFormat(f);
        }
        // While the form is still loading the size is applied without moving the focus;
        // showEvent() does that once the form appears.
        if (!loading_)
            focusEditor();
    };
    connect(sizecombo, &QComboBox::activated, this, applySize);
    // Index 1 is size 10, since the list runs 8, 10, 12 and on to 72. setCurrentIndex() does not
    // emit activated, so the size has to be applied by hand.
    sizecombo->setCurrentIndex(1);
    applySize(1);

    // Clamped before it sizes the box: the 10920 that registerRichTextEditor() uses when no width
    // is given becomes 10200.
    maxwid = editorWidth(maxwid);
    RTB1->setFixedWidth(px(maxwid));
    readRtf(txtrtf, *RTB1->document());
    if (RTB1->document()->isEmpty())
        applySize(1);   // a new document is typed in the size the box shows
    loading_ = false;
    // Has to run before the panel is shown or hidden below, because it sets detcapvisible.
    fillDetails(details);
    // The lab module's detail font and size come from a value store that holds nothing: both stay blank.
    fontcombo->setEditText(isLabModule() ? QString() : QStringLiteral("ARIAL"));
    if (details.showDetails) {
        Frame4->setVisible(detcapvisible);
        Frame8->setVisible(!TESTCODE.trimmed().isEmpty());
    }

    connect(RTB1, &QTextEdit::cursorPositionChanged, this, &frmRichtxt::selectionChanged);
    connect(RTB1, &QTextEdit::selectionChanged, this, &frmRichtxt::selectionChanged);
    connect(cmdspecial, &QPushButton::clicked, this, [this] { frmadvance->setVisible(frmadvance->isHidden()); });
    connect(cmdok, &QPushButton::clicked, this, &frmRichtxt::ok);
    // Closing leaves txtrtf as the constructor received it. ok() is the one place that replaces
    // it, so a caller reading the result after Exit gets its own text back.
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdsentence, &QPushButton::clicked, this, &frmRichtxt::sentenceCaseDocument);
    connect(cmdfind, &QPushButton::clicked, this, &frmRichtxt::findNext);
    connect(cmdreplace, &QPushButton::clicked, this, &frmRichtxt::replaceSelection);
    connect(txtfind, &QLineEdit::textChanged, this, [this](const QString& text) { cmdreplace->setEnabled(!text.isEmpty()); });
    // Both signals are needed. A click on the row that is already current emits cellClicked but no
    // change of cell, while moving with the arrow keys emits only currentCellChanged.
    connect(fg1, &QTableWidget::cellClicked, this, &frmRichtxt::showSelectedDetail);
    connect(fg1, &QTableWidget::currentCellChanged, this, &frmRichtxt::showSelectedDetail);
    connect(Cmdcopydetail, &QPushButton::clicked, this, &frmRichtxt::copyDetail);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmRichtxt::updateLibrary);

    // The buttons that show light green while they have the focus.
    for (QPushButton* b : {cmdfind, cmdreplace, cmdsentence})
        b->setStyleSheet(QStringLiteral("QPushButton:focus { background-color: #c0ffc0; }"));

    installFormKeys(this);
    qApp->installEventFilter(this);   // after the form's keys: the editor's own keys come first
}

frmRichtxt::~frmRichtxt()
{
    // The filter sits on the application and so sees events for the whole program; it is taken off
    // before the form's members and child widgets are destroyed.
    qApp->removeEventFilter(this);
}

namespace rich_text_editor_form {

// The words the tool bar shows for its commands.
QString toolText(const char* tag)
{
    static const QHash<QString, QString> shown = {
        {QStringLiteral("NEW"), QStringLiteral("New")},      {QStringLiteral("OPEN"), QStringLiteral("Open")},
        {QStringLiteral("SAVE"), QStringLiteral("Save")},    {QStringLiteral("PRINT"), QStringLiteral("Print")},
        {QStringLiteral("CUT"), QStringLiteral("Cut")},      {QStringLiteral("COPY"), QStringLiteral("Copy")},
        {QStringLiteral("PASTE"), QStringLiteral("Paste")},  {QStringLiteral("BOLD"), QStringLiteral("B")},
        {QStringLiteral("ITALIC"), QStringLiteral("I")},     {QStringLiteral("UNDER"), QStringLiteral("U")},
        {QStringLiteral("LEFT"), QStringLiteral("Left")},    {QStringLiteral("CENTER"), QStringLiteral("Centre")},
        {QStringLiteral("RIGHT"), QStringLiteral("Right")},  {QStringLiteral("PAINT"), QStringLiteral("Colour")},
        {QStringLiteral("BULLET"), QStringLiteral("\u2022 List")}, {QStringLiteral("SPELL"), QStringLiteral("Spell")}};
    // A tag without an entry gives an empty text, so a new command in buildToolbar() needs a line
    // in this table too.
    return shown.value(QString::fromLatin1(tag));
}

}  // namespace rich_text_editor_form

void frmRichtxt::buildToolbar()
{
    // Each inner array is a group set off by a separator. Groups have three places, and the null
    // pointers fill up the one that holds PRINT alone.
    const char* groups[][3] = {{"NEW", "OPEN", "SAVE"}, {"PRINT", nullptr, nullptr}, {"CUT", "COPY", "PASTE"},
                               {"BOLD", "ITALIC", "UNDER"}, {"LEFT", "CENTER", "RIGHT"}, {"PAINT", "BULLET", "SPELL"}};
    for (const auto& group : groups) {
        // No actions exist yet when the first group is reached, so the bar does not begin with a
        // separator.
        if (!Toolbar1->actions().isEmpty())
            Toolbar1->addSeparator();
        for (const char* tag : group) {
            if (!tag)
                continue;
            QAction* action = Toolbar1->addAction(rich_text_editor_form::toolText(tag));
            action->setToolTip(QString::fromLatin1(tag));
            action->setObjectName(QString::fromLatin1(tag));
            // toolbarCommand() and selectionChanged() go by this tag, so the words shown on the
            // bar can change without touching either of them.
            action->setProperty("tag", QString::fromLatin1(tag));
            const QString word = QString::fromLatin1(tag);
            // These six show a state of the text and stay pressed; selectionChanged() sets their
            // check marks. The other commands act once and have nothing to show.
            if (word == u"BOLD" || word == u"ITALIC" || word == u"UNDER" || word == u"LEFT" || word == u"CENTER"
                || word == u"RIGHT")
                action->setCheckable(true);
            if (QWidget* w = Toolbar1->widgetForAction(action)) {
                w->setObjectName(QStringLiteral("Toolbar1_") + word);
                QFont f = Toolbar1->font();
                f.setBold(word == u"BOLD");
                f.setItalic(word == u"ITALIC");
                f.setUnderline(word == u"UNDER");
                w->setFont(f);
            }
            connect(action, &QAction::triggered, this, [this, action] {
                toolbarCommand(action->property("tag").toString());
            });
            toolbarActions_.append(action);
        }
    }
}

void frmRichtxt::buildSpecialCharacters()
{
    for (int i = 0; i < 25; ++i) {
        const rich_text_editor_form::SpecialCharacter& special = rich_text_editor_form::kSpecialCharacters[i];
        // Filled row by row: button 4 stands in row 1, column 1, and button 24 alone in row 8,
        // column 0, at 240 across and 360 * 9 = 3240 down, in twips.
        const int row = i / 3;
        const int column = i % 3;
        auto* b = new QPushButton(rich_text_editor_form::specialText(special), frmadvance);
        b->setObjectName(QStringLiteral("cmdspecialchar_%1").arg(i));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these and insert a character.
        b->setAutoDefault(false);
        b->setFont(QFont(QString::fromLatin1(special.font)));
        b->setGeometry(px(240 + 375 * column), px(360 * (row + 1)), px(375), px(375));
        if (*special.tip)
            b->setToolTip(QString::fromLatin1(special.tip));
        connect(b, &QPushButton::clicked, this, [this, i] { insertSpecial(i); });
    }
}

void frmRichtxt::fillDetails(const RichTextDetails& details)
{
    // The lab module captions the numbered texts from the test library (by number when it cannot be read).
    std::optional<QStringList> labCaptions;
    if (isLabModule()) {
        // An empty list is not the same as no list. It is set before the query, so if the reading
        // fails detailEntries() still applies the lab module's rules: captions by number, and no
        // collection.
        labCaptions = QStringList();
        runHandler(this, QStringLiteral("frmRichtxt test library"),
                   [&] { labCaptions = testLibraryCaptions(details.TESTCODE); });
    }
    const DetailEntries filled = detailEntries(details, labCaptions);
    // One empty row is kept below the entries. Code that reads the current row has to leave it
    // out, hence the rowCount() - 1 in showSelectedDetail() and copyDetail(). With no entries at
    // all, row 0 is that empty row and can still be made current.
    fg1->setRowCount(filled.entries.size() + 1);
    for (int row = 0; row < filled.entries.size(); ++row) {
        auto* caption = new QTableWidgetItem(filled.entries[row].caption);
        caption->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        fg1->setItem(row, 0, caption);
        auto* text = new QTableWidgetItem(filled.entries[row].text);
        // Rows close up over blank texts, so the row index does not tell the text's number;
        // updateLibrary() needs this one to choose the column.
        text->setData(Qt::UserRole, filled.entries[row].number);
        fg1->setItem(row, 1, text);
    }
    fg1->setCurrentCell(0, 0);
    detcapvisible = filled.detcapvisible;
}

void frmRichtxt::focusEditor()
{
    RTB1->setFocus(Qt::OtherFocusReason);
}

void frmRichtxt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A form can be shown again after being hidden. The focus goes to the editing box the first
    // time only, and later stays where the user had it.
    if (firstActivation_) {
        firstActivation_ = false;
        focusEditor();
    }
}

void frmRichtxt::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The layout is reckoned in twips, at 15 to the pixel; px() turns the results back into
    // pixels.
    const double height = this->height() * 15.0;
    const double width = this->width() * 15.0;
    double libraryTop = rich_text_editor_form::kLibraryTop;
    double detailsTop = rich_text_editor_form::kDetailsTop;
    if (height > rich_text_editor_form::kFormHeight || width > rich_text_editor_form::kFormWidth) {
        // Beyond the first size in either direction the two panels hang from the bottom edge. At a
        // height of 9600 the library panel goes to 9600 - 735 - 400 = 8465 and the details panel
        // to 8465 - 1935 - 200 = 6330.
        libraryTop = height - rich_text_editor_form::kLibraryHeight - 400;
        detailsTop = libraryTop - rich_text_editor_form::kDetailsHeight - 200;
        Frame4->move(Frame4->x(), px(detailsTop));
        Frame8->move(Frame8->x(), px(libraryTop));
    }
    // The editing box ends 200 twips above whichever panel comes first. With the first layout that
    // is 5520 - 1560 - 200 = 3760 twips of height above the details, or 7560 - 1560 - 200 = 5800
    // when they are not visible.
    const double bottom = Frame4->isVisible() ? detailsTop : libraryTop;
    // A form made so low that nothing is left keeps an editing box one line high.
    RTB1->setFixedHeight(std::max(px(bottom - rich_text_editor_form::kEditorTop - 200), 20));
}

bool frmRichtxt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // As an application filter this also meets keys meant for other windows. isAncestorOf() holds
    // only within one window, so keys typed into a message box over the form pass through
    // untouched, as do deliveries to objects that are not widgets.
    if (!w || (w != this && !isAncestorOf(w)) || !isVisible())
        return false;
    // A key goes first to the focused widget, then up to its parents: act on the first delivery.
    if (w != QApplication::focusWidget() && w != w->window()->focusWidget())
        return false;
    // A true result swallows the key: the focused widget does not get it, so the editing box's own
    // handling of Ctrl+B, for example, does not run as well.
    return formKey(static_cast<QKeyEvent*>(event), w);
}

bool frmRichtxt::formKey(QKeyEvent* key, QWidget* focused)
{
    // Keys on the numeric pad carry a modifier of their own, which would otherwise make the
    // comparisons with exactly Ctrl or no modifier fail.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOnly = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool inEditor = focused == RTB1 || RTB1->isAncestorOf(focused);
    switch (key->key()) {
    case Qt::Key_Escape:
        if (!plain)
            return false;
        close();
        return true;
    case Qt::Key_F1:
        msgBox(QStringLiteral("Press F4 to insert Blank spaces in the selected Text \nPress F5 for Space Settings"));
        return true;
    case Qt::Key_F2:
    case Qt::Key_F4:
        // Outside the editing box F2 and F4 are left to the focused widget; F4 opens the list of a
        // combo box, for instance.
        if (!inEditor)
            return false;
        insertBlanks(key->key() == Qt::Key_F4);
        return true;
    case Qt::Key_F5:
        Frame6->setVisible(Frame6->isHidden());
        return true;
    case Qt::Key_F7:
        spellCheck();
        return true;
    case Qt::Key_F8:
        ok();
        return true;
    case Qt::Key_F9:
        frmadvance->setVisible(frmadvance->isHidden());
        return true;
    case Qt::Key_B:
        // Without exactly Ctrl the key is an ordinary letter, and returning false lets it be
        // typed.
        if (!ctrlOnly)
            return false;
        toggleAttribute(rich_text_editor_form::Bold, true);
        return true;
    case Qt::Key_I:
        if (!ctrlOnly)
            return false;
        toggleAttribute(rich_text_editor_form::Italic, true);
        return true;
    case Qt::Key_U:
        if (!ctrlOnly)
            return false;
        toggleAttribute(rich_text_editor_form::Underline, true);
        return true;
    case Qt::Key_L:
        if (!ctrlOnly)
            return false;
        focusEditor();
        setAlignment(Qt::AlignLeft);
        return true;
    case Qt::Key_R:
        if (!ctrlOnly)
            return false;
        focusEditor();
        setAlignment(Qt::AlignRight);
        return true;
    default:
        return false;
    }
}

void frmRichtxt::toolbarCommand(const QString& tag)
{
    // openDocument() and saveDocument() throw an Error when a file cannot be opened, so the
    // commands run inside the handler guard and not directly in the signal.
    runHandler(this, QStringLiteral("frmRichtxt.Toolbar1"), [&] {
        if (tag == u"NEW")
            newDocument();
        else if (tag == u"OPEN")
            openDocument();
        else if (tag == u"SAVE")
            saveDocument();
        else if (tag == u"PRINT")
            PRINTTXT();
        else if (tag == u"CUT")
            copySelection(true);
        else if (tag == u"COPY")
            copySelection(false);
        else if (tag == u"PASTE")
            pasteClipboard();
        else if (tag == u"BOLD")
            toggleAttribute(rich_text_editor_form::Bold, false);
        else if (tag == u"ITALIC")
            toggleAttribute(rich_text_editor_form::Italic, false);
        else if (tag == u"UNDER")
            toggleAttribute(rich_text_editor_form::Underline, false);
        else if (tag == u"LEFT")
            setAlignment(Qt::AlignLeft);
        else if (tag == u"CENTER")
            setAlignment(Qt::AlignHCenter);
        else if (tag == u"RIGHT")
            setAlignment(Qt::AlignRight);
        else if (tag == u"PAINT")
            chooseColour();
        else if (tag == u"BULLET")
            toggleBullet();
        else if (tag == u"SPELL")
            spellCheck();
    });
    // Clicking a checkable action flips its mark by itself, whatever the text looks like. Reading
    // the state again sets the marks to what the selection really has, for example when LEFT is
    // clicked in a paragraph that is already aligned left.
    selectionChanged();
}

void frmRichtxt::selectionChanged()
{
    const QTextCursor cursor = RTB1->textCursor();
    const QTextCharFormat f = cursor.charFormat();
    // A size of 0 means the format sets none, in which case the document's default size is what
    // the reader sees. The comparison below applies the same rule to each fragment, so unsized
    // text and text set explicitly to the default count as one size.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : RTB1->document()->defaultFont().pointSizeF();
    const bool oneSize = rich_text_editor_form::wholeSelection(cursor, [&](const QTextCharFormat& g) {
        return (g.fontPointSize() > 0 ? g.fontPointSize() : RTB1->document()->defaultFont().pointSizeF()) == size;
    });
    // Mixed sizes leave the box blank, whereas mixed families show Arial below.
    sizecombo->setEditText(oneSize ? QString::number(size) : QString());
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? RTB1->document()->defaultFont().family() : families.first();
    const bool oneFamily = rich_text_editor_form::wholeSelection(cursor, [&](const QTextCharFormat& g) {
        const QStringList other = g.fontFamilies().toStringList();
        return (other.isEmpty() ? RTB1->document()->defaultFont().family() : other.first()) == family;
    });
    fontcombo->setEditText(oneFamily ? family : QStringLiteral("Arial"));
    // alignment() may include vertical flags; masking them off lets the comparisons below test the
    // horizontal part for equality.
    const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    for (QAction* action : toolbarActions_) {
        const QString tag = action->property("tag").toString();
        if (tag == u"BOLD")
            action->setChecked(rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontWeight() >= QFont::Bold; }));
        else if (tag == u"ITALIC")
            action->setChecked(rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontItalic(); }));
        else if (tag == u"UNDER")
            action->setChecked(rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontUnderline(); }));
        else if (tag == u"LEFT")
            action->setChecked(alignment == Qt::AlignLeft || alignment == Qt::AlignLeading || !alignment);
        else if (tag == u"RIGHT")
            action->setChecked(alignment == Qt::AlignRight || alignment == Qt::AlignTrailing);
        else if (tag == u"CENTER")
            action->setChecked(alignment == Qt::AlignHCenter);
    }
}

void frmRichtxt::toggleAttribute(int which, bool fromKeyboard)
{
    focusEditor();
    const QTextCursor cursor = RTB1->textCursor();
    bool on = false;
    if (fromKeyboard) {
        // The keyboard's own state, not the selection's, says which way the key goes.
        bool& state = which == rich_text_editor_form::Bold ? keyboardBold_ : which == rich_text_editor_form::Italic ? keyboardItalic_ : keyboardUnderline_;
        // Each key press flips the remembered state and applies it. With the state off and the
        // cursor in bold text, the first Ctrl+B therefore sets bold again and the second one
        // removes it.
        state = !state;
        on = state;
    } else if (which == rich_text_editor_form::Bold) {
        // The tool bar goes by the text: the attribute is taken away only if the whole selection
        // has it. A selection that is partly bold becomes bold throughout, and a second click then
        // clears it.
        on = !rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontWeight() >= QFont::Bold; });
    } else if (which == rich_text_editor_form::Italic) {
        on = !rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontItalic(); });
    } else {
        on = !rich_text_editor_form::wholeSelection(cursor, [](const QTextCharFormat& g) { return g.fontUnderline(); });
    }
    // The format holds just the one property, so merging it leaves family, size, colour and the
    // other attributes of the selection as they are.
    QTextCharFormat f;
    if (which == rich_text_editor_form::Bold)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (which == rich_text_editor_form::Italic)
        f.setFontItalic(on);
    else
        f.setFontUnderline(on);
    RTB1->mergeCurrentCharFormat(f);
    selectionChanged();
}

void frmRichtxt::setAlignment(Qt::Alignment alignment)
{
    RTB1->setAlignment(alignment);
    selectionChanged();
}

void frmRichtxt::chooseColour()
{
    focusEditor();
    // The colour at the cursor is handed to the dialog as the current one; for a selection it may
    // differ from the colour of other parts.
    const QColor current = RTB1->textCursor().charFormat().foreground().color();
    // A cancelled choice leaves the colour as it was.
    if (const std::optional<QColor> colour = dialogs().chooseColour(current)) {
        QTextCharFormat f;
        f.setForeground(*colour);
        RTB1->mergeCurrentCharFormat(f);
    }
}

void frmRichtxt::toggleBullet()
{
    focusEditor();
    QTextCursor cursor = RTB1->textCursor();
    const QTextBlock first = RTB1->document()->findBlock(cursor.selectionStart());
    const QTextBlock last = RTB1->document()->findBlock(cursor.selectionEnd());
    // The edit block makes the whole change a single undo step, however many paragraphs it covers.
    cursor.beginEditBlock();
    // The first paragraph decides for all: if it is in a list, every paragraph of the selection is
    // taken out of its list, else the whole selection becomes one bulleted list.
    if (first.textList()) {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            if (QTextList* list = b.textList())
                list->remove(b);
            // Read after remove(), because a format taken earlier would still name the list and
            // put the paragraph back into it. remove() also adds the list's indent to the
            // paragraph's own, so the indent is set to 0 to bring the text back to the margin.
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            QTextCursor(b).setBlockFormat(f);
            // Tested at the end of the pass, so that the last paragraph is handled too, also when
            // it is the first one.
            if (b == last)
                break;
        }
    } else {
        QTextListFormat f;
        f.setStyle(QTextListFormat::ListDisc);
        f.setIndent(1);
        cursor.createList(f);
    }
    cursor.endEditBlock();
}

void frmRichtxt::insertSpecial(int index)
{
    const rich_text_editor_form::SpecialCharacter& special = rich_text_editor_form::kSpecialCharacters[index];
    // Read before anything is inserted. Inserting moves the cursor, selectionChanged() then writes
    // the symbol's font into fontcombo, and the font the user was typing in would be lost.
    const QString typingFont = fontcombo->currentText();
    QTextCursor cursor = RTB1->textCursor();
    QTextCharFormat f = cursor.charFormat();
    f.setFontFamilies(QStringList{QString::fromLatin1(special.font)});
    cursor.insertText(rich_text_editor_form::specialText(special).trimmed(), f);
    RTB1->setTextCursor(cursor);
    // With the cursor behind the symbol and nothing selected, this sets the format of what is
    // typed next, so that text does not continue in Wingdings.
    QTextCharFormat typing;
    typing.setFontFamilies(QStringList{typingFont});
    RTB1->mergeCurrentCharFormat(typing);
    focusEditor();
}

void frmRichtxt::insertBlanks(bool everyLine)
{
    const int n = indentBlanks(kvspaces->text());
    QTextCursor cursor = RTB1->textCursor();
    // insertText() replaces the selection with the indented copy and turns the U+2029 marks of
    // selectedText() back into paragraph breaks. Without a selection F4 does the same as F2 and
    // inserts the blanks at the cursor.
    if (everyLine && cursor.hasSelection())
        cursor.insertText(indentedLines(cursor.selectedText(), n));
    else
        cursor.insertText(QString(n, u' '));
    RTB1->setTextCursor(cursor);
}

void frmRichtxt::newDocument()
{
    if (msgBox(QStringLiteral("Do You Want To Save The Existing Data"), MsgButtons::YesNo) == MsgResult::Yes) {
        // False means that no path was chosen, and the document is then kept. A file that cannot
        // be opened throws instead, which also leaves before the clear() below; answering No goes
        // straight to it.
        if (!saveDocument()) {
            msgBox(QStringLiteral("Invalid File Name; Can't save"));
            return;
        }
    }
    RTB1->clear();
}

void frmRichtxt::openDocument()
{
    const QString path = dialogs().openFile(QStringLiteral("Open"), {}, QStringLiteral("All Files (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Checked before the document is touched, so a file that cannot be read leaves the text in the
    // box and the window title as they were.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("The file cannot be read: ") + path, QStringLiteral("frmRichtxt"));
    QStringDecoder decode("windows-1252");
    readRtf(decode(file.readAll()), *RTB1->document());
    setWindowTitle(QFileInfo(path).absoluteFilePath());
}

bool frmRichtxt::saveDocument()
{
    const QString path =
        dialogs().saveFile(QStringLiteral("Save"), {}, QStringLiteral("Rich Text Format (*.RTF)"));
    // An empty path is a cancelled dialog. newDocument() relies on this result to decide whether
    // the text may be cleared.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(err::PathFileAccess, QStringLiteral("The file cannot be written: ") + path,
                    QStringLiteral("frmRichtxt"));
    // The document stays in the box: OK after Save still hands it back.
    file.write(writeRtf(*RTB1->document()).toLatin1());
    return true;
}

void frmRichtxt::copySelection(bool cut)
{
    QTextCursor cursor = RTB1->textCursor();
    // Leaves the clipboard's present content alone when there is nothing to copy.
    if (!cursor.hasSelection())
        return;
    // writeRtf() takes a whole document, so the selection is first put into a temporary one.
    QTextDocument part;
    QTextCursor(&part).insertFragment(cursor.selection());
    auto* data = new QMimeData;
    // Plain text goes along with the RTF, for programs that cannot take the formatted form.
    data->setText(cursor.selection().toPlainText());
    data->setData(QString::fromLatin1(rich_text_editor_form::kRtfMime), writeRtf(part).toLatin1());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    if (cut)
        cursor.removeSelectedText();
}

void frmRichtxt::pasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QTextCursor cursor = RTB1->textCursor();
    // RTF is preferred because it keeps the formatting. Plain text comes second, and
    // insertRichText() still reads it as RTF if it starts like RTF. With neither on the clipboard,
    // the last branch removes the selected text.
    if (data && data->hasFormat(QString::fromLatin1(rich_text_editor_form::kRtfMime)))
        rich_text_editor_form::insertRichText(cursor, QString::fromLatin1(data->data(QString::fromLatin1(rich_text_editor_form::kRtfMime))));
    else if (data && data->hasText() && !data->text().isEmpty())
        rich_text_editor_form::insertRichText(cursor, data->text());
    else
        cursor.removeSelectedText();
    RTB1->setTextCursor(cursor);
}

void frmRichtxt::findNext()
{
    const QTextCursor cursor = RTB1->textCursor();
    const QTextCursor match = findNextMatch(*RTB1->document(), txtfind->text(), cursor.selectionStart(),
                                            cursor.selectionEnd() - cursor.selectionStart(), Check2->isChecked(),
                                            Check1->isChecked());
    // The match becomes the selection, which is what replaceSelection() works on; without a match
    // the old selection stays.
    if (!match.isNull())
        RTB1->setTextCursor(match);
    focusEditor();
}

void frmRichtxt::replaceSelection()
{
    if (txtreplace->text().isEmpty()) {
        msgBox(QStringLiteral("Please enter text to be replaced with."));
        txtreplace->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTextCursor cursor = RTB1->textCursor();
    if (!cursor.hasSelection())
        return;
    // Replaces whatever is selected, without comparing it with txtfind. Afterwards the cursor
    // stands behind the new text with nothing selected, so a second press does nothing until
    // something is selected again, and findNext() goes on from there without searching the
    // replacement.
    cursor.insertText(txtreplace->text());
    RTB1->setTextCursor(cursor);
}

void frmRichtxt::sentenceCaseDocument()
{
    // The text goes back as plain text, so differing fonts, colours and bullets within it are gone
    // afterwards, and the undo history is reset.
    RTB1->setPlainText(sentenceCase(RTB1->toPlainText()));
}

void frmRichtxt::spellCheck()
{
    runHandler(this, QStringLiteral("frmRichtxt.spellCheck"), [&] {
        Connection& c = dbConnection();
        // toPlainText() has one character for each position in the document, with paragraph marks
        // turned into line breaks, so a word's place in it serves as a cursor position. The
        // positions hold through the loop because nothing in it edits the document.
        SpellRun run = startSpellCheck(c, RTB1->document()->toPlainText());
        for (const SpellWord& w : run.words) {
            if (run.known.contains(w.word.toCaseFolded()))
                continue;
            QTextCursor select(RTB1->document());
            select.setPosition(w.position);
            // Keeping the anchor while moving selects the word: "ok" at position 5 is selected
            // from 5 to 7.
            select.setPosition(w.position + w.word.size(), QTextCursor::KeepAnchor);
            RTB1->setTextCursor(select);
            focusEditor();
            // The word shows in red while the question stands; the document itself is not changed.
            QTextEdit::ExtraSelection mark;
            mark.cursor = select;
            mark.format.setForeground(QColor(Qt::red));
            RTB1->setExtraSelections({mark});
            const bool add = msgBox(spellQuestion(w.word), MsgButtons::YesNo) == MsgResult::Yes;
            RTB1->setExtraSelections({});
            if (add) {
                addSpellWord(c, w.word);
                // Later occurrences in this run are then passed over, in upper or lower case.
                // After the answer No nothing is remembered, so the same word is asked about again
                // where it next occurs.
                run.known.insert(w.word.toCaseFolded());
            }
        }
        // Comes after the last word, also when none was unknown. An error in the query or while
        // adding a word leaves the function before this message.
        msgBox(QStringLiteral("SPELL CHECK COMPLETE    "));
    });
}

void frmRichtxt::showSelectedDetail()
{
    // Cleared first, so that moving to the empty last row, or to no row, does not leave the
    // previous text on show.
    Detailtxt->clear();
    const int row = fg1->currentRow();
    if (row < 0 || row >= fg1->rowCount() - 1)
        return;
    const QTableWidgetItem* item = fg1->item(row, 1);
    if (item)
        readRtf(item->text(), *Detailtxt->document());
}

void frmRichtxt::copyDetail()
{
    const int row = fg1->currentRow();
    if (row < 0 || row >= fg1->rowCount() - 1)
        return;
    const QTableWidgetItem* item = fg1->item(row, 1);
    if (!item)
        return;
    QTextCursor cursor = RTB1->textCursor();
    // The detail goes in at the cursor or over the selection; the rest of the document stays.
    rich_text_editor_form::insertRichText(cursor, item->text());
    RTB1->setTextCursor(cursor);
}

void frmRichtxt::updateLibrary()
{
    const QTableWidgetItem* item = fg1->currentRow() >= 0 ? fg1->item(fg1->currentRow(), 1) : nullptr;
    // No current row, the empty last row and an entry of the collection all give 0 here and end
    // the function below, so only a numbered text can lead to a write.
    const int view = item ? item->data(Qt::UserRole).toInt() : 0;
    if (view < 1)
        return;
    try {
        if (msgBox(testLibraryQuestion(TESTCODE, view), MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes)
            return;
        // The row supplies just the number of the column; what is stored is the document in the
        // editing box. With text 3 current, the box's content goes into INT3, and the text held in
        // the list does not change.
        updateTestLibrary(TESTCODE, view, writeRtf(*RTB1->document()));
    } catch (const Error& e) {
        msgBox(e.description() + QString::number(e.number()));
        showErrorDetail(e.description(), objectName(), this);
    }
}

void frmRichtxt::ok()
{
    // Set before accept() ends the dialog, so the result is in place when the caller reads it.
    txtrtf = editorResult(*RTB1->document());
    accept();
}

void frmRichtxt::PRINTTXT()
{
    const QString name = dialogs().choosePrinter({});
    // An empty name is a cancelled choice.
    if (name.isEmpty())
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return;   // a printer that went away prints nothing, as any other failure of the print
    QPrinter printer(info, QPrinter::HighResolution);
    takeChosenPrinterProperties(printer);
    const QTextCursor cursor = RTB1->textCursor();
    if (cursor.hasSelection()) {
        QTextDocument part;
        // The selection prints from a document of its own, which would otherwise have another
        // default font and so show unsized text differently from the box.
        part.setDefaultFont(RTB1->document()->defaultFont());
        QTextCursor(&part).insertFragment(cursor.selection());
        printRichText(printer, part);
    } else {
        printRichText(printer, *RTB1->document());
    }
}

void registerRichTextEditor()
{
    // Registers two functions under the form's name: the first builds the form from a map of named
    // values, the second reads the results from it afterwards. The key names are the contract with
    // callers, since a misspelt or absent key raises no error and simply gives an empty text,
    // false or the stated default.
    registerForm(QStringLiteral("frmRichtxt"),
                 {[](const QVariantMap& members) -> QWidget* {
                      RichTextDetails details;
                      details.showDetails = members.value(QStringLiteral("showdetails")).toBool();
                      details.TESTCODE = members.value(QStringLiteral("TESTCODE")).toString();
                      // The keys count from 1 and the arrays from 0: det1 goes to det[0] and det12
                      // to det[11].
                      for (int k = 0; k < 12; ++k) {
                          details.det[k] = members.value(QStringLiteral("det%1").arg(k + 1)).toString();
                          details.detcap[k] = members.value(QStringLiteral("detcap%1").arg(k + 1)).toString();
                      }
                      // The order of the list is kept, and it shows: detailEntries() numbers items
                      // without a caption by the row they land in.
                      for (const QVariant& item : members.value(QStringLiteral("colldetcap")).toList()) {
                          const QVariantMap pair = item.toMap();
                          details.colldetcap.append({pair.value(QStringLiteral("Det")).toString(),
                                                     pair.value(QStringLiteral("Detcap")).toString()});
                      }
                      auto* form = new frmRichtxt(members.value(QStringLiteral("txtrtf")).toString(), details,
                                                  members.value(QStringLiteral("maxwid"), 10920.0).toDouble());
                      form->setWindowTitle(members.value(QStringLiteral("caption")).toString());
                      return form;
                  },
                  [](QWidget* form) {
                      // The cast is unchecked and holds because the form passed in is one that the
                      // function above has made.
                      auto* editor = static_cast<frmRichtxt*>(form);
                      return QVariantMap{{QStringLiteral("txtrtf"), editor->txtrtf},
                                         {QStringLiteral("detcapvisible"), editor->detcapvisible}};
                  }});
}

}  // namespace vitalora
