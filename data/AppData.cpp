#include "data/AppData.h"

#include "data/AppDataSchema.h"
#include "data/AppDataSupport.h"
#include "lib/QVAppSes.h"
#include "lib/QVDB.h"
#include "platform/db/DBError.h"
#include "platform/db/DBSession.h"
#include "platform/sys/SysFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/vfs.h>

std::unique_ptr<TAppDataModule> AppDataModule;

std::function<void(const QString& Message)> AppDataErrorHandler
    = [](const QString& Message) { std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData()); };

namespace {

std::unique_ptr<TTable> MakeTableComponent(const QString& Name, const QString& DatabaseName,
                                           const QString& TableName)
{
    auto T = std::make_unique<TTable>();
    T->Name = Name;
    T->SetDatabaseName(DatabaseName);
    T->SetTableName(TableName);
    return T;
}

// The module's table components: member, component name, database, table
// and the BeforeOpen handler.
struct TComponentDef {
    std::unique_ptr<TTable> TAppDataModule::*Member;
    const char* Name;
    const char* DatabaseName;
    const char* TableName;
    void (TAppDataModule::*BeforeOpen)(TDataSet&);
};

const TComponentDef Components[] = {
    {&TAppDataModule::ClaimTable, "ClaimTable", "Local", "Claim", &TAppDataModule::ClaimTableBeforeOpen},
    {&TAppDataModule::ContactTable, "ContactTable", "Local", "Contact",
     &TAppDataModule::ContactTableBeforeOpen},
    {&TAppDataModule::CLocTable, "CLocTable", "Local", "CntctLoc", &TAppDataModule::CLocTableBeforeOpen},
    {&TAppDataModule::GeneratorTable, "GeneratorTable", "Shared", "Generate",
     &TAppDataModule::GeneratorTableBeforeOpen},
    {&TAppDataModule::ContactTypeTable, "ContactTypeTable", "Shared", "CntType",
     &TAppDataModule::ContactTypeTableBeforeOpen},
    {&TAppDataModule::CLocTypeTable, "CLocTypeTable", "Shared", "CLocType",
     &TAppDataModule::CLocTypeTableBeforeOpen},
    {&TAppDataModule::ActivityTypeTable, "ActivityTypeTable", "Shared", "ActvType",
     &TAppDataModule::ActivityTypeTableBeforeOpen},
    {&TAppDataModule::ActivityTable, "ActivityTable", "Local", "Activity",
     &TAppDataModule::ActivityTableBeforeOpen},
    {&TAppDataModule::ParamTable, "ParamTable", "Shared", "Param", &TAppDataModule::ParamTableBeforeOpen},
    {&TAppDataModule::ValueTable, "ValueTable", "Shared", "Value", &TAppDataModule::ValueTableBeforeOpen},
    {&TAppDataModule::PhotoTable, "PhotoTable", "Local", "Photo", &TAppDataModule::PhotoTableBeforeOpen},
    {&TAppDataModule::AppTable, "AppTable", "Local", "App", &TAppDataModule::AppTableBeforeOpen},
    {&TAppDataModule::AttachmentTable, "AttachmentTable", "Local", "Attach",
     &TAppDataModule::AttachmentTableBeforeOpen},
};

void CreateFolderQuietly(const QString& Path)
{
    try {
        if (!QFileInfo(Path).isDir())
            QDir().mkdir(Path);
    } catch (...) {
        // A missing folder fails later, when a file is written into it.
    }
}

// Claims carry photos of a megabyte each; read through a memory map, a blob
// costs one copy instead of a read call per database page (DBBench: half the
// time). But SQLite turns an I/O error on a mapped file into a crash of the
// process, and network folders fail that way: there, reads stay read calls.
void MapForReading(TDatabase& Database)
{
    struct statfs Info;
    const QByteArray Folder = QFile::encodeName(Database.Directory());
    if (::statfs(Folder.constData(), &Info) != 0 || appdata::IsNetworkFileSystem(Info.f_type))
        return;
    Database.Execute("PRAGMA \"" + Database.DatabaseName() + "\".mmap_size = 1073741824");
}

}  // namespace

