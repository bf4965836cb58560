#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <memory>

// A picture surface that keeps what is drawn on it in a persistent image:
// the widget only shows the image, so a covered and uncovered picture needs
// no redraw, and the export reads the image directly. Coordinates are pixels
// of the picture, y growing downwards.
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

    // The drawn image; drawing still in progress is finished first.
    const QImage &image() const;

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
    // Copies an image with its top-left corner at (x, y).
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
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool adoptSize(const QSize &size);
    QPen pen(const QColor &color) const;
    // Sets the painter's pen for a line in this colour, DrawWidth and
    // DrawStyle, unless it already has it.
    void usePen(QPainter &p, const QColor &color);
    // Asks for one repaint of the widget, however many primitives follow
    // before it comes.
    void changed();
    // One painter stays open on the image across drawing calls, so a redraw
    // of many lines does not pay for a painter per line; it is ended before
    // the image is read, shown, cleared or resized.
    QPainter &painter();
    void endPainting() const;

    QImage m_image;
    QFont m_font;
    mutable std::unique_ptr<QPainter> m_painter;
    // What the open painter's pen was set to; a new painter starts unset.
    struct PenKey
    {
        QRgb color = 0;
        int width = -1;
        Qt::PenStyle style = Qt::NoPen;
        bool operator==(const PenKey &) const = default;
    };
    mutable PenKey m_pen;
    bool m_updatePending = false;
};
