#include "platform/colorscheme.h"
#include "platform/osservices.h"
#include "platform/singleinstance.h"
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

    // A copy already running for this user, display and settings takes the
    // file and this start ends, before any window is made.
    QStringList arguments = app.arguments().mid(1);
    const bool separateCopy = Startup::takeNewInstanceFlag(arguments);
    if (!separateCopy && SingleInstance::handOver(Startup::handOverPath(arguments)))
        return 0;

    app.setProperty("helpFile", QStringLiteral("Ondara.qch"));
    app.setWindowIcon(QIcon(QStringLiteral(":/platform/images/Ondara.svg")));
    app.setDesktopFileName(QStringLiteral("ondara"));
    Os::installItalianTranslations(app);
    ColorScheme::follow(app);

    MDIForm1 frame;
    // Later starts hand their files to this copy; a separate copy takes them
    // only when no other copy listens.
    SingleInstance instance;
    instance.listen();
    QObject::connect(&instance, &SingleInstance::requestReceived, &frame, &MDIForm1::openHandedOver);
    QObject::connect(&frame, &MDIForm1::ended, &frame, &MDIForm1::saveFrameGeometry);
    QObject::connect(&frame, &MDIForm1::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frame.restoreFrameGeometry();
    frame.show();
    frame.Form_Load(arguments);
    return app.exec();
}
