#include "platform/picturebox.h"

#include "core/cyclemath.h"

#include <QEvent>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Calls recorded since the last clear beyond which the oldest are kept only
// as a logical image: a picture drawn on for ever without clearing stays
// bounded in memory.
constexpr size_t RecordLimit = 1 << 16;

QPen linePen(const QColor &color, int width, Qt::PenStyle style)
{
    QPen p(color);
    p.setWidth(std::max(width, 1));
    p.setStyle(style);
    // A one-pixel line covers both of its end points; a wider one ends at
    // them, and a square cap would also close the gaps of a dashed line.
    p.setCapStyle(style == Qt::SolidLine && p.width() <= 1 ? Qt::SquareCap : Qt::FlatCap);
    return p;
}

// An aliased line of odd width covers the pixel row below a horizontal
// line's coordinate and the column right of a vertical one's; a smoothed line
// is centred on its coordinate. Half a pixel across (and along, where a square
// cap reaches half a pixel past each end) puts the smoothed line on the
// pixels the aliased one covers, with sharp edges.
QPointF lineAlignment(const QLineF &line, const QPen &pen)
{
    if (pen.width() % 2 == 0)
        return {};
    if (pen.capStyle() == Qt::SquareCap)
        return {0.5, 0.5};
    return {line.dx() == 0 ? 0.5 : 0.0, line.dy() == 0 ? 0.5 : 0.0};
}

// The font the logical picture writes with. Qt leaves glyphs unhinted in a
// program that scales for a screen, but hints them slightly (the font
// configuration's default) in one that does not: the logical picture keeps
// the slight hinting, so that its text is the text of a program at scale 1.
QFont logicalFont(const QFont &font)
{
    if (font.hintingPreference() != QFont::PreferDefaultHinting || qApp->devicePixelRatio() == 1)
        return font;
    QFont hinted = font;
    hinted.setHintingPreference(QFont::PreferVerticalHinting);
    return hinted;
}

QSize deviceSize(const QSize &size, qreal ratio)
{
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

} // namespace

QPainter &PictureBox::Canvas::open()
{
    if (!painter) {
        painter = std::make_unique<QPainter>(&image);
        if (ratio != 1)
            painter->setRenderHint(QPainter::Antialiasing);
    }
    return *painter;
}

void PictureBox::Canvas::end()
{
    if (painter) {
        painter->end();
        painter.reset();
        pen = PenKey{};
    }
}

