/*
 * Makes the program's icons and pictures. The program icon is rendered from an SVG resource at
 * seven sizes. The command icons are painted in code on a 32-unit grid at one and two times the
 * pixel ratio, and `ship` paints a picture on a 120 by 80 grid scaled to the size asked for.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtMath>

#include <functional>

namespace tarvex::gui {
namespace {

// The logical edge length of every painted icon, in the units its drawing code uses.
constexpr int kSize = 32;

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    // Scale 2 gives a 64-pixel pixmap with pixel ratio 2, so the same 32-unit drawing code serves
    // both and high-density screens get the sharper one.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon Pictures::fromSvg(const QString& resourcePath)
{
    QSvgRenderer renderer(resourcePath);
    // An SVG that cannot be loaded gives a null icon.
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // The renderer scales the drawing to fill each pixmap.
        renderer.render(&p);
        // Painting is ended before the pixmap is added, so the icon receives the finished picture.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon Pictures::program()
{
    return fromSvg(QStringLiteral(":/desktop/icons/tarvex.svg"));
}

QIcon Pictures::tariffs()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(40, 60, 110), 1.5));
        p.setBrush(QColor(250, 250, 240));
        p.drawRoundedRect(QRectF(4.5, 3.5, 23, 25), 2, 2);
        p.fillRect(QRectF(5, 4, 22, 5), QColor(70, 110, 180));
        p.setPen(QPen(QColor(120, 130, 150), 1));
        // Four rule lines at y = 13, 17, 21 and 25, crossed by one column line at x = 13.
        for (int y = 13; y <= 25; y += 4)
            p.drawLine(QPointF(7, y), QPointF(25, y));
        p.drawLine(QPointF(13, 10), QPointF(13, 27));
    });
}

QIcon Pictures::calculator()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(50, 50, 60), 1.5));
        p.setBrush(QColor(90, 100, 120));
        p.drawRoundedRect(QRectF(6.5, 2.5, 19, 27), 3, 3);
        p.fillRect(QRectF(9, 5, 14, 6), QColor(190, 230, 190));
        p.setPen(Qt::NoPen);
        // A 3-by-3 grid of keys at a 5-unit pitch; only the bottom-right key is orange.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.setBrush(col == 2 && row == 2 ? QColor(230, 120, 40) : QColor(235, 235, 235));
                p.drawRect(QRectF(9 + col * 5, 14 + row * 5, 4, 3.5));
            }
        }
    });
}

QIcon Pictures::settings()
{
    return drawn([](QPainter& p) {
        QPainterPath gear;
        const QPointF c(16, 16);
        // Sixteen steps of 22.5 degrees alternate radius 13 and radius 10; each step adds two
        // points 0.15 rad either side of its angle, which gives flat tooth tops and flat gaps.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double r = (i % 2 == 0) ? 13 : 10;
            const QPointF pt = c + QPointF(r * qCos(a - 0.15), r * qSin(a - 0.15));
            const QPointF pt2 = c + QPointF(r * qCos(a + 0.15), r * qSin(a + 0.15));
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
            gear.lineTo(pt2);
        }
        gear.closeSubpath();
        // Under the path's default odd-even fill, the added circle leaves a hole for the hub.
        gear.addEllipse(c, 4.5, 4.5);
        p.setPen(QPen(QColor(60, 60, 70), 1.2));
        p.setBrush(QColor(150, 160, 175));
        p.drawPath(gear);
    });
}

QIcon Pictures::exit()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(90, 60, 30), 1.5));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(5.5, 3.5, 14, 25));
        p.setPen(QPen(QColor(180, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A shaft with two slanted strokes forms an arrow pointing out of the door.
        p.drawLine(QPointF(15, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
    });
}

QPixmap Pictures::ship(int size)
{
    // The height is two thirds of the size in integer division; e.g. size 90 gives 60, and the
    // scale maps the 120-by-80 grid onto that pixmap.
    const int height = size * 2 / 3;
    QPixmap pixmap(size, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 120.0, height / 80.0);
    // Water.
    p.setPen(QPen(QColor(120, 170, 230), 2));
    // Three wave lines at y = 66, 71 and 76, each made of six 20-unit humps, one up and one down.
    for (int y = 66; y <= 76; y += 5) {
        QPainterPath wave;
        wave.moveTo(0, y);
        for (int x = 0; x < 120; x += 20) {
            wave.quadTo(x + 5, y - 3, x + 10, y);
            wave.quadTo(x + 15, y + 3, x + 20, y);
        }
        p.drawPath(wave);
    }
    // Hull, deck house and funnel.
    QPainterPath hull;
    hull.moveTo(8, 46);
    hull.lineTo(112, 46);
    hull.lineTo(100, 64);
    hull.lineTo(18, 64);
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(hull);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(70, 30, 28, 16));
    p.setBrush(QColor(250, 190, 40));
    p.drawRect(QRectF(78, 16, 10, 14));
    // Containers.
    const QColor boxes[] = {QColor(60, 140, 80), QColor(60, 110, 190), QColor(230, 140, 40)};
    // Five containers along the deck, their colours cycling through the three; the first, third
    // and fifth carry a second container stacked above.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(boxes[i % 3]);
        p.drawRect(QRectF(16 + i * 10.5, 36, 9.5, 10));
        if (i % 2 == 0)
            p.drawRect(QRectF(16 + i * 10.5, 26, 9.5, 9));
    }
    return pixmap;
}

} // namespace tarvex::gui
