/*
 * Resolves the family names used in documents to the families of one table and registers the
 * table's font files with Qt. Control enters either through drawnFamily, which makes sure of the
 * loading before it looks a name up, or through loadDocumentFontsAndTell, which also reports the
 * files that failed. The loading and the report each happen at most once per process, and the list
 * of failures is kept for later calls. A new family needs an entry in the table and a fitting
 * answer from foldersOf.
 */
#include "printing/document_fonts.h"

#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"

#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>
#include <mutex>
#include <span>
#include <utility>

namespace vitalora {

namespace {

// One family of the table: the names documents give it, and its files (regular, bold, italic, bold
// italic; the symbol font has one) under the fonts folders, with the Debian package of each folder.
struct TableFamily {
    // Has to be the family name the font files themselves carry, because drawnFamily hands it out
    // as the name to draw with.
    const char16_t* family;
    std::initializer_list<const char16_t*> names;
    std::initializer_list<const char16_t*> files;
};

struct FontFolder {
    const char16_t* folder;    // under a fonts folder of the data folders (/usr/share/fonts)
    const char16_t* package;
};

// fontFile tries the folders in this order. A file found in none of them is reported with the
// package of the first folder, so the preferred package belongs at the front.
constexpr FontFolder kLiberation[] = {{u"truetype/liberation2", u"fonts-liberation2"},
                                      {u"truetype/liberation", u"fonts-liberation"}};
constexpr FontFolder kUrw[] = {{u"opentype/urw-base35", u"fonts-urw-base35"}};

const TableFamily kTable[] = {
    {u"Liberation Sans",
     {u"arial", u"helvetica", u"arimo", u"liberation sans"},
     {u"LiberationSans-Regular.ttf", u"LiberationSans-Bold.ttf", u"LiberationSans-Italic.ttf",
      u"LiberationSans-BoldItalic.ttf"}},
    {u"Liberation Serif",
     {u"times new roman", u"times", u"tinos", u"liberation serif"},
     {u"LiberationSerif-Regular.ttf", u"LiberationSerif-Bold.ttf", u"LiberationSerif-Italic.ttf",
      u"LiberationSerif-BoldItalic.ttf"}},
    {u"Liberation Mono",
     {u"courier new", u"courier", u"cousine", u"liberation mono"},
     {u"LiberationMono-Regular.ttf", u"LiberationMono-Bold.ttf", u"LiberationMono-Italic.ttf",
      u"LiberationMono-BoldItalic.ttf"}},
    {u"Standard Symbols PS", {u"symbol", u"standard symbols ps"}, {u"StandardSymbolsPS.otf"}},
};

// Chosen by the start of the family name: anything that does not begin with "Liberation" is looked
// for in the URW folder.
std::span<const FontFolder> foldersOf(const TableFamily& f)
{
    if (QStringView(f.family).startsWith(u"Liberation"))
        return kLiberation;
    return kUrw;
}

// The first installed copy of the file in the family's folders; empty when there is none.
QString fontFile(std::span<const FontFolder> folders, const QString& file)
{
    for (const FontFolder& folder : folders) {
        const QString relative = QStringLiteral("fonts/") + QString::fromUtf16(folder.folder) + u'/' + file;
        // The data folders Qt knows are asked first. They depend on the environment and may leave
        // out /usr/share, so that path is then tried directly, before moving on to the next
        // folder.
        if (const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
            !found.isEmpty())
            return found;
        if (const QString debian = QStringLiteral("/usr/share/") + relative; QFile::exists(debian))
            return debian;
    }
    return {};
}

}  // namespace

QString drawnFamily(const QString& family)
{
    // The files are loaded before the first family is drawn, wherever a document is drawn first.
    loadDocumentFonts();
    const QString name = family.trimmed();
    for (const TableFamily& f : kTable)
        for (const char16_t* known : f.names)
            if (name.compare(QStringView(known), Qt::CaseInsensitive) == 0)
                return QString::fromUtf16(f.family);
    return QString::fromUtf16(kDefaultDocumentFamily);
}

QStringList loadDocumentFonts()
{
    static std::once_flag once;
    static QStringList missing;
    // Callers that arrive during the first load wait here until the list is complete. Nothing
    // changes the list afterwards, and each call returns a copy.
    std::call_once(once, [] {
        for (const TableFamily& f : kTable) {
            const std::span<const FontFolder> folders = foldersOf(f);
            for (const char16_t* name : f.files) {
                const QString file = QString::fromUtf16(name);
                const QString path = fontFile(folders, file);
                // addApplicationFont answers -1 for a file it cannot use, so a damaged file is
                // listed just like an absent one, for example as "LiberationSans-Bold.ttf
                // (fonts-liberation2)".
                if (path.isEmpty() || QFontDatabase::addApplicationFont(path) < 0)
                    missing.append(file + QStringLiteral(" (") + QString::fromUtf16(folders.front().package) + u')');
            }
        }
    });
    return missing;
}

void tellMissingDocumentFonts(const QStringList& missing)
{
    static bool told = false;
    // The flag is only exchanged when something is missing, so a call with an empty list does not
    // use up the one message.
    if (missing.isEmpty() || std::exchange(told, true))
        return;
    const QString text = QStringLiteral("These font files were not found; documents print in other fonts and may "
                                        "not fit their forms: ")
                       + missing.join(QStringLiteral(", "));
    // The error is made current for the log entry and taken away again afterwards, so that it does
    // not linger as the current error of later work.
    setCurrentError(53, text, QStringLiteral("document fonts"));
    writeLog(nullptr, 1, QStringLiteral("start-up"), true);
    takeCurrentError();
    msgBox(text, MsgButtons::Ok, MsgIcon::Exclamation);
}

void loadDocumentFontsAndTell()
{
    tellMissingDocumentFonts(loadDocumentFonts());
}

}  // namespace vitalora
