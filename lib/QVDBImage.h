#pragma once

#include "lib/QVDBPicture.h"
#include "platform/jpeg/JPEGScale.h"

#include <QColor>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

class TDataSource;
class TField;
class TFieldDataLink;
class QPainter;

enum TBorderStyle { bsNone, bsSingle };

// A pasted picture that cannot be stored in the field.
class EQVDBImage : public std::runtime_error {
public:
    explicit EQVDBImage(const QString& Message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// Where a stretched picture goes inside the client area (top-left at 0, 0):
// as large as fits with the picture's proportions, at the top-left corner.
// In a square area this is the rectangle the control has always used; in
// other shapes it keeps the proportions instead of distorting the photo.
QRect QVFittedPictureRect(QSize Client, QSize Picture);

// Shows the blob field of the current row of a data source as a JPEG
// picture, decoded at JPEGScale, stretched or at its own size, and a
// placeholder text while nothing is loaded. The picture only ever comes
// from the field or from the clipboard; only a cut or a paste changes the
// field.
class TQVDBImage : public QWidget {
    Q_OBJECT

public:
    explicit TQVDBImage(QWidget* Parent = nullptr);
    ~TQVDBImage() override;

    // Binding loads the field's picture at once with AutoDisplay on; a photo
    // that cannot be read then raises EJPEGError, the control staying bound
    // and showing an empty area.
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    QString DataField() const;
    void SetDataField(const QString& Value);
    // The linked field; null while the link has none.
    TField* Field() const;
    TFieldDataLink& DataLink() const { return *FDataLink; }

    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // With a single border: a sunken edge when on, a plain line when off.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    // Used by the next load; the shown picture stays as it is.
    TJPEGScale JPEGScale() const { return FJPEGScale; }
    void SetJPEGScale(TJPEGScale Value) { FJPEGScale = Value; }
    // Kept for the forms that set it; pictures are never palette bitmaps here.
    bool QuickDraw() const { return FQuickDraw; }
    void SetQuickDraw(bool Value) { FQuickDraw = Value; }
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    // The fill behind and around the picture; the palette's base colour
    // until set.
    QColor Color() const;
    void SetColor(const QColor& Value);

    bool PictureLoaded() const { return FPictureLoaded; }
    TQVDBPicture& Picture() { return *FPicture; }
    const TQVDBPicture& Picture() const { return *FPicture; }
    // The area inside the border, in the control's coordinates.
    QRect ClientRect() const;

    // No picture loaded: load it from the field; a picture loaded: blank it.
    // Raises EJPEGError when the field's bytes are not a JPEG picture (the
    // control then shows an empty area).
    void LoadPicture();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // For a control grid: paints this control, border included, into Target
    // as it would show Blob (the field's value on another row: its bytes, or
    // a null variant for Null), decoded afresh at JPEGScale; no focus frame.
    // Never raises: a picture that cannot be decoded paints the empty frame.
    void PaintCopy(QPainter& Painter, const QRect& Target, const QVariant& Blob) const;
    // The same for the linked field's current value; without a blob field,
    // the control's own picture.
    void PaintCopy(QPainter& Painter, const QRect& Target) const;

    // Where an error of a key, mouse or focus handler is shown; the default
    // is the application's error box (its title, the full-stop rule). The
    // application (and tests) may put their own in its place.
    using TErrorHandler = std::function<void(QWidget* Control, const QString& Message)>;
    static void SetErrorHandler(TErrorHandler Handler);

    QSize sizeHint() const override { return {105, 105}; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    enum TClipboardCommand { ccNone, ccCut, ccCopy, ccPaste };
    static TClipboardCommand CommandOf(const QKeyEvent& Event);

    int BorderWidth() const;
    QColor FillColor() const;
    // Loads Target from the linked field as the control reads it: Null or no
    // blob field gives no graphic, anything else is read as JPEG.
    void LoadFromField(TQVDBPicture& Target) const;
    void DataLinkDataChange();
    void RaiseLoadError();
    void DataLinkUpdateData();
    void PictureChanged();
    void Paint(QPainter& Painter, QSize Outer, TQVDBPicture* Shown, bool Copy) const;
    void PaintPicture(QPainter& Painter, const QRect& Client, TQVDBPicture& Shown) const;
    void PaintPlaceholder(QPainter& Painter, const QRect& Client) const;
    void PaintBorder(QPainter& Painter, QSize Outer) const;
    void ShowError(const QString& Message);
    template <typename F> void Guarded(F&& Handler);

    std::unique_ptr<TFieldDataLink> FDataLink;
    std::unique_ptr<TQVDBPicture> FPicture;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCtl3D = true;
    bool FAutoDisplay = true;
    bool FStretch = false;
    bool FCenter = true;
    bool FPictureLoaded = false;
    bool FQuickDraw = true;
    bool FTabStop = true;
    TJPEGScale FJPEGScale = jsFullSize;
    QColor FColor;
    // What the field gets when the link collects a marked change: the pasted
    // picture, or Null after a cut. Kept apart from the shown picture, so
    // that blanking the display after a paste does not turn into a delete.
    QImage FPendingImage;
    // Why the last data change showed an empty area instead of the photo.
    QString FLoadError;
};
