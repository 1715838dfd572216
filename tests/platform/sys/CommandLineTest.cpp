#include "platform/sys/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, SplitsAsWindowsProgramsDo)
{
    const struct {
        const char* text;
        QStringList args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {" /d\"LOSS DATA\" /f\"CLAIM1\"", {"/dLOSS DATA", "/fCLAIM1"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\"b", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"open end", {"open end"}},
        {"x;rm -rf $HOME", {"x;rm", "-rf", "$HOME"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.text)), c.args);
    }
}

TEST(CommandLine, SplitsDesktopExecLines)
{
    const struct {
        const char* exec;
        bool ok;
        QStringList words;
    } cases[] = {
        {"viewer %f", true, {"viewer", "%f"}},
        {"\"/opt/my viewer/bin\" --new %U", true, {"/opt/my viewer/bin", "--new", "%U"}},
        {"sh -c \"echo \\\"\\$x\\\" \\\\ \\`\"", true, {"sh", "-c", "echo \"$x\" \\ `"}},
        {"sh -c \"cat %f\"", true, {"sh", "-c", "cat %%f"}},
        {"app \"100%%\"", true, {"app", "100%%"}},
        {"app \"unterminated", false, {}},
        {"  ", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        QStringList words;
        EXPECT_EQ(SplitDesktopExec(QString::fromUtf8(c.exec), words), c.ok);
        if (c.ok) {
            EXPECT_EQ(words, c.words);
        }
    }
}

TEST(CommandLine, ExpandsFieldCodes)
{
    const QStringList files{QStringLiteral("/tmp/a b.pdf")};
    const QString url = QStringLiteral("file:///tmp/a%20b.pdf");
    const struct {
        QStringList words;
        QStringList result;
    } cases[] = {
        {{"v", "%f"}, {"v", "/tmp/a b.pdf"}},
        {{"v", "%F"}, {"v", "/tmp/a b.pdf"}},
        {{"v", "%u"}, {"v", url}},
        {{"v", "%U"}, {"v", url}},
        {{"v", "--file=%f"}, {"v", "--file=/tmp/a b.pdf"}},
        {{"v"}, {"v", "/tmp/a b.pdf"}},  // no code: the file goes last
        {{"v", "%i", "%c", "%k", "%%", "%d", "%m", "-x"},
         {"v", "--icon", "ic", "Viewer", "/e.desktop", "%", "-x", "/tmp/a b.pdf"}},
        {{"sh", "-c", "cat %%f", "%f"}, {"sh", "-c", "cat %f", "/tmp/a b.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(ExpandDesktopExec(c.words, files, QStringLiteral("ic"), QStringLiteral("Viewer"),
                                    QStringLiteral("/e.desktop")),
                  c.result);
    }
    // %f with no file drops the word; %i with no icon gives nothing.
    EXPECT_EQ(
        ExpandDesktopExec({QStringLiteral("v"), QStringLiteral("%i"), QStringLiteral("%f")}, {}, {}, {}, {}),
        QStringList{QStringLiteral("v")});
}
