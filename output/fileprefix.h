#pragma once

#include "core/biostate.h"

#include <QSet>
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

// The mark that keeps apart the names that the prefix cannot hold as they
// are: "-" and the first 8 lower-case hexadecimal digits of the SHA-256 of
// the whole name in UTF-8.
QString nameMark(const QString &name);

// The file prefix of the current biorhythm (or the current member of the
// open system) for an export type, sanitised, without folder. The person's
// name stands in it as sanitised; when that differs from the name, or the
// name had to be cut, the name's mark follows it, so that distinct names
// never share a prefix. A repeat above 1 adds "-" and the repeat after the
// name (and its mark): the same name met again in one run. The prefix fits
// PrefixBytes: the name is cut first, in whole characters from its end; a
// file base only when no name is left.
QString filePrefix(const BiorhythmState &state, int exportType, int repeat = 1);

// The prefix of one run's person that no earlier person of the run has
// taken: filePrefix with the first repeat (1, 2, 3, ...) not in used, which
// then holds it.
QString unusedPrefix(const BiorhythmState &state, int exportType, QSet<QString> &used);

// ExportDir, the folder separator, then the prefix.
QString prefixPath(const BiorhythmState &state, const QString &prefix);

// The fixed endings.
QString graphEnding();
QString weekEnding(int k); // "StatoSettimana0.png" .. "StatoSettimana3.png"
QString pageEnding();

} // namespace ExportNames
