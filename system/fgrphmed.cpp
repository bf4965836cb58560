#include "system/fgrphmed.h"

FGrphMed::FGrphMed(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FGrphMed"));
    setWindowTitle(tr("Grafico di sistema"));
    resize(300, 200);
}
