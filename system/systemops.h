#pragma once

#include "core/biostate.h"

#include <QString>

#include <array>
#include <cstdint>

class Host;
class QWidget;

// The operations on the open system that the system window and the main
// window's system commands share.

// The most members a system holds: its count is a 16-bit number.
inline constexpr int MaxSystemMembers = 32767;

// Index of the first member, in index order, whose name equals the argument
// exactly (case-sensitive, no trimming); -1 when there is none.
int16_t FindSystemEntry(const QString &name, const BiorhythmState &state);
inline int16_t FindSystemEntry(const QString &name) { return FindSystemEntry(name, bio()); }

// The status-bar panels while a system is open: the system's file, its
// member count and the calculation date. The main window shows them when
// the state owner signals a change.
std::array<QString, 3> SystemStatusTexts(const BiorhythmState &state);

// Ends system mode: forgets the file path, closes the system window without
// questions, closes a current biorhythm and empties the system; the main
// window's panels empty and its biorhythm commands come back as the state
// owner signals the system closed. The frame closes the biorhythm and the
// windows that act on the system.
void CloseSystem(Host &host);

// What a save command came to.
enum class SystemSaveOutcome { Saved, Cancelled, Failed };

// "&Salva sistema": to SystemFilePath, or through "Salva c&on nome" when the
// system has no file yet. Reports success ("Sistema salvato") or failure.
SystemSaveOutcome SaveSystem(QWidget *parent);
// "Salva c&on nome" of the system: asks for a name (".osy" is added when the
// name has no ending), saves, and makes the new file the system's file.
SystemSaveOutcome SaveSystemAs(QWidget *parent);

