#pragma once

#include "core/cyclemath.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;

// The secondary cycles dialog: which of the four cycles the person graphs
// draw over their picture. "&Ok" stores the choice in the settings, which
// every open graph window follows at once; "&Annulla", Escape and the close
// box leave it as it was.
class FCicliSec : public QWidget
{
    Q_OBJECT
public:
    explicit FCicliSec(QWidget *parent = nullptr);

    // Intuitivo, estetico, consapevolezza, spirituale.
    std::array<QCheckBox *, SecondaryCycleCount> Check{};
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void Command1_Click();
};
