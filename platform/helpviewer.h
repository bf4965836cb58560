#pragma once

#include <QTextBrowser>
#include <QWidget>

class QHelpEngineCore;

// Shows pages of the compiled help file; links between pages work and the
// window keeps a back/forward history.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpBrowser(QHelpEngineCore *engine, QWidget *parent = nullptr);
    void setEngine(QHelpEngineCore *engine) { m_engine = engine; }
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngineCore *m_engine;
};

class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    // The one viewer window, created on first use.
    static HelpViewer *instance();
    // Opens the page of a help file (.qch) at topic ("" for the contents page).
    bool showTopic(const QString &qchPath, const QString &topic);
    // Says in the viewer that the help file or its topic cannot be found.
    void showMissing(const QString &qchPath, const QString &topic);
    QString currentPage() const;

private:
    HelpViewer();
    bool openCollection(const QString &qchPath);

    QHelpEngineCore *m_engine = nullptr;
    HelpBrowser *m_browser = nullptr;
    QString m_qchPath;
    QString m_namespace;
};
