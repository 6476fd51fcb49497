#pragma once
// The fixed-width table report (printdos): one pass over a recordset turned into text lines for
// the text writer. Report headings, a caption block between rules (repeated at the top of every
// later page), one line per row (long text wrapped onto continuation lines), group and sub-group
// headings with their total lines, a grand total, footer lines, a closing line with the report
// identifier and the run date, and a page index of the groups on a page of its own.
//
// Every table line is, for each column in key order, one blank and the column's cell of Length
// characters; lines go to the writer behind a width code chosen from the table width plus pageLeft
// (95 or more condensed, 79 to 94 elite). The group field is the last column's grpfl, the
// sub-group field the report's `group`.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QString>
#include <QLatin1StringView>
#include <QVariant>
#include <array>
#include <memory>

namespace vitalora {

class DYNFUNC;
class printclass;

class printdos {
public:
    printdos();
    ~printdos();

    Recordset rs;                    // on its first row
    QString reportID;
    QString ntmptable;               // the page-index work table, made by ShowReport
    QVariant repohd;
    QString REPOHD2;
    QString repohl;                  // not read
    bool setdynamicprin = false;     // no hospital heading; footer lines expanded
    QString GRPCAP;                  // group heading template
    QString SUBGRPCAP;
    QString prininfo;                // not read
    QString group;                   // the sub-group field
    std::shared_ptr<labelTotalList> labelcoll;   // made from COLL when the launcher sets none
    QString numstr;                  // the last number formatted for a cell
    bool FLAG = false;               // not read
    int currpglen = 72;
    bool showgt = false;
    reportColumnList COLL;
    bool WRAPREPORT = false;
    QVariant DELTABNAME;             // dropped at the end when it is a work table of this connection
    bool setpglen = false;
    bool extralinespace = false;
    bool printpageno = false;
    QVariant pagefoot1;              // not read
    QVariant repfoot1, repfoot2, repfoot3, repfoot4, repfoot5, repfoot6, repfoot7, repfoot8, repfoot9, repfoot10,
        repfoot11;
    QString repfoot12;
    QVariant repohd3, repohd4, repohd5, repohd6, repohd7, repohd8, repohd9, repohd10, repohd11;
    QString repohd12;
    std::shared_ptr<Collection<QString>> AdditionalHeader;
    std::shared_ptr<Collection<QString>> Additionalfooter;
    bool CLOSERS = false;
    std::shared_ptr<Collection<QString>> collRepFooterCollection;   // built from repfoot1 .. 12 when unset
    bool hideRunDate = false;
    bool footersAsTyped = false;   // footer lines print as typed: their first letter is no print code

    // Renders the report through the started writer; the caller ends it (endrepo).
    void ShowReport(printclass& prc);
    void setpagelen(int cpglen)
    {
        setpglen = true;
        currpglen = cpglen;
    }

private:
    struct Column;
    void print(const QString& text, bool calldyn = false);
    void buildColumns();
    QString addedHeading();
    void captionBlock();
    void laterPageHeading();
    // The text a field's value is compared by, worked out once for a run of equal cells.
    class ComparedText {
    public:
        const QString& of(const Recordset& rs, int index, const QString& name);

    private:
        QVariant cell_;
        QByteArray bytes_;   // the cell as rows held packed keep it
        QString text_;
        bool known_ = false;
    };
    QVariant groupValue() const;
    void setCurrentGroup(const QString& value);
    bool belongsToGroup();
    void groupStart();
    void subgroupHeading();
    void groupBreak();
    void printRow();
    // A text cell printed as it stands: it fits the width, holds characters besides white space,
    // and neither the first character of a printer code nor a line break.
    bool plainCell(QLatin1StringView text, int width) const;
    QString totalLine(const QString& level, double& count, bool reset);
    void printSubtotal();
    void printLabelled(const QString& label, const QString& overlay, const QString& line);
    void writeIndexRow();
    void finish();

    printclass* prc_ = nullptr;
    QList<Column> columns_;
    QString widthCode_;
    QString rule_;
    QString caption1_, caption2_;
    bool condensed_ = false;
    bool sumOnlyMode_ = false;
    qint32 rowSerial_ = 0;
    qint32 groupTotalCount_ = 0;
    QString groupField_, currentGroup_, currentSubgroup_;
    int groupIndex_ = -1;            // the group field's place in the recordset; -1: found by name
    QString currentGroupKey_;        // currentGroup_ trimmed and upper-cased
    ComparedText rowGroup_;
    bool newPage_ = false;
    bool subgroupSet_ = false;
    bool headingPrinted_ = false;
    bool subgroupDue_ = false;
    bool firstGroup_ = true;
    QString codeStarts_;             // the first character of each printer code a cell may hold
    std::array<bool, 256> notPlain_{};   // those of them below 256, and the line break
    std::unique_ptr<DYNFUNC> groupLibrary_;
};

}  // namespace vitalora
