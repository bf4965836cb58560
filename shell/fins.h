#pragma once

#include <QWidget>

class Host;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The input dialog: a person's name, birth date and calculation date. On
// "&Ok" it writes the state and hands over to the main window's
// ApplyNewBiorhythm; its check boxes choose which views open by themselves.
class FIns : public QWidget
{
    Q_OBJECT
public:
    explicit FIns(Host &host, QWidget *parent = nullptr);

private:
    Host &m_host;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check4 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
};
