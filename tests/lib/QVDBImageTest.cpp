#include "QVDBImageFixture.h"

#include "lib/QVDBImage.h"
#include "platform/db/DBError.h"
#include "platform/jpeg/JPEGDecoder.h"
#include "platform/jpeg/JPEGError.h"
#include "platform/jpeg/PictureRect.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QColor Fill(0, 200, 0);
const QColor Red(220, 0, 0);
const QColor Blue(0, 0, 220);

class QVDBImageTest : public ::testing::Test {
protected:
    void SetUp() override { QVDBImageEnsureApp(); }

    // A control on the photo table's data source, field "Photo".
    std::unique_ptr<TQVDBImage> Linked(TQVDBImagePhotoTable& Photos, bool AutoDisplay = true)
    {
        auto image = std::make_unique<TQVDBImage>();
        image->SetColor(Fill);
        image->SetAutoDisplay(AutoDisplay);
        image->SetDataSource(&Photos.Source());
        image->SetDataField("Photo");
        return image;
    }

    static QImage Shot(TQVDBImage& Image) { return Image.grab().toImage(); }
    static QColor At(const QImage& Shot, int X, int Y) { return Shot.pixelColor(X, Y); }

    // Every pixel of the client area is the fill colour.
    static bool EmptyArea(TQVDBImage& Image)
    {
        const QImage shot = Shot(Image);
        const QRect client = Image.ClientRect();
        for (int y = client.top(); y <= client.bottom(); ++y)
            for (int x = client.left(); x <= client.right(); ++x)
                if (shot.pixelColor(x, y) != Fill)
                    return false;
        return true;
    }

    static void Key(QWidget& Target, int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, KeyCode, Modifiers);
        QCoreApplication::sendEvent(&Target, &press);
    }

    static void DoubleClick(QWidget& Target)
    {
        const QPointF at(10, 10);
        QMouseEvent click(QEvent::MouseButtonDblClick, at, Target.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Target, &click);
    }

    TQVDBImageErrorSpy Errors;
};

