#include "output/fileprefix.h"

#include "core/dates.h"

#include <QCryptographicHash>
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

qsizetype fileNameBytes(const QString &text)
{
    return QFile::encodeName(text).size();
}

} // namespace

QString nameMark(const QString &name)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(8));
}

QString filePrefix(const BiorhythmState &state, int exportType, int repeat)
{
    const QString sep = QStringLiteral("_");
    QString tail = sep + prefixDate(state.CalcDate) + sep;
    if (exportType == Printing)
        tail += QStringLiteral("stampa_");
    const QString again = repeat > 1 ? QLatin1Char('-') + QString::number(repeat) : QString();
    // Bytes left for the names (file base, person) and the name's mark.
    const qsizetype room = PrefixBytes - fileNameBytes(tail) - fileNameBytes(again);

    if (!state.SystemOpen && !state.BioFilePath.isEmpty()) {
        // The file names the biorhythm; the person's name is not part of it.
        QString base = sanitised(pathBase(state.BioFilePath));
        base.truncate(fittingLength(base, room));
        return base + again + tail;
    }

    // The file base in front of the name, with its separator, or nothing.
    QString lead;
    if (state.SystemOpen)
        lead = (state.SystemFilePath.isEmpty() ? QStringLiteral("UntitledSystem") : pathBase(state.SystemFilePath)) + sep;
    const QString &name = state.PersonName;
    // Sanitised in its place, so that a leading "." counts where it leads.
    const QString clean = sanitised(lead + name);
    lead = clean.left(lead.size());
    QString part = clean.mid(lead.size());
    QString mark;
    if (part != name || fileNameBytes(lead) + fileNameBytes(part) > room)
        mark = nameMark(name);
    const qsizetype left = room - fileNameBytes(mark);
    if (fileNameBytes(lead) > left) {
        // Not even the base fits: no name is left, and the base is cut.
        part.clear();
        lead.chop(sep.size());
        lead.truncate(fittingLength(lead, left - sep.size()));
        lead += sep;
    }
    part.truncate(fittingLength(part, left - fileNameBytes(lead)));
    return lead + part + mark + again + tail;
}

QString unusedPrefix(const BiorhythmState &state, int exportType, QSet<QString> &used)
{
    QString prefix = filePrefix(state, exportType);
    for (int repeat = 2; used.contains(prefix); ++repeat)
        prefix = filePrefix(state, exportType, repeat);
    used.insert(prefix);
    return prefix;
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
