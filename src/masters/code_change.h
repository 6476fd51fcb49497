#pragma once
// The code-change form's two modes: a service code ("S") or a department code ("D"), each with the
// table its codes live in, its search list, and the rename cascade it hands the two codes to.

#include <QString>

namespace vitalora {

struct CodeChangeMode {
    bool departments = false;
    QString table;         // where old codes are looked up and new codes must be free
    QString listQuery;     // the old code's search list
    QString listCaption;
};

// The mode of the form's typform: "D" departments, anything else services.
CodeChangeMode codeChangeMode(const QString& typform);

// Whether no row of the mode's table has the code (column "Code").
bool codeIsFree(const CodeChangeMode& mode, const QString& code);

// Runs the mode's rename cascade; true when the rename took place.
bool changeCode(const CodeChangeMode& mode, const QString& oldCode, const QString& newCode);

}  // namespace vitalora