TEST_F(QVDBImageTest, StartsWithTheDefaultsAndThePlaceholderState)
{
    TQVDBImage image;
    EXPECT_EQ(image.size(), QSize(105, 105));
    EXPECT_TRUE(image.AutoDisplay());
    EXPECT_EQ(image.BorderStyle(), bsSingle);
    EXPECT_TRUE(image.Center());
    EXPECT_FALSE(image.Stretch());
    EXPECT_FALSE(image.PictureLoaded());
    EXPECT_TRUE(image.QuickDraw());
    EXPECT_EQ(image.JPEGScale(), jsFullSize);
    EXPECT_FALSE(image.ReadOnly());
    EXPECT_TRUE(image.TabStop());
    EXPECT_EQ(image.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(image.Color(), image.palette().color(QPalette::Base));
    EXPECT_EQ(image.DataSource(), nullptr);
    EXPECT_EQ(image.Field(), nullptr);
    EXPECT_FALSE(image.Picture().HasGraphic());
    // The client area is the control less its sunken edge.
    EXPECT_EQ(image.ClientRect(), QRect(2, 2, 101, 101));
    image.SetCtl3D(false);
    EXPECT_EQ(image.ClientRect(), QRect(1, 1, 103, 103));
    image.SetBorderStyle(bsNone);
    EXPECT_EQ(image.ClientRect(), QRect(0, 0, 105, 105));
    image.SetTabStop(false);
    EXPECT_EQ(image.focusPolicy(), Qt::NoFocus);
}

TEST_F(QVDBImageTest, FittedRectIsTheClassicRectInSquaresAndKeepsProportionsElsewhere)
{
    // In a square area the control draws where it always has.
    for (int side : {1, 77, 101, 105, 640})
        for (QSize picture : {QSize(400, 300), QSize(300, 400), QSize(64, 64), QSize(4000, 3), QSize(3, 4000),
                              QSize(1001, 1000), QSize(1000, 1001)})
            EXPECT_EQ(QVFittedPictureRect(QSize(side, side), picture),
                      StretchedPictureRect(QSize(side, side), picture))
                << side << " " << picture.width() << "x" << picture.height();

    struct TCase {
        QSize Client, Picture;
        QRect Expected;
    };
    const TCase cases[] = {
        {{105, 81}, {400, 300}, {0, 0, 105, 78}},  // width limits: 105 / 1.333 = 78.75
        {{105, 81}, {300, 400}, {0, 0, 60, 81}},  // height limits: 81 * 0.75 = 60.75
        {{101, 77}, {400, 300}, {0, 0, 101, 75}},  // the thumbnail inside its border
        {{105, 81}, {1000, 100}, {0, 0, 105, 10}},  // a panorama
        {{50, 200}, {300, 400}, {0, 0, 50, 66}},  // a tall area and a tall picture, width limits
        {{105, 81}, {105, 81}, {0, 0, 105, 81}},  // the area's own shape fills it
        {{105, 81}, {0, 300}, {}},  // nothing to draw
        {{0, 81}, {400, 300}, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(QVFittedPictureRect(c.Client, c.Picture), c.Expected)
            << c.Client.width() << "x" << c.Client.height() << " " << c.Picture.width() << "x"
            << c.Picture.height();
}

TEST_F(QVDBImageTest, DrawsThePictureWhereTheRulesPutIt)
{
    struct TCase {
        const char* Name;
        QSize Control;
        TBorderStyle Border;
        bool Ctl3D, Stretch, Center;
        QSize Picture;
        QRect Expected;  // in the control's coordinates
    };
    const TCase cases[] = {
        {"wide, stretched, square", {105, 105}, bsSingle, true, true, true, {400, 300}, {2, 2, 101, 75}},
        {"tall, stretched, square", {105, 105}, bsSingle, true, true, true, {300, 400}, {2, 2, 75, 101}},
        {"square picture fills", {105, 105}, bsSingle, true, true, true, {64, 64}, {2, 2, 101, 101}},
        {"no border", {105, 105}, bsNone, true, true, true, {400, 300}, {0, 0, 105, 78}},
        {"plain border", {105, 105}, bsSingle, false, true, true, {400, 300}, {1, 1, 103, 77}},
        // A thumbnail keeps the photo's proportions (not 101 x 57 nor 75 x 77).
        {"wide thumbnail", {105, 81}, bsSingle, true, true, true, {400, 300}, {2, 2, 101, 75}},
        {"tall thumbnail", {105, 81}, bsSingle, true, true, true, {300, 400}, {2, 2, 57, 77}},
        {"own size, centred", {105, 105}, bsSingle, true, false, true, {40, 30}, {32, 37, 40, 30}},
        {"own size, at the corner", {105, 105}, bsSingle, true, false, false, {40, 30}, {2, 2, 40, 30}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQVDBImagePhotoTable photos;
        photos.Add(1, QVDBImageJPEG(c.Picture.width(), c.Picture.height(), Red));
        auto image = Linked(photos);
        image->resize(c.Control);
        image->SetBorderStyle(c.Border);
        image->SetCtl3D(c.Ctl3D);
        image->SetStretch(c.Stretch);
        image->SetCenter(c.Center);
        const QImage shot = Shot(*image);
        const QRect r = c.Expected;
        for (QPoint inside : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
            const QPoint p = inside
                + QPoint(inside.x() == r.left()        ? 1
                             : inside.x() == r.right() ? -1
                                                       : 0,
                         inside.y() == r.top()          ? 1
                             : inside.y() == r.bottom() ? -1
                                                        : 0);
            EXPECT_TRUE(QVDBImageNear(At(shot, p.x(), p.y()), Red)) << p.x() << "," << p.y();
        }
        const QRect client = image->ClientRect();
        for (QPoint outside : {QPoint(r.right() + 1, r.center().y()), QPoint(r.center().x(), r.bottom() + 1),
                               QPoint(r.left() - 1, r.center().y()), QPoint(r.center().x(), r.top() - 1)})
            if (client.contains(outside)) {
                EXPECT_EQ(At(shot, outside.x(), outside.y()), Fill) << outside.x() << "," << outside.y();
            }
        if (c.Border == bsSingle) {
            EXPECT_NE(At(shot, 0, 0), Fill);
            EXPECT_FALSE(QVDBImageNear(At(shot, 0, 0), Red));
            EXPECT_NE(At(shot, c.Control.width() - 1, c.Control.height() - 1), Fill);
        }
    }
}

TEST_F(QVDBImageTest, ALargerPictureIsCutEvenlyOnBothSides)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageSplitJPEG(201, 150, Red, Blue));
    auto image = Linked(photos);
    const QImage shot = Shot(*image);
    // Offset (101 - 201) / 2 = -50: the picture's middle (x 100) lands on
    // client x 50, widget x 52; nothing of the fill shows.
    EXPECT_TRUE(QVDBImageNear(At(shot, 47, 50), Red));
    EXPECT_TRUE(QVDBImageNear(At(shot, 57, 50), Blue));
    EXPECT_TRUE(QVDBImageNear(At(shot, 2, 2), Red));
    EXPECT_TRUE(QVDBImageNear(At(shot, 102, 102), Blue));
}

TEST_F(QVDBImageTest, PlaceholderNamesTheFieldOrTheControl)
{
    auto reference = [](TQVDBImage& Image, const QString& Text) {
        const QRect client = Image.ClientRect();
        QImage expected(client.size(), QImage::Format_RGB32);
        expected.fill(Image.Color());
        QPainter painter(&expected);
        const QFontMetrics metrics(Image.font());
        painter.setFont(Image.font());
        painter.setPen(Image.palette().color(QPalette::WindowText));
        painter.drawText((client.width() - metrics.horizontalAdvance(Text)) / 2,
                         (client.height() - metrics.height()) / 2 + metrics.ascent(), Text);
        return expected;
    };
    auto clientOf = [](TQVDBImage& Image) {
        return Image.grab().toImage().copy(Image.ClientRect()).convertToFormat(QImage::Format_RGB32);
    };

    TQVDBImage unbound;
    unbound.setObjectName("PhotoQVDBImage");
    EXPECT_EQ(clientOf(unbound), reference(unbound, "(PhotoQVDBImage)"));

    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(40, 30, Red));
    photos.PhotoField().SetDisplayLabel("Picture");
    auto image = Linked(photos, false);
    image->resize(160, 60);
    EXPECT_FALSE(image->PictureLoaded());
    EXPECT_EQ(clientOf(*image), reference(*image, "(Picture)"));
}

TEST_F(QVDBImageTest, AutoDisplayShowsEveryRowAndEnterOrDoubleClickOnlyBlanksTheDisplay)
{
    TQVDBImagePhotoTable photos;
    const QByteArray red = QVDBImageJPEG(40, 30, Red);
    photos.Add(1, red);
    photos.Add(2, QVariant());
    photos.Table().First();
    auto image = Linked(photos);
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));

    Key(*image, Qt::Key_Return);
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_TRUE(EmptyArea(*image));
    Key(*image, Qt::Key_Enter);
    EXPECT_TRUE(EmptyArea(*image));

    // Escape resets the link: the field's picture again.
    Key(*image, Qt::Key_Escape);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));

    // Blanking an edited row marks nothing: the post keeps the photo.
    photos.Table().Edit();
    DoubleClick(*image);
    EXPECT_TRUE(EmptyArea(*image));
    EXPECT_FALSE(image->DataLink().Modified());
    photos.Table().Post();
    EXPECT_EQ(photos.Stored(1).toByteArray(), red);

    // A Null field shows an empty area, not the placeholder.
    photos.Table().Next();
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_FALSE(image->Picture().HasGraphic());
    EXPECT_TRUE(EmptyArea(*image));
    EXPECT_TRUE(Errors.Messages.isEmpty());
}

