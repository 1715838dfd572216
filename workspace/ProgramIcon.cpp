#include "workspace/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

QPixmap ProgramIconPixmap(int Size)
{
    QPixmap P(Size, Size);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.scale(Size / 32.0, Size / 32.0);
    // The ledger page.
    G.setPen(QPen(QColor(40, 40, 40), 1));
    G.setBrush(QColor(250, 250, 240));
    G.drawRect(QRectF(7.5, 11.5, 18, 19));
    G.setPen(QPen(QColor(70, 110, 170), 1));
    for (int Y = 16; Y <= 28; Y += 3)
        G.drawLine(QPointF(10, Y), QPointF(23, Y));
    // The cloud with its bolt.
    QPainterPath Cloud;
    Cloud.addEllipse(QRectF(3, 4, 12, 9));
    Cloud.addEllipse(QRectF(10, 1, 13, 11));
    Cloud.addEllipse(QRectF(18, 4, 11, 9));
    G.setPen(Qt::NoPen);
    G.setBrush(QColor(90, 100, 115));
    G.drawPath(Cloud.simplified());
    QPolygonF Bolt;
    Bolt << QPointF(17, 9) << QPointF(13, 17) << QPointF(16, 17) << QPointF(14, 24) << QPointF(20, 14)
         << QPointF(17, 14) << QPointF(19, 9);
    G.setBrush(QColor(250, 200, 30));
    G.drawPolygon(Bolt);
    return P;
}

QIcon ProgramIcon()
{
    QIcon I;
    for (int S : {16, 32, 48})
        I.addPixmap(ProgramIconPixmap(S));
    return I;
}
