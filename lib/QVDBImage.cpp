#include "lib/QVDBImage.h"

#include "platform/db/DBDataSet.h"
#include "platform/db/DBDataSource.h"
#include "platform/db/DBError.h"
#include "platform/db/DBField.h"
#include "platform/jpeg/JPEGError.h"
#include "platform/jpeg/PictureRect.h"
#include "platform/ui/Application.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int PastedJPEGQuality = 90;

// The program's one error box, through the message service that tests script.
void DefaultErrorHandler(QWidget*, const QString& Message)
{
    Application().ShowException(Message);
}

TQVDBImage::TErrorHandler& ErrorHandler()
{
    static TQVDBImage::TErrorHandler handler = DefaultErrorHandler;
    return handler;
}

// The photo field holds JPEG files and nothing else reads any other form,
// so a pasted bitmap is stored as a JPEG of its own.
QByteArray EncodePastedPicture(const QImage& Image)
{
    QImage opaque(Image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, Image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(PastedJPEGQuality);
    if (!writer.write(opaque))
        throw EQVDBImage("TQVDBImage.UpdateData: the pasted picture cannot be stored as JPEG ("
                         + writer.errorString() + ")");
    return bytes;
}

bool FieldReadable(const TField* Field)
{
    return Field && Field->IsBlob() && Field->DataSet() && Field->DataSet()->Active();
}

// A look property: a change repaints the control.
template <class T> void SetAndRepaint(QWidget& Control, T& Member, T Value)
{
    if (Member == Value)
        return;
    Member = Value;
    Control.update();
}

}  // namespace

EQVDBImage::EQVDBImage(const QString& Message) : std::runtime_error(Message.toStdString()), FMessage(Message)
{ }

QRect QVFittedPictureRect(QSize Client, QSize Picture)
{
    if (Picture.width() <= 0 || Picture.height() <= 0 || Client.isEmpty())
        return {};
    // The ratio in single precision and the truncation as the square case has
    // always been drawn; only the side that limits is chosen by the area.
    const qint64 wide = qint64(Picture.width()) * Client.height();
    const qint64 high = qint64(Picture.height()) * Client.width();
    int width = Client.width();
    int height = Client.height();
    if (wide == high)
        return QRect(0, 0, width, height);  // the area's own shape, whatever the rounding of r
    const float r = float(Picture.width()) / float(Picture.height());
    if (wide > high)
        height = std::min(height, static_cast<int>(std::trunc(double(width) / double(r))));
    else
        width = std::min(width, static_cast<int>(std::trunc(double(height) * double(r))));
    return QRect(0, 0, width, height);
}

TQVDBImage::TQVDBImage(QWidget* Parent)
    : QWidget(Parent), FDataLink(std::make_unique<TFieldDataLink>()),
      FPicture(std::make_unique<TQVDBPicture>())
{
    FDataLink->Control = this;
    FDataLink->OnDataChange = [this] { DataLinkDataChange(); };
    FDataLink->OnUpdateData = [this] { DataLinkUpdateData(); };
    FPicture->OnChange = [this] { PictureChanged(); };
    resize(105, 105);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!FPictureLoaded)
            update();
    });
}

TQVDBImage::~TQVDBImage()
{
    // The link may still report to its control while it detaches.
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
    FPicture->OnChange = nullptr;
    FDataLink.reset();
    FPicture.reset();
}

void TQVDBImage::SetErrorHandler(TErrorHandler Handler)
{
    ErrorHandler() = Handler ? std::move(Handler) : TErrorHandler(DefaultErrorHandler);
}

TDataSource* TQVDBImage::DataSource() const
{
    return FDataLink->DataSource();
}

void TQVDBImage::SetDataSource(TDataSource* Value)
{
    if (Value == FDataLink->DataSource())
        return;
    FLoadError.clear();
    // Through none: the link looks its field up again only when it turns
    // active, which a move from one open source to another would not do.
    if (FDataLink->DataSource())
        FDataLink->SetDataSource(nullptr);
    FDataLink->SetDataSource(Value);
    RaiseLoadError();
}

