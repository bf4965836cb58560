#pragma once

#include "core/biostate.h"
#include "platform/dialogparts.h"

#include <QWidget>

#include <array>

class PictureBox;
class QLabel;
class QPushButton;

// The weekly chart colour options: critical, stable and optimal days.
// Editing stays inside the dialog; only a close after "Ok" applies it: to
// WeekColors while no system is open, and always through Fatto to the owner.
class FGrSetOpt : public QWidget
{
    Q_OBJECT
public:
    explicit FGrSetOpt(QWidget *parent = nullptr);

    void SetOptVal(const std::array<StoredColor, 4> &colors);

    const std::array<StoredColor, 4> &optionColors() const { return m_optionColors; }
    bool confirmed() const { return m_confirmed; }

    std::array<PictureBox *, 3> Picture1{};
    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

signals:
    void Fatto(const std::array<StoredColor, 4> &colors);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void repaintBoxes();
    void chooseColor(int index);

    std::array<StoredColor, 4> m_optionColors{};
    bool m_confirmed = false;
    DialogParts::CommitOnce m_closing;
};
