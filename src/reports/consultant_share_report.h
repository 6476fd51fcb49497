#pragma once
// The consultant share report (its form is frmrepo1, consultant_share_report_form.h), without
// widgets:
// - the choices and their refusals, and the widening of the chosen consultants by their units
//   (CONSTR, units of units too);
// - the share rows: every OPD bill line of the period and every group of like lines of an IPD bill
//   discharged in the period that earns a chosen consultant a share, with the gross, concession,
//   net and share amounts (the share from getConsultantCut) and the settlement state and panel of
//   the bill; the consultant-patient and summary collections built on the way;
// - the result grid's lines: the rows sorted by consultant, bill category and the chosen order,
//   a sub-total line after each consultant's category and a grand total line (ShareGridModel shows
//   them);
// - the individual doctor share statement, printed through the print verbs on the text writer or
//   the report window, its column table laid out by PrintShareLine from the width boxes;
// - the share detail listing: the grid's share lines as one report definition for runReport.
// A balance is the bill amount less the registration's live payments and credits plus its live
// refunds (sumPaymentsOfEach), whatever their dates; a bill is settled when its balance is 1.00 or
// less, compared in paise.

#include "billing/patient_record.h"
#include "consultants/consultant_cut_lookup.h"
#include "data/sql_fragment.h"
#include "reports/consultant_reports.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vitalora {

class printTarget;

enum class SharePatients { All, Regular, SelectedPanels };
enum class SharePayment { All, Cash, Credit };
enum class ShareOrder { Billno, PatientName, EffectiveRegistrationNo };

// The widths of the printed columns, as the width boxes hold them (a text that is 0, empty or no
// number leaves its column out).
struct ShareWidths {
    QString date = QStringLiteral("12");
    QString billno = QStringLiteral("10");
    QString regno = QStringLiteral("10");
    QString patname = QStringLiteral("15");
    QString servname = QStringLiteral("20");
    QString chargeType = QStringLiteral("15");
    QString gross = QStringLiteral("11");
    QString concession = QStringLiteral("9");
    QString net = QStringLiteral("11");
    QString share = QStringLiteral("11");
    QString source = QStringLiteral("8");
    QString panelCode = QStringLiteral("0");
    QString referBy = QStringLiteral("0");
    QString balance = QStringLiteral("0");
    QString consinch = QStringLiteral("0");
    QString pageLength = QStringLiteral("0");
};

struct ShareReportChoices {
    QDate from;
    QDate to;
    QString billKinds = QStringLiteral("BOTH"); // "BOTH", "IPD" or "OPD" (trimmed, any case)
    QStringList consultants;                    // after the unit widening
    QStringList panels;
    SharePatients patients = SharePatients::All;
    SharePayment payment = SharePayment::All;
    bool showZeroShare = false;   // "Show entries with Zero Share "
    bool showZeroService = false; // "Show Zero Service Amount"
    QString cutType;              // setting syipfixcut: "V" the variable formula, else the fixed one
    ShareOrder order = ShareOrder::Billno;
    // The statement's and the listing's choices.
    bool details = true;   // "&Require Details"
    bool pageBreak = true; // "&Page Break"
    bool dateBasedOnClearing = false;
    ShareWidths widths;
};

inline constexpr char kSharePickAPanel[] = "Please select atleast one panel";
inline constexpr char kShareNoConsultant[] = "No Consultant selected";
inline constexpr char kShareNothingExists[] = "Nothing Exists";
inline constexpr char kShareNoData[] = "Sorry No data found";

// The refusal of Show (the panel message first), or empty when the report may be built.
QString shareReportRefusal(const ShareReportChoices& choices);

// The codes with the units each belongs to (CONSTR: CODE the unit, CCODE the member) appended, units
// of units too; a unit already among the codes (blanks and letter case aside) is not added again.
QStringList widenByUnits(const QStringList& consultants);

