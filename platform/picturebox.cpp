#include "platform/picturebox.h"

#include "core/cyclemath.h"
#include "platform/colorscheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <cmath>
#include <latch>

namespace {

// Calls recorded since the last clear beyond which the oldest are kept only
// as a logical image: a picture drawn on for ever without clearing stays
// bounded in memory.
constexpr size_t RecordLimit = 1 << 16;

// A picture at a ratio above 1 has several times the pixels of its logical
// size: long runs of calls are drawn in horizontal bands of it at once, one
// thread each, when the picture is tall enough.
constexpr int MaxBands = 8;
constexpr int MinBandHeight = 128;
constexpr size_t MinBandedCalls = 32;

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

constexpr int MaxStrands = 8;

// A one-pixel line on a canvas of a whole ratio n > 1 is drawn as n
// smoothed lines one device pixel wide and apart, across the line's minor
// axis: the device pixels a one-pixel aliased line covers, enlarged, with
// smooth edges, drawn by the painter's quick path for such lines (a stroke
// of width n is several times slower, over the thousands of short dashed
// lines of a graph). 0 where the line is stroked at its width instead.
int thinStrands(qreal ratio, int width)
{
    if (width > 1 || ratio < 2 || ratio != std::floor(ratio) || ratio > MaxStrands)
        return 0;
    return int(ratio);
}

// The pen of one strand: a device pixel wide, its dashes as long on the
// device as the picture's pen's are in the picture.
QPen strandPen(const QColor &color, Qt::PenStyle style, int strands)
{
    const QPen logical = linePen(color, 1, style);
    QPen pen = logical;
    pen.setCosmetic(true);
    pen.setWidth(1);
    if (style != Qt::SolidLine) {
        QList<qreal> pattern = logical.dashPattern();
        for (qreal &length : pattern)
            length *= strands;
        pen.setDashPattern(pattern);
    }
    return pen;
}

void drawStrands(QPainter &p, QLineF line, int strands, bool squareCap)
{
    const qreal pixel = 1.0 / strands;
    const bool xMajor = std::abs(line.dx()) >= std::abs(line.dy());
    if (!squareCap && line.p1() == line.p2()) {
        // A line of no length is its one pixel, whatever its ends: flat
        // ends across the whole pixel.
        line.setP2(line.p1() + QPointF(1, 0));
    } else if (squareCap) {
        // Both end pixels are covered: running towards growing coordinates,
        // the strands reach the last device pixel of the last one.
        if ((xMajor ? line.dx() : line.dy()) < 0)
            line = QLineF(line.p2(), line.p1());
        const qreal major = std::abs(xMajor ? line.dx() : line.dy());
        const QPointF reach = major > 0 ? (line.p2() - line.p1()) * ((1 - pixel) / major)
                                        : QPointF(xMajor ? 1 - pixel : 0, xMajor ? 0 : 1 - pixel);
        line.setP2(line.p2() + reach);
    }
    // Strands through the centres of the device pixels of the aliased
    // line's pixels, stepping across the axis the line runs less along. A
    // square cap reaches half a device pixel past each end, from the centre
    // of the first pixel; flat ends and dashes lie on device pixel edges.
    const QPointF step = xMajor ? QPointF(0, pixel) : QPointF(pixel, 0);
    const QLineF first = line.translated(squareCap ? QPointF(pixel / 2, pixel / 2) : step / 2);
    std::array<QLineF, MaxStrands> lines;
    for (int k = 0; k < strands; ++k)
        lines[size_t(k)] = first.translated(step * k);
    p.drawLines(lines.data(), strands);
}

// A line along an axis from a whole pixel to a whole pixel.
bool wholePixelRun(const QLineF &line)
{
    const auto whole = [](qreal v) { return v == std::floor(v); };
    return (line.dx() == 0 || line.dy() == 0) && whole(line.x1()) && whole(line.y1()) && whole(line.x2())
           && whole(line.y2());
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
        smoothing = false;
    }
    return *painter;
}

