#pragma once
// The scoped transaction of every save that spans statements. The outermost one begins a write
// transaction (BEGIN IMMEDIATE on SQLite, so that two writers queue rather than fail), inner ones
// are savepoints. commit() ends it; leaving the scope without commit() rolls back. A failed commit
// raises an error. Notifications registered with Connection::afterCommit go out after the
// outermost commit only.

#include "data/connection.h"

namespace vitalora {

class Transaction {
public:
    explicit Transaction(Connection& connection = dbConnection());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    Connection& connection_;
    int level_;
    size_t commitMark_;
    bool active_ = true;
};

}  // namespace vitalora
