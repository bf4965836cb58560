#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

// A picture surface that keeps what is drawn on it in a persistent image:
// the widget only shows the image, so a covered and uncovered picture needs
// no redraw, and the export reads the image directly. Coordinates are pixels
// of the picture, y growing downwards.
//
// On a screen whose device pixel ratio is not 1 the image shown is kept at
// the logical size times the ratio, so lines and text come out as sharp as
// the screen allows; the drawing calls are also recorded, so that image()
// can still give the picture at its logical size, pixel for pixel what a
// screen of ratio 1 shows, and so that a move to a screen of another ratio
// redraws the picture sharply without asking its window.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // Moves and sizes the picture. When the size changes the image is resized
    // at once (also while hidden) and resized() is emitted before returning.
    void setBounds(const QRect &bounds);
    void setBounds(int x, int y, int w, int h) { setBounds(QRect(x, y, w, h)); }

    // The drawn image at the picture's logical size, one pixel per pixel of
    // the picture's coordinates, whatever the screen; drawing still in
    // progress is finished first.
    const QImage &image() const;
    // The image as shown: the logical size times pixelRatio(), with that
    // device pixel ratio set. At ratio 1 it is image() itself.
    const QImage &shownImage() const;
    qreal pixelRatio() const { return m_shown.ratio; }

    QColor BackColor;
    QColor ForeColor;
    int DrawWidth = 1;
    Qt::PenStyle DrawStyle = Qt::SolidLine;
    double CurrentX = 0;
    double CurrentY = 0;

    void setBackColor(const QColor &color);
    void setFontBold(bool bold);
    bool fontBold() const { return m_font.bold(); }
    void setFontPointSize(double points);
    void setDrawFont(const QFont &font) { m_font = font; }
    const QFont &drawFont() const { return m_font; }

    // Clears the image to BackColor and puts the text position at (0, 0).
    void Cls();
    // A line in the given colour (ForeColor when invalid), DrawWidth and DrawStyle.
    void Line(double x1, double y1, double x2, double y2, const QColor &color = QColor());
    // A rectangle between two corners, both included; filled or outlined.
    void Box(double x1, double y1, double x2, double y2, const QColor &color, bool filled);
    // Copies an image with its top-left corner at (x, y), one image pixel
    // per picture pixel.
    void PaintPicture(const QImage &picture, int x, int y);
    // Writes text with its top-left corner at the text position, in ForeColor
    // without background, then moves the text position to the start of the next line.
    void Print(const QString &text);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

signals:
    void resized();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // What a painter's pen was last set to; a new painter starts unset.
    struct PenKey
    {
        QRgb color = 0;
        int width = -1;
        Qt::PenStyle style = Qt::NoPen;
        bool operator==(const PenKey &) const = default;
    };
    // One drawing call, as recorded: a new size (filled with color around
    // what was there), a line, a filled or an outlined box, an image or a text.
    struct Op
    {
        enum Kind : uint8_t { Resize, Line, Fill, Outline, Picture, Text };
        explicit Op(Kind k)
            : kind(k)
        {
        }
        Kind kind;
        int width = 1;
        Qt::PenStyle style = Qt::SolidLine;
        QColor color;
        QLineF line;
        QRect rect;
        // Picture and Text: the index in m_pictures or m_texts.
        size_t item = 0;
    };
    struct PictureItem
    {
        QImage image;
        QPoint at;
    };
    struct TextItem
    {
        QPointF at;
        QString text;
        QFont font;
    };
    // An image the calls are played on. One painter stays open on it across
    // drawing calls, so a redraw of many lines does not pay for a painter per
    // line; it is ended before the image is read, shown, cleared or resized.
    // At a ratio other than 1 the painter smooths slanted edges, and places
    // lines where the one-pixel steps of an aliased picture put them.
    struct Canvas
    {
        QImage image;
        qreal ratio = 1;
        std::unique_ptr<QPainter> painter;
        PenKey pen;
        bool smoothing = false;
        QPainter &open();
        // Turns smoothing on or off for what follows; never at ratio 1.
        void smooth(bool on);
        void end();
        void reset(const QSize &size, qreal ratio, const QColor &fill);
    };

    bool adoptSize(const QSize &size);
    // The screen's device pixel ratio for this widget.
    qreal screenRatio() const;
    // Redraws the shown image at the screen's ratio when that has changed.
    void followScreenRatio();
    // Records a call, draws it on the shown image at ratio 1 and drops the
    // oldest calls into the base picture when the record grows too long.
    void draw(Op op);
    void play(Canvas &canvas, const Op &op) const;
    // Draws the recorded calls the shown image does not hold yet.
    void playShown() const;
    void playInBands(size_t first, size_t last) const;
    bool bandable(const Op &op) const;
    // Asks for one repaint of the widget, however many primitives follow
    // before it comes.
    void changed();

    QFont m_font;
    // The picture's logical size.
    QSize m_size;
    // What the record starts from: a plain fill of a size, or (after a
    // record grown too long) a logical image.
    QSize m_baseSize;
    QColor m_baseFill;
    QImage m_baseImage;
    std::vector<Op> m_ops;
    std::vector<PictureItem> m_pictures;
    std::vector<TextItem> m_texts;
    // The image shown, and the logical image read at a ratio other than 1,
    // each with how many of the recorded calls it holds.
    mutable Canvas m_shown;
    mutable size_t m_shownPlayed = 0;
    mutable Canvas m_logical;
    mutable size_t m_logicalPlayed = 0;
    mutable bool m_logicalValid = false;
    bool m_updatePending = false;
};
