#pragma once

#include "core/biostate.h"
#include "core/cycles.h"
#include "platform/windowroles.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class PictureBox;
class FGrSetOpt;
class Host;
class QGroupBox;
class QLabel;
class QPushButton;

// The weekly state chart: half-day classes of the week of the calculation date.
// The week, its day count and the class colours are taken from the shared
// state once, when the window is created; only the highlighted column follows
// the calculation date at every redraw.
class FGrphSet : public QWidget, public OptionsOwner
{
    Q_OBJECT
public:
    explicit FGrphSet(Host &host, QWidget *parent = nullptr);
    ~FGrphSet() override;

    void SetOptions() override;
    void Opt_Fatto(const std::array<StoredColor, 4> &colors);
    // Redraws the four pictures, 0 to 3.
    void RedrawAll();
    // Lays the pictures and the frame out for the current outer size; each
    // picture whose size changes is redrawn at once. Runs on every resize and
    // show; a caller that resizes the window while it is hidden calls it.
    void Form_Resize();
    // The design client size, so that the frame opens at it.
    QSize sizeHint() const override;

    DaySerial weekStart() const { return m_weekStart; }
    int32_t weekDayCount() const { return m_weekDayCount; }
    const std::array<StoredColor, 4> &chartColors() const { return m_chartColors; }
    FGrSetOpt *options() const;

    // 0 mean, 1 physical, 2 emotional, 3 intellectual.
    std::array<PictureBox *, 4> Picture1{};
    QGroupBox *Frame1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    std::array<QLabel *, 3> Label1{};

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Host &m_host;
    void drawPicture(int n);
    void paintLegend();

    DaySerial m_weekStart = 0;
    int32_t m_weekDayCount = 0;
    std::array<StoredColor, 4> m_chartColors{};
    CyclePhases m_phases; // of the Monday
    QPointer<FGrSetOpt> m_opt;
};