void PictureBox::Canvas::reset(const QSize &size, qreal r, const QColor &fill)
{
    end();
    ratio = r;
    const QSize pixels = deviceSize(size, ratio);
    if (image.size() != pixels || image.devicePixelRatio() != ratio) {
        image = QImage(pixels, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
    }
    image.fill(fill);
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
    , BackColor(palette().color(QPalette::Base))
    , ForeColor(palette().color(QPalette::Text))
    , m_font(font())
    , m_size(1, 1)
    , m_baseSize(m_size)
    , m_baseFill(BackColor)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_shown.reset(m_baseSize, screenRatio(), m_baseFill);
}

PictureBox::~PictureBox()
{
    m_shown.end();
    m_logical.end();
}

qreal PictureBox::screenRatio() const
{
    const qreal ratio = devicePixelRatioF();
    return ratio > 0 ? ratio : 1;
}

const QImage &PictureBox::shownImage() const
{
    m_shown.end();
    return m_shown.image;
}

const QImage &PictureBox::image() const
{
    if (m_shown.ratio == 1)
        return shownImage();
    if (!m_logicalValid) {
        m_logical.reset(m_baseSize, 1, m_baseFill);
        if (!m_baseImage.isNull())
            m_logical.open().drawImage(0, 0, m_baseImage);
        m_logicalPlayed = 0;
        m_logicalValid = true;
    }
    for (; m_logicalPlayed < m_ops.size(); ++m_logicalPlayed)
        play(m_logical, m_ops[m_logicalPlayed]);
    m_logical.end();
    return m_logical.image;
}

void PictureBox::replay(Canvas &canvas, size_t first) const
{
    for (size_t i = first; i < m_ops.size(); ++i)
        play(canvas, m_ops[i]);
}

void PictureBox::followScreenRatio()
{
    const qreal ratio = screenRatio();
    if (ratio == m_shown.ratio)
        return;
    m_shown.reset(m_baseSize, ratio, m_baseFill);
    if (!m_baseImage.isNull())
        m_shown.open().drawImage(0, 0, m_baseImage);
    replay(m_shown, 0);
    m_shown.end();
    m_logicalValid = false;
    m_logical = Canvas{};
}

void PictureBox::draw(Op op)
{
    play(m_shown, op);
    m_ops.push_back(std::move(op));
    if (m_ops.size() >= RecordLimit) {
        m_baseImage = image().copy();
        m_baseSize = m_baseImage.size();
        m_ops.clear();
        m_pictures.clear();
        m_texts.clear();
        m_logicalPlayed = 0;
    }
    changed();
}

void PictureBox::play(Canvas &c, const Op &op) const
{
    switch (op.kind) {
    case Op::Resize: {
        c.end();
        QImage next(deviceSize(op.rect.size(), c.ratio), QImage::Format_RGB32);
        next.setDevicePixelRatio(c.ratio);
        next.fill(op.color);
        QPainter p(&next);
        p.drawImage(0, 0, c.image);
        p.end();
        c.image = std::move(next);
        break;
    }
    case Op::Line: {
        QPainter &p = c.open();
        const PenKey key{op.color.rgba(), op.width, op.style};
        const QPen pen = linePen(op.color, op.width, op.style);
        if (key != c.pen) {
            p.setPen(pen);
            c.pen = key;
        }
        p.drawLine(c.ratio == 1 ? op.line : op.line.translated(lineAlignment(op.line, pen)));
        break;
    }
    case Op::Fill:
        c.open().fillRect(op.rect, op.color);
        break;
    case Op::Outline: {
        QPainter &p = c.open();
        QPen outline = linePen(op.color, op.width, op.style);
        outline.setJoinStyle(Qt::MiterJoin);
        p.setPen(outline);
        c.pen = PenKey{};
        p.setBrush(Qt::NoBrush);
        // The outline's pixels lie within the two corners, as a filled box's do.
        const QRect r = op.rect.adjusted(0, 0, -1, -1);
        if (c.ratio == 1 || outline.width() % 2 == 0)
            p.drawRect(r);
        else
            p.drawRect(QRectF(r).translated(0.5, 0.5));
        break;
    }
    case Op::Picture: {
        const PictureItem &item = m_pictures[op.item];
        c.open().drawImage(item.at, item.image);
        break;
    }
    case Op::Text: {
        const TextItem &item = m_texts[op.item];
        QPainter &p = c.open();
        p.setFont(c.ratio == 1 ? logicalFont(item.font) : item.font);
        p.setPen(op.color);
        c.pen = PenKey{};
        p.drawText(item.at, item.text);
        break;
    }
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
    followScreenRatio();
    if (m_size == size)
        return false;
    m_size = size;
    Op op(Op::Resize);
    op.color = BackColor;
    op.rect = QRect(QPoint(0, 0), size);
    draw(std::move(op));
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
    // What was drawn before is covered: the record starts again from a fill.
    m_baseSize = m_size;
    m_baseFill = BackColor;
    m_baseImage = QImage();
    m_ops.clear();
    m_pictures.clear();
    m_texts.clear();
    m_logicalValid = false;
    m_shown.end();
    m_shown.image.fill(BackColor);
    CurrentX = 0;
    CurrentY = 0;
    changed();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    Op op(Op::Line);
    op.color = color.isValid() ? color : ForeColor;
    op.width = DrawWidth;
    op.style = DrawStyle;
    op.line = QLineF(x1, y1, x2, y2);
    draw(std::move(op));
}

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor &color, bool filled)
{
    Op op(filled ? Op::Fill : Op::Outline);
    op.color = color.isValid() ? color : ForeColor;
    op.width = DrawWidth;
    op.style = DrawStyle;
    op.rect = QRect(QPoint(RoundHalfEven(x1), RoundHalfEven(y1)), QPoint(RoundHalfEven(x2), RoundHalfEven(y2)))
                  .normalized();
    draw(std::move(op));
}

void PictureBox::PaintPicture(const QImage &picture, int x, int y)
{
    Op op(Op::Picture);
    op.item = m_pictures.size();
    m_pictures.push_back({picture, QPoint(x, y)});
    draw(std::move(op));
}

void PictureBox::Print(const QString &text)
{
    const QFontMetricsF fm(logicalFont(m_font), &m_shown.image);
    Op op(Op::Text);
    op.color = ForeColor;
    op.item = m_texts.size();
    m_texts.push_back({QPointF(CurrentX, CurrentY + fm.ascent()), text, m_font});
    draw(std::move(op));
    CurrentX = 0;
    CurrentY += fm.height();
}

double PictureBox::TextWidth(const QString &text) const
{
    return QFontMetricsF(logicalFont(m_font), &m_shown.image).horizontalAdvance(text);
}

double PictureBox::TextHeight(const QString &) const
{
    return QFontMetricsF(logicalFont(m_font), &m_shown.image).height();
}

bool PictureBox::event(QEvent *event)
{
    // A move to a screen of another ratio shows the picture again.
    if (event->type() == QEvent::ScreenChangeInternal && screenRatio() != m_shown.ratio)
        update();
    return QWidget::event(event);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    m_updatePending = false;
    followScreenRatio();
    m_shown.end();
    QPainter p(this);
    p.drawImage(0, 0, m_shown.image);
    if (m_size.width() < width() || m_size.height() < height()) {
        p.fillRect(QRect(m_size.width(), 0, width() - m_size.width(), height()), BackColor);
        p.fillRect(QRect(0, m_size.height(), width(), height() - m_size.height()), BackColor);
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