TEST_F(QVDBImageTest, WithoutAutoDisplayAPictureLoadsOnDemandUntilTheNextDataChange)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(40, 30, Red));
    photos.Add(2, QVDBImageJPEG(40, 30, Blue));
    photos.Table().First();
    auto image = Linked(photos, false);
    EXPECT_FALSE(image->PictureLoaded());
    EXPECT_FALSE(EmptyArea(*image));  // the placeholder

    image->LoadPicture();
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));
    image->LoadPicture();
    EXPECT_TRUE(image->PictureLoaded());
    EXPECT_TRUE(EmptyArea(*image));

    photos.Table().Next();
    EXPECT_FALSE(image->PictureLoaded());
    EXPECT_FALSE(image->Picture().HasGraphic());
    DoubleClick(*image);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Blue));

    // Switching AutoDisplay on loads at once (here: blanks what is loaded).
    photos.Table().Prior();
    image->SetAutoDisplay(true);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));
}

TEST_F(QVDBImageTest, JPEGScaleTakesEffectAtTheNextLoad)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(400, 300, Red));
    photos.Add(2, QVDBImageJPEG(400, 300, Blue));
    photos.Table().First();
    auto image = std::make_unique<TQVDBImage>();
    image->SetJPEGScale(jsEighth);
    image->SetDataSource(&photos.Source());
    image->SetDataField("Photo");
    EXPECT_EQ(image->Picture().Size(), QSize(50, 38));
    EXPECT_EQ(image->Picture().Image().size(), QSize(50, 38));

    image->SetJPEGScale(jsHalf);
    EXPECT_EQ(image->Picture().Size(), QSize(50, 38));
    photos.Table().Next();
    EXPECT_EQ(image->Picture().Size(), QSize(200, 150));
}