QString TQVDBImage::DataField() const
{
    return FDataLink->FieldName();
}

void TQVDBImage::SetDataField(const QString& Value)
{
    FLoadError.clear();
    FDataLink->SetFieldName(Value);
    RaiseLoadError();
}

void TQVDBImage::RaiseLoadError()
{
    // Binding is the caller's own request to show the field: a photo that
    // cannot be read is reported to it, the control staying bound.
    if (!FLoadError.isEmpty())
        throw EJPEGError(std::exchange(FLoadError, QString()));
}

TField* TQVDBImage::Field() const
{
    return FDataLink->Field();
}

bool TQVDBImage::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TQVDBImage::SetReadOnly(bool Value)
{
    FDataLink->SetReadOnly(Value);
}

void TQVDBImage::SetAutoDisplay(bool Value)
{
    if (FAutoDisplay == Value)
        return;
    FAutoDisplay = Value;
    if (Value)
        LoadPicture();
}

void TQVDBImage::SetBorderStyle(TBorderStyle Value)
{
    SetAndRepaint(*this, FBorderStyle, Value);
}

void TQVDBImage::SetCtl3D(bool Value)
{
    SetAndRepaint(*this, FCtl3D, Value);
}

void TQVDBImage::SetCenter(bool Value)
{
    SetAndRepaint(*this, FCenter, Value);
}

void TQVDBImage::SetStretch(bool Value)
{
    SetAndRepaint(*this, FStretch, Value);
}

void TQVDBImage::SetTabStop(bool Value)
{
    FTabStop = Value;
    setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
}

QColor TQVDBImage::Color() const
{
    return FillColor();
}

void TQVDBImage::SetColor(const QColor& Value)
{
    FColor = Value;
    update();
}

QColor TQVDBImage::FillColor() const
{
    return FColor.isValid() ? FColor : palette().color(QPalette::Base);
}

int TQVDBImage::BorderWidth() const
{
    if (FBorderStyle == bsNone)
        return 0;
    return FCtl3D ? 2 : 1;
}

QRect TQVDBImage::ClientRect() const
{
    const int b = BorderWidth();
    return rect().adjusted(b, b, -b, -b);
}

// --- loading

void TQVDBImage::LoadFromField(TQVDBPicture& Target) const
{
    const TField* field = Field();
    if (FieldReadable(field) && !field->IsNull()) {
        const QByteArray bytes = field->AsBytes();
        if (!bytes.isEmpty()) {
            Target.LoadJPEG(bytes, FJPEGScale);
            return;
        }
    }
    Target.Clear();
}

void TQVDBImage::LoadPicture()
{
    if (!FPictureLoaded)
        LoadFromField(*FPicture);
    else
        FPicture->Clear();
}

void TQVDBImage::DataLinkDataChange()
{
    FLoadError.clear();
    FPicture->Clear();
    FPictureLoaded = false;
    if (!FAutoDisplay)
        return;
    // Scrolling onto a broken photo must not fail the move that the data set
    // is making: the control shows an empty area and keeps the reason in
    // Picture().Error(); an explicit LoadPicture still raises it.
    try {
        LoadPicture();
    } catch (const EJPEGError& E) {
        FLoadError = E.Message();
    }
}

void TQVDBImage::DataLinkUpdateData()
{
    TField* field = Field();
    if (!field)
        return;
    if (FPendingImage.isNull())
        field->Clear();
    else
        field->SetAsBytes(EncodePastedPicture(FPendingImage));
}

void TQVDBImage::PictureChanged()
{
    FPictureLoaded = true;
    update();
}

// --- clipboard

