#pragma once
// The forms the entry engine and other forms open by name: the shared rich-text editor
// ("frmRichtxt") with the grouping of underlined runs applied to a document before it is stored,
// and the master list print ("frmdbformPrint"). Also the editor's lookup of named report values.

#include "data/sql_fragment.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <array>

namespace vitalora {

// One further entry of the editor's details panel: the text (RTF or plain) and its caption.
struct clsRTFcaption {
    QString Det;
    QString Detcap;
};

// What an opener may hand the rich-text editor besides the document: the numbered detail texts
// (det1 .. det12) with their captions, a lab test code and further caption/text pairs. The panel
// shows only when showDetails is set and something is offered.
struct RichTextDetails {
    bool showDetails = false;
    std::array<QString, 12> det;
    std::array<QString, 12> detcap;
    QString TESTCODE;
    QList<clsRTFcaption> colldetcap;
};

// Every underlined run becomes a group of its own: the brace opens before the \ul that starts the
// run and closes after the \ulnone (or \ul0) that ends it, or before the end of the group the run
// lies in. Only the control words \ul and \ulnone count (letter case ignored); \uldb, \ulw and the
// other underline kinds are left alone. The result is balanced and reads as the input did. A text
// without \ulnone comes back unchanged.
QString groupRtfUnderline(const QString& rtf);

// Opens the rich-text editor modally on the text with the caption and returns the edited text,
// grouped; the text given when the user leaves without OK. Error 5 while the editor is not built.
QString editRichText(const QString& rtf, const QString& caption, const RichTextDetails& details = {});

// The value kept under a report value's name. No store of them is kept, so the answer is always
// the empty text and the tool tip stays as it was.
QString lookupRepoValue(const QString& name, QString& toolTip);

// Opens the master list print modeless with the master's query, its columns (each a map of
// CAPTION, csource, datatype and lenc; password columns left out), filter, default order and
// caption. Error 5 while the print is not built.
void showMasterPrint(const SqlFragment& query, const QVariantList& columns, const SqlFragment& where,
                     const QString& defaultOrder, const QString& caption);

}  // namespace vitalora
