#include "platform/sys/ShellVerb.h"

#include "tests/fixtures/ShellDesktop.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class ShellVerb : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldPath = qgetenv("PATH");
        FViewer = FXdg.Recorder(QStringLiteral("viewer"));
        FXdg.App(QStringLiteral("viewer.desktop"), QStringLiteral("\"%1\" --view %f").arg(FViewer));
        FXdg.App(QStringLiteral("files.desktop"), QStringLiteral("\"%1\" %U").arg(FViewer));
        FXdg.Defaults(QStringLiteral("config"),
                      {{"application/pdf", "viewer.desktop"}, {"inode/directory", "files.desktop"}});
        FPdf = FXdg.Write(QStringLiteral("docs/claim 12;$(x).pdf"), "%PDF-1.4\n");
        FTmp = FXdg.Write(QStringLiteral("docs/tmp1F.TMP"), "");
    }
    void TearDown() override { qputenv("PATH", FOldPath); }

    int Command(const QString& verb, const QString& file, const QString& classFile = {},
                const QString& dir = {}, const QString& params = {})
    {
        return ShellCommand(verb, file, classFile, dir, params, FCommand);
    }

    TShellDesktop FXdg;
    QByteArray FOldPath;
    QString FViewer, FPdf, FTmp;
    TCommand FCommand;
};

}  // namespace

TEST_F(ShellVerb, OpenUsesTheDefaultApplication)
{
    for (const QString& verb : {QStringLiteral("open"), QStringLiteral("OPEN"), QString()}) {
        ASSERT_EQ(Command(verb, FPdf), 0);
        EXPECT_EQ(FCommand.Program, FViewer);
        EXPECT_EQ(FCommand.Arguments, (QStringList{"--view", FPdf}));
        EXPECT_TRUE(FCommand.Directory.isEmpty());
    }
    // The given folder wins over the entry's own.
    ASSERT_EQ(Command(QStringLiteral("open"), FPdf, {}, QStringLiteral("/srv"), QStringLiteral("ignored")),
              0);
    EXPECT_EQ(FCommand.Directory, QStringLiteral("/srv"));
    EXPECT_EQ(FCommand.Arguments, (QStringList{"--view", FPdf}));
}

TEST_F(ShellVerb, ClassFileDecidesTheType)
{
    // The temporary copy's own name says nothing; the class file's does.
    ASSERT_EQ(Command(QStringLiteral("open"), FTmp, QStringLiteral("Estimate 3.pdf")), 0);
    EXPECT_EQ(FCommand.Arguments, (QStringList{"--view", FTmp}));
    // A class file of no known type is still the class: the PDF is not
    // opened as a PDF.
    EXPECT_EQ(Command(QStringLiteral("open"), FPdf, QStringLiteral("notes.zzqq")), EOPNOTSUPP);
    EXPECT_EQ(Command(QStringLiteral("open"), FTmp), EOPNOTSUPP);
}

