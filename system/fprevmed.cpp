#include "system/fprevmed.h"

FPrevMed::FPrevMed(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPrevMed"));
    setWindowTitle(tr("Previsione di sistema"));
    resize(300, 200);
}
