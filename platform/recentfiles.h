#pragma once

#include <QString>
#include <QStringList>

// The files the user opened or saved lately, newest first, one list for the
// biorhythms and one for the systems. The lists live in the per-user
// settings (section "Recenti"), so every copy of the program started with
// the same settings sees them.
namespace RecentFiles {

enum class Kind { Biorhythm, System };

// The most entries a list keeps.
inline constexpr int MaxEntries = 8;

// The list, newest first (absolute paths, at most MaxEntries).
QStringList entries(Kind kind);

// Puts the file at the top of its list (moving it there when it is already
// listed) and drops the oldest entry past MaxEntries.
void add(Kind kind, const QString &path);

// Takes the file off its list (nothing when it is not listed).
void remove(Kind kind, const QString &path);

// The kind a file belongs to by its ending (".bio", ".osy", in any case);
// false for any other file.
bool kindOf(const QString &path, Kind *kind);

} // namespace RecentFiles