TEST_F(QVDBImageTest, APhotoThatCannotBeReadPaintsAnEmptyFrameAndIsReportedOnlyWhenAskedFor)
{
    const QByteArray good = QVDBImageJPEG(40, 30, Red);
    TQVDBImagePhotoTable photos;
    photos.Add(1, good);
    photos.Add(2, QByteArray("BM this is no JPEG at all"));
    photos.Add(3, good.left(20));  // the header cut off
    photos.Add(4, QVDBImageWithoutQuantTables(good));  // a sound header, no picture behind it
    ASSERT_NO_THROW(ReadJPEGHeader(photos.Stored(4).toByteArray()));
    ASSERT_THROW(DecodeJPEG(photos.Stored(4).toByteArray()), EJPEGError);
    photos.Table().First();
    auto image = Linked(photos);

    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        EXPECT_NO_THROW(photos.Table().Next());
        EXPECT_TRUE(image->PictureLoaded());
        for (int paint = 0; paint < 3; ++paint)
            EXPECT_TRUE(EmptyArea(*image));
        EXPECT_FALSE(image->Picture().Error().isEmpty());
    }
    EXPECT_TRUE(Errors.Messages.isEmpty());

    // Copying the undecodable one reports why; cutting it away still works.
    Key(*image, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Errors.Messages, QStringList{image->Picture().Error()});
    Errors.Messages.clear();
    Key(*image, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(Errors.Messages.isEmpty());
    photos.Table().Post();
    EXPECT_TRUE(photos.Stored(4).isNull());

    // An explicit load raises; from a key or a double-click it is shown once.
    image->SetAutoDisplay(false);
    photos.Table().MoveBy(-2);
    EXPECT_FALSE(image->PictureLoaded());
    EXPECT_THROW(image->LoadPicture(), EJPEGError);
    EXPECT_TRUE(EmptyArea(*image));
    photos.Table().Next();
    DoubleClick(*image);
    ASSERT_EQ(Errors.Messages.size(), 1);
    EXPECT_EQ(Errors.Messages[0], image->Picture().Error());
    EXPECT_TRUE(EmptyArea(*image));
    EXPECT_EQ(Errors.Messages.size(), 1);

    // Binding a control to a broken photo (the zoom window) reports it to the
    // caller; the control stays bound and shows the next row as usual.
    TQVDBImage zoom;
    zoom.SetColor(Fill);
    zoom.SetDataSource(&photos.Source());
    EXPECT_THROW(zoom.SetDataField("Photo"), EJPEGError);
    EXPECT_EQ(zoom.Field(), &photos.PhotoField());
    EXPECT_TRUE(EmptyArea(zoom));
    photos.Table().First();
    EXPECT_TRUE(QVDBImageNear(At(Shot(zoom), 52, 52), Red));
}

