#pragma once

#include "core/biostate.h"
#include "platform/dialogparts.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class PictureBox;

// The graph options dialog: curve colours, days around the calculation date,
// position of the day labels.
//
// The owner fills it with SetOptVal and receives the confirmed values through
// Fatto. While no system is open a confirmed dialog also writes the values to
// bio() and marks the biorhythm modified.
class FGrOpt : public QWidget
{
    Q_OBJECT
public:
    explicit FGrOpt(QWidget *parent = nullptr);

    void SetOptVal(int16_t daysAround, uint8_t indexPosition, const StoredColor *colors);

    // The numeric value of the leading part of a text: leading blanks
    // skipped, an optional sign, digits with '.' as the decimal separator;
    // 0 when the text does not start with a number.
    static double leadingNumber(const QString &text);

    bool Confirmed = false;

    std::array<PictureBox *, 4> Picture1{};
    QLineEdit *Text1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;

signals:
    void Fatto(int16_t daysAround, uint8_t indexPosition, const std::array<StoredColor, 4> &colors);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showValues();
    void Picture1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // EditDaysAround from the text of Text1, with the messages for values
    // out of range.
    void readDaysAround();

    std::array<StoredColor, 4> m_editColors{ColorBlue, ColorRed, ColorGreen, ColorYellow};
    int16_t m_editDaysAround = 0;
    uint8_t m_editIndexPosition = 2;
    DialogParts::CommitOnce m_commit;
};
