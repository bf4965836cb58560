#pragma once

#include <QWidget>

class FGrphMed : public QWidget
{
    Q_OBJECT
public:
    explicit FGrphMed(QWidget *parent = nullptr);
};
