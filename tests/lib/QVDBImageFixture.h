#pragma once

#include "platform/db/DBDatabase.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBTable.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The one application object of an image control test program.
void QVDBImageEnsureApp();

// Runs the event loop until Condition holds; false once the time is up.
bool QVDBImageWaitUntil(const std::function<bool()>& Condition, int Milliseconds = 5000);

// A real JPEG file's bytes (Qt's JPEG writer): one flat colour, or the left
// half in one colour and the right half in another.
QByteArray QVDBImageJPEG(int Width, int Height, QColor Colour);
QByteArray QVDBImageSplitJPEG(int Width, int Height, QColor Left, QColor Right);

// A copy without its quantisation tables: the header reads, the picture
// cannot be decoded.
QByteArray QVDBImageWithoutQuantTables(const QByteArray& Jpeg);

// Whether two colours are alike within the noise of JPEG compression.
bool QVDBImageNear(QColor A, QColor B, int Tolerance = 40);

// A photo table in a real SQLite database in a temporary folder: the
// fields PhotoId (the key) and Photo (graphic blob), opened, with a data
// source over it.
class TQVDBImagePhotoTable {
public:
    TQVDBImagePhotoTable();
    ~TQVDBImagePhotoTable();

    // Appends a row; a null variant stores Null.
    void Add(int PhotoId, const QVariant& Photo);
    // The stored value of a row read through a second cursor, so that the
    // test sees what reached the file.
    QVariant Stored(int PhotoId);

    TTable& Table() { return *FTable; }
    TDataSource& Source() { return *FSource; }
    TField& PhotoField() { return FTable->FieldByName("Photo"); }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TDatabase> FDatabase;
    std::unique_ptr<TTable> FTable;
    std::unique_ptr<TDataSource> FSource;
};

// Records what the control would have shown in its error box.
class TQVDBImageErrorSpy {
public:
    TQVDBImageErrorSpy();
    ~TQVDBImageErrorSpy();
    QStringList Messages;
};
