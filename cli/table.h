#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A small table of text cells written either aligned in columns (for people)
// or as CSV (for spreadsheets: semicolon-separated, as Italian spreadsheets
// expect with the comma as decimal separator).
class Table
{
public:
    explicit Table(QStringList header, QList<bool> rightAligned = {});

    void addRow(QStringList cells);

    // Columns padded to their widest cell, two blanks apart, no trailing
    // blanks; one line per row, the header first.
    QString text() const;
    // Header and rows, cells quoted where they hold a separator or a quote
    // and control characters shown as \xNN (see visible()); CR LF line ends.
    QString csv() const;

private:
    QStringList m_header;
    QList<bool> m_right;
    std::vector<QStringList> m_rows;
};

// One CSV line of cells (with its CR LF), quoted as Table::csv quotes them.
QString csvLine(const QStringList &cells);

// Label-value lines ("Stato fisico:   5") with the values starting in one
// column and right-aligned to each other when they are numbers.
QString alignedPairs(const std::vector<std::pair<QString, QString>> &pairs, bool rightAlignValues);
