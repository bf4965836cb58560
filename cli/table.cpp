/*
 * Lays out text cells as aligned columns for reading or as semicolon-separated CSV. The
 * constructor and addRow pad with defaults, so that text() can index each row up to the header's
 * length. text() measures the cells first and then writes them; csv() sends each row through
 * csvLine, which quotes cell by cell. alignedPairs needs no Table and does the same two passes
 * over label-value pairs.
 */
#include "cli/table.h"

#include "cli/output.h"

#include <algorithm>

namespace {

QString csvCell(const QString &text)
{
    // visible() comes first: a line feed in a cell turns into the characters \x0A, so a row stays
    // on one line.
    const QString cell = visible(text);
    if (!cell.contains(QLatin1Char(';')) && !cell.contains(QLatin1Char('"'))
        && !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    // The quotes inside are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

Table::Table(QStringList header, QList<bool> rightAligned)
    : m_header(std::move(header))
    , m_right(std::move(rightAligned))
{
    while (m_right.size() < m_header.size())
        m_right << false;
}

void Table::addRow(QStringList cells)
{
    // Short rows are filled with empty cells; longer ones keep their extra cells, which text()
    // leaves out and csv() writes.
    while (cells.size() < m_header.size())
        cells << QString();
    m_rows.push_back(std::move(cells));
}

QString Table::text() const
{
    const qsizetype columns = m_header.size();
    QList<qsizetype> widths(columns, 0);
    auto measure = [&](const QStringList &row) {
        for (qsizetype c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], row.at(c).size());
    };
    measure(m_header);
    for (const QStringList &row : m_rows)
        measure(row);

    QString out;
    auto write = [&](const QStringList &row) {
        QString line;
        for (qsizetype c = 0; c < columns; ++c) {
            if (c > 0)
                line += QLatin1String("  ");
            line += m_right.at(c) ? row.at(c).rightJustified(widths[c]) : row.at(c).leftJustified(widths[c]);
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    };
    write(m_header);
    for (const QStringList &row : m_rows)
        write(row);
    return out;
}

QString csvLine(const QStringList &row)
{
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += QLatin1Char(';');
        line += csvCell(row.at(c));
    }
    return line + QLatin1String("\r\n");
}

QString Table::csv() const
{
    QString out = csvLine(m_header);
    for (const QStringList &row : m_rows)
        out += csvLine(row);
    return out;
}

QString alignedPairs(const std::vector<std::pair<QString, QString>> &pairs, bool rightAlignValues)
{
    qsizetype labelWidth = 0;
    qsizetype valueWidth = 0;
    for (const auto &[label, value] : pairs) {
        labelWidth = std::max(labelWidth, label.size());
        valueWidth = std::max(valueWidth, value.size());
    }
    QString out;
    for (const auto &[label, value] : pairs) {
        // The label column is one blank wider than the longest label: with a longest label of 7,
        // the values start after 8 characters.
        QString line = label.leftJustified(labelWidth) + QLatin1Char(' ')
                       + (rightAlignValues ? value.rightJustified(valueWidth) : value);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}
