#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

// The companion's output as it is made: UTF-8 bytes handed to a device in
// pieces of about FlushSize, so a result of any length takes the memory of
// a few lines.
class Output
{
public:
    static constexpr qsizetype FlushSize = 64 * 1024;

    explicit Output(QIODevice &device);
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void write(QByteArrayView bytes);
    void write(const QString &text);
    Output &operator<<(const QString &text)
    {
        write(text);
        return *this;
    }
    void flush();

private:
    QIODevice &m_device;
    QByteArray m_buffer;
};

// A text to be shown on a terminal or in a spreadsheet cell: every control
// character (C0, DEL, C1) written visibly as \xNN, so that a name cannot
// move the cursor, clear or retitle the terminal or break a line. Any other
// text is returned as it is.
QString visible(const QString &text);

// JSON written as it is made, byte for byte as QJsonDocument's indented
// form (keys in the order given: callers give them sorted, as QJsonObject
// keeps them), except that every control character of a string (C0, DEL,
// C1) is escaped as \u00XX.
class JsonWriter
{
public:
    explicit JsonWriter(Output &out);

    void beginObject();
    void beginArray();
    void end(); // of the innermost object or array; a newline after the outermost

    // The next member's key (inside an object); a value must follow.
    JsonWriter &key(QLatin1StringView name);
    void value(const QString &text);
    void value(QLatin1StringView text);
    void value(int64_t number);
    void value(int number) { value(int64_t(number)); }
    void null();
    // A whole value built by Qt (numbers are written exactly as Qt writes them).
    void value(const QJsonValue &json);

private:
    void element(); // the separator and indentation before an element
    void indent(qsizetype depth);

    struct Level
    {
        bool object;
        bool empty = true;
    };
    Output &m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

// The text of a JSON string, quotes included.
QByteArray jsonString(const QString &text);
