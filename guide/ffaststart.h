#pragma once

#include "platform/dialogparts.h"

#include <QWidget>

#include <array>

class Host;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The start-up window: a new biorhythm or a new system. A small tool window
// over the main window that closes after a choice, with "Chiudi" or as soon
// as it stops being the active window; every closing saves whether it is to
// be shown at the next start-up.
class FFastStart : public QWidget
{
    Q_OBJECT
public:
    // Without a parent the window stands over the main window.
    explicit FFastStart(Host &host);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Host &m_host;
    void centreOverMainWindow();
    void Frame1_Click();
    void Frame2_Click();

    QFrame *Frame1 = nullptr;
    QFrame *Frame2 = nullptr;
    QFrame *Frame3 = nullptr;
    std::array<QLabel *, 4> Image1{};
    QLabel *Image2_0 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *Command1 = nullptr;
    DialogParts::CommitOnce m_saving;
};