// One row of the report: an OPD bill line, or a group of like lines of an IPD bill.
struct ConsultantShareRow {
    QString ConsCode;
    QString consname;
    QDateTime BDATE; // the line's date (OPD), the discharge date (IPD)
    QString patno;
    QString linktopatno; // OPD: the registration again
    QString billno;      // OPD: the line's receipt; IPD: the bill number
    QString pname;
    QString Service;
    QString sname; // the document type's name
    QString doctyp;
    double billamt = 0; // gross
    double concamt = 0;
    double netamt = 0;
    double amt = 0; // the consultant's share
    QString PANEL;
    QString SOURCE;
    QString TYP; // "G" OPD, "I" IPD
    double bAL = 0;
    QString ISREF = QStringLiteral("N");
    double sno = 0;
    int tmptype = 0;                // 0 OPD, 1 IPD
    int tmpbalance = 0;             // 1 unsettled
    int tmppanel = 0;               // 1 an unsettled IPD bill with a panel
    std::array<QString, 4> docname; // members of a unit and their shares (the builder leaves them empty)
    std::array<QString, 4> doccode;
    std::array<double, 4> docshare{};
    QString referby;
    QString consinch;
    QString consinchCode;
    QString panelCode;
    QString deptCode;
};
} // namespace vitalora
// Every member moves by its bytes: a list of rows grows and sorts without copying its texts.
Q_DECLARE_TYPEINFO(vitalora::ConsultantShareRow, Q_RELOCATABLE_TYPE);
namespace vitalora {

// A consultant and a registration he earned a share on.
struct clsConsPatno {
    QString concode;
    QString patno;
};

// A consultant's share by bill category.
struct clsDocShareSumm {
    QString ConsCode;
    QString againstConsCode;
    double cashopd = 0;
    double cashIPD = 0;
    double panelipd = 0;
    double cashunsettleipd = 0;
};

// Texts held once each, by index (0 the null text): an equal text is found by its value.
class ShareTexts {
public:
    quint32 indexOf(const QString& text);
    const QString& operator[](quint32 at) const { return texts_[at]; }
    // Lets go of the look-ups; an indexOf after it still works, holding an equal text again.
    void squeeze();

private:
    QList<QString> texts_{QString()};
    QHash<QString, quint32> byValue_;
};

// The by-products of one build: the registrations of each consultant, each consultant's share by
// bill category, and each consultant's share on each registration. Items keep the order they were
// first added in; whether an item exists is decided on trimmed, upper-cased texts. The calls are
// kept as made and worked into the items when the items are first asked for (a Show whose
// collections nobody reads does not build them); a run of equal pairs is kept once, and a run of
// cuts of the same texts as one cut of their amounts added up in turn.
class ShareCollections {
public:
    // Records the pair; CONS comes back trimmed and upper-cased.
    void addConultantPatno(const QString& patno, QString& CONS, const QString& linktopatno = {});
    bool ExistinPatnoCons(const QString& patno, QString& CONS) const;
    void repaddinCollSummarizedCut(const QString& ConsCode, const QString& consUnit, const QString& patno,
                                   double opdcut, double ipdcut, double ipdcutpanel, double ipdcutcashnuset,
                                   const QString& effpatno = {});

