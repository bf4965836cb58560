#pragma once

#include "core/biostate.h"
#include "platform/windowroles.h"
#include "views/curvegraph.h"
#include "views/secondarycycles.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PictureBox;
class FGrOpt;
class Host;
class CurveView;

// The graph window: the three cycles and their mean around the calculation date.
//
// The window keeps its own copies of the display options (taken from bio()
// when it is built, changed only by its own options dialog). The drawing goes
// into Picture1, whose persistent image is what the export reads.
class FGrph : public QWidget, public OptionsOwner
{
    Q_OBJECT
public:
    // The graph geometry in pixels of Picture1: day i (0 .. 2N) is at
    // x = L + i * S, a value v at y = M - A * v.
    using Geometry = CurveGeometry;

    explicit FGrph(Host &host, QWidget *parent = nullptr);
    ~FGrph() override;

    void SetCuEncI(bool on);
    void SetOptions() override;
    void Aggiorna();
    void Opt_Fatto(int16_t daysAround, uint8_t indexPosition, const std::array<StoredColor, 4> &colors);

    // The window layout; runs on every resize. A window whose frame was sized
    // while hidden is laid out by its next Aggiorna, or at once by this call.
    void Form_Resize();

    // The captions of mnuPopGiorno, mnuPopFis, mnuPopEm, mnuPopInt and
    // mnuPopMed for a right click at x (pixels of Picture1), or an empty list
    // when a click there shows no menu.
    QStringList popUpCaptions(int x) const;
    // The tool tip over the day at x: the menu's captions, one a line, then
    // the chosen secondary cycles' values; empty where the menu would not show.
    QString dayToolTip(int x) const;

    // The secondary cycles the window shows over its picture (the user's
    // setting, followed as it changes), their curves and their legend.
    const SecondaryCycles::Choice &secondaryCycles() const { return m_secondary; }
    SecondaryCurveLayer *secondaryLayer() const { return m_secondaryLayer; }
    SecondaryLegend *secondaryLegend() const { return m_secondaryLegend; }

    // The days shown: zoomed and moved by the mouse and keys, back to the
    // window's own days around and the calculation date on a double click or
    // Home. The options dialog opened while zoomed proposes the zoomed days.
    CurveView *view() const { return m_view; }
    // Shows the window's own days around the calculation date again.
    void resetView();

    // The default client size: the frame takes it when the window is added.
    QSize sizeHint() const override;
    // The smallest client size at which the window's own layout fits: the
    // three date boxes side by side and above the two frames, the frames
    // side by side. The margins grow with the outer size, so the frame's
    // decoration (border and title bar) takes part.
    static QSize layoutMinimum(const QSize &decoration);

    const Geometry &graphGeometry() const { return m_geometry; }
    // The day count of the first drawn day (of the shown period).
    int32_t firstDrawnDay() const;
    // The open options dialog of this window, or nullptr.
    FGrOpt *options() const;

    PictureBox *Picture1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QPlainTextEdit *Text4 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check4 = nullptr;
    QCheckBox *Check5 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Host &m_host;
    void Picture1_Resize();
    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Check_Click(int index, bool checked);
    void Command1_Click();

    void DrawGraph();
    void View_Changed();
    void showDates();
    QStringList dayCaptions(int j) const;
    QString toolTipOfDay(int j) const;
    void Secondary_Changed();
    void drawSecondary();
    void placeLegend();

    void buildControls();
    void adoptFrameSize();
    std::array<QCheckBox *, 5> checkBoxes() const { return {Check1, Check2, Check3, Check4, Check5}; }
    void showHelpText(const QString &text);
    void setCheckColor(int index, StoredColor background, const QColor &text);
    // N as stored (LocalDaysAround + GraphSpan); may be below 1 from a file.
    int32_t storedHalfSpan() const;
    // N as drawn: at least 1.
    int32_t drawnHalfSpan() const;

    std::array<bool, 5> m_localVisible{};
    int16_t m_localDaysAround = 0;
    uint8_t m_localIndexPosition = 2;
    std::array<StoredColor, 4> m_localColors{};
    // The calculation date the window was loaded for.
    DaySerial m_calcDate = 0;
    // The person the window was loaded for, named by the picture's description.
    QString m_person;
    // The day count of CalcDate - (LocalDaysAround + GraphSpan).
    int32_t m_firstDayNumber = 0;
    Geometry m_geometry;
    // The values of the drawn days, kept while the first day and N stay.
    CurveDays m_days;
    int32_t m_daysFrom = 0;
    int m_drawCount = 0;
    // The sizes the layout last ran for, so that a redraw of a window sized
    // while hidden lays it out first.
    QSize m_laidOutClient;
    QSize m_laidOutOuter;
    // The decoration the minimum size was computed for.
    QSize m_minimumFor;

    QPointer<FGrOpt> m_opt;
    CurveView *m_view = nullptr;
    SecondaryCycles::Choice m_secondary{};
    SecondaryCurveLayer *m_secondaryLayer = nullptr;
    SecondaryLegend *m_secondaryLegend = nullptr;
};
