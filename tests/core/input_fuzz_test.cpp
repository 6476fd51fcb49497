// Generated inputs for the routines that take text from outside: printer lines (printerBytes),
// logged and shown texts (maskPasswords) and the connection file (parseConnectionFile). A seeded
// generator, about a second per routine. Every call returns within 100 ms of processor time (so a
// busy machine does not count against it) and keeps its rules: control codes are their own byte,
// no password value is left in a masked text, the file's parts come back as written.

#include "core/connection_file.h"
#include "data/connection_string.h"
#include "data/printer_codes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <ctime>
#include <functional>
#include <random>

namespace vitalora::test {
namespace {

constexpr std::uint32_t kSeed = 45;
constexpr qint64 kMillisecondsPerRoutine = 1000;
constexpr double kLongestCall = 100;   // milliseconds

const char* const kPasswordKeys[] = {"pwd",           "PWD",         "Password",   "DbPassword",
                                     "FirstPassword", "db_password", "sypwdtarget", "password"};

double processorMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the call, fails the test when it took too long, and hands back its result.
template <typename F>
auto timed(const QString& input, F&& call)
{
    const double start = processorMilliseconds();
    auto result = call();
    const double spent = processorMilliseconds() - start;
    EXPECT_LT(spent, kLongestCall) << "input of " << input.size() << " characters: " << input.left(40).toStdString();
    return result;
}

class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A text of pieces that matter to these routines: keys, separators, braces, quotes, control
    // codes, lone surrogates, characters that grow in upper case or that code pages lack, and now
    // and then a long run of one piece.
    QString text(int pieces)
    {
        QString out;
        for (int i = 0; i < pieces; ++i)
            out += below(40) == 0 ? piece().repeated(1 + below(20000)) : piece();
        return out;
    }

    // 16 characters that no piece holds as a run.
    QString secret()
    {
        static const char alphabet[] = "ABCDEFGHJKLMNPRTUVWXYZ0123456789";
        QString s = QStringLiteral("Q");
        for (int i = 0; i < 15; ++i)
            s += QLatin1Char(alphabet[below(int(sizeof(alphabet)) - 1)]);
        return s;
    }

    // The secret as a value: plain, braced (with a ";" inside), braced and never closed, quoted.
    QString value(const QString& secret)
    {
        switch (below(4)) {
        case 0: return secret;
        case 1: return QStringLiteral("{a;") + secret + QStringLiteral("}}b}");
        case 2: return QStringLiteral("{a;") + secret;
        default: return QLatin1Char('\'') + secret + QLatin1Char('\'');
        }
    }

private:
    QString piece()
    {
        static const QString pieces[] = {
            "pwd", "Password", "DbPassword", "Host", "uid", "Database", "=", ";", "{", "}", "}}", "'", "\"",
            "||", " ", "\r\n", "ß", "€", "😀", "é", "a", "1", QString(QChar(0x1A)), QString(QChar(0x1B)),
            QString(QChar(0x7F)), QString(QChar(0)), QString(QChar(0xD83D)), QString(QChar(0xDE00)),
        };
        constexpr int count = int(std::size(pieces));
        const int pick = below(count + 1);
        if (pick < count)
            return pieces[pick];
        return QString(QChar(char16_t(1 + below(0xFFFF))));   // any UTF-16 unit, surrogates included
    }

    std::mt19937 random_;
};

// Calls `step` with fresh generated inputs until the routine's time is up.
void forAWhile(const std::function<void(TextGenerator&)>& step)
{
    TextGenerator generator(kSeed);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kMillisecondsPerRoutine && !::testing::Test::HasFailure())
        step(generator);
}

TEST(InputFuzz, PrinterBytesKeepControlCodesAndStayFast)
{
    const char* const pages[] = {"IBM437", "cp437", "IBM850", "windows-1252"};
    forAWhile([&](TextGenerator& g) {
        const char* page = pages[g.below(int(std::size(pages)))];
        const QString before = g.text(g.below(12));
        const QString after = g.text(g.below(12));
        const QChar control(g.below(2) ? char16_t(g.below(0x20)) : char16_t(0x7F));
        const QString line = before + control + after;
        const QByteArray bytes = timed(line, [&] { return printerBytes(line, page); });
        // One byte at most per character, the control code as its own byte between the two sides.
        ASSERT_LE(bytes.size(), line.size()) << page;
        ASSERT_EQ(bytes, printerBytes(before, page) + char(control.unicode()) + printerBytes(after, page)) << page;
    });
}

TEST(InputFuzz, MaskedTextsHoldNoPasswordAndStayFast)
{
    const QString fixed[] = {
        QStringLiteral("pwd=") + QString(30000, u'x') + QStringLiteral("Q123456789ABCDEF"),
        QStringLiteral("pwd={a;Q123456789ABCDEF"),
        QString(QChar(0xD800)) + QStringLiteral("Password=Q123456789ABCDEF"),
        QStringLiteral("pwd=").repeated(50000) + QStringLiteral("Q123456789ABCDEF"),
        QStringLiteral("{pwd").repeated(50000) + QStringLiteral("=Q123456789ABCDEF"),
    };
    for (const QString& text : fixed)
        EXPECT_FALSE(timed(text, [&] { return maskPasswords(text); }).contains(QStringLiteral("Q123456789ABCDEF")));

    forAWhile([&](TextGenerator& g) {
        const QString secret = g.secret();
        const QString key = QString::fromLatin1(kPasswordKeys[g.below(int(std::size(kPasswordKeys)))]);
        const QString text = g.text(g.below(8)) + key + QString(g.below(3), u' ') + QLatin1Char('=') +
                             QString(g.below(3), u' ') + g.value(secret) + g.text(g.below(8));
        const QString masked = timed(text, [&] { return maskPasswords(text); });
        ASSERT_FALSE(masked.contains(secret)) << text.left(200).toStdString();
    });
}

TEST(InputFuzz, ConnectionFilesReadBackAsWrittenAndStayFast)
{
    const QString sharp(100000, QChar(0xDF));
    for (const QString& content : {sharp, sharp + QStringLiteral("||") + sharp, QStringLiteral("||").repeated(50000)})
        timed(content, [&] { return parseConnectionFile(content); });

    forAWhile([&](TextGenerator& g) {
        const auto part = [&] { return g.text(g.below(10)).remove(u'|'); };
        const QString connection = part();
        const QString type = part();
        const QString secret = g.secret();
        const QString value = g.value(secret);
        const QString content =
            connection + QStringLiteral("||") + type + QStringLiteral("||DbPassword=") + value + QStringLiteral(";\n");
        const ConnectionFile file = timed(content, [&] { return parseConnectionFile(content); });
        ASSERT_EQ(file.connectionString, connection);
        ASSERT_TRUE(file.dbPassword.contains(secret)) << value.toStdString();
        ASSERT_FALSE(timed(content, [&] { return maskPasswords(content); }).contains(secret));
    });
}

}  // namespace
}  // namespace vitalora::test
