#pragma once

#include "core/biostate.h"

#include <QString>

#include <cstdint>

class QWidget;

// The operations on the open system that the system window and the main
// window's system commands share.

// The most members a system holds: its count is a 16-bit number.
inline constexpr int MaxSystemMembers = 32767;

// Index of the first member, in index order, whose name equals the argument
// exactly (case-sensitive, no trimming); -1 when there is none.
int16_t FindSystemEntry(const QString &name, const BiorhythmState &state);
inline int16_t FindSystemEntry(const QString &name) { return FindSystemEntry(name, bio()); }

// While a system is open, writes the status-bar panels: the system's file,
// its member count and the calculation date. Does nothing otherwise.
void ShowSystemStatus();

// Ends system mode: empties the panels, gives the main window its biorhythm
// commands back, forgets the file path, closes the system window without
// questions, closes a current biorhythm and empties the system.
void CloseSystem();

// What a save command came to.
enum class SystemSaveOutcome { Saved, Cancelled, Failed };

// "&Salva sistema": to SystemFilePath, or through "Salva c&on nome" when the
// system has no file yet. Reports success ("Sistema salvato") or failure.
SystemSaveOutcome SaveSystem(QWidget *parent);
// "Salva c&on nome" of the system: asks for a name (".osy" is added when the
// name has no ending), saves, and makes the new file the system's file.
SystemSaveOutcome SaveSystemAs(QWidget *parent);

