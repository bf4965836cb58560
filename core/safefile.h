#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Reading and saving files safely: a read takes only a regular file of a
// bounded size, a save replaces its file whole or not at all and says why it
// failed.
//
// QSaveFile is not used for saving. It cannot name its temporary file: a save
// killed in the middle leaves a "<name>.XXXXXX" copy behind that nothing can
// tell from a user's own file, so no later save could ever clear it away.
// Here the temporary file has a name of its own, ".<name>.ondara-XXXXXX.tmp",
// which later saves recognise and sweep. Nor does QSaveFile let its caller
// choose what becomes of a symbolic link standing under the target's name:
// a user's own file is saved through the link, an export file replaces it
// (AtLink). And its errors come as texts, where a save here keeps the
// system's error number, from which the user is told the reason.

// What reading a whole file came to.
enum class FileReadResult {
    Ok,
    CannotOpen, // missing, unreadable, or not a regular file
    TooLarge,   // larger than maxSize
};

// Reads a whole regular file of at most maxSize bytes into bytes (which is
// left alone on failure). A pipe would block the program until something
// writes to it and a device such as /dev/zero never ends: neither is opened.
FileReadResult ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &bytes);

// The step of a save that failed.
enum class SaveStep {
    None,    // the save worked
    Create,  // no temporary file could be made in the target's folder
    Write,   // the bytes could not be written (or the writer gave up)
    Sync,    // the bytes did not reach the disk
    Replace, // the temporary file could not take the target's place
};

// Why a save failed, in the words the user is shown.
enum class SaveReason {
    None,
    NoSpace,            // ENOSPC
    QuotaExceeded,      // EDQUOT
    FileTooLarge,       // EFBIG (a file size limit)
    PermissionDenied,   // EACCES, EPERM
    ReadOnlyFileSystem, // EROFS
    FolderMissing,      // ENOENT, ENOTDIR
    NameTooLong,        // ENAMETOOLONG
    IsFolder,           // EISDIR: a folder stands under the name
    InUse,              // EBUSY, ETXTBSY
    TooManyOpenFiles,   // EMFILE, ENFILE
    IoError,            // EIO, or a writer that failed without an error of the system
    Other,              // any other error of the system
};

// What a save came to: the step that failed and the system's error number
// (errno) at that step; 0 when the writer itself gave up.
struct SaveResult
{
    SaveStep failedStep = SaveStep::None;
    int error = 0;

    bool ok() const { return failedStep == SaveStep::None; }
    explicit operator bool() const { return ok(); }
    SaveReason reason() const;
};

// The reason as one Italian sentence, e.g. "Spazio su disco esaurito.".
QString SaveReasonText(const SaveResult &result);

// The message a failed save shows: "Impossibile salvare il file <path>.",
// a line break and the reason.
QString SaveFailureMessage(const QString &path, const SaveResult &result);

// Saves a file so that it is either replaced whole or not at all: write()
// fills a temporary file beside the target, named ".<name>.ondara-XXXXXX.tmp";
// every write is checked, the file is flushed and synced, and only then
// renamed over the target (whose permissions it takes). Anything failing
// removes the temporary file and leaves the old file as it was. A program
// killed in the middle leaves its temporary file behind: each save first
// removes such leftovers of earlier saves from the folder when they are older
// than LeftoverAgeSeconds, and touches nothing else (the folder is looked
// through at most once every LeftoverSweepSeconds in a process).
//
// A symbolic link standing under the target's name is saved through by
// default (the file it names is replaced, the link stays), as a user's own
// file is. Files the program makes up itself (the export files) replace the
// link instead: a link planted beside them must not lead a write elsewhere.
enum class AtLink { SaveThrough, Replace };
SaveResult SaveFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                              AtLink atLink = AtLink::SaveThrough);
inline constexpr int LeftoverAgeSeconds = 5 * 60;
inline constexpr int LeftoverSweepSeconds = 60;

// For tests: makes the given step of every following save fail as if its
// system call had returned error (a full disk, a read-only file system...),
// which a test cannot always bring about for real. SaveStep::None ends it.
void SetSaveFaultForTesting(SaveStep step, int error = 0);

// The same for as long as the object lives (a failing test check returns
// early and must not leave the fault to the tests after it).
class ScopedSaveFault
{
public:
    ScopedSaveFault(SaveStep step, int error) { SetSaveFaultForTesting(step, error); }
    ~ScopedSaveFault() { SetSaveFaultForTesting(SaveStep::None); }
    ScopedSaveFault(const ScopedSaveFault &) = delete;
    ScopedSaveFault &operator=(const ScopedSaveFault &) = delete;
};