void PictureBox::Canvas::smooth(bool on)
{
    if (ratio == 1 || on == smoothing)
        return;
    painter->setRenderHint(QPainter::Antialiasing, on);
    smoothing = on;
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
    // A picture keeps the light ground and dark ink of its design whatever
    // the desktop's colour scheme.
    , BackColor(ColorScheme::lightPalette().color(QPalette::Base))
    , ForeColor(ColorScheme::lightPalette().color(QPalette::Text))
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
    playShown();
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

bool PictureBox::bandable(const Op &op) const
{
    switch (op.kind) {
    case Op::Fill:
    case Op::Picture:
        return true;
    case Op::Line:
        return thinStrands(m_shown.ratio, op.width) > 0;
    case Op::Text:
        // Glyphs come from caches of the drawing thread: the few texts of a
        // picture are drawn in this one, where they are ready.
    case Op::Resize:
    case Op::Outline:
        break;
    }
    return false;
}

void PictureBox::playShown() const
{
    // Runs of calls that draw the same pixels clipped to a band are drawn in
    // bands; a resize, texts, and the strokes whose smoothed edges would
    // change slightly under a clip are drawn on the whole image.
    while (m_shownPlayed < m_ops.size()) {
        size_t last = m_shownPlayed;
        while (last < m_ops.size() && bandable(m_ops[last]))
            ++last;
        if (last == m_shownPlayed) {
            play(m_shown, m_ops[m_shownPlayed++]);
            continue;
        }
        playInBands(m_shownPlayed, last);
        m_shownPlayed = last;
    }
}

void PictureBox::playInBands(size_t first, size_t last) const
{
    Canvas &c = m_shown;
    // Bands start on whole logical rows, so that their clips are exact.
    const int unit = int(c.ratio);
    const int rows = c.image.height() / std::max(unit, 1);
    const int bands = std::min({QThread::idealThreadCount(), MaxBands, c.image.height() / MinBandHeight});
    if (c.ratio == 1 || unit != c.ratio || bands < 2 || last - first < MinBandedCalls) {
        for (size_t i = first; i < last; ++i)
            play(c, m_ops[i]);
        return;
    }
    // Each band paints through an image of its own over the whole shown
    // image's pixels, clipped to the band's rows: every call drawn in bands
    // draws there what it draws on the whole image.
    c.end();
    uchar *bits = c.image.bits();
    const auto playBand = [&](int band) {
        const int top = rows * band / bands;
        const int bottom = band + 1 == bands ? (c.image.height() + unit - 1) / unit : rows * (band + 1) / bands;
        Canvas part;
        part.ratio = c.ratio;
        part.image = QImage(bits, c.image.width(), c.image.height(), c.image.bytesPerLine(), c.image.format());
        part.image.setDevicePixelRatio(c.ratio);
        part.open().setClipRect(QRect(0, top, m_size.width(), bottom - top));
        for (size_t i = first; i < last; ++i)
            play(part, m_ops[i]);
        part.end();
    };
    std::latch done(bands - 1);
    for (int band = 1; band < bands; ++band) {
        QThreadPool::globalInstance()->start([&playBand, &done, band] {
            playBand(band);
            done.count_down();
        });
    }
    playBand(0);
    done.wait();
}

void PictureBox::followScreenRatio()
{
    const qreal ratio = screenRatio();
    if (ratio == m_shown.ratio)
        return;
    m_shown.reset(m_baseSize, ratio, m_baseFill);
    if (!m_baseImage.isNull())
        m_shown.open().drawImage(0, 0, m_baseImage);
    m_shownPlayed = 0;
    m_logicalValid = false;
    m_logical = Canvas{};
}

void PictureBox::draw(Op op)
{
    m_ops.push_back(std::move(op));
    // At ratio 1 every call is drawn at once, as it comes; at another the
    // calls wait for the picture to be shown, and are then drawn together.
    if (m_shown.ratio == 1)
        playShown();
    if (m_ops.size() >= RecordLimit) {
        playShown();
        m_baseImage = image().copy();
        m_baseSize = m_baseImage.size();
        m_ops.clear();
        m_pictures.clear();
        m_texts.clear();
        m_logicalPlayed = 0;
        m_shownPlayed = 0;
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
        const int strands = thinStrands(c.ratio, op.width);
        if (key != c.pen) {
            p.setPen(strands > 0 ? strandPen(op.color, op.style, strands) : linePen(op.color, op.width, op.style));
            c.pen = key;
        }
        if (c.ratio == 1) {
            p.drawLine(op.line);
        } else if (strands > 0 && op.style == Qt::SolidLine && wholePixelRun(op.line)) {
            // The pixels of a one-pixel solid line along an axis, between
            // whole pixels: filled as a box, quicker than stepping a line.
            c.smooth(false);
            p.fillRect(QRectF(op.line.p1(), op.line.p2()).normalized().adjusted(0, 0, 1, 1), op.color);
        } else if (strands > 0) {
            // Strands along an axis lie on whole device pixels: smoothing
            // would change nothing there but the time.
            c.smooth(op.line.dx() != 0 && op.line.dy() != 0);
            drawStrands(p, op.line, strands, p.pen().capStyle() == Qt::SquareCap);
        } else {
            c.smooth(true);
            p.drawLine(op.line.translated(lineAlignment(op.line, p.pen())));
        }
        break;
    }
    case Op::Fill:
        // Whole pixels: filled directly, not through the smoothing rasterizer.
        c.open();
        c.smooth(false);
        c.painter->fillRect(op.rect, op.color);
        break;
    case Op::Outline: {
        QPainter &p = c.open();
        c.smooth(true);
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
        c.open();
        c.smooth(false);
        c.painter->drawImage(item.at, item.image);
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
    m_shownPlayed = 0;
    // Resizes still waiting to be drawn are covered too.
    m_shown.reset(m_size, m_shown.ratio, BackColor);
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
    playShown();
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
