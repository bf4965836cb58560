#include "export/fileprefix.h"

#include "core/dates.h"

#include <QDir>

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

QString filePrefix(const BiorhythmState &state, int exportType)
{
    const QString date = prefixDate(state.CalcDate);
    const QString sep = QStringLiteral("_");
    QString prefix;
    if (state.SystemOpen) {
        const QString base = state.SystemFilePath.isEmpty() ? QStringLiteral("UntitledSystem")
                                                            : pathBase(state.SystemFilePath);
        prefix = base + sep + state.PersonName + sep + date + sep;
    } else {
        const QString base = state.BioFilePath.isEmpty() ? state.PersonName : pathBase(state.BioFilePath);
        prefix = base + sep + date + sep;
    }
    if (exportType == Printing)
        prefix += QStringLiteral("stampa_");
    return sanitised(prefix);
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
