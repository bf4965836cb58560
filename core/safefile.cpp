#include "core/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SafeFile", text);
}

// --- the test fault -------------------------------------------------------------

std::atomic<int> faultStep{int(SaveStep::None)};
std::atomic<int> faultError{0};

// The error a test asks the step to fail with, or 0.
int injectedFault(SaveStep step)
{
    return faultStep.load(std::memory_order_relaxed) == int(step) ? faultError.load(std::memory_order_relaxed) : 0;
}

// --- the temporary names --------------------------------------------------------

const QLatin1String LeftoverMark(".ondara-");
const QLatin1String LeftoverEnd(".tmp");
constexpr int LeftoverRandomLength = 6;

// ".<name>.ondara-XXXXXX.tmp", XXXXXX being letters and digits.
bool isLeftoverName(const QString &name)
{
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(LeftoverEnd))
        return false;
    const qsizetype random = name.size() - LeftoverEnd.size() - LeftoverRandomLength;
    const qsizetype mark = random - LeftoverMark.size();
    if (mark < 2 || QStringView(name).sliced(mark, LeftoverMark.size()) != LeftoverMark)
        return false;
    for (const QChar c : QStringView(name).sliced(random, LeftoverRandomLength))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

// Whether the folder's leftovers are to be looked for now: once a minute at
// most per folder and process. A leftover only becomes removable five
// minutes after it was left, so a minute more changes nothing for it, while
// a run that writes thousands of files into one folder (a whole-system
// export) no longer reads the whole folder again for every file.
bool sweepDue(const QString &folder)
{
    static std::mutex lock;
    static std::unordered_map<std::string, time_t> lastSweep;
    const time_t now = ::time(nullptr);
    const std::lock_guard<std::mutex> guard(lock);
    if (lastSweep.size() > 256)
        lastSweep.clear();
    time_t &last = lastSweep[folder.toStdString()];
    if (last != 0 && now >= last && now - last < LeftoverSweepSeconds)
        return false;
    last = now;
    return true;
}

// Removes the temporary files that saves killed in the middle left in the
// folder: regular files with an Ondara temporary name, not changed for
// LeftoverAgeSeconds (a younger one may belong to a save still running).
void removeLeftovers(const QString &folder)
{
    if (!sweepDue(folder))
        return;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return;
    const time_t limit = ::time(nullptr) - LeftoverAgeSeconds;
    while (const dirent *entry = ::readdir(dir)) {
        // Only names are looked at first: a folder of thousands of files
        // costs one pass over their names.
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] != '.' || length < 4 || std::strcmp(entry->d_name + length - 4, ".tmp") != 0)
            continue;
        if (!isLeftoverName(QFile::decodeName(entry->d_name)))
            continue;
        const QByteArray file = path + '/' + entry->d_name;
        struct stat info{};
        // lstat: a link of that name is not ours, whatever it points to.
        if (::lstat(file.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < limit)
            ::unlink(file.constData());
    }
    ::closedir(dir);
}

QString temporaryName(const QString &folder, const QString &name)
{
    static const char symbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random(LeftoverRandomLength, Qt::Uninitialized);
    for (QChar &c : random)
        c = QLatin1Char(symbols[QRandomGenerator::global()->bounded(int(sizeof symbols - 1))]);
    // A file name holds at most 255 bytes and the temporary twin adds 19 to
    // the name it stands beside: a long name is cut there, in whole
    // characters, so every name that can be saved has a twin that can be made.
    constexpr qsizetype MaxFileNameBytes = 255;
    const qsizetype room = MaxFileNameBytes - 1 - LeftoverMark.size() - LeftoverRandomLength - LeftoverEnd.size();
    QString base = name;
    while (QFile::encodeName(base).size() > room)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return folder + QStringLiteral("/.") + base + LeftoverMark + random + LeftoverEnd;
}

// --- writing --------------------------------------------------------------------

