/*
 * Rewrites RTF so that underlined runs sit in groups of their own, and opens two other forms by
 * name through forms(). The editor call packs its input into a map of named members and groups the
 * text of the map that comes back. The print call sends its members the same way but takes nothing
 * back. Both ask isBuilt first and raise an error when the form is not there, so a caller must be
 * ready for an exception.
 */
#include "masters/opened_forms.h"

#include "data/error.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

bool isRtfWordLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

QString groupRtfUnderline(const QString& rtf)
{
    if (!rtf.contains(QStringLiteral("\\ulnone"), Qt::CaseInsensitive))
        return rtf;
    QString out;
    out.reserve(rtf.size() + 32);
    int depth = 0;
    int runDepth = -1;   // the depth of the group opened for the underlined run; -1: none open
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            ++depth;
            out += c;
            ++i;
            continue;
        }
        if (c == u'}') {
            // The group holding the run ends: so does the run, and its own group first.
            if (runDepth == depth) {
                out += u'}';
                --depth;
                runDepth = -1;
            }
            --depth;
            out += c;
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        if (!isRtfWordLetter(rtf.at(i + 1))) {
            // A control symbol (\\, \{, \}, \'hh ...): kept as it stands.
            out += c;
            out += rtf.at(i + 1);
            // Taking both characters at once keeps an escaped brace such as \{ from being counted
            // in depth.
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isRtfWordLetter(rtf.at(j)))
            ++j;
        qsizetype k = j;
        if (k < n && (rtf.at(k) == u'-' || rtf.at(k).isDigit())) {
            ++k;
            while (k < n && rtf.at(k).isDigit())
                ++k;
        }
        const QString word = rtf.mid(i + 1, j - i - 1).toLower();
        const QString param = rtf.mid(j, k - j);
        if (k < n && rtf.at(k) == u' ')
            ++k;   // the delimiting blank belongs to the word
        const QString delimiter = rtf.mid(j + param.size(), k - j - param.size());
        const bool underlineOn = word == u"ul" && (param.isEmpty() || param.toInt() != 0);
        const bool underlineOff = word == u"ulnone" || (word == u"ul" && !param.isEmpty() && param.toInt() == 0);
        if (word == u"ul" || word == u"ulnone") {
            if (underlineOn && runDepth < 0) {
                out += u'{';
                ++depth;
                runDepth = depth;
            }
            out += u'\\' + word + param + delimiter;
            // An end word in a deeper group than the run's leaves the run open, because a brace
            // written there would close the wrong group.
            if (underlineOff && runDepth == depth) {
                out += u'}';
                --depth;
                runDepth = -1;
            }
        } else {
            out += rtf.mid(i, k - i);
        }
        i = k;
    }
    if (runDepth >= 0)
        out += u'}';
    return out;
}

QString editRichText(const QString& rtf, const QString& caption, const RichTextDetails& details)
{
    const QString editor = QStringLiteral("frmRichtxt");
    if (!forms().isBuilt(editor))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The rich-text editor is not available yet."), editor);
    QVariantMap members{{QStringLiteral("txtrtf"), rtf},
                        {QStringLiteral("caption"), caption},
                        {QStringLiteral("showdetails"), details.showDetails},
                        {QStringLiteral("TESTCODE"), details.TESTCODE}};
    for (int k = 0; k < 12; ++k) {
        members.insert(QStringLiteral("det%1").arg(k + 1), details.det[k]);
        members.insert(QStringLiteral("detcap%1").arg(k + 1), details.detcap[k]);
    }
    QVariantList collection;
    for (const clsRTFcaption& item : details.colldetcap)
        collection.append(QVariantMap{{QStringLiteral("Det"), item.Det}, {QStringLiteral("Detcap"), item.Detcap}});
    members.insert(QStringLiteral("colldetcap"), collection);
    // Without a txtrtf in the answer the text passed in is used, and it too goes through the
    // grouping.
    const QVariantMap back = forms().open(editor, members, true);
    return groupRtfUnderline(back.value(QStringLiteral("txtrtf"), rtf).toString());
}

QString lookupRepoValue(const QString&, QString&)
{
    return {};
}

void showMasterPrint(const SqlFragment& query, const QVariantList& columns, const SqlFragment& where,
                     const QString& defaultOrder, const QString& caption)
{
    const QString print = QStringLiteral("frmdbformPrint");
    if (!forms().isBuilt(print))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The master list print is not available yet."), print);
    // Query and filter each go as a text and its list of values, since the ? marks in a text mean
    // nothing without them.
    forms().open(print,
                 {{QStringLiteral("FROMMASTERFORM"), true},
                  {QStringLiteral("mastercoll"), columns},
                  {QStringLiteral("masterdeforder"), defaultOrder},
                  {QStringLiteral("masterQry"), query.text},
                  {QStringLiteral("masterQryValues"), query.values},
                  {QStringLiteral("masterwherecl"), where.text},
                  {QStringLiteral("masterwhereclValues"), where.values},
                  {QStringLiteral("mastercaption"), caption}},
                 false);
}

}  // namespace vitalora
