#include "platform/picturebox.h"

#include "core/cyclemath.h"
#include "platform/colorscheme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
    // A picture keeps the light ground and dark ink of its design whatever
    // the desktop's colour scheme.
    , BackColor(ColorScheme::lightPalette().color(QPalette::Base))
    , ForeColor(ColorScheme::lightPalette().color(QPalette::Text))
    , m_font(font())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_image = QImage(QSize(1, 1), QImage::Format_RGB32);
    m_image.fill(BackColor);
}

PictureBox::~PictureBox()
{
    endPainting();
}

const QImage &PictureBox::image() const
{
    endPainting();
    return m_image;
}

QPainter &PictureBox::painter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return *m_painter;
}

void PictureBox::endPainting() const
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
        m_pen = PenKey{};
    }
}

void PictureBox::changed()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    update();
}

void PictureBox::setBounds(const QRect &bounds)
{
    setGeometry(bounds);
    if (adoptSize(bounds.size()))
        emit resized();
}

bool PictureBox::adoptSize(const QSize &requested)
{
    const QSize size(std::max(requested.width(), 1), std::max(requested.height(), 1));
    if (m_image.size() == size)
        return false;
    endPainting();
    QImage next(size, QImage::Format_RGB32);
    next.fill(BackColor);
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = std::move(next);
    return true;
}

void PictureBox::setBackColor(const QColor &color)
{
    BackColor = color;
}

void PictureBox::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

void PictureBox::setFontPointSize(double points)
{
    m_font.setPointSizeF(points);
}

void PictureBox::Cls()
{
    endPainting();
    m_image.fill(BackColor);
    CurrentX = 0;
    CurrentY = 0;
    changed();
}

QPen PictureBox::pen(const QColor &color) const
{
    QPen p(color.isValid() ? color : ForeColor);
    p.setWidth(std::max(DrawWidth, 1));
    p.setStyle(DrawStyle);
    // A one-pixel line covers both of its end points; a wider one ends at
    // them, and a square cap would also close the gaps of a dashed line.
    p.setCapStyle(DrawStyle == Qt::SolidLine && p.width() <= 1 ? Qt::SquareCap : Qt::FlatCap);
    return p;
}

void PictureBox::usePen(QPainter &p, const QColor &color)
{
    const QColor c = color.isValid() ? color : ForeColor;
    const PenKey key{c.rgba(), DrawWidth, DrawStyle};
    if (key == m_pen)
        return;
    p.setPen(pen(c));
    m_pen = key;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    QPainter &p = painter();
    usePen(p, color);
    p.drawLine(QLineF(x1, y1, x2, y2));
    changed();
}

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor &color, bool filled)
{
    const QColor c = color.isValid() ? color : ForeColor;
    const QRect r = QRect(QPoint(RoundHalfEven(x1), RoundHalfEven(y1)),
                          QPoint(RoundHalfEven(x2), RoundHalfEven(y2)))
                        .normalized();
    QPainter &p = painter();
    if (filled) {
        p.fillRect(r, c);
    } else {
        QPen outline = pen(c);
        outline.setJoinStyle(Qt::MiterJoin);
        p.setPen(outline);
        m_pen = PenKey{};
        p.setBrush(Qt::NoBrush);
        // The outline's pixels lie within the two corners, as a filled box's do.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    changed();
}

void PictureBox::PaintPicture(const QImage &picture, int x, int y)
{
    painter().drawImage(x, y, picture);
    changed();
}

void PictureBox::Print(const QString &text)
{
    QPainter &p = painter();
    p.setFont(m_font);
    p.setPen(ForeColor);
    m_pen = PenKey{};
    const QFontMetricsF fm(m_font, &m_image);
    p.drawText(QPointF(CurrentX, CurrentY + fm.ascent()), text);
    CurrentX = 0;
    CurrentY += fm.height();
    changed();
}

double PictureBox::TextWidth(const QString &text) const
{
    return QFontMetricsF(m_font, &m_image).horizontalAdvance(text);
}

double PictureBox::TextHeight(const QString &) const
{
    return QFontMetricsF(m_font, &m_image).height();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    m_updatePending = false;
    endPainting();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (m_image.width() < width() || m_image.height() < height()) {
        p.fillRect(QRect(m_image.width(), 0, width() - m_image.width(), height()), BackColor);
        p.fillRect(QRect(0, m_image.height(), width(), height() - m_image.height()), BackColor);
    }
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (adoptSize(size()))
        emit resized();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}
