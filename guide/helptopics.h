#pragma once

#include <QString>

class QWidget;

// The pages of the help file that windows name as their topics (the frame's
// window table gives each window its page), and how the shell shows one.
namespace HelpTopics {

inline constexpr const char *HelpFileName = "Ondara.qch";

inline constexpr const char *Nuovo = "::/1nuovo.html";
inline constexpr const char *Stato = "::/2stato.html";
inline constexpr const char *Prev = "::/2prev.html";
inline constexpr const char *Person = "::/2person.html";
inline constexpr const char *Settimanale = "::/2settimanale.html";
inline constexpr const char *PersSet = "::/2persset.html";
inline constexpr const char *CicliSecondari = "::/index.html#ciclisecondari";
inline constexpr const char *Compat = "::/3compat.html";
inline constexpr const char *Sistemi = "::/Sistemi.html";
inline constexpr const char *Esporta = "::/4esporta.html";
inline constexpr const char *Stampa = "::/4stampa.html";
inline constexpr const char *Contatti = "::/contatti.html";

} // namespace HelpTopics

// Moves the current directory to the program folder, then shows the topic of
// the help file ("" for the whole file) through Guidex::ShowHelp.
void ShowHelp(QWidget *window, const char *topic);