TEST_F(QVDBImageTest, MovingToAnotherOpenSourceShowsItsField)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(40, 30, Red));
    TTable other;
    other.SetDatabaseName(photos.Table().DatabaseName());
    other.SetTableName("Photo");
    other.Open();
    other.Edit();
    other.FieldByName("Photo").SetAsBytes(QVDBImageJPEG(40, 30, Blue));
    TDataSource otherSource(&other);

    auto image = Linked(photos);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));
    image->SetDataSource(&otherSource);
    EXPECT_EQ(image->Field(), &other.FieldByName("Photo"));
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Blue));
    other.Cancel();
}

TEST_F(QVDBImageTest, PaintsCopiesForAControlGridFromTheGivenValue)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(400, 300, Blue));
    auto image = Linked(photos);
    image->resize(105, 81);
    image->SetJPEGScale(jsEighth);
    image->SetStretch(true);

    const QRect target(10, 20, 105, 81);
    auto paintCopy = [&](const QVariant* Blob) {
        QImage canvas(200, 150, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        if (Blob)
            image->PaintCopy(painter, target, *Blob);
        else
            image->PaintCopy(painter, target);
        return canvas;
    };
    auto clientEmpty = [&](const QImage& Canvas) {
        for (int y = 22; y < 22 + 77; ++y)
            for (int x = 12; x < 12 + 101; ++x)
                if (Canvas.pixelColor(x, y) != Fill)
                    return false;
        return true;
    };

    const QVariant red = QVDBImageJPEG(400, 300, Red);
    QImage canvas = paintCopy(&red);
    EXPECT_TRUE(QVDBImageNear(canvas.pixelColor(12 + 50, 22 + 37), Red));
    EXPECT_TRUE(QVDBImageNear(canvas.pixelColor(12 + 99, 22 + 73), Red));
    EXPECT_EQ(canvas.pixelColor(12 + 50, 22 + 76), Fill);
    EXPECT_NE(canvas.pixelColor(10, 20), Fill);  // the border
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(10 + 105, 20 + 81), QColor(Qt::white));

    // The current row's value, read from the field.
    canvas = paintCopy(nullptr);
    EXPECT_TRUE(QVDBImageNear(canvas.pixelColor(12 + 50, 22 + 37), Blue));

    // A copy never shows the placeholder, and never raises.
    for (const QVariant& blob : {QVariant(), QVariant(QByteArray("garbage")), QVariant(QByteArray())}) {
        EXPECT_NO_THROW(canvas = paintCopy(&blob));
        EXPECT_TRUE(clientEmpty(canvas));
    }
    EXPECT_TRUE(Errors.Messages.isEmpty());
}

