#pragma once
// Export of table rows as XML, so that settings can be carried to another installation (the
// settings import reads the same format back). The file, in the program folder, is UTF-8 with its
// declaration, CR LF after every line:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Tables>
//   <Table Name='SYSTUN'>
//   <Row id='1'>
//   <Fld Name='code' Type='200'><![CDATA[syx]]></Fld><Fld Name='pos' Type='3'><![CDATA[5]]></Fld></Row>
//   </Table>
//   </Tables>
//
// One Table element per table that has rows (none for an empty table), one Row per row numbered
// from 1, every field of the row on the line after it. Table and field names are spelled as the
// schema registry spells them; Type is the field's type code (ado_types.h); long binary fields
// are left out. Values: dates "yyyy-MM-dd HH:mm:ss" (Null: the zero date), numbers in plain
// decimal form with "." (Null: 0), Yes/No fields "True"/"False", text as it is (Null: empty).
// A "]]>" in a value is split over two CDATA sections. A value that XML cannot carry unchanged
// (a carriage return or another control character but tab and line feed) is written as the
// base64 of its UTF-8 bytes, with the attribute Enc='base64' on its Fld element. The password
// settings (isPasswordSetting) are left out of SYSTUN's rows.

#include "data/collection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vitalora {

// The tables of the settings export, in order. Nothing fills it yet: while it is null the
// settings export says so and stops.
std::shared_ptr<Collection<QString>>& exportList();

// With oneTable and a non-blank table: exports that table to <table>.xml. Otherwise exports the
// tables of exportList() to "ExpSetting.xml". A table name the schema does not know is refused
// with a message. Ends with "Data exported to <file>"; failures are shown, never raised, and
// leave an existing file as it was.
void exportTablesXml(bool oneTable, const QString& table);
void exportTableXml(const QString& table);

// Writes the export file for the tables (names as registered) to path. Raises Error on failure;
// the file is replaced only when it was written whole.
void writeTablesXml(const QString& path, const QStringList& tables);

}  // namespace vitalora
