#pragma once

#include "core/systemmath.h"

#include <QWidget>

#include <array>
#include <utility>
#include <cstdint>
#include <optional>

class PictureBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// The compatibility of two members of the system: a percentage for each
// cycle and overall, from the difference of their birth dates, and four
// charts in which both persons' curves run side by side from the calculation
// date on. The lists hold the members as they were when the window loaded.
class FComp : public QWidget
{
    Q_OBJECT
public:
    // The charts' geometry in pixels of a picture: day step d is drawn at
    // x = L + d * S, a value v at y = B - A * v.
    struct Geometry
    {
        int L = 0;  // ChartLeft
        int B = 0;  // ChartBaseline
        int A = 0;  // ChartAmplitude
        double S = 0; // StepWidth
    };

    explicit FComp(QWidget *parent = nullptr);
    ~FComp() override;

    void Combo1_Click();
    void Combo2_Click();

    // Lays the frame and the pictures out for the window's outer size.
    void Form_Resize();

    const std::array<int32_t, 2> &personDays() const { return PersonDays; }
    bool chosen(int p) const { return m_chosen[size_t(p)]; }
    const Compatibility &compatibility() const { return m_compat; }
    const Geometry &chartGeometry() const { return m_geometry; }
    int stepCount() const { return StepCount; }
    // The text written on picture n, or "" when nothing is drawn.
    QString pictureText(int n) const;
    // The design client size.
    QSize sizeHint() const override;

    // 0 mean, 1 physical, 2 emotional, 3 intellectual; shown as 1, 2, 3, 0.
    std::array<PictureBox *, 4> Picture1{};
    QGroupBox *Frame1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(int p, int position);
    void Picture1_Resize(int n);
    // The birth date of the member shown at a list position, or nullopt when
    // that member has left the system.
    std::optional<DaySerial> birthAt(int position) const;
    // Computes the percentages and draws the four pictures, or picture `only`;
    // clears them all when a chosen position is no longer a member.
    void computeAndDraw(std::optional<int> only = std::nullopt);
    void drawChart(int n);
    // A box per band and lines per day step; days narrower than a few pixels
    // by pixel columns.
    // The two values the background bands of picture n are made from.
    std::pair<double, double> bandPhases(int n, int period) const;
    void drawChartByDays(int n);
    void drawChartByColumns(int n);
    // The grid over a picture of `steps` day steps, a line every lineStep.
    void drawGrid(PictureBox *pic, int steps, int lineStep) const;
    void clearPictures();

    std::array<int32_t, 2> PersonDays{};
    std::array<bool, 2> m_chosen{};
    int StepCount = 1;
    Compatibility m_compat;
    Geometry m_geometry;
    std::array<QString, 4> m_texts;
};
