#pragma once

#include <QWidget>

class FPrevMed : public QWidget
{
    Q_OBJECT
public:
    explicit FPrevMed(QWidget *parent = nullptr);
};
