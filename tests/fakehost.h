#pragma once

#include "platform/host.h"

#include <QStringList>

#include <memory>

class QMdiArea;

// A frame for tests of single windows: a plain widget holding a QMdiArea,
// into which addChild puts windows; dialogs are shown as windows of their
// own. It keeps no shared windows, no menus and no toolbar, and records the
// commands the windows run (by name, in order) instead of running them.
class FakeHost : public Host
{
public:
    FakeHost();
    ~FakeHost() override;

    const QStringList &commands() const { return m_commands; }
    QMdiArea *area() const { return m_area; }

    QWidget *frameWidget() override;
    QMdiSubWindow *addChild(QWidget *window, bool fixedSize = false) override;
    QMdiSubWindow *addDialog(QWidget *dialog) override;
    QWidget *sharedWindow(Shared which, bool create = true) override;
    QPixmap listImage(int index) const override;
    QPixmap listImage(const QString &key) const override;
    QMenu *menu(const QString &name) const override;
    QAction *menuItem(const QString &name) const override;
    QMenu *popUpMenu() const override;
    QToolBar *toolbar() const override;
    QAction *toolbarButton(const QString &key) const override;
    QString panelText(int panel) const override;

    void mnuCalcola_Click() override;
    void mnuNuovoSistema_Click() override;
    void mnuApriSistema_Click() override;
    void mnuApriBioritmo_Click() override;
    void mnuSalvaConNome_Click() override;
    void mnuSalvaSistema_Click() override;
    void ApplyNewBiorhythm() override;
    void CloseBiorhythm() override;
    bool closeBiorhythmFirst() override;

private:
    std::unique_ptr<QWidget> m_frame;
    QMdiArea *m_area = nullptr;
    QStringList m_commands;
};