QString AppDataBaseFolder()
{
    const QString& Override = TAppSession::ExecutableFolderOverride;
    if (Override.isEmpty())
        return ExecutableFolder();
    return Override.endsWith('/') ? Override : Override + '/';
}

TAppDataModule::TAppDataModule()
    : LocalDatabase(std::make_unique<TDatabase>("Local")),
      SharedDatabase(std::make_unique<TDatabase>("Shared"))
{
    for (const TComponentDef& C : Components) {
        auto& Table = this->*C.Member;
        Table = MakeTableComponent(C.Name, C.DatabaseName, C.TableName);
        // The components are never opened; their handlers only matter if one were.
        Table->BeforeOpen = [this, Handler = C.BeforeOpen](TDataSet& D) { (this->*Handler)(D); };
    }

    try {
        AppDataModuleCreate();
    } catch (const std::exception& E) {
        if (AppDataErrorHandler)
            AppDataErrorHandler(appdata::ErrorText(E));
    } catch (...) {
        if (AppDataErrorHandler)
            AppDataErrorHandler("Unknown error");
    }
}

TAppDataModule::~TAppDataModule()
{
    // Table components first: they refer to the databases by name.
    for (const TComponentDef& C : Components)
        (this->*C.Member).reset();
    SharedDatabase.reset();
    LocalDatabase.reset();
}

QString TAppDataModule::OutboxPath() const
{
    return AppDataBaseFolder() + "Outbox/";
}

QString TAppDataModule::AutoExportPath() const
{
    return AppDataBaseFolder() + "AutoExport/";
}

void TAppDataModule::AppDataModuleCreate()
{
    CreateFolderQuietly(OutboxPath());
    CreateFolderQuietly(AutoExportPath());
    SchemaChanged = false;
    SharedDatabase->Open();
    MapForReading(*SharedDatabase);
    LocalDatabase->Open();
    MapForReading(*LocalDatabase);
    LoadedDBVersion = GetDBVersion();

    const std::vector<TTable*> SharedTables
        = {GeneratorTable.get(),    ClaimTable.get(),    PhotoTable.get(),       AttachmentTable.get(),
           ContactTable.get(),      CLocTable.get(),     ContactTypeTable.get(), CLocTypeTable.get(),
           ActivityTypeTable.get(), ActivityTable.get(), ParamTable.get(),       ValueTable.get()};
    const std::vector<TTable*> LocalTables
        = {ClaimTable.get(), PhotoTable.get(),    AttachmentTable.get(), ContactTable.get(),
           CLocTable.get(),  ActivityTable.get(), AppTable.get()};
    const auto Visit = [](TTable* Table, const QString& DatabaseName) {
        Table->SetDatabaseName(DatabaseName);
        Table->BeforeOpen(*Table);
    };
    // Whatever happens, every component ends bound as the module declares.
    struct TRebind {
        TAppDataModule* M;
        ~TRebind()
        {
            for (TTable* T : {M->ClaimTable.get(), M->ContactTable.get(), M->CLocTable.get(),
                              M->ActivityTable.get(), M->PhotoTable.get(), M->AttachmentTable.get()}) {
                try {
                    T->SetDatabaseName(M->LocalDatabase->DatabaseName());
                } catch (...) {
                    // Only an open component refuses, and these are never opened.
                }
            }
        }
    } Rebind{this};
    for (TTable* T : SharedTables)
        Visit(T, SharedDatabase->DatabaseName());
    for (TTable* T : LocalTables)
        Visit(T, LocalDatabase->DatabaseName());

    MovePhotosToShared();
    if (SchemaChanged)
        SetDBVersion(CurrentDBVersion);
}

