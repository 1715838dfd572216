#include "platform/sys/DesktopApps.h"

#include "tests/fixtures/ShellDesktop.h"

#include <gtest/gtest.h>

namespace {

QString DefaultFor(const QString& type)
{
    TDesktopEntry entry;
    return DefaultApplication(type, entry) ? entry.Id : QString();
}

}  // namespace

TEST(DesktopApps, ReadsAnEntry)
{
    TShellDesktop xdg;
    const QString file = xdg.App(QStringLiteral("v.desktop"), QStringLiteral("\"/opt/a\\\\b/v\" %f\\s--x"),
                                 QStringLiteral("text/plain;application/pdf;a\\;b;"),
                                 QStringLiteral("Icon=v-icon\nPath=/srv\nName[de]=Betrachter\nExec=second\n"
                                                "[Desktop Action New]\nExec=other\n"));
    TDesktopEntry e;
    ASSERT_TRUE(ReadDesktopEntry(file, e));
    EXPECT_EQ(e.Name, QStringLiteral("v.desktop"));
    EXPECT_EQ(e.Exec, QStringLiteral("\"/opt/a\\b/v\" %f --x"));
    EXPECT_EQ(e.MimeTypes, (QStringList{"text/plain", "application/pdf", "a;b"}));
    EXPECT_EQ(e.Icon, QStringLiteral("v-icon"));
    EXPECT_EQ(e.Path, QStringLiteral("/srv"));
    EXPECT_FALSE(e.Hidden);
    EXPECT_FALSE(ReadDesktopEntry(xdg.Write(QStringLiteral("x.desktop"), "[Other]\nExec=x\n"), e));
    EXPECT_FALSE(ReadDesktopEntry(xdg.Path(QStringLiteral("missing.desktop")), e));
}

TEST(DesktopApps, ListsInOrderOfPrecedence)
{
    TShellDesktop xdg;
    qputenv("XDG_CURRENT_DESKTOP", "Test:GNOME");
    xdg.Defaults(QStringLiteral("share/applications"), {});
    xdg.Defaults(QStringLiteral("config"), {});
    xdg.Write(QStringLiteral("config/gnome-mimeapps.list"), "");
    xdg.Defaults(QStringLiteral("etcxdg"), {});
    xdg.Defaults(QStringLiteral("data/applications"), {});
    EXPECT_EQ(MimeAppsListFiles(),
              (QStringList{xdg.Path(QStringLiteral("config/gnome-mimeapps.list")),
                           xdg.Path(QStringLiteral("config/mimeapps.list")),
                           xdg.Path(QStringLiteral("etcxdg/mimeapps.list")),
                           xdg.Path(QStringLiteral("data/applications/mimeapps.list")),
                           xdg.Path(QStringLiteral("share/applications/mimeapps.list"))}));
}

TEST(DesktopApps, DefaultsByPrecedence)
{
    TShellDesktop xdg;
    for (const char* id :
         {"user.desktop", "system.desktop", "added.desktop", "listed.desktop", "gone.desktop"})
        xdg.App(QString::fromLatin1(id), QStringLiteral("true %f"));
    xdg.App(QStringLiteral("listed.desktop"), QStringLiteral("true %f"),
            QStringLiteral("application/x-listed;"));
    xdg.App(QStringLiteral("hidden.desktop"), QStringLiteral("true %f"), {}, QStringLiteral("Hidden=true\n"));
    xdg.App(QStringLiteral("notinstalled.desktop"), QStringLiteral("true %f"), {},
            QStringLiteral("TryExec=no-such-program-anywhere\n"));
    xdg.App(QStringLiteral("vendor/nested.desktop"), QStringLiteral("true %f"));

    xdg.Defaults(QStringLiteral("config"),
                 {{"application/x-a", "missing.desktop;hidden.desktop;notinstalled.desktop;user.desktop"},
                  {"application/x-n", "vendor-nested.desktop"}},
                 QStringLiteral("[Removed Associations]\napplication/x-r=added.desktop\n"
                                "application/x-listed=listed.desktop\n"));
    xdg.Defaults(
        QStringLiteral("share/applications"),
        {{"application/x-a", "system.desktop"}, {"application/x-b", "system.desktop"}},
        QStringLiteral(
            "[Added Associations]\napplication/x-c=added.desktop;\napplication/x-r=added.desktop\n"));

    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-a")), QStringLiteral("user.desktop"));
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-b")), QStringLiteral("system.desktop"));
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-c")), QStringLiteral("added.desktop"));
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-n")), QStringLiteral("vendor-nested.desktop"));
    // Removed in a list of higher precedence: neither the added association
    // nor the entry's own MimeType counts.
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-r")), QString());
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-listed")), QString());
    EXPECT_EQ(DefaultFor(QStringLiteral("application/x-none")), QString());
}

TEST(DesktopApps, FallsBackOnEntriesAndParentTypes)
{
    TShellDesktop xdg;
    xdg.App(QStringLiteral("text.desktop"), QStringLiteral("true %f"), QStringLiteral("text/plain;"));
    xdg.App(QStringLiteral("zz.desktop"), QStringLiteral("true %f"), QStringLiteral("image/png;"));
    xdg.App(QStringLiteral("aa.desktop"), QStringLiteral("true %f"), QStringLiteral("image/png;"));
    // A CSV file has no program of its own; it is text.
    EXPECT_EQ(DefaultFor(QStringLiteral("text/csv")), QStringLiteral("text.desktop"));
    // An alias finds the program of its type.
    EXPECT_EQ(DefaultFor(QStringLiteral("text/x-csv")), QStringLiteral("text.desktop"));
    // Among entries that list a type, the first by id.
    EXPECT_EQ(DefaultFor(QStringLiteral("image/png")), QStringLiteral("aa.desktop"));
    EXPECT_EQ(DefaultFor(QStringLiteral("application/pdf")), QString());
}

TEST(DesktopApps, MimeTypeByNameOrContent)
{
    TShellDesktop xdg;
    EXPECT_EQ(MimeTypeOfFile(QStringLiteral("Loss photo.JPG"), true), QStringLiteral("image/jpeg"));
    EXPECT_EQ(MimeTypeOfFile(QStringLiteral("report.pdf"), true), QStringLiteral("application/pdf"));
    EXPECT_EQ(MimeTypeOfFile(QStringLiteral("file.zzqq"), true), QStringLiteral("application/octet-stream"));
    // A temporary file says nothing by its name; its content tells.
    const QString tmp = xdg.Write(QStringLiteral("tmp1A2B.TMP"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    EXPECT_EQ(MimeTypeOfFile(tmp, false), QStringLiteral("application/pdf"));
    EXPECT_EQ(MimeTypeOfFile(xdg.Root(), false), QStringLiteral("inode/directory"));
}