    // collConsultantPatno: the consultants (upper case) in order, each with its pairs.
    QStringList consultants() const;
    QList<clsConsPatno> patientsOf(const QString& consultant) const;
    const QList<clsDocShareSumm>& consultantSummaries() const;
    const QList<clsZqPatient>& collectionConsPatWiseCut() const;

private:
    // Two texts trimmed and upper-cased, as an item's key.
    using Key = std::pair<QString, QString>;
    // The texts of the last call as given and the items they found: a run's rows come in runs of
    // one consultant and registration.
    struct LastCall {
        bool made = false;
        QString first, second;
        int at = -1; // the item found
        bool same(const QString& a, const QString& b) const { return made && a == first && b == second; }
        void remember(const QString& a, const QString& b, int item)
        {
            made = true;
            first = a;
            second = b;
            at = item;
        }
    };
    struct Items {
        QStringList consultantOrder;
        QHash<QString, QList<clsConsPatno>> patients;
        QHash<Key, int> pairIndex; // consultant, patno
        QList<clsDocShareSumm> summaries;
        QHash<Key, int> summaryIndex; // consultant, unit
        QList<clsZqPatient> patientCuts;
        QHash<Key, int> patientCutIndex; // patno, consultant
        LastCall lastPair, lastSummary, lastPatientCut;
        void addPair(const QString& patno, const QString& CONS);
        void addCut(const QString& ConsCode, const QString& consUnit, const QString& patno, double opdcut,
                    double ipdcut, double ipdcutpanel, double ipdcutcashnuset);
    };
    // A pair as given (patno, the code as given), and a cut (code, unit, patno and one of the
    // four amounts: a call names one bill category, the others 0). A year's build makes about a
    // million of each: they are held in blocks, never copied to grow.
    struct Pair {
        quint32 patno, cons; // in texts_
    };
    struct Cut {
        quint32 cons, unit, patno;
        quint8 category; // the amount's place among the four
        double amount;
    };
    // The items of the calls made so far.
    const Items& items() const;

    mutable Items items_;
    mutable std::deque<Pair> pairs_; // not yet in the items
    mutable std::deque<Cut> cuts_;
    mutable ShareTexts texts_;
};

// The rows of a build, held compactly: each text an index into the texts the rows hold (an equal
// text is held once), the amounts, date and flags as they are, the unit members apart for the
// rows that have any. A row is made whole again when asked for (operator[]); its texts and
// figures can be read without that. Copies share the rows until one of them changes.
class ShareRows {
public:
    enum Text {
        ConsCode,
        consname,
        patno,
        linktopatno,
        billno,
        pname,
        Service,
        sname,
        doctyp,
        PANEL,
        SOURCE,
        TYP,
        ISREF,
        referby,
        consinch,
        consinchCode,
        panelCode,
        deptCode,
        TextCount
    };
    struct Figures {
        double billamt = 0, concamt = 0, netamt = 0, amt = 0, bAL = 0, sno = 0;
        int tmptype = 0, tmpbalance = 0, tmppanel = 0;
    };

