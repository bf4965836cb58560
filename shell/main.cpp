#include "platform/osservices.h"
#include "platform/startup.h"
#include "shell/mdiform1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Before the application object: its construction needs a display.
    if (const auto status = Startup::answerInformationRequest(argc, argv))
        return *status;
    Startup::prepareEnvironment();
    QApplication app(argc, argv);
    Startup::finishEnvironment();
    app.setApplicationName(Os::applicationName());
    app.setOrganizationName(Os::applicationName());
    app.setProperty("helpFile", QStringLiteral("Ondara.qch"));
    app.setWindowIcon(QIcon(QStringLiteral(":/platform/images/Ondara.svg")));
    app.setDesktopFileName(QStringLiteral("ondara"));
    Os::installItalianTranslations(app);

    MDIForm1 frame;
    QObject::connect(&frame, &MDIForm1::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frame.show();
    frame.Form_Load(app.arguments().mid(1));
    return app.exec();
}