void TAppDataModule::ApplyTableRule(TTable& Table)
{
    const TAppTableDefinition* Def = AppTableDefinition(Table.TableName());
    if (!Def)
        throw EDatabaseError("No definition of table " + Table.TableName());
    const QString DatabaseName = Table.DatabaseName();
    if (!TableExists(Table)) {
        ApplyTableDefinition(*Def, Table);
        // Created and filled as one: a failure leaves no half-filled look-up
        // table that later starts would take as complete.
        appdata::InClaimTransaction(DatabaseName, [&] {
            Table.CreateTable();
            if (!Def->DefaultRows.empty()) {
                TTable Fill;
                Fill.SetDatabaseName(DatabaseName);
                Fill.SetTableName(Table.TableName());
                Fill.Open();
                for (const QVariantList& Row : Def->DefaultRows) {
                    Fill.Append();
                    for (int I = 0; I < Row.size(); ++I)
                        if (!Row[I].isNull())
                            Fill.FieldByName(QLatin1String(Def->Fields[static_cast<size_t>(I)].Name))
                                .SetValue(Row[I]);
                    Fill.Post();
                }
                Fill.Close();
            }
        });
        SchemaChanged = true;
        AddSearchIndexes(Table);
        return;
    }
    if (Def->Threshold > 0 && LoadedDBVersion < Def->Threshold) {
        ApplyTableDefinition(*Def, Table);
        RestructureTable(Table, false, false, QString());
        SchemaChanged = true;
    }
    AddSearchIndexes(Table);
}

void TAppDataModule::ClaimTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ContactTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::CLocTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::GeneratorTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ContactTypeTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::CLocTypeTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ActivityTypeTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ActivityTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ParamTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::ValueTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::PhotoTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::AppTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}
void TAppDataModule::AttachmentTableBeforeOpen(TDataSet& DataSet)
{
    ApplyTableRule(static_cast<TTable&>(DataSet));
}

int TAppDataModule::GetDBVersion()
{
    // Only what is missing reads as 0. A table that cannot be read ends
    // start-up instead: version 0 would delete every photo of Local.
    TTable T;
    T.SetDatabaseName(LocalDatabase->DatabaseName());
    T.SetTableName("App");
    if (!TableExists(T))
        return 0;
    T.Open();
    const TField* Field = T.FindField("DBVersion");
    if (!Field || T.IsEmpty())
        return 0;
    T.First();
    return Field->IsNull() ? 0 : Field->AsInteger();
}

void TAppDataModule::SetDBVersion(int Version)
{
    TTable T;
    T.SetDatabaseName(LocalDatabase->DatabaseName());
    T.SetTableName("App");
    T.Open();
    if (T.IsEmpty())
        T.Append();
    else {
        T.First();
        T.Edit();
    }
    T.FieldByName("DBVersion").SetAsInteger(Version);
    T.Post();
    T.Close();
}

void TAppDataModule::MovePhotosToShared()
{
    if (LoadedDBVersion != 0)
        return;
    const QString L = LocalDatabase->DatabaseName();
    const QString S = SharedDatabase->DatabaseName();
    // Columns by name: an old Local table may order its fields differently.
    const QStringList Local = appdata::TableColumns(L, "Photo");
    QStringList Columns;
    for (const QString& C : appdata::TableColumns(S, "Photo"))
        if (Local.contains(C, Qt::CaseInsensitive))
            Columns << C;
    QStringList Quoted, LP;
    for (const QString& C : Columns) {
        Quoted << appdata::QuoteName(C);
        LP << "LP." + appdata::QuoteName(C);
    }
    // One transaction over both databases, each written inside its own; a
    // photo that Shared holds already is left there rather than failing the move.
    appdata::InClaimTransaction(S, [&] {
        appdata::ExecSQL({"INSERT INTO " + appdata::TableRef(S, "Photo") + " (" + Quoted.join(", ") + ")",
                          "SELECT " + LP.join(", ") + " FROM " + appdata::TableRef(L, "Photo") + " LP",
                          "WHERE EXISTS (SELECT SC.ClaimId FROM " + appdata::TableRef(S, "Claim")
                              + " SC WHERE SC.ClaimId = LP.ClaimId)",
                          "AND NOT EXISTS (SELECT SP.ClaimId FROM " + appdata::TableRef(S, "Photo")
                              + " SP WHERE SP.ClaimId = LP.ClaimId AND SP.PhotoId = LP.PhotoId)"});
        appdata::InClaimTransaction(
            L, [&] { appdata::ExecSQL({"DELETE FROM " + appdata::TableRef(L, "Photo")}); });
    });
}