    ShareRows();
    ShareRows(const ShareRows& other);
    ShareRows(ShareRows&& other) noexcept;
    ShareRows& operator=(const ShareRows& other);
    ShareRows& operator=(ShareRows&& other) noexcept;
    ~ShareRows();
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    void append(const ConsultantShareRow& row);
    void clear();
    ConsultantShareRow operator[](qsizetype i) const;
    const QString& text(qsizetype i, Text column) const;
    const QDateTime& date(qsizetype i) const;
    const Figures& figures(qsizetype i) const;
    void setFigures(qsizetype i, const Figures& figures);
    // Puts the rows in the order given: order[i] is the row that goes to place i.
    void reorder(const std::vector<qsizetype>& order);
    // Lets go of what only appending needs (the texts' look-ups); an append after it still works.
    void squeeze();
    // Keeps the rows from first on that keep(row) keeps, in their order.
    void retain(qsizetype first, const std::function<bool(qsizetype)>& keep);

private:
    struct Data;
    QSharedDataPointer<Data> d_;
};

struct ShareBuild {
    ShareRows rows; // OPD rows in the order of the OPD lines, then IPD rows
    ShareCollections collections;
};

// Builds the rows of the choices (ntab). The cut cache is the run's; progress is told the
// registration of each row ("Checking for ...") when given.
ShareBuild buildShareRows(const ShareReportChoices& choices, ConsultantCutCache& cuts,
                          const std::function<void(const QString&)>& progress = {});

// The registrations whose bills were finalised in the period, discharged IPD (getIPDNosinDate) or
// OPD (getOPDNosinDate), as a condition on BILLS.PATNO; a period without any gives a placeholder
// that no registration matches.
SqlFragment getIPDNosinDate(const QDate& from, const QDate& to);
SqlFragment getOPDNosinDate(const QDate& from, const QDate& to);

// Sorts the rows as the grid and the statement show them: consultant name, code, OPD before IPD,
// settled before unsettled, panel before cash, then the chosen order.
void sortShareRows(ShareRows& rows, ShareOrder order);

// --- The result grid ---

// The display columns of the grid.
namespace share_grid {
constexpr int Code = 0, Name = 1, OpdIpd = 2, Category = 3, IsTotal = 4, Date = 5, RegdNo = 6, Billno = 7, Balance = 8,
              Patient = 9, Service = 10, ChargeType = 11, ServiceAmount = 12, Concession = 13, NetAmount = 14,
              Share = 15, Source = 16, ReferBy = 17, ConsultantIncharge = 18, Panel = 19, EffPatno = 30, EntryType = 31,
              Count = 32;
} // namespace share_grid

// The cells of a total line, share_grid::Count of them.
struct ShareTotalCells : QSharedData {
    QList<QString> cells;
};

// A line of the grid. A share line makes its cells' texts from its row when asked (the grid asks
// for the lines it shows); a total line holds its few texts. A year has about a million lines:
// a line is three words.
struct ShareGridLine {
    enum class Kind : quint8 { Line, SubTotal, GrandTotal };
    // A share line's date as the row holds it, and its gross, concession, net and share.
    QDateTime date() const;
    std::array<double, 4> amounts() const;
    // The text of a cell (share_grid column).
    QString text(int column) const;

    ShareRows rows;                             // a share line's rows (shared with the build's)
    QSharedDataPointer<ShareTotalCells> totals; // a total line's cells
    qint32 row = -1;                            // a share line's own row
    Kind kind = Kind::Line;
};
} // namespace vitalora
// The line moves by its bytes: the grid's list grows without copying.
Q_DECLARE_TYPEINFO(vitalora::ShareGridLine, Q_RELOCATABLE_TYPE);
namespace vitalora {

// The lines of the sorted rows with a sub-total after each consultant's category and the grand
// total at the end; no lines for no rows.
QList<ShareGridLine> shareGridLines(const ShareRows& sortedRows);

// The grid's model: the display columns, sub-total lines yellow and the grand total green (from
// column 1 on).
class ShareGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<ShareGridLine> lines);
    const QList<ShareGridLine>& lines() const { return lines_; }
    // The headers and widths (twips; 0 hidden) of the display columns.
    static QString heading(int column);
    static int columnTwips(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ShareGridLine> lines_;
};

// --- The statement ---

// Line kinds of PrintShareLine.
namespace share_line {
constexpr int Headings = 0, Rule = 1, Values = 2;
}

// One line of the statement's column table, laid out from the widths; printed on the target unless
// retonly (target may then be null).
QString PrintShareLine(printTarget* target, bool retonly, int prntype, const ShareWidths& widths, const QString& billno,
                       const QString& regno, const QDateTime& bdate, const QString& patient, const QString& service,
                       const QString& servicedoctype, double gross, double concamt, double net, double share,
                       const QString& Source, bool bold, const QString& MERGECOLUMNSTRING, const QString& panel,
                       const QString& referBy);

// Prints the statement of the sorted rows on the target: the report window (window True) or the
// text writer. Says kShareNoData and prints nothing when there are no rows.
void PrintShareStatement(printTarget& target, bool window, const ShareRows& sortedRows,
                         const ShareReportChoices& choices);

// --- The detail listing ---

// The listing of the grid's share lines (printreport): columns from the widths, grouped by
// consultant and sub-grouped by the OPD/IPD text.
ConsultantReport shareListingReport(const QList<ShareGridLine>& lines, const ShareReportChoices& choices);

} // namespace vitalora
