/*
 * Keeps the help lines for the print commands and joins them into one text for display. The list
 * is the single source: commandHelpText walks it in order and adds the line breaks, so a new entry
 * appears in the text without further changes. The entries are plain descriptions, and editing one
 * changes the help but not how a command behaves.
 */
#include "printing/command_help.h"

namespace vitalora {

const QStringList& commandHelpEntries()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends. Two literals side by side without a comma, as in the r_iif and
    // r_query entries, are joined into one entry.
    static const QStringList entries{
        QStringLiteral("`SB` to start bold `EB` to end bold `COMPRESS` Compress `NORMAL` Normal "),
        QStringLiteral("`EXSB` to start excessbold `EXEB` to end excess bold "),
        QStringLiteral("`S_UL` to start underline `E_UL` to end underline  "),
        QStringLiteral("`ENLARGE` to start ENLARGE "),
        QStringLiteral("@specify 2nd param # 3rd param $ 4th param % 5th param"),
        QStringLiteral("r_ntoa EG '10000'|r_ntoa  returns Ten Thousand"),
        QStringLiteral("r_padl EG 'tavo'@'6'|r_padl  returns [tavo  ]"),
        QStringLiteral("r_padr EG 'tavo'@'6'|r_padr  returns [  tavo]"),
        QStringLiteral("r_padc EG 'tavo'@'6'|r_padc  returns [ tavo ]"),
        QStringLiteral("r_trim EG ' tavo   '|r_trim  returns [tavo]"),
        QStringLiteral("r_ucase EG 'tavo'|r_ucase  returns [TAVO]"),
        QStringLiteral("r_concat EG 'tavo'@'rinel'#'ZEV'|r_concat  returns [tavorinelZEV]"),
        QStringLiteral("r_mycdbl EG 'ss'|r_mycdbl  returns [0]"),
        QStringLiteral("r_iif EG [patient.sex]@'='#'M'$'Mr'%'Mrs.'|r_iif  returns if patient.sex is M returns [Mr.] "
                       "else return [Mrs.] "),
        QStringLiteral("r_date EG |r_date  returns  current date "),
        QStringLiteral("r_time EG |r_time  returns  current date/time "),
        QStringLiteral("r_user EG |r_user  returns  current user "),
        QStringLiteral("r_add EG '20'@'30'|r_add  returns  50 "),
        QStringLiteral("r_mul EG '20'@'30'|r_mul  returns  600 "),
        QStringLiteral("r_sub EG '20'@'30'|r_sub  returns  -10 "),
        QStringLiteral("r_div EG '100'@'5'|r_div  returns  20 "),
        QStringLiteral("r_myformat EG '210012'|r_myformat  returns  2,10,012.00 "),
        QStringLiteral("r_myformat EG '210012'@'1'|r_myformat  returns  2,10,012 (This is for integer)"),
        QStringLiteral("r_mydateformat EG |r_date@'MMM'|r_mydateformat  returns  Month of current date"),
        QStringLiteral("r_strbreak EG 'Eleven Thousand'@'1'#'10'|r_strbreak returns  [Eleven    ]"),
        QStringLiteral("r_strbreak EG 'Eleven Thousand'@'2'#'10'|r_strbreak returns  [Thousand  ]"),
        QStringLiteral("r_addvar EG '123'@'ab'|r_addvar to add variable named ab with value 123 in memory"),
        QStringLiteral("r_getval EG 'ab'|r_getval returns  123 as set above"),
        QStringLiteral("'M^abc'  returns  123 as set above"),
        QStringLiteral("r_int EG '-2.5'|r_int returns  [-3]"),
        QStringLiteral("r_gettunval EG 'sytop'|r_gettunval returns  [Tuning value of the sytop]"),
        QStringLiteral("r_iifn same as r_iif but comparison numeric"),
        QStringLiteral("r_database EG |r_database returns  [Path of database (without .mdb extension) ]"),
        QStringLiteral("r_strtok EG 'TAVO|Rinel'@'2'#'|'|r_strtok returns  [Rinel]"),
        QStringLiteral("r_print EG 'TAVO'|r_print prints the argumant  [TAVO]"),
        QStringLiteral("r_len EG 'TAVO'|r_len  returns [4]"),
        QStringLiteral("r_query EG 'select name from client where code=\"tavo\"'|r_query  returns [name where code=TAVO]"
                       "  (:Note here we have to specify \" inplace of single ')  "),
        QStringLiteral("~~ EG if the line return this character then its not printed   "),
        QStringLiteral("r_showvars Show all Collection variables "),
    };
    return entries;
}

QString commandHelpText()
{
    QString text;
    for (const QString& entry : commandHelpEntries()) {
        text += entry + QStringLiteral("\r\n");
        // A blank line follows each entry except the r_strtok one, so the r_print entry comes
        // directly on the line below it. The match is on the opening text, case-sensitive and
        // including the space, not on the position: moving the entry keeps the exception with it,
        // while rewording its start brings the blank line back.
        if (!entry.startsWith(QStringLiteral("r_strtok ")))
            text += QStringLiteral("\r\n");
    }
    // The text ends with two line breaks, because the last entry, r_showvars, also gets its blank
    // line. It is built anew on each call, unlike the list.
    return text;
}

}  // namespace vitalora
