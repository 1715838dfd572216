#include "platform/ui/ToolbarImages.h"

#include "platform/ui/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace {

QPixmap Draw(const std::function<void(QPainter&)>& Paint)
{
    QImage Image(16, 16, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    {
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing, true);
        Paint(P);
    }
    return QPixmap::fromImage(Image);
}

void Page(QPainter& P)
{
    QPolygonF Sheet({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}});
    P.setPen(QPen(QColor(60, 60, 60), 1));
    P.setBrush(Qt::white);
    P.drawPolygon(Sheet);
    P.drawLine(QPointF(10, 1), QPointF(10, 4));
    P.drawLine(QPointF(10, 4), QPointF(13, 4));
}

void Arrow(QPainter& P, bool Up, QColor Colour)
{
    QPolygonF Shape = Up ? QPolygonF({{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}})
                         : QPolygonF({{8, 15}, {15, 8}, {11, 8}, {11, 1}, {5, 1}, {5, 8}, {1, 8}});
    P.setPen(QPen(Colour.darker(150), 1));
    P.setBrush(Colour);
    P.drawPolygon(Shape);
}

void Magnifier(QPainter& P)
{
    P.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    P.setPen(QPen(QColor(40, 40, 40), 1.5));
    P.setBrush(QColor(200, 230, 255));
    P.drawEllipse(QPointF(6.5, 6.5), 5, 5);
}

void Bell(QPainter& P, QColor Colour)
{
    QPainterPath Body;
    Body.moveTo(2, 12);
    Body.quadTo(4, 10, 4, 6);
    Body.quadTo(4, 2, 8, 2);
    Body.quadTo(12, 2, 12, 6);
    Body.quadTo(12, 10, 14, 12);
    Body.closeSubpath();
    P.setPen(QPen(Colour.darker(170), 1));
    P.setBrush(Colour);
    P.drawPath(Body);
    P.drawEllipse(QPointF(8, 13.5), 1.8, 1.8);
}

}  // namespace

TImageList* CreateToolbarImageList(QObject* Owner)
{
    auto* List = new TImageList(Owner, 16, 16);  // owned by Owner
    const QColor Green(40, 160, 60);

    List->Add(Draw([](QPainter& P) {  // new
        Page(P);
        P.setPen(QPen(QColor(230, 170, 0), 1.5));
        P.drawLine(QPointF(5, 9), QPointF(11, 9));
        P.drawLine(QPointF(8, 6), QPointF(8, 12));
    }));
    List->Add(Draw([](QPainter& P) {  // edit
        P.setPen(QPen(QColor(60, 60, 60), 1));
        P.setBrush(QColor(250, 200, 40));
        P.drawPolygon(QPolygonF({{11, 1}, {15, 5}, {6, 14}, {2, 10}}));
        P.setBrush(QColor(60, 60, 60));
        P.drawPolygon(QPolygonF({{2, 10}, {6, 14}, {1, 15}}));
    }));
    List->Add(Draw([](QPainter& P) {  // delete
        P.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(3, 3), QPointF(13, 13));
        P.drawLine(QPointF(13, 3), QPointF(3, 13));
    }));
    List->Add(Draw([Green](QPainter& P) { Arrow(P, true, Green); }));  // move up
    List->Add(Draw([Green](QPainter& P) { Arrow(P, false, Green); }));  // move down
    List->Add(Draw([](QPainter& P) {  // export
        Page(P);
        P.setPen(QPen(QColor(30, 90, 200), 2));
        P.drawLine(QPointF(5, 10), QPointF(14, 10));
        P.setBrush(QColor(30, 90, 200));
        P.drawPolygon(QPolygonF({{15, 10}, {11, 7}, {11, 13}}));
    }));
    List->Add(Draw([](QPainter& P) {  // print
        P.setPen(QPen(QColor(60, 60, 60), 1));
        P.setBrush(Qt::white);
        P.drawRect(QRectF(4, 1, 8, 6));
        P.setBrush(QColor(150, 150, 150));
        P.drawRect(QRectF(1, 6, 14, 6));
        P.setBrush(Qt::white);
        P.drawRect(QRectF(4, 10, 8, 5));
    }));
    List->Add(Draw([](QPainter& P) {  // open
        P.setPen(QPen(QColor(140, 100, 0), 1));
        P.setBrush(QColor(250, 210, 90));
        P.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 14}, {1, 14}}));
        P.setBrush(QColor(255, 230, 140));
        P.drawPolygon(QPolygonF({{3, 8}, {15, 8}, {13, 14}, {1, 14}}));
    }));
    List->Add(Draw([](QPainter& P) { Magnifier(P); }));  // find
    List->Add(Draw([Green](QPainter& P) {  // find again
        Magnifier(P);
        P.setPen(Qt::NoPen);
        P.setBrush(Green);
        P.drawPolygon(QPolygonF({{9, 0}, {15, 3}, {9, 6}}));
    }));
    List->Add(Draw([](QPainter& P) { Bell(P, QColor(170, 170, 170)); }));  // alarm at rest
    List->Add(Draw([](QPainter& P) {  // alarm, second frame
        Bell(P, QColor(240, 60, 40));
        P.setPen(QPen(QColor(250, 200, 0), 1.5));
        P.drawLine(QPointF(0.5, 4), QPointF(2, 6));
        P.drawLine(QPointF(15.5, 4), QPointF(14, 6));
    }));
    List->Add(Draw([](QPainter& P) {  // zoom
        Magnifier(P);
        P.setPen(QPen(QColor(40, 40, 40), 1.5));
        P.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        P.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
    }));
    return List;
}
