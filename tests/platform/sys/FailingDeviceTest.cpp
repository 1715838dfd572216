#include "platform/sys/FailingDevice.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

TEST(FailingDevice, FailsPartWayLikeAFullDisk)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    TFailingDevice device(&target, 10);
    EXPECT_EQ(device.write("12345", 5), 5);
    EXPECT_EQ(device.write("6789AB", 6), 5);  // cut short at the limit
    EXPECT_EQ(device.write("C", 1), -1);
    EXPECT_EQ(device.errorString(), QStringLiteral("No space left on device"));
    EXPECT_EQ(target.data(), QByteArray("123456789A"));
    EXPECT_EQ(device.Written(), 10);
}

TEST(FailingDevice, WriterSeesTheFailure)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    TFailingDevice device(&target, 6);
    QDataStream stream(&device);
    stream << qint32(1) << qint32(2);
    EXPECT_NE(stream.status(), QDataStream::Ok);
    EXPECT_EQ(target.data().size(), 6);

    TFailingDevice none(&target, 0);
    EXPECT_EQ(none.write("x", 1), -1);
}
