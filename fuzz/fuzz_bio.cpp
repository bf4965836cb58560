// The .bio reader under any bytes. Each input is read twice: over the state
// right after start-up, and over a state with a system open (where only the
// person may change). After each read the state must be valid, nothing the
// file does not hold may have changed, and the state written out with
// SaveBioFile and read back must come back exactly.

#include "core/biofiles.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void checkRoundTrip(const BiorhythmState &read)
{
    BiorhythmState saved = read;
    saved.BioModified = true;
    const QString file = Fuzz::scratchFile(QStringLiteral("prova.bio"));
    FUZZ_CHECK(SaveBioFile(file, saved));
    FUZZ_CHECK(!saved.BioModified);

    // Read back without a system, so that every line of the file is taken.
    BiorhythmState back = Fuzz::startupState();
    back.PersonName = QStringLiteral("altro");
    back.BirthDate = 12345;
    back.BioModified = true;
    FUZZ_CHECK(ReadBioFile(file, back) == ReadResult::Ok);
    Fuzz::checkValid(back);
    FUZZ_CHECK(back.PersonName == Fuzz::writtenName(read.PersonName));
    FUZZ_CHECK(back.BirthDate == read.BirthDate);
    FUZZ_CHECK(Fuzz::sameOptions(back, read));
    FUZZ_CHECK(!back.BioModified);
    FUZZ_CHECK(back.BioFilePath == file);
}

void readOver(const QByteArray &bytes, const BiorhythmState &before)
{
    BiorhythmState s = before;
    if (!ReadBioBytes(bytes, s)) {
        // No readable birth date: no biorhythm, and nothing changed.
        FUZZ_CHECK(Fuzz::unchanged(s, before));
        return;
    }
    Fuzz::checkValid(s);
    FUZZ_CHECK(!s.BioModified);
    FUZZ_CHECK(Fuzz::sameOutsideFiles(s, before));
    // The people of an open system are not the reader's business.
    FUZZ_CHECK(s.SystemCount == before.SystemCount);
    FUZZ_CHECK(s.SystemEntries == before.SystemEntries);
    if (before.SystemOpen)
        FUZZ_CHECK(Fuzz::sameOptions(s, before));
    checkRoundTrip(s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy, so that a read past the end of the input is caught by ASan.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const BiorhythmState startup = Fuzz::startupState();
    static const BiorhythmState system = Fuzz::systemState();
    readOver(bytes, startup);
    readOver(bytes, system);
    return 0;
}
