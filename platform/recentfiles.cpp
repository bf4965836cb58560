/*
 * Keeps each list as numbered values in the settings, with no copy in memory. entries() reads them
 * afresh on each call, skipping free places and repeats. add() and remove() change that result and
 * pass it to store().
 */
#include "platform/recentfiles.h"

#include "platform/osservices.h"

#include <QFileInfo>

namespace RecentFiles {

namespace {

const QString Section = QStringLiteral("Recenti");

// One key per place: "Bioritmo1" is the newest biorhythm, "Sistema8" the
// oldest system. An empty value is a free place.
QString keyOf(Kind kind, int place)
{
    return (kind == Kind::Biorhythm ? QStringLiteral("Bioritmo") : QStringLiteral("Sistema"))
           + QString::number(place);
}

// Makes a relative path absolute against the current folder, but does not resolve links: a file
// and a link to it are two entries.
QString normalised(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

void store(Kind kind, const QStringList &list)
{
    const QStringList old = entries(kind);
    for (int place = 1; place <= MaxEntries; ++place) {
        // Places count from 1 and the list from 0; past its end the value is empty, which marks a
        // free place.
        const QString value = place <= list.size() ? list.at(place - 1) : QString();
        // Only the places that change are written: every write syncs the store.
        if (value != old.value(place - 1))
            Os::writeSetting(Section, keyOf(kind, place), value);
    }
}

} // namespace

QStringList entries(Kind kind)
{
    QStringList list;
    for (int place = 1; place <= MaxEntries; ++place) {
        const QString path = Os::readSetting(Section, keyOf(kind, place));
        if (!path.isEmpty() && !list.contains(path))
            list << path;
    }
    return list;
}

void add(Kind kind, const QString &path)
{
    if (path.isEmpty())
        return;
    const QString file = normalised(path);
    QStringList list = entries(kind);
    list.removeAll(file);
    list.prepend(file);
    store(kind, list.mid(0, MaxEntries));
}

void remove(Kind kind, const QString &path)
{
    QStringList list = entries(kind);
    // The path is also tried as given, and "+" makes both removals run where "||" could skip the
    // second.
    if (list.removeAll(normalised(path)) + list.removeAll(path) > 0)
        store(kind, list);
}

// Leaves *kind untouched when it returns false. Only the last ending counts, so "a.bio.bak" is
// refused.
bool kindOf(const QString &path, Kind *kind)
{
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending == QLatin1String("bio"))
        *kind = Kind::Biorhythm;
    else if (ending == QLatin1String("osy"))
        *kind = Kind::System;
    else
        return false;
    return true;
}

} // namespace RecentFiles
