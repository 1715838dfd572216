#pragma once

#include <QIODevice>

// A device that passes writes on to another device until a given number of
// bytes has gone through, then fails as a full disk does: the write that
// crosses the limit is cut short, every later one fails. Tests hand it to
// writers to see what a write failing part-way does to them.
class TFailingDevice : public QIODevice {
public:
    // target is not owned and must be open for writing; it outlives this.
    TFailingDevice(QIODevice* target, qint64 limit, QObject* parent = nullptr);

    qint64 Written() const { return FWritten; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice* FTarget;
    qint64 FLimit;
    qint64 FWritten = 0;
};
