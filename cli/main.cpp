#include "cli/cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondara-cli"));
    // The results are buffered by the companion itself and written straight
    // to the descriptor.
    QFile out;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The language: --lingua, else ONDARA_LINGUA, else Italian. The option
    // is taken out of the command line wherever it stands.
    // A wrong value is reported in the language of the variable.
    QString chosen;
    const bool languageOk = takeLanguageOption(arguments, chosen);
    QString language = languageOk ? chosen : QString();
    if (language.isEmpty())
        language = qEnvironmentVariable("ONDARA_LINGUA").trimmed().toLower();
    QTranslator english;
    if (language == QLatin1String("en") && english.load(QStringLiteral(":/i18n/ondara-cli_en.qm")))
        QCoreApplication::installTranslator(&english);
    if (!languageOk) {
        reportBadLanguage(chosen, err);
        err.flush();
        return ExitUsage;
    }
    const int code = runCli(arguments, out, err);
    err.flush();
    return code;
}
