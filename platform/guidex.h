#pragma once

#include <QString>

#include <functional>

class QWidget;

// The help library: shows a topic of the compiled help file.
namespace Guidex {

// helpString is the help-file name followed directly by the topic
// ("Ondara.qch::/2stato.html"), or the help-file name alone for the contents.
// A relative file name is taken from the current directory.
void ShowHelp(QWidget *window, const QString &helpString);

// Tests watch the requests; with the viewer disabled nothing is shown.
using RequestHook = std::function<void(QWidget *window, const QString &helpString)>;
void setRequestHook(RequestHook hook);
void setViewerEnabled(bool enabled);

// The page URL the viewer would show for a help string (empty when the help
// file or its topic cannot be found).
QString resolvePage(const QString &helpString);

} // namespace Guidex
