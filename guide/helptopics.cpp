/*
 * Opens the help file at a topic, preferring the application's helpFile property to the fixed
 * name.
 */
#include "guide/helptopics.h"

#include "platform/guidex.h"
#include "platform/osservices.h"

#include <QCoreApplication>
#include <QDir>

void ShowHelp(QWidget *window, const char *topic)
{
    QDir::setCurrent(Os::programFolder());
    QString helpFile = qApp ? qApp->property("helpFile").toString() : QString();
    if (helpFile.isEmpty())
        helpFile = QString::fromLatin1(HelpTopics::HelpFileName);
    // A null topic adds nothing to the file name.
    Guidex::ShowHelp(window, helpFile + QString::fromLatin1(topic ? topic : ""));
}
