#include "system/fstatmed.h"

FStatMed::FStatMed(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FStatMed"));
    setWindowTitle(tr("Statistiche di sistema"));
    resize(300, 200);
}
