/*
 * An MDI workspace that paints an optional background picture over its dark fill, centred and
 * scaled to the viewport while keeping its aspect ratio, and that signals double clicks on its
 * viewport. The scaled copy is cached and is rebuilt only when the size it needs changes.
 */
#include "shell/mainarea.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>

namespace zs {

TMainArea::TMainArea(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("MainArea"));
    setBackground(palette().brush(QPalette::Dark));
}

bool TMainArea::SetBackgroundPicture(const QString& fileName)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    // A failed read leaves no picture, and the cached copy is dropped so the next paint scales
    // again.
    picture_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    scaled_ = QPixmap();
    viewport()->update();
    return !picture_.isNull();
}

void TMainArea::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    if (picture_.isNull())
        return;
    const QSize area = viewport()->size();
    const qreal ratio = devicePixelRatioF();
    // Sizes are in device pixels; a 1600x900 picture in an 800x800 viewport at ratio 1 becomes
    // 800x450 and is drawn at y = (800 - 450) / 2 = 175.
    const QSize wanted = picture_.size().scaled(area * ratio, Qt::KeepAspectRatio);
    if (scaled_.size() != wanted) {
        scaled_ = picture_.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    const QSizeF shown = scaled_.deviceIndependentSize();
    QPainter painter(viewport());
    painter.drawPixmap(QPointF((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2),
                       scaled_);
}

bool TMainArea::viewportEvent(QEvent* event)
{
    // The event still goes on to the base class, so the double click keeps its usual handling.
    if (event->type() == QEvent::MouseButtonDblClick)
        Q_EMIT backgroundDoubleClicked();
    return QMdiArea::viewportEvent(event);
}

} // namespace zs
