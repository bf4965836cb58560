#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

class Host;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of an export: a label saying what is being done, a
// progress bar with one step per file, and "Ok", which closes it.
class FEsp : public QWidget
{
    Q_OBJECT
public:
    explicit FEsp(Host &host, QWidget *parent = nullptr);
    ~FEsp() override;

    // The label's text at the start of a run and after each image.
    QString StatusText;

    // Label := StatusText; the bar runs from 1 to steps + 1 and stands at 1;
    // "Ok" is disabled until the run ends.
    void InizioEsportazione(int32_t steps);
    // Writes one picture as a PNG file with the main window disabled, then
    // advances the bar; returns the result code of the PNG export.
    uint8_t Esporta(const QImage &picture, const QString &fileName, const QString &labelText);
    // Esporta in two halves, for a picture whose PNG is written elsewhere
    // meanwhile: the label, the main window and the current folder before,
    // the status text and the bar after.
    void beginPicture(const QString &labelText);
    void endPicture();
    // Label := "Esportazioni completate"; the main window and "Ok" enabled.
    void FineEsportazione();

    // Shows a text in the label, centred.
    void setLabel(const QString &text);
    // Advances the bar by one step.
    void step();

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    // While a run goes on ("Ok" disabled) the window stays open.
    void closeEvent(QCloseEvent *event) override;

private:
    Host &m_host;
};