TEST_F(ShellVerb, ExploreOpensFolders)
{
    const QString docs = FXdg.Path(QStringLiteral("docs"));
    ASSERT_EQ(Command(QStringLiteral("explore"), docs), 0);
    EXPECT_EQ(FCommand.Arguments, QStringList{QUrl::fromLocalFile(docs).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(Command(QStringLiteral("explore"), FPdf), ENOTDIR);
}

TEST_F(ShellVerb, ProgramsRunThemselvesWithTheirParameters)
{
    const QString tool = FXdg.Recorder(QStringLiteral("BCS.BAT"));
    ASSERT_EQ(
        Command(QStringLiteral("open"), tool, {}, FXdg.Root(), QStringLiteral(" /d\"LOSS 1\" /f\"C;2\"")), 0);
    EXPECT_EQ(FCommand.Program, tool);
    EXPECT_EQ(FCommand.Arguments, (QStringList{"/dLOSS 1", "/fC;2"}));
    EXPECT_EQ(FCommand.Directory, FXdg.Root());
    // With a class file even a program is only a document of that type.
    ASSERT_EQ(Command(QStringLiteral("open"), tool, QStringLiteral("a.pdf")), 0);
    EXPECT_EQ(FCommand.Program, FViewer);
}

TEST_F(ShellVerb, TerminalProgramsRunInATerminal)
{
    FXdg.App(QStringLiteral("vi.desktop"), QStringLiteral("vi %f"), {}, QStringLiteral("Terminal=true\n"));
    FXdg.Defaults(QStringLiteral("config"), {{"application/pdf", "vi.desktop;viewer.desktop"}});
    // No terminal: the next program is taken.
    qputenv("PATH", "/nonexistent");
    ASSERT_EQ(Command(QStringLiteral("open"), FPdf), 0);
    EXPECT_EQ(FCommand.Program, FViewer);

    const QString term = FXdg.Recorder(QStringLiteral("x-terminal-emulator"));
    qputenv("PATH", QFile::encodeName(FXdg.Path(QStringLiteral("bin"))));
    ASSERT_EQ(Command(QStringLiteral("open"), FPdf), 0);
    EXPECT_EQ(FCommand.Program, term);
    EXPECT_EQ(FCommand.Arguments, (QStringList{"-e", "vi", FPdf}));
}

TEST_F(ShellVerb, PrintGoesToLp)
{
    const QString lp = FXdg.Recorder(QStringLiteral("lp"));
    qputenv("PATH", QFile::encodeName(FXdg.Path(QStringLiteral("bin"))) + ":/usr/bin:/bin");
    ASSERT_EQ(Command(QStringLiteral("print"), FPdf, QStringLiteral("x.pdf")), 0);
    EXPECT_EQ(FCommand.Program, lp);
    EXPECT_EQ(FCommand.Arguments, (QStringList{"--", FPdf}));

    qputenv("PATH", "/nonexistent");
    EXPECT_EQ(Command(QStringLiteral("print"), FPdf), EOPNOTSUPP);
}

TEST_F(ShellVerb, Errors)
{
    EXPECT_EQ(Command(QStringLiteral("open"), FXdg.Path(QStringLiteral("docs/missing.pdf"))), ENOENT);
    EXPECT_EQ(Command(QStringLiteral("open"), QString()), ENOENT);
    EXPECT_EQ(Command(QStringLiteral("edit"), FPdf), EOPNOTSUPP);
    FXdg.App(QStringLiteral("broken.desktop"), QStringLiteral("\"unterminated %f"));
    FXdg.Defaults(QStringLiteral("config"), {{"application/pdf", "broken.desktop"}});
    EXPECT_EQ(Command(QStringLiteral("open"), FPdf), EINVAL);
    FXdg.App(QStringLiteral("self.desktop"), QStringLiteral("%f --x"));
    FXdg.Defaults(QStringLiteral("config"), {{"application/pdf", "self.desktop"}});
    EXPECT_EQ(Command(QStringLiteral("open"), FPdf), EINVAL);
}

TEST_F(ShellVerb, StartWaitsOnlyWhenAsked)
{
    std::unique_ptr<TProcess> process;
    ASSERT_EQ(ShellStart(QStringLiteral("open"), FPdf, {}, {}, {}, true, process), 0);
    ASSERT_TRUE(process);
    ASSERT_EQ(process->Wait(), 0);
    EXPECT_TRUE(FXdg.Done(QStringLiteral("viewer")));
    EXPECT_EQ(FXdg.Arguments(QStringLiteral("viewer")), (QStringList{"--view", FPdf}));

    // Not waiting: the gated viewer only finishes once let go, after the
    // call has returned.
    const QString gated = FXdg.Recorder(QStringLiteral("gated"), true);
    FXdg.App(QStringLiteral("gated.desktop"), QStringLiteral("\"%1\" %f").arg(gated));
    FXdg.Defaults(QStringLiteral("config"), {{"application/pdf", "gated.desktop"}});
    ASSERT_EQ(ShellStart(QStringLiteral("open"), FPdf, {}, {}, {}, false, process), 0);
    EXPECT_FALSE(process);
    FXdg.Open(QStringLiteral("gated"));
    EXPECT_TRUE(FXdg.WaitDone(QStringLiteral("gated")));
    EXPECT_EQ(FXdg.Arguments(QStringLiteral("gated")), QStringList{FPdf});
}
