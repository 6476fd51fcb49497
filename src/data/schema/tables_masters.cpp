// The item masters (services, departments, consultants, medicines, rooms, packages) and the
// small code tables that the entry forms offer as pick lists.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

namespace {

// Describes the item, room, package and pick-list tables to the schema registry; it handles
// definitions, not rows. registerMasterTables runs four helpers in turn, and each adds its
// TableDefs to the one SchemaRegistry passed by reference. Tables with one row per code go through
// addCodeTable and share this key list, while line and rate tables, where a code may repeat, are
// added directly without a key. Links between the tables are matching codes only, since no
// definition here names a foreign key. This list is built during static initialisation, so
// registration has to run after that.
const QStringList codeKey{QStringLiteral("code")};

// A code-and-name table keyed by its code.
void addCodeTable(SchemaRegistry& registry, const char* name, std::initializer_list<const char*> columns)
{
    // The key is fixed as "code", so a table added this way needs a column of that name. patstatus
    // spells it Code, Concauth and promast CODE; key and column agree there only where case is
    // ignored.
    registry.add(TableDef::make(QString::fromLatin1(name), columnList(columns), codeKey));
}

void registerItemMasters(SchemaRegistry& registry)
{
    // The single item master every bill line points to; the masters below keep rows of the
    // same codes.
    addCodeTable(registry, "SERVICE",
                 {"code char(8) not null", "name varchar(50) not null", "grp char(8) null", "rate float null",
                  "type char(2) null", "perc float null", "pdcode char(8) null", "notinuse int null",
                  "ifcons char(1) null", "rmks varchar(50) null", "sel char(1) null", "comm float null",
                  "SPL char(8) null", "pcost float null"});

    // Only code and Main are mandatory, so an insert has to supply a Main value, and readers of
    // the other columns must expect null. type has the two-character width of DTYPE.code, whose
    // values decide what kind of department the row is.
    addCodeTable(registry, "DMAST",
                 {"code char(8) not null", "name varchar(50) null", "Main char(1) not null", "type char(2) null",
                  "dcode char(8) null", "SEPNO char(1) null", "reqdetl char(1) null", "ordno float null",
                  "reqcons char(1) null", "reqREFFBY char(1) null", "sufx varchar(10) null",
                  "reqnmbill char(1) null", "reqConsName char(1) null", "TargetCode char(10) null",
                  "notinuse int null", "formprint char(1) null", "reqsrbkbill char(1) null",
                  "SuperMainDept char(8) null"});

    // Department types: 1 general, 2 medicines and consumables, 3 consultant, 4 room.
    addCodeTable(registry, "DTYPE", {"code char(2) not null", "name varchar(50) null"});

    // spl carries the speciality code that splwiseserv and splwisedptconscut store as splcode; all
    // three are char(8) and have to stay the same width. constyp is one character, like
    // consutype.code.
    addCodeTable(registry, "CONSMAST",
                 {"code char(8) not null", "PRE varchar(10) null", "Name varchar(50) null", "grp char(8) null",
                  "addr1 varchar(50) null", "addr2 varchar(50) null", "City varchar(35) null",
                  "State varchar(20) null", "pin varchar(20) null", "phone1 varchar(20) null",
                  "phone2 varchar(20) null", "Cell varchar(20) null", "rate float null", "NCHARGE float null",
                  "EVISIT float null", "consdays varchar(50) null", "perc float null", "pdcode char(8) null",
                  "spl char(8) null", "constyp char(1) null", "passwd varchar(255) null",
                  "refference char(1) null", "PCOST float null", "notinuse int null"});
    // Comes after the add, so the table is already registered when its column is marked. Both
    // names are plain strings repeated from the definition: renaming passwd above means renaming
    // it here too, and the compiler will not notice a mismatch.
    registry.markSecret(QStringLiteral("CONSMAST"), QStringLiteral("passwd"));

    // Unit or individual, offered by the consultant master.
    addCodeTable(registry, "consutype", {"code char(1) not null", "name varchar(20) null"});

    // Members of a consultant unit.
    registry.add(TableDef::make(QStringLiteral("CONSTR"),
                                columnList({"CODE char(8) null", "CCODE char(8) null", "PERCENTAGE float null"})));

    // Repeats the SERVICE columns except type and sel, with the same widths. name may be null here
    // but not in SERVICE, so a row without a name can be stored in this table and still be refused
    // there.
    addCodeTable(registry, "GSMAST",
                 {"code char(8) not null", "name varchar(50) null", "grp char(8) null", "rate float null",
                  "COMM float null", "perc float null", "pdcode char(8) null", "rmks varchar(50) null",
                  "IFCONS char(1) null", "SPL char(8) null", "pcost float null", "notinuse int null"});

    // type is char(3), as in meditype, not the char(2) of SERVICE and DMAST, so the two kinds of
    // type code are not interchangeable. There is no notinuse column either; for an item code that
    // flag is found in SERVICE.
    addCodeTable(registry, "MEDIMAST",
                 {"code char(8) not null", "name varchar(50) null", "grp char(8) null", "rate float null",
                  "REORDER float null", "PACK varchar(20) null", "type char(3) null", "PCOST float null",
                  "rmks varchar(50) null", "SPL char(8) null"});

    // name is fixed width: a three-letter name is stored with 27 trailing spaces, so trim it
    // before showing or joining it to other text.
    addCodeTable(registry, "meditype", {"code char(3) not null", "name char(30) null"});

    // The code is char(8), the width of CONSMAST.spl and of splcode in the speciality cut tables.
    addCodeTable(registry, "SPLMAST", {"code char(8) not null", "Name varchar(50) null", "notinuse int null"});
}

// Rooms and their types are keyed by code; the three rate and charge tables have no key, so their
// definitions do not stop two rows for the same pair. Mind the column names: rcode in ROOMTR is a
// room, while RCODE in SRTWISE is a room type.
void registerRoomMasters(SchemaRegistry& registry)
{
    // A room code is also a SERVICE code.
    addCodeTable(registry, "ROOMMAST",
                 {"code char(8) not null", "name varchar(20) null", "grp char(8) null", "rate float null",
                  "rtype char(8) not null", "status char(1) null", "PCOST float null"});

    // ROOMMAST.rtype is not null and as wide as this code, so a type should exist before its rooms
    // are entered. No foreign key enforces that order.
    addCodeTable(registry, "RTYPE",
                 {"code char(8) not null", "name varchar(20) null", "orderno float null", "nobed float null",
                  "bedrent float null"});

    // Services charged with a room.
    registry.add(TableDef::make(QStringLiteral("ROOMTR"),
                                columnList({"rcode char(8) not null", "icode char(8) not null", "rate float not null"})));

    // An item's rate for a room type.
    registry.add(TableDef::make(QStringLiteral("SRTWISE"),
                                columnList({"ICODE char(8) null", "RCODE char(8) null", "RATE float null"})));

    // A department's rate percentage for a room type.
    registry.add(TableDef::make(QStringLiteral("DPTRTYPEPERC"),
                                columnList({"DCODE char(8) null", "rtype char(8) null", "PERC float null"})));
}

// Three pairs of a head table keyed by code and an unkeyed line table, so one head can have many
// lines. Deleting a head does not remove its lines by anything declared here.
void registerPackageMasters(SchemaRegistry& registry)
{
    // The only one of the three heads with a name, rate and free days of its own.
    addCodeTable(registry, "PACKMAST",
                 {"code char(8) not null", "name varchar(50) null", "freedays float null", "descr varchar(200) null",
                  "rate float null", "grp char(8) null", "rmks varchar(50) null", "SPL char(8) null",
                  "NotInUse int null"});

    // The departments or services a package covers.
    registry.add(TableDef::make(QStringLiteral("PACKTR"),
                                columnList({"packcode char(8) null", "typ char(1) null", "dcode char(8) null",
                                            "perc float null", "amount float null"})));

    // Holds nothing but the code, so a name or rate for it has to be looked up elsewhere. The key
    // keeps a code from being listed twice.
    addCodeTable(registry, "RoomPACKMAST", {"code char(8) not null"});
    // Same columns as PACKTR, except that the link to the head is called code, not packcode. A
    // query written for one fails on the other unless that name is changed.
    registry.add(TableDef::make(QStringLiteral("ROOMPACKTR"),
                                columnList({"code char(8) null", "typ char(1) null", "dcode char(8) null",
                                            "perc float null", "amount float null"})));

    // Kept apart from RoomPACKMAST, so the same code can be a head in both tables without a key
    // clash.
    addCodeTable(registry, "RoomCATPACKMAST", {"code char(8) not null"});
    // Column for column the same as ROOMPACKTR; only the table name tells the two kinds of line
    // apart.
    registry.add(TableDef::make(QStringLiteral("ROOMCATPACKTR"),
                                columnList({"code char(8) null", "typ char(1) null", "dcode char(8) null",
                                            "perc float null", "amount float null"})));
}

// Code widths differ from table to table (1, 8, 10 or 20 characters), so check the width before
// storing one of these codes in another table. PROTR and STOREGROUPS bypass addCodeTable because
// their codes repeat.
void registerCodeTables(SchemaRegistry& registry)
{
    addCodeTable(registry, "doctyp", {"code char(10) not null", "name char(30) null"});
    addCodeTable(registry, "sourcemast", {"code char(10) not null", "name char(100) null"});
    // PATIENT.nation is varchar(20): a code of 10 fits there, a name of up to 30 may not. The same
    // holds for religionmast and PATIENT.Religion.
    addCodeTable(registry, "nationalitymast", {"code char(10) not null", "name char(30) null"});
    addCodeTable(registry, "religionmast", {"code char(10) not null", "name char(30) null"});
    addCodeTable(registry, "surgerytyp", {"code char(10) not null", "name char(30) null"});
    addCodeTable(registry, "anesthesiatyp", {"code char(10) not null", "name char(30) null"});
    addCodeTable(registry, "patstatus", {"Code char(8) not null", "name varchar(50) null"});
    addCodeTable(registry, "zq_patientclass", {"code char(8) not null", "Name varchar(50) null"});

    // Name prefixes and guardian-relation prefixes of the patient forms.
    addCodeTable(registry, "prefixmas", {"code varchar(20) not null"});
    addCodeTable(registry, "prefixgardianname",
                 {"code varchar(8) not null", "name varchar(50) null", "heading varchar(255) null"});
    // With no name column, the code is itself the text to show. Its 8 characters fit PATIENT.fpre,
    // which takes 10.
    addCodeTable(registry, "FPRE", {"code varchar(8) not null"});

    addCodeTable(registry, "PAYTYPE", {"code char(1) not null", "name varchar(20) not null"});
    // The one-character code matches the width of PATIENT.Sex and TPAMAST.sex.
    addCodeTable(registry, "SXMAS", {"code char(1) not null", "name varchar(20) not null"});

    // OPD visit types: the charge codes of a first visit, a revisit and a re-registration, and
    // the window colours.
    addCodeTable(registry, "OPDTYPE",
                 {"code char(1) not null", "name varchar(50) null", "FCHCODE char(8) null", "RECHCODE char(8) null",
                  "REFCODE char(8) null", "FCHARGES float null", "RECHARGE float null", "REFRATE float null",
                  "OPRED int null", "OPGR int null", "OPBL int null", "FGRED int null", "FGGR int null",
                  "FGBL int null"});

    // Concession authorities; the password is held as a one-way hash.
    addCodeTable(registry, "Concauth",
                 {"CODE char(10) not null", "NAME varchar(100) null", "DESIG varchar(100) null",
                  "PASSW varchar(255) null", "descr varchar(30) null"});
    // Being a hash does not exempt the column: it is marked just as CONSMAST.passwd is, again
    // after the add and by repeated names.
    registry.markSecret(QStringLiteral("Concauth"), QStringLiteral("PASSW"));

    // TYPE is required along with code and name, while SUBTYPE, SHOWOTHS and STSERIES may be null.
    addCodeTable(registry, "RECPMAS",
                 {"code char(10) not null", "name varchar(20) not null", "TYPE char(1) not null",
                  "SUBTYPE char(1) null", "SHOWOTHS char(1) null", "STSERIES char(10) null"});

    // PROs and the consultants attached to them.
    addCodeTable(registry, "promast", {"CODE char(10) not null", "NAME varchar(40) null"});
    // One row per attached consultant, so CODE repeats. CONS is char(10) but CONSMAST.code is
    // char(8): an eight-character code gains two trailing spaces here, which matters when the
    // values are compared outside SQL.
    registry.add(TableDef::make(QStringLiteral("PROTR"), columnList({"CODE char(10) null", "CONS char(10) null"})));

    // Letters kept for printing.
    addCodeTable(registry, "LETmas", {"code char(20) not null", "descr memo null", "detail memo null"});

    // Named groups of codes per form.
    registry.add(TableDef::make(QStringLiteral("STOREGROUPS"),
                                columnList({"formname varchar(30) null", "code varchar(40) null",
                                            "codeval varchar(255) null"})));
}

}  // namespace

// The only function here visible to other files; a new helper in the unnamed namespace has no
// effect until it is called from this one.
void registerMasterTables(SchemaRegistry& registry)
{
    registerItemMasters(registry);
    registerRoomMasters(registry);
    registerPackageMasters(registry);
    registerCodeTables(registry);
}

}  // namespace vitalora
