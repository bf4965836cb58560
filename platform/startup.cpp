#include "platform/startup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QList>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Startup {

namespace {
// The variables Qt and the C library read a locale from, and the values the
// user had (none for an unset variable).
constexpr const char *LocaleVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY",
                                           "LC_MESSAGES", "LC_MEASUREMENT", "LC_COLLATE", "LANG"};
QList<std::optional<QByteArray>> &savedLocale()
{
    static QList<std::optional<QByteArray>> saved;
    return saved;
}
bool &prepared()
{
    static bool done = false;
    return done;
}

// A folder the user alone owns and can enter, as the runtime folder must be.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 0777) == 0700;
}

void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd *user = ::getpwuid(::geteuid());
    const QByteArray name = user && user->pw_name ? QByteArray(user->pw_name) : QByteArray::number(::geteuid());
    const QByteArray path = QFile::encodeName(QDir::tempPath()) + "/runtime-" + name;
    ::mkdir(path.constData(), 0700);
    // A folder left by someone else, or readable by others, is not used:
    // Qt then says so itself.
    if (isPrivateFolder(path))
        qputenv("XDG_RUNTIME_DIR", path);
}
const char UsageText[] =
    "Uso: ondara [--nuova-istanza] [FILE.bio | FILE.osy]\n"
    "     ondara --help | --version\n"
    "\n"
    "Ondara calcola e disegna i bioritmi fisico, emotivo e intellettivo e la loro\n"
    "media, per una persona o per un sistema (un gruppo di persone).\n"
    "\n"
    "Un file .bio apre un bioritmo, un file .osy un sistema; senza file si apre la\n"
    "finestra delle procedure guidate. Conta soltanto il primo argomento.\n"
    "Se Ondara è già aperto (stesso utente, schermo e impostazioni), il file\n"
    "passa alla copia aperta, che lo apre, e il nuovo avvio termina.\n"
    "\n"
    "  --nuova-istanza  avvia una copia separata di Ondara\n"
    "  -h, --help       mostra questo aiuto ed esce\n"
    "  --version        mostra la versione ed esce\n"
    "\n"
    "I numeri dei bioritmi senza finestre: ondara-cli --help. Il manuale: man ondara.\n";

const char VersionText[] = "Ondara " ONDARA_VERSION "\n";

// Writes the whole text to standard output; a failed write (a closed or full
// output) is an error, as for any program that prints.
int print(const char *text)
{
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("ondara: impossibile scrivere sullo standard output\n", stderr);
        return 1;
    }
    return 0;
}
} // namespace

std::optional<int> answerInformationRequest(int argc, char **argv)
{
    if (argc < 2 || !argv[1])
        return std::nullopt;
    const char *first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0)
        return print(UsageText);
    if (std::strcmp(first, "--version") == 0)
        return print(VersionText);
    return std::nullopt;
}

void prepareEnvironment()
{
    provideRuntimeFolder();
    savedLocale().clear();
    for (const char *name : LocaleVariables)
        savedLocale().append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("LC_ALL", "it_IT.UTF-8");
    prepared() = true;
}

void finishEnvironment()
{
    if (prepared()) {
        prepared() = false;
        for (int i = 0; i < savedLocale().size(); ++i) {
            if (const auto &value = savedLocale().at(i))
                qputenv(LocaleVariables[i], *value);
            else
                qunsetenv(LocaleVariables[i]);
        }
        // The C library follows the user's own settings again; its character
        // type must stay UTF-8, as Qt needs.
        std::setlocale(LC_ALL, "");
        const char *codeset = nl_langinfo(CODESET);
        if (!codeset || (qstricmp(codeset, "UTF-8") != 0 && qstricmp(codeset, "utf8") != 0))
            std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

bool takeNewInstanceFlag(QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.constFirst() != QLatin1String("--nuova-istanza"))
        return false;
    arguments.removeFirst();
    return true;
}

QString handOverPath(const QStringList &arguments)
{
    QString path = arguments.isEmpty() ? QString() : arguments.constFirst().trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2).trimmed();
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace Startup
