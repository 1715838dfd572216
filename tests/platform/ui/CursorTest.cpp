#include "platform/ui/Cursor.h"

#include "UiTestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(CursorGuard, ScreenCursorIsRestoredOnEveryPathAndGuardsNest)
{
    ASSERT_EQ(ScreenCursor(), Qt::ArrowCursor);
    try {
        TCursorGuard Outer;
        EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
        {
            TCursorGuard Inner(nullptr, Qt::BusyCursor);
            EXPECT_EQ(ScreenCursor(), Qt::BusyCursor);
        }
        EXPECT_EQ(ScreenCursor(), Qt::WaitCursor);
        throw std::runtime_error("DeleteClaim failed");
    } catch (const std::runtime_error&) { }
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
}

TEST(CursorGuard, WindowCursorComesBackAsItWas)
{
    QWidget Window;
    auto* Plain = new QWidget(&Window);  // owned by Window
    QWidget Crossed;
    Crossed.setCursor(Qt::CrossCursor);
    try {
        TCursorGuard A(Plain);
        TCursorGuard B(&Crossed);
        EXPECT_EQ(Plain->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(Crossed.cursor().shape(), Qt::WaitCursor);
        throw std::runtime_error("RepairDatabases failed");
    } catch (const std::runtime_error&) { }
    EXPECT_FALSE(Plain->testAttribute(Qt::WA_SetCursor));  // unset again: it follows its parent
    EXPECT_EQ(Crossed.cursor().shape(), Qt::CrossCursor);
}

TEST(CursorGuard, WindowFreedDuringTheWorkIsNoProblem)
{
    auto W = std::make_unique<QWidget>();
    {
        TCursorGuard G(W.get());
        W.reset();
    }
    SUCCEED();
}

}  // namespace
