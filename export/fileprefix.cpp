#include "export/fileprefix.h"

#include "core/dates.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace ExportNames {

QString pathBase(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // Only spaces are trimmed, as the name is written.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && name.at(end - 1) == QLatin1Char(' '))
        --end;
    return name.mid(begin, end - begin);
}

QString prefixDate(DaySerial date)
{
    return dateFromSerial(date).toString(QStringLiteral("dd-MM-yyyy"));
}

QString sanitised(QString prefix)
{
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : prefix) {
        if (c.category() == QChar::Other_Control || unsafe.contains(c))
            c = QLatin1Char('_');
    }
    if (prefix.startsWith(QLatin1Char('.')))
        prefix[0] = QLatin1Char('_');
    return prefix;
}

namespace {

// How many UTF-16 units of text, in whole characters, take at most the given
// number of bytes in a file name (UTF-8).
qsizetype fittingLength(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char16_t c = text.at(i).unicode();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (used + size > bytes)
            return i;
        used += size;
        i += pair ? 2 : 1;
    }
    return text.size();
}

} // namespace

QString filePrefix(const BiorhythmState &state, int exportType)
{
    const QString sep = QStringLiteral("_");
    // The names part (file base, person) and the fixed part after it.
    QString names;
    if (state.SystemOpen) {
        const QString base = state.SystemFilePath.isEmpty() ? QStringLiteral("UntitledSystem")
                                                            : pathBase(state.SystemFilePath);
        names = base + sep + state.PersonName;
    } else {
        names = state.BioFilePath.isEmpty() ? state.PersonName : pathBase(state.BioFilePath);
    }
    QString tail = sep + prefixDate(state.CalcDate) + sep;
    if (exportType == Printing)
        tail += QStringLiteral("stampa_");
    // A name too long for a file name is cut, in whole characters, so that
    // every file of the run can still be written.
    names.truncate(fittingLength(names, PrefixBytes - QFile::encodeName(tail).size()));
    return sanitised(names + tail);
}

QString prefixPath(const BiorhythmState &state, const QString &prefix)
{
    return QDir(state.ExportDir).filePath(prefix);
}

QString graphEnding()
{
    return QStringLiteral("grafico.png");
}

QString weekEnding(int k)
{
    return QStringLiteral("StatoSettimana%1.png").arg(k);
}

QString pageEnding()
{
    return QStringLiteral("Riepilogo.html");
}

} // namespace ExportNames