void TQVDBImage::CopyToClipboard()
{
    if (FPicture->Empty())
        return;
    const QImage& image = FPicture->Image();
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

void TQVDBImage::CutToClipboard()
{
    if (!FPicture->HasGraphic())
        return;
    // Taken before Edit: putting the row into edit state reloads the picture,
    // and with AutoDisplay off would leave nothing to put on the clipboard.
    QImage image;
    try {
        if (!FPicture->Empty())
            image = FPicture->Image();
    } catch (const EJPEGError&) {
        // a broken photo can still be cut away; there is nothing to copy
    }
    if (!FDataLink->Edit())
        return;
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
    FPicture->Clear();
    FPendingImage = {};
    FDataLink->SetModified();
}

void TQVDBImage::PasteFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || !FDataLink->Edit())
        return;
    FPicture->SetBitmap(image);
    FPendingImage = image;
    FDataLink->SetModified();
}

// --- painting

void TQVDBImage::PaintPicture(QPainter& Painter, const QRect& Client, TQVDBPicture& Shown) const
{
    Painter.fillRect(Client, FillColor());
    if (Shown.Empty())
        return;
    const QImage* image = nullptr;
    try {
        image = &Shown.Image();
    } catch (const EJPEGError&) {
        return;  // the empty frame; the reason stays in the picture's Error()
    }
    if (image->isNull())
        return;
    QRect target = FStretch ? QVFittedPictureRect(Client.size(), image->size())
                            : PlacedPictureRect(Client.size(), image->size(), FCenter);
    target.translate(Client.topLeft());
    if (FStretch)
        Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(target, *image);
}

void TQVDBImage::PaintPlaceholder(QPainter& Painter, const QRect& Client) const
{
    Painter.fillRect(Client, FillColor());
    const TField* field = Field();
    const QString text = "(" + (field ? field->DisplayLabel() : objectName()) + ")";
    const QFontMetrics metrics(font());
    const int x = (Client.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = (Client.height() - metrics.height()) / 2;
    Painter.setFont(font());
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(Client.left() + x, Client.top() + y + metrics.ascent(), text);
}

void TQVDBImage::PaintBorder(QPainter& Painter, QSize Outer) const
{
    Painter.setClipping(false);
    if (FBorderStyle == bsNone)
        return;
    if (FCtl3D) {
        qDrawWinPanel(&Painter, 0, 0, Outer.width(), Outer.height(), palette(), true);
    } else {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(0, 0, Outer.width() - 1, Outer.height() - 1);
    }
}

void TQVDBImage::Paint(QPainter& Painter, QSize Outer, TQVDBPicture* Shown, bool Copy) const
{
    const int b = BorderWidth();
    const QRect client = QRect(QPoint(0, 0), Outer).adjusted(b, b, -b, -b);
    Painter.setClipRect(client);
    if (Shown)
        PaintPicture(Painter, client, *Shown);
    else
        PaintPlaceholder(Painter, client);
    if (!Copy && window()->focusWidget() == this) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(client.adjusted(0, 0, -1, -1));
    }
    PaintBorder(Painter, Outer);
}

void TQVDBImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    try {
        Paint(painter, size(), FPictureLoaded ? FPicture.get() : nullptr, false);
    } catch (...) {
        painter.setClipping(false);
        painter.fillRect(ClientRect(), FillColor());
        try {
            PaintBorder(painter, size());
        } catch (...) { }
    }
}

void TQVDBImage::PaintCopy(QPainter& Painter, const QRect& Target, const QVariant& Blob) const
{
    Painter.save();
    Painter.translate(Target.topLeft());
    try {
        TQVDBPicture shown;
        const QByteArray bytes = Blob.isNull() ? QByteArray() : Blob.toByteArray();
        if (!bytes.isEmpty()) {
            try {
                shown.LoadJPEG(bytes, FJPEGScale);
            } catch (const EJPEGError&) {
                // painted as the empty frame
            }
        }
        Paint(Painter, Target.size(), &shown, true);
    } catch (...) {
        Painter.setClipping(false);
        Painter.fillRect(QRect(QPoint(0, 0), Target.size()), FillColor());
    }
    Painter.restore();
}