TEST_F(QVDBImageTest, ReadOnlyControlCopiesButNeitherCutsNorPastes)
{
    TQVDBImagePhotoTable photos;
    const QByteArray red = QVDBImageJPEG(400, 300, Red);
    photos.Add(1, red);
    auto image = Linked(photos);
    image->SetReadOnly(true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    QImage blue(64, 48, QImage::Format_RGB32);
    blue.fill(Blue);
    clipboard->setImage(blue);
    Key(*image, Qt::Key_V, Qt::ControlModifier);
    Key(*image, Qt::Key_Insert, Qt::ShiftModifier);
    Key(*image, Qt::Key_X, Qt::ControlModifier);
    Key(*image, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(photos.Table().State(), dsBrowse);
    EXPECT_FALSE(image->DataLink().Modified());
    EXPECT_EQ(image->Picture().Kind(), TQVDBPicture::pkJPEG);
    EXPECT_EQ(clipboard->image().size(), QSize(64, 48));

    for (auto [key, modifiers] :
         {std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ControlModifier}}) {
        clipboard->clear();
        Key(*image, key, modifiers);
        const QImage copied = clipboard->image();
        ASSERT_EQ(copied.size(), QSize(400, 300));
        EXPECT_TRUE(QVDBImageNear(copied.pixelColor(200, 150), Red));
    }
    EXPECT_EQ(photos.Stored(1).toByteArray(), red);

    // The clipboard keys go to the control ahead of a window's shortcuts.
    QKeyEvent copyKey(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    copyKey.ignore();
    QCoreApplication::sendEvent(image.get(), &copyKey);
    EXPECT_TRUE(copyKey.isAccepted());
    QKeyEvent otherKey(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    otherKey.ignore();
    QCoreApplication::sendEvent(image.get(), &otherKey);
    EXPECT_FALSE(otherKey.isAccepted());
}

TEST_F(QVDBImageTest, PasteStoresTheBitmapAsAJPEGWhenTheRowIsPosted)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(400, 300, Red));
    auto image = Linked(photos);
    QImage blue(64, 48, QImage::Format_ARGB32);
    blue.fill(Blue);
    QGuiApplication::clipboard()->setImage(blue);

    Key(*image, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(photos.Table().State(), dsEdit);
    EXPECT_TRUE(image->DataLink().Modified());
    EXPECT_EQ(image->Picture().Kind(), TQVDBPicture::pkBitmap);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Blue));

    photos.Table().Post();
    const QByteArray stored = photos.Stored(1).toByteArray();
    EXPECT_EQ(ReadJPEGHeader(stored).Size(), QSize(64, 48));
    EXPECT_TRUE(QVDBImageNear(DecodeJPEG(stored).Image.pixelColor(32, 24), Blue));
    // After the post the control reads the field like any other photo.
    EXPECT_EQ(image->Picture().Kind(), TQVDBPicture::pkJPEG);
    EXPECT_EQ(image->Picture().JPEGBytes(), stored);
    EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Blue));
}

