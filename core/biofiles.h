#pragma once

#include "core/biostate.h"
#include "core/safefile.h"

#include <QString>

// The .bio and .osy files: line-oriented text, CR LF line ends, Windows-1252
// (or UTF-8 with a byte-order mark when a name cannot be written in
// Windows-1252). A double quote in a name, which the formats cannot hold, is
// written as an apostrophe. The bytes go to and come from the disk through
// core/safefile: writing replaces a file whole or not at all and a failed
// save says why; reading takes only regular files of at most 64 MiB.

// The longest name a file may give, as much as an input box holds; a longer
// one is an unreadable field.
inline constexpr qsizetype MaxNameLength = 32767;

// What reading a file came to. Only Ok changes the state.
enum class ReadResult {
    Ok,
    CannotOpen, // missing, unreadable, or not a regular file
    TooLarge,   // larger than any file of the program can be
    NotValid,   // a .bio without a readable birth date, a .osy without a readable count
};

// Writes the current biorhythm; BioModified = false on success.
SaveResult SaveBioFile(const QString &path, BiorhythmState &state);
inline SaveResult SaveBioFile(const QString &path) { return SaveBioFile(path, bio()); }

// Reads a .bio into the state (name and birth date; the rest only while no
// system is open), sets BioModified = false and BioFilePath = path. A field
// that cannot be read is skipped and its variable keeps its value. A file
// whose birth date cannot be read holds no biorhythm: NotValid, and nothing
// changes (likewise for every other result but Ok).
ReadResult ReadBioFile(const QString &path, BiorhythmState &state);
inline ReadResult ReadBioFile(const QString &path) { return ReadBioFile(path, bio()); }

// Writes the open system; BioModified = false on success.
SaveResult SaveSystemFile(const QString &path, BiorhythmState &state);
inline SaveResult SaveSystemFile(const QString &path) { return SaveSystemFile(path, bio()); }

// Reads a .osy into the state (the people, then the options) and sets
// BioModified = false. SystemFilePath is set by the caller after its question.
// A file whose count of people cannot be read holds no system: NotValid, and
// nothing changes (likewise for every other result but Ok).
ReadResult ReadSystemFile(const QString &path, BiorhythmState &state);
inline ReadResult ReadSystemFile(const QString &path) { return ReadSystemFile(path, bio()); }

// The same readers over bytes already in memory (used by the fuzz targets):
// they read the fields and set BioModified = false, but set no path. Any
// bytes are safe to read; the time taken is linear in their size. They
// return false (having changed nothing) where the file readers give NotValid.
bool ReadBioBytes(const QByteArray &bytes, BiorhythmState &state);
bool ReadSystemBytes(const QByteArray &bytes, BiorhythmState &state);
