#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The About box: the program's name, version and credits, and the way to
// the contacts page of the help file.
class FAbout : public QWidget
{
    Q_OBJECT
public:
    explicit FAbout(QWidget *parent = nullptr);

private:
    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
