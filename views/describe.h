#pragma once

#include "core/biostate.h"
#include "core/cycles.h"
#include "views/weekpicture.h"

#include <QCoreApplication>
#include <QString>

class QLabel;
class QWidget;

// What assistive technology hears of the windows: the accessible names of
// controls whose caption is a label beside them, and the names and
// descriptions of the pictures, which tell in words what the drawing shows.
// The texts are built from the same values the windows show.
class Describe
{
    Q_DECLARE_TR_FUNCTIONS(Describe)

public:
    // A caption as a name: without the mnemonic marks, the trailing colon
    // and the surrounding blanks ("&Nome:" -> "Nome").
    static QString plainCaption(const QString &caption);
    // Makes the label the caption of the control: the label's buddy, and
    // the control's accessible name (a combo box on Linux would otherwise
    // be named by its current item).
    static void caption(QLabel *label, QWidget *control);
    // Sets a widget's accessible name and description when they change.
    static void set(QWidget *widget, const QString &name, const QString &description);

    // Value k (0 physical ... 3 mean) of a day as the state window shows
    // it: its caption, the rounded number and the trend, e.g.
    // "Stato fisico: 7, in crescita".
    static QString stateValue(const DayState &state, int k);
    // The four values, one sentence each.
    static QString stateValues(const DayState &state);
    // The name of the bar of value k, e.g. "Barra dello stato fisico".
    static QString barName(int k);
    // The name of the trend arrow of value k, e.g. "Andamento dello stato fisico".
    static QString arrowName(int k);
    // "in crescita" or "in calo".
    static QString trend(const DayState &state, int k);

    // The graph of one person: who, the calculation date and the four
    // values of that day.
    static QString graphName();
    static QString graph(const QString &person, DaySerial calcDate, const DayState &state);
    // The system graph: how many members, the calculation date and the
    // members' mean values of that day.
    static QString systemGraphName();
    static QString systemGraph(int members, DaySerial calcDate, const DayState &state);
    // A graph window too low to draw in.
    static QString notDrawn();

    // Picture n of the weekly chart (0 mean, 1 physical, 2 emotional, 3
    // intellectual): its label, the week, and the class of each half day.
    static QString weekName(int n);
    static QString week(int n, DaySerial monday, const WeekValues &values, int calcWeekday);
    // "critico", "stabile" or "ottimo" of a half day's value.
    static QString dayClass(double value);

    // Compatibility picture n (0 overall, 1 physical, 2 emotional, 3
    // intellectual), and its percentage between two people, or that no pair
    // is chosen yet.
    static QString compatibilityName(int n);
    static QString compatibility(int n, const QString &first, const QString &second, const QString &percent);
    static QString noCompatibility();
};
