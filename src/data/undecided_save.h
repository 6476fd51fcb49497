#pragma once
// A window's save whose outcome the server has not told yet (UndecidedSave), held in the window's
// own state: its next Ok and its close ask the server first (data/outcome_settlement.h).

#include <QString>
#include <QStringList>
#include <functional>

namespace vitalora {

class Error;
class Transaction;
enum class SaveOutcome;

// A window's last save whose COMMIT's answer was lost and whose outcome no server could tell yet:
// its document's table and number, held with the window until a server says. The window's next Ok
// asks first (settle), and its close goes through closeWindowOfSave (close). Nothing pending: the
// window saves and closes as it always did.
class UndecidedSave {
public:
    explicit UndecidedSave(QString table, QString number = {})
        : table_(std::move(table)), number_(number.trimmed())
    {
    }
    bool pending() const { return !number_.isEmpty(); }
    const QString& number() const { return number_; }
    // Commits the save of the document numbered number; an answer lost with no server able to say
    // keeps the number here, and the error is raised as it came.
    void commit(Transaction& transaction, const QString& number);
    // The same for a save that may be made with no window's save to keep (held null: a plain commit).
    static void commit(UndecidedSave* held, Transaction& transaction, const QString& number);
    // The same for a save whose commit ran elsewhere: keeps number when e says the outcome is unknown.
    void keepIf(const Error& e, const QString& number);
    // Before the window saves again, asked of the server. NotSaved: nothing was pending, or the
    // save was not made (its rollback gave back what it drew): the window saves anew. Saved: it is
    // not saved again, and told is savedOutcomeText. Unknown (the server away or unable to say):
    // the save is refused with told, and the number stays here.
    SaveOutcome settle(QString& told);
    // The same for a save whose refusals are raised: true when the save was made (told in a
    // message box, not to be saved again); while unknown, SaveRefused is raised with the refusal.
    bool askFirst();
    // The window's close: closeWindowOfSave over the number, forgotten here; the lines to tell.
    QString close(const std::function<QStringList()>& giveNumbersBack);
    // The same, the lines told in one message box.
    void closeAndTell(const std::function<QStringList()>& giveNumbersBack);

private:
    QString table_;
    QString number_;
};

}  // namespace vitalora
