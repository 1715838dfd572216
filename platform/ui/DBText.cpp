#include "platform/ui/DBText.h"

#include "platform/db/DBField.h"

#include <QPainter>

TDBText::TDBText(QWidget* Parent) : QLabel(Parent), TDBControl(static_cast<QWidget&>(*this))
{
    setTextFormat(Qt::PlainText);
}

void TDBText::DataChange()
{
    TField* F = Field();
    setText(F ? F->DisplayText() : QString());
}

void TDBText::PaintCopy(QPainter& Painter, const QRect& Target) const
{
    try {
        const QString Text = CopyText();
        Painter.save();
        Painter.setFont(font());
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.setClipRect(Target);
        Painter.drawText(Target, static_cast<int>(alignment()) | Qt::TextSingleLine, Text);
        Painter.restore();
    } catch (...) { }
}