// Writes to a file descriptor through a buffer of its own and keeps the
// system's error of the first write that failed (QFile tells only a text).
// After a failure every write fails. Sequential: nothing seeks in a file
// being saved.
class DescriptorWriter final : public QIODevice
{
public:
    explicit DescriptorWriter(int fd) : m_fd(fd)
    {
        m_buffer.reserve(BufferSize);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    // Writes out what is buffered; false (with error() set) when that fails.
    bool writeBuffer()
    {
        if (m_failed)
            return false;
        const bool written = writeOut(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return written;
    }

    bool failed() const { return m_failed; }
    int error() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        if (m_buffer.size() + size_t(size) > BufferSize && !writeBuffer())
            return -1;
        if (size_t(size) >= BufferSize) {
            if (!writeOut(data, size_t(size)))
                return -1;
        } else {
            m_buffer.append(data, size_t(size));
        }
        return size;
    }

private:
    static constexpr size_t BufferSize = 64 * 1024;

    bool writeOut(const char *data, size_t size)
    {
        while (size > 0) {
            if (const int injected = injectedFault(SaveStep::Write))
                return fail(injected);
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fail(errno);
            // A write that takes nothing would loop for ever; the disk is full.
            if (n == 0)
                return fail(ENOSPC);
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    bool fail(int error)
    {
        m_failed = true;
        m_error = error;
        return false;
    }

    int m_fd;
    std::string m_buffer;
    bool m_failed = false;
    int m_error = 0;
};

SaveResult failure(SaveStep step, int error)
{
    return SaveResult{step, error};
}

} // namespace

// --- reading --------------------------------------------------------------------

// The type is checked before opening (so that opening has no effect on a
// device) and again on the opened file (which may have been replaced in
// between); the opening itself never blocks.
FileReadResult ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileReadResult::CannotOpen;
    if (info.st_size > maxSize)
        return FileReadResult::TooLarge;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileReadResult::CannotOpen;
    const auto finish = [fd](FileReadResult result) {
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return finish(FileReadResult::CannotOpen);
    if (info.st_size > maxSize)
        return finish(FileReadResult::TooLarge);

    // The file may still grow while it is read; one byte more than the
    // limit is enough to tell.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == data.size()) {
            if (size > maxSize)
                return finish(FileReadResult::TooLarge);
            data.resize(std::min<qsizetype>(maxSize + 1, 2 * size + 4096));
        }
        const ssize_t n = ::read(fd, data.data() + size, size_t(data.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return finish(FileReadResult::CannotOpen);
        if (n == 0)
            break;
        size += n;
    }
    if (size > maxSize)
        return finish(FileReadResult::TooLarge);
    data.truncate(size);
    bytes = std::move(data);
    return finish(FileReadResult::Ok);
}

// --- saving ---------------------------------------------------------------------

SaveReason SaveResult::reason() const
{
    if (ok())
        return SaveReason::None;
    switch (error) {
    case 0:
    case EIO:
        return SaveReason::IoError;
    case ENOSPC:
        return SaveReason::NoSpace;
    case EDQUOT:
        return SaveReason::QuotaExceeded;
    case EFBIG:
        return SaveReason::FileTooLarge;
    case EACCES:
    case EPERM:
        return SaveReason::PermissionDenied;
    case EROFS:
        return SaveReason::ReadOnlyFileSystem;
    case ENOENT:
    case ENOTDIR:
        return SaveReason::FolderMissing;
    case ENAMETOOLONG:
        return SaveReason::NameTooLong;
    case EISDIR:
        return SaveReason::IsFolder;
    case EBUSY:
    case ETXTBSY:
        return SaveReason::InUse;
    case EMFILE:
    case ENFILE:
        return SaveReason::TooManyOpenFiles;
    default:
        return SaveReason::Other;
    }
}

QString SaveReasonText(const SaveResult &result)
{
    switch (result.reason()) {
    case SaveReason::None:
        return QString();
    case SaveReason::NoSpace:
        return tr("Spazio su disco esaurito.");
    case SaveReason::QuotaExceeded:
        return tr("Quota di spazio su disco esaurita.");
    case SaveReason::FileTooLarge:
        return tr("Il file supera la dimensione massima consentita.");
    case SaveReason::PermissionDenied:
        return tr("Permesso negato.");
    case SaveReason::ReadOnlyFileSystem:
        return tr("File system di sola lettura.");
    case SaveReason::FolderMissing:
        return tr("La cartella non esiste.");
    case SaveReason::NameTooLong:
        return tr("Nome del file troppo lungo.");
    case SaveReason::IsFolder:
        return tr("Esiste già una cartella con questo nome.");
    case SaveReason::InUse:
        return tr("Il file è in uso.");
    case SaveReason::TooManyOpenFiles:
        return tr("Troppi file aperti.");
    case SaveReason::IoError:
        return tr("Errore di scrittura sul disco.");
    case SaveReason::Other:
        break;
    }
    return tr("Errore del sistema numero %1.").arg(result.error);
}

QString SaveFailureMessage(const QString &path, const SaveResult &result)
{
    // "\n": the line break of the program's message boxes.
    return tr("Impossibile salvare il file ") + path + QLatin1Char('.') + QLatin1Char('\n') + SaveReasonText(result);
}

void SetSaveFaultForTesting(SaveStep step, int error)
{
    faultError.store(error, std::memory_order_relaxed);
    faultStep.store(int(step), std::memory_order_relaxed);
}

SaveResult SaveFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write, AtLink atLink)
{
    // A link saved through: the file it names is replaced, the link stays.
    // Otherwise the rename below replaces the link itself.
    QFileInfo target(path);
    if (atLink == AtLink::SaveThrough && target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    const QString folder = target.absolutePath();
    const QString finalPath = target.absoluteFilePath();
    removeLeftovers(folder);

    // The temporary file is created the way a new file would be (0666 less
    // the umask); replacing an existing file keeps that file's permissions.
    if (const int injected = injectedFault(SaveStep::Create))
        return failure(SaveStep::Create, injected);
    QString temporary;
    QByteArray temporaryName8;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(folder, target.fileName());
        temporaryName8 = QFile::encodeName(temporary);
        fd = ::open(temporaryName8.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(SaveStep::Create, errno);
    }
    if (fd < 0)
        return failure(SaveStep::Create, EEXIST);
    // Closes the temporary file (when still open) and removes it.
    const auto fail = [&](SaveStep step, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporaryName8.constData());
        return failure(step, error);
    };
    // (A link that is replaced lends nothing of the file it names.)
    struct stat old{};
    const QByteArray finalName = QFile::encodeName(finalPath);
    const int found = atLink == AtLink::SaveThrough ? ::stat(finalName.constData(), &old) : ::lstat(finalName.constData(), &old);
    if (found == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    {
        DescriptorWriter file(fd);
        const bool written = write(file);
        // A writer that gave up without a failed write leaves error 0.
        if (file.failed() || !written || !file.writeBuffer())
            return fail(SaveStep::Write, file.error());
    }
    // The bytes must be on the disk before the old file is given up. A file
    // system that cannot sync at all (EINVAL) is no reason to fail.
    int synced = injectedFault(SaveStep::Sync);
    if (!synced && ::fsync(fd) != 0)
        synced = errno;
    if (synced && synced != EINVAL && synced != ENOTSUP)
        return fail(SaveStep::Sync, synced);
    // A network file system may report a failed write only on closing.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR)
        return fail(SaveStep::Write, errno);
    int replaced = injectedFault(SaveStep::Replace);
    if (!replaced && ::rename(temporaryName8.constData(), finalName.constData()) != 0)
        replaced = errno;
    if (replaced)
        return fail(SaveStep::Replace, replaced);
    return SaveResult{};
}