void TQVDBImage::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    const TField* field = Field();
    if (field && field->IsBlob()) {
        QVariant blob;
        try {
            if (FieldReadable(field) && !field->IsNull())
                blob = field->AsBytes();
        } catch (...) { }
        PaintCopy(Painter, Target, blob);
        return;
    }
    Painter.save();
    Painter.translate(Target.topLeft());
    try {
        Paint(Painter, Target.size(), FPicture.get(), true);
    } catch (...) {
        Painter.setClipping(false);
        Painter.fillRect(QRect(QPoint(0, 0), Target.size()), FillColor());
    }
    Painter.restore();
}

// --- input

void TQVDBImage::ShowError(const QString& Message)
{
    try {
        ErrorHandler()(this, Message);
    } catch (...) { }
}

TQVDBImage::TClipboardCommand TQVDBImage::CommandOf(const QKeyEvent& Event)
{
    const Qt::KeyboardModifiers mods = Event.modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (Event.key()) {
    case Qt::Key_Insert:
        if (shift)
            return ccPaste;
        if (ctrl)
            return ccCopy;
        return ccNone;
    case Qt::Key_Delete: return shift ? ccCut : ccNone;
    case Qt::Key_C: return ctrl && !alt ? ccCopy : ccNone;
    case Qt::Key_V: return ctrl && !alt ? ccPaste : ccNone;
    case Qt::Key_X: return ctrl && !alt ? ccCut : ccNone;
    default: return ccNone;
    }
}

// No exception may reach Qt: an error of a handler is shown, an abort is not.
template <typename F> void TQVDBImage::Guarded(F&& Handler)
{
    try {
        Handler();
    } catch (const EAbort&) {
    } catch (const std::exception& E) {
        ShowError(QString::fromUtf8(E.what()));
    } catch (...) {
        ShowError(QStringLiteral("TQVDBImage: unknown error"));
    }
}

void TQVDBImage::keyPressEvent(QKeyEvent* Event)
{
    Guarded([&] {
        const int key = Event->key();
        const bool plain = !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        switch (CommandOf(*Event)) {
        case ccCut: CutToClipboard(); return;
        case ccCopy: CopyToClipboard(); return;
        case ccPaste: PasteFromClipboard(); return;
        case ccNone: break;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
            LoadPicture();
            return;
        }
        if (key == Qt::Key_Escape && plain) {
            FDataLink->Reset();
            return;
        }
        QWidget::keyPressEvent(Event);
    });
}

bool TQVDBImage::event(QEvent* Event)
{
    // The clipboard keys belong to the control while it has the focus, ahead
    // of any window shortcut on the same keys.
    if (Event->type() == QEvent::ShortcutOverride && CommandOf(*static_cast<QKeyEvent*>(Event)) != ccNone) {
        Event->accept();
        return true;
    }
    return QWidget::event(Event);
}

void TQVDBImage::mousePressEvent(QMouseEvent* Event)
{
    Guarded([&] {
        if (Event->button() == Qt::LeftButton && FTabStop && isEnabled() && isVisible())
            setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(Event);
    });
}

void TQVDBImage::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Guarded([&] {
        if (Event->button() == Qt::LeftButton)
            LoadPicture();
        QWidget::mouseDoubleClickEvent(Event);
    });
}

void TQVDBImage::focusInEvent(QFocusEvent* Event)
{
    Guarded([&] {
        update();
        QWidget::focusInEvent(Event);
    });
}

void TQVDBImage::focusOutEvent(QFocusEvent* Event)
{
    Guarded([&] {
        // Another window coming up (a message box, a menu) does not move the
        // focus away inside this window: nothing is collected then.
        const Qt::FocusReason reason = Event->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            try {
                FDataLink->UpdateRecord();
            } catch (...) {
                setFocus(Qt::OtherFocusReason);
                throw;
            }
        }
        update();
        QWidget::focusOutEvent(Event);
    });
}

void TQVDBImage::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    update();
}