TEST_F(QVDBImageTest, ThePendingChangeIsWhatWasCutOrPastedNotWhatIsShown)
{
    const QByteArray red = QVDBImageJPEG(400, 300, Red);
    QImage blue(64, 48, QImage::Format_RGB32);
    blue.fill(Blue);

    {
        SCOPED_TRACE("cut clears the field");
        TQVDBImagePhotoTable photos;
        photos.Add(1, red);
        auto image = Linked(photos);
        QGuiApplication::clipboard()->clear();
        Key(*image, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(EmptyArea(*image));
        EXPECT_TRUE(QVDBImageNear(QGuiApplication::clipboard()->image().pixelColor(10, 10), Red));
        photos.Table().Post();
        EXPECT_TRUE(photos.Stored(1).isNull());
    }
    {
        SCOPED_TRACE("cut with AutoDisplay off still copies what was shown");
        TQVDBImagePhotoTable photos;
        photos.Add(1, red);
        auto image = Linked(photos, false);
        image->LoadPicture();
        QGuiApplication::clipboard()->clear();
        Key(*image, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 300));
        photos.Table().Post();
        EXPECT_TRUE(photos.Stored(1).isNull());
    }
    {
        SCOPED_TRACE("blanking after a paste keeps the pasted picture");
        TQVDBImagePhotoTable photos;
        photos.Add(1, red);
        auto image = Linked(photos);
        QGuiApplication::clipboard()->setImage(blue);
        Key(*image, Qt::Key_Insert, Qt::ShiftModifier);
        Key(*image, Qt::Key_Return);
        EXPECT_TRUE(EmptyArea(*image));
        photos.Table().Post();
        EXPECT_EQ(ReadJPEGHeader(photos.Stored(1).toByteArray()).Size(), QSize(64, 48));
    }
    {
        SCOPED_TRACE("escape drops the paste");
        TQVDBImagePhotoTable photos;
        photos.Add(1, red);
        auto image = Linked(photos);
        QGuiApplication::clipboard()->setImage(blue);
        Key(*image, Qt::Key_V, Qt::ControlModifier);
        Key(*image, Qt::Key_Escape);
        EXPECT_FALSE(image->DataLink().Modified());
        EXPECT_TRUE(QVDBImageNear(At(Shot(*image), 52, 52), Red));
        photos.Table().Post();
        EXPECT_EQ(photos.Stored(1).toByteArray(), red);
    }
    {
        SCOPED_TRACE("no data source: nothing happens");
        TQVDBImage image;
        QGuiApplication::clipboard()->setImage(blue);
        Key(image, Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(image.Picture().HasGraphic());
        Key(image, Qt::Key_X, Qt::ControlModifier);
        Key(image, Qt::Key_C, Qt::ControlModifier);
    }
    EXPECT_TRUE(Errors.Messages.isEmpty());
}

TEST_F(QVDBImageTest, LeavingTheControlCollectsThePasteAndAFailureKeepsTheFocus)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QVDBImageJPEG(400, 300, Red));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto image = Linked(photos);
    auto* image_ = image.release();  // owned by the window from here on
    layout->addWidget(image_);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    // On a real display the window manager activates it in its own time.
    ASSERT_TRUE(QVDBImageWaitUntil([&] { return window.isActiveWindow(); }));

    QImage blue(64, 48, QImage::Format_RGB32);
    blue.fill(Blue);
    QGuiApplication::clipboard()->setImage(blue);
    image_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image_->hasFocus());
    // The focused control frames its client area.
    const QColor frame = image_->palette().color(QPalette::WindowText);
    EXPECT_EQ(Shot(*image_).pixelColor(2, 40), frame);
    Key(*image_, Qt::Key_V, Qt::ControlModifier);
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_NE(Shot(*image_).pixelColor(2, 40), frame);
    EXPECT_EQ(photos.Table().State(), dsEdit);
    EXPECT_EQ(ReadJPEGHeader(photos.PhotoField().AsBytes()).Size(), QSize(64, 48));
    photos.Table().Cancel();

    photos.PhotoField().OnValidate = [](TField&) { throw EDatabaseError("Photo refused"); };
    image_->setFocus(Qt::TabFocusReason);
    Key(*image_, Qt::Key_V, Qt::ControlModifier);
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Errors.Messages, QStringList{"Photo refused"});
    EXPECT_TRUE(image_->hasFocus());
    photos.PhotoField().OnValidate = nullptr;
}

TEST_F(QVDBImageTest, FreeingTheDataSourceUnbindsTheControl)
{
    auto photos = std::make_unique<TQVDBImagePhotoTable>();
    photos->Add(1, QVDBImageJPEG(40, 30, Red));
    auto image = Linked(*photos);
    ASSERT_NE(image->Field(), nullptr);
    photos.reset();
    EXPECT_EQ(image->DataSource(), nullptr);
    EXPECT_EQ(image->Field(), nullptr);
    EXPECT_NO_THROW(Shot(*image));
}

TEST_F(QVDBImageTest, AnErrorOfAHandlerGoesToTheApplicationsErrorBox)
{
    TQVDBImagePhotoTable photos;
    photos.Add(1, QByteArray("BM this is no JPEG at all"));
    auto image = Linked(photos, false);
    QString why;
    try {
        image->LoadPicture();
    } catch (const EJPEGError& E) {
        why = E.Message();
    }
    ASSERT_FALSE(why.isEmpty());
    Key(*image, Qt::Key_Escape);  // back to nothing loaded
    ASSERT_FALSE(image->PictureLoaded());

    TQVDBImage::SetErrorHandler(nullptr);  // the control's own default
    Application().SetTitle("Stormledger");
    {
        TExpectedPrompts prompts;
        prompts.ExpectError(why.endsWith('.') ? why : why + '.');
        DoubleClick(*image);
        ASSERT_EQ(prompts.Shown().size(), 1);
        EXPECT_EQ(prompts.Shown().front().Caption, "Stormledger");
    }
}

}  // namespace
