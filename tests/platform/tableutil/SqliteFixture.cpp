#include "SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

TRawDb::TRawDb(const QString& FileName)
{
    EXPECT_EQ(sqlite3_open(QFile::encodeName(FileName).constData(), &FDb), SQLITE_OK);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
}

TRawDb::~TRawDb()
{
    sqlite3_close_v2(FDb);
}

void TRawDb::Exec(const QString& SQL)
{
    char* Error = nullptr;
    const int Rc = sqlite3_exec(FDb, SQL.toUtf8().constData(), nullptr, nullptr, &Error);
    EXPECT_EQ(Rc, SQLITE_OK) << (Error ? Error : "") << "\n" << SQL.toStdString();
    sqlite3_free(Error);
}

QStringList TRawDb::Column(const QString& SQL)
{
    QStringList Rows;
    sqlite3_stmt* S = nullptr;
    int Rc = sqlite3_prepare_v2(FDb, SQL.toUtf8().constData(), -1, &S, nullptr);
    while (Rc == SQLITE_OK || Rc == SQLITE_ROW) {
        if ((Rc = sqlite3_step(S)) != SQLITE_ROW)
            break;
        Rows << (sqlite3_column_type(S, 0) == SQLITE_NULL
                     ? QStringLiteral("NULL")
                     : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 0))));
    }
    if (Rc != SQLITE_DONE)
        Rows << "ERROR: " + QString::fromUtf8(sqlite3_errmsg(FDb));
    sqlite3_finalize(S);
    return Rows;
}

void DamagePage(const QString& FileName, int PageNo, int PageSize)
{
    QFile F(FileName);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.seek(qint64(PageNo - 1) * PageSize));
    QByteArray Garbage(PageSize, '\0');
    for (int I = 0; I < PageSize; ++I)
        Garbage[I] = static_cast<char>((I * 37 + 11) ^ 0xA5);
    ASSERT_EQ(F.write(Garbage), PageSize);
}

QStringList FilesIn(const QString& Folder)
{
    QStringList Names = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return Names;
}
