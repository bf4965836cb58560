// The .osy reader under any bytes. Each input is read over the state right
// after start-up and over a state with another system open. After each read
// the state must be valid (the count matches the people, every date real or
// 0), the person and everything else outside the file must be untouched, and
// the system written out with SaveSystemFile and read back must come back
// exactly.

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
    const QString file = Fuzz::scratchFile(QStringLiteral("prova.osy"));
    FUZZ_CHECK(SaveSystemFile(file, saved));
    FUZZ_CHECK(!saved.BioModified);

    BiorhythmState back = Fuzz::systemState();
    FUZZ_CHECK(ReadSystemFile(file, back) == ReadResult::Ok);
    Fuzz::checkValid(back);
    FUZZ_CHECK(back.SystemCount == read.SystemCount);
    for (size_t i = 0; i < back.SystemEntries.size(); ++i) {
        FUZZ_CHECK(back.SystemEntries[i].Name == Fuzz::writtenName(read.SystemEntries[i].Name));
        FUZZ_CHECK(back.SystemEntries[i].BirthDate == read.SystemEntries[i].BirthDate);
    }
    FUZZ_CHECK(Fuzz::sameOptions(back, read));
    FUZZ_CHECK(!back.BioModified);
}

void readOver(const QByteArray &bytes, const BiorhythmState &before)
{
    BiorhythmState s = before;
    if (!ReadSystemBytes(bytes, s)) {
        // No readable count: no system, and nothing changed.
        FUZZ_CHECK(Fuzz::unchanged(s, before));
        return;
    }
    Fuzz::checkValid(s);
    FUZZ_CHECK(!s.BioModified);
    FUZZ_CHECK(Fuzz::sameOutsideFiles(s, before));
    FUZZ_CHECK(s.PersonName == before.PersonName);
    FUZZ_CHECK(s.BirthDate == before.BirthDate);
    checkRoundTrip(s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const BiorhythmState startup = Fuzz::startupState();
    static const BiorhythmState system = Fuzz::systemState();
    readOver(bytes, startup);
    readOver(bytes, system);
    return 0;
}
