#include "data/transaction.h"

#include "data/db_error.h"

namespace vitalora {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("vt_sp%1").arg(level);
}
}  // namespace

Transaction::Transaction(Connection& connection)
    : connection_(connection), level_(connection.depth_ + 1), commitMark_(connection.onCommit_.size())
{
    if (level_ == 1) {
        connection_.enterWriteQueue();
        try {
            connection_.executeUtility(connection_.dialect().beginTransaction());
        } catch (...) {
            connection_.leaveWriteQueue();
            throw;
        }
    } else
        connection_.executeUtility(QStringLiteral("SAVEPOINT ") + savepointName(level_));
    connection_.depth_ = level_;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves nothing more to do: the connection reports it on next use.
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    active_ = false;
    connection_.depth_ = level_ - 1;
    if (level_ > 1) {
        connection_.executeUtility(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(level_));
        return;
    }
    try {
        // PostgreSQL answers COMMIT of a failed transaction with a quiet rollback: ask first.
        if (connection_.kind() == DbKind::Postgres)
            connection_.executeUtility(QStringLiteral("SELECT 1"));
        connection_.executeUtility(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            connection_.executeUtility(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        connection_.endOutermost(false);
        throw;
    }
    connection_.endOutermost(true);
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    connection_.depth_ = level_ - 1;
    if (level_ > 1) {
        connection_.onCommit_.resize(commitMark_);   // what the savepoint undid is not announced
        connection_.executeUtility(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(level_));
        connection_.executeUtility(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(level_));
        return;
    }
    try {
        connection_.executeUtility(QStringLiteral("ROLLBACK"));
    } catch (...) {
        connection_.endOutermost(false);
        throw;
    }
    connection_.endOutermost(false);
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection)
{
    if (connection_.depth_ > 0)
        return;
    connection_.executeUtility(connection_.dialect().beginReadTransaction());
    connection_.depth_ = 1;
    open_ = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!open_)
        return;
    connection_.depth_ = 0;
    try {
        connection_.executeUtility(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            connection_.executeUtility(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    connection_.endOutermost(true);
}

ReadOnlyScope::ReadOnlyScope(Connection& connection) : connection_(connection), nested_(connection.depth_ > 0)
{
    const QStringList begin = connection_.dialect().readOnlyBegin(nested_);
    for (qsizetype i = 0; i < begin.size(); ++i) {
        try {
            connection_.executeUtility(begin[i]);
        } catch (...) {
            // A begin that got half way is undone before the error goes on.
            if (i > 0)
                for (const QString& end : connection_.dialect().readOnlyEnd(nested_))
                    try {
                        connection_.executeUtility(end);
                    } catch (...) {
                    }
            throw;
        }
    }
    if (!nested_)
        connection_.depth_ = 1;
}

ReadOnlyScope::~ReadOnlyScope()
{
    if (!nested_)
        connection_.depth_ = 0;
    for (const QString& end : connection_.dialect().readOnlyEnd(nested_)) {
        try {
            connection_.executeUtility(end);
        } catch (...) {
            // The connection reports a failed end on its next use.
        }
    }
}

}  // namespace vitalora
