#include "QVRegTestFolder.h"

#include "lib/QVAppReg.h"

#include <gtest/gtest.h>

namespace {

TEST(QVAppReg, TheOneRegistryObjectIsThereBeforeMainAndSharedByAllCallers)
{
    ASSERT_NE(AppRegistry, nullptr);
    EXPECT_EQ(AppRegistry->RootKey(), quint32(HKEY_CURRENT_USER));
    EXPECT_FALSE(AppRegistry->KeyIsOpen());

    TQVRegTestFolder Folder;
    AppRegistry->SetVendorKey("QFLD");
    AppRegistry->SetAppTitle("Stormledger");

    // One caller writes in its own open-use-close span ...
    ASSERT_TRUE(AppRegistry->OpenAppKey("", true, true));
    {
        TRegKeyCloser Closer(*AppRegistry);
        AppRegistry->WriteString("Header", "Quillmere Field Services");
    }
    EXPECT_FALSE(AppRegistry->KeyIsOpen());

    // ... another switches hive and key in its own.
    EXPECT_FALSE(AppRegistry->OpenAppKey("Session", false, false));
    EXPECT_EQ(AppRegistry->RootKey(), quint32(HKEY_LOCAL_MACHINE));

    ASSERT_TRUE(AppRegistry->OpenAppKey("", false, true));
    TRegKeyCloser Closer(*AppRegistry);
    EXPECT_EQ(AppRegistry->ReadString("Header"), "Quillmere Field Services");
}

}  // namespace
