#pragma once

#include <QWidget>

class FStatMed : public QWidget
{
    Q_OBJECT
public:
    explicit FStatMed(QWidget *parent = nullptr);
};
