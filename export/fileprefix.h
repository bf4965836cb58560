#pragma once

#include "core/biostate.h"

#include <QString>

// The names of the export files: every file of a run lies directly in the
// export folder, named by a prefix (file base, person, calculation date, the
// print marker) and a fixed ending. Qt Core only.
namespace ExportNames {

// Export types of the export window.
inline constexpr int WebPage = 0;
inline constexpr int Printing = 1;

// The file-name part of a path (after the last "/" or "\"), cut before its
// first "." and trimmed of spaces: "C:\\bio\\anna.rossi.bio" gives "anna".
QString pathBase(const QString &path);

// The calculation date as it appears in a prefix: "25-12-2002".
QString prefixDate(DaySerial date);

// Makes a prefix safe to put in front of a file name in the export folder:
// folder separators, NUL and other control characters and \ / : * ? " < > |
// become "_" one for one, and a leading "." becomes "_", so every file lands
// inside the folder as a visible file.
QString sanitised(QString prefix);

// The longest prefix, in bytes of a file name: with the longest ending
// ("StatoSettimana0.png", 19 bytes) and the 19 bytes that the atomic save
// adds to its temporary twin (".", ".ondara-", six letters, ".tmp") every
// file name stays within the 255 bytes a file system allows.
inline constexpr qsizetype PrefixBytes = 255 - 19 - 19;

// The file prefix of the current biorhythm (or the current member of the
// open system) for an export type, sanitised, without folder. The names in
// it are cut at the end when the prefix would be longer than PrefixBytes.
QString filePrefix(const BiorhythmState &state, int exportType);

// ExportDir, the folder separator, then the prefix.
QString prefixPath(const BiorhythmState &state, const QString &prefix);

// The fixed endings.
QString graphEnding();
QString weekEnding(int k); // "StatoSettimana0.png" .. "StatoSettimana3.png"
QString pageEnding();

} // namespace ExportNames
