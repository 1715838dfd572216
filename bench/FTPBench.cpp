// One synchronisation's transfers against the home office's test server on
// loopback: 50 claim files of 1 MB down (each deleted on the server once
// fetched) and 50 update files of 1 MB up, as the run makes them, against
// the curl command-line tool moving the same 100 files against the same
// server in one process over one connection. Imports and exports are left
// out of both sides; the rounds alternate and the median of each counts.

#include "bench/BenchSupport.h"
#include "lib/QVFile.h"
#include "platform/ftp/FTPClient.h"
#include "tests/fixtures/FtpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Files = 50;
constexpr int FileSize = 1 << 20;
const QString User = QStringLiteral("adj7");
const QString Password = QStringLiteral("bench-pw");

QByteArray Payload(int Seed)
{
    std::mt19937 Engine(Seed);
    QByteArray B(FileSize, '\0');
    for (char& C : B)
        C = char(Engine());
    return B;
}

void Stage(TFtpTestServer& Server, const QByteArray& Bytes)
{
    QDir(Server.Folder("Fieldbox")).removeRecursively();
    QDir(Server.Folder("Deskboard")).removeRecursively();
    QDir().mkpath(Server.Folder("Deskboard"));
    for (int i = 0; i < Files; ++i)
        Server.Put("Fieldbox", QStringLiteral("CLAIM%1.QVE").arg(i), Bytes);
}

bool Moved(const TFtpTestServer& Server)
{
    return Server.Files("Fieldbox").isEmpty() && Server.Files("Deskboard").size() == Files;
}

double Ours(TFtpTestServer& Server, const QString& Outbox)
{
    QElapsedTimer T;
    T.start();
    TFTPClient FTP;
    FTP.SetHost("127.0.0.1");
    FTP.SetPort(Server.Port());
    FTP.SetUserID(User);
    FTP.SetPassword(Password);
    FTP.SetPassive(true);
    QStringList Names;
    FTP.OnListItem = [&](const QString& Line) { Names << Line.section(' ', -1); };
    FTP.Connect();
    FTP.SetImageType();
    FTP.ChangeDir("\\users\\adj7\\Fieldbox");
    FTP.List();
    for (const QString& Name : Names) {
        const QString Local = GetTmpFileName();
        FTP.Download(Name, Local);
        FTP.Delete(Name);
        QFile::remove(Local);
    }
    FTP.ChangeDir("\\users\\adj7\\Deskboard");
    Names.clear();
    FTP.List();
    for (int i = 0; i < Files; ++i)
        FTP.Upload(Outbox + QStringLiteral("/UPD%1.TMP").arg(i), QStringLiteral("%1.QVE").arg(1000 + i));
    FTP.Disconnect();
    return T.elapsed();
}

double Curl(TFtpTestServer& Server, const QString& Outbox, const QString& Work)
{
    // One process, one connection: every transfer a --next of one config.
    const QString Base = QStringLiteral("ftp://127.0.0.1:%1/users/adj7/").arg(Server.Port());
    QString Config = QStringLiteral("silent\nshow-error\nuser = \"%1:%2\"\n").arg(User, Password);
    for (int i = 0; i < Files; ++i) {
        const QString Name = QStringLiteral("CLAIM%1.QVE").arg(i);
        Config += QStringLiteral("url = \"%1Fieldbox/%2\"\noutput = \"%3/%2\"\nquote = \"-DELE %2\"\nnext\n")
                      .arg(Base, Name, Work);
        Config += QStringLiteral("user = \"%1:%2\"\n").arg(User, Password);
    }
    for (int i = 0; i < Files; ++i) {
        Config += QStringLiteral("upload-file = \"%1/UPD%2.TMP\"\nurl = \"%3Deskboard/%4.QVE\"\n")
                      .arg(Outbox)
                      .arg(i)
                      .arg(Base)
                      .arg(1000 + i);
        if (i + 1 < Files)
            Config += QStringLiteral("next\nuser = \"%1:%2\"\n").arg(User, Password);
    }
    QElapsedTimer T;
    T.start();
    // The config holds the password: a pipe, not a file or the command line.
    QProcess P;
    P.setProcessChannelMode(QProcess::ForwardedChannels);
    P.start("curl", {"-K", "-"});
    P.write(Config.toUtf8());
    P.closeWriteChannel();
    P.waitForFinished(-1);
    const double Ms = T.elapsed();
    for (const QString& Name : QDir(Work).entryList(QDir::Files))
        QFile::remove(Work + "/" + Name);
    return P.exitCode() == 0 ? Ms : -1;
}

using Bench::MedianOf;

}  // namespace

int main(int argc, char** argv)
{
    Bench::TProgram Program(argc, argv, Bench::TProgram::Console);
    const QString Outbox = Program.Base + "Outbox";
    const QString Work = Program.Base + "curl";
    QDir().mkpath(Outbox);
    QDir().mkpath(Work);
    const QByteArray Down = Payload(1);
    const QByteArray Up = Payload(2);
    for (int i = 0; i < Files; ++i) {
        QFile F(Outbox + QStringLiteral("/UPD%1.TMP").arg(i));
        F.open(QIODevice::WriteOnly);
        F.write(Up);
    }
    TFtpTestServer Server(User, Password);
    std::vector<double> OurTimes, CurlTimes;
    for (int Round = 0; Round < 5; ++Round) {
        Stage(Server, Down);
        OurTimes.push_back(Ours(Server, Outbox));
        if (!Moved(Server)) {
            std::printf("Stormledger's run did not move every file\n");
            return 1;
        }
        Stage(Server, Down);
        const double C = Curl(Server, Outbox, Work);
        if (C < 0 || !Moved(Server)) {
            std::printf("curl did not move every file\n");
            return 1;
        }
        CurlTimes.push_back(C);
    }
    const double O = MedianOf(OurTimes), C = MedianOf(CurlTimes);
    std::printf(
        "%d downloads (each deleted after) and %d uploads of %d KB over loopback, median of %zu rounds\n",
        Files, Files, FileSize / 1024, OurTimes.size());
    std::printf("  Stormledger: %.0f ms, curl: %.0f ms\n", O, C);
    std::printf("transfers, Stormledger / curl: %.2f (target at most 1.30)\n", O / C);
    return 0;
}
