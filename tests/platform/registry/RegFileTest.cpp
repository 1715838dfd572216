#include "platform/registry/RegFile.h"
#include "platform/registry/RegistryError.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString User = QStringLiteral("HKEY_CURRENT_USER");

std::unique_ptr<TRegKeyNode> Parse(const QByteArray& Text)
{
    return ParseRegFile(Text, User, QStringLiteral("test.reg"));
}

TRegValue Str(const QString& Name, const QString& Text)
{
    TRegValue V;
    V.Name = Name;
    V.Type = REG_SZ;
    V.Text = Text;
    return V;
}

TEST(RegFile, EveryValueKindSurvivesAWriteAndRead)
{
    TRegKeyNode Root(User);
    auto& Key = Root.Create({"Software", "QFLD", "Stormledger"});
    Key.SetValue(Str("", "default text"));
    Key.SetValue(Str("Plain", "Quillmere Field Services"));
    Key.SetValue(Str("Escaped", "C:\\Data\\\"quoted\" \\"));
    Key.SetValue(Str("Lines", "first\r\nsecond\nthird ; not a comment"));
    Key.SetValue(Str("Empty", ""));
    Key.SetValue(Str("Name \"with\" \\ and =", "ü € 日本"));
    TRegValue Dword;
    Dword.Name = "Negative";
    Dword.Type = REG_DWORD;
    Dword.Number = quint32(-2);
    Key.SetValue(Dword);
    TRegValue Bin;
    Bin.Name = "Blob";
    Bin.Type = REG_BINARY;
    for (int I = 0; I < 300; ++I)
        Bin.Data.append(char(I));
    Key.SetValue(Bin);
    TRegValue NoBytes;
    NoBytes.Name = "NoBytes";
    NoBytes.Type = REG_BINARY;
    Key.SetValue(NoBytes);
    TRegValue Multi;
    Multi.Name = "Multi";
    Multi.Type = 7;
    Multi.Data = QByteArray("a\0b\0\0", 5);
    Key.SetValue(Multi);
    Root.Create({"Software", "Empty key"});

    const QByteArray Text = FormatRegFile(Root, User);
    ASSERT_TRUE(Text.startsWith("REGEDIT4\n"));
    for (const auto& Line : Text.split('\n'))
        EXPECT_LE(Line.size(), 80) << Line.constData();

    const auto Back = Parse(Text);
    const auto* K = Back->Find({"software", "qfld", "STORMLEDGER"});
    ASSERT_NE(K, nullptr);
    ASSERT_EQ(K->Values().size(), Key.Values().size());
    for (size_t I = 0; I < Key.Values().size(); ++I) {
        const auto& A = Key.Values()[I];
        const auto& B = K->Values()[I];
        EXPECT_EQ(A.Name, B.Name);
        EXPECT_EQ(A.Type, B.Type) << A.Name.toStdString();
        EXPECT_EQ(A.Text, B.Text) << A.Name.toStdString();
        EXPECT_EQ(A.Number, B.Number);
        EXPECT_EQ(A.Data, B.Data) << A.Name.toStdString();
    }
    EXPECT_NE(Back->Find({"Software", "Empty key"}), nullptr);
    EXPECT_EQ(FormatRegFile(*Back, User), Text);
}

TEST(RegFile, ReadsWhatRegeditWrites)
{
    const QByteArray Text = "\xEF\xBB\xBFREGEDIT4\r\n\r\n"
                            "; a comment\r\n"
                            "[HKEY_CURRENT_USER\\Software\\QFLD\\Stormledger]\r\n"
                            "@=\"x\"\r\n"
                            "\"NormalShutdown\"=dword:00000001\r\n"
                            "\"Path\"=\"C:\\Temp\\Data\"\r\n"
                            "\"Bytes\"=hex:01,02,\\\r\n  03\r\n"
                            "\"Four\"=hex(4):2a,00,00,00\r\n"
                            "\"Hexed\"=hex(1):41,42,00\r\n"
                            "\r\n[hkey_current_user\\SOFTWARE\\qfld\\stormledger\\WindowStates]\r\n";
    const auto Root = Parse(Text);
    const auto* K = Root->Find({"Software", "QFLD", "Stormledger"});
    ASSERT_NE(K, nullptr);
    EXPECT_EQ(K->FindValue("")->Text, "x");
    EXPECT_EQ(K->FindValue("normalshutdown")->Number, 1u);
    // A backslash before anything but a quote or a backslash is kept.
    EXPECT_EQ(K->FindValue("Path")->Text, "C:\\Temp\\Data");
    EXPECT_EQ(K->FindValue("Bytes")->Data, QByteArray("\x01\x02\x03"));
    EXPECT_EQ(K->FindValue("Four")->Type, quint32(REG_DWORD));
    EXPECT_EQ(K->FindValue("Four")->Number, 42u);
    // A string given as bytes is the text it holds, and stays so when written back.
    EXPECT_EQ(K->FindValue("Hexed")->Type, quint32(REG_SZ));
    EXPECT_EQ(K->FindValue("Hexed")->Text, "AB");
    EXPECT_TRUE(FormatRegFile(*Root, User).contains("\n\"Hexed\"=\"AB\"\n"));
    // Sections differing only in case are one key, with the first spelling.
    ASSERT_EQ(K->SubKeys().size(), 1u);
    EXPECT_EQ(K->SubKeys().front()->Name(), "WindowStates");
}

TEST(RegFile, DamagedTextIsRefusedWithItsLine)
{
    struct TCase {
        const char* What;
        QByteArray Text;
        int Line;
    };
    const TCase Cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\A]\n", 1},
        {"empty file", "", 1},
        {"value before any key", "REGEDIT4\n\"A\"=\"b\"\n", 2},
        {"another hive", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n", 3},
        {"unclosed section", "REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2},
        {"unclosed string", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\"=\"b\n\n", 3},
        {"text after string", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\"=\"b\" x\n", 3},
        {"bad dword", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\"=dword:xyz\n", 3},
        {"long dword", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\"=dword:100000000\n", 3},
        {"bad hex", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\"=hex:01,zz\n", 3},
        {"missing equals", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"A\" \"b\"\n", 3},
        {"deletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", 2},
        {"garbage line", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\nwhat\n", 3},
    };
    for (const auto& C : Cases) {
        try {
            Parse(C.Text);
            ADD_FAILURE() << C.What << ": accepted";
        } catch (const ERegistryException& E) {
            EXPECT_EQ(E.Message(),
                      QStringLiteral("The registry file 'test.reg' is damaged at line %1.").arg(C.Line))
                << C.What;
        }
    }
}

}  // namespace
