/*
 * Gathers output bytes in a buffer on their way to a device, and turns text and JSON into those
 * bytes. JsonWriter streams indented JSON into an Output piece by piece, so its own memory grows
 * with nesting depth and not with document length. Keys, values and opening brackets first pass
 * through element(), which reads the stack of open levels and the after-key flag to place commas,
 * line breaks and indentation. Callers must pair each begin with an end() and, inside an object,
 * call key() before each value. Bytes reach the device when the buffer fills, on flush() or at
 * destruction.
 */
#include "cli/output.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isControl(char16_t u)
{
    // Covers DEL and the C1 range 0x80 to 0x9F as well as the codes below 0x20, since terminals
    // may act on those too.
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

const char HexDigits[] = "0123456789abcdef";

void appendEscape(QByteArray &out, char16_t u)
{
    const char text[] = {'\\', 'u', HexDigits[(u >> 12) & 0xF], HexDigits[(u >> 8) & 0xF], HexDigits[(u >> 4) & 0xF],
                         HexDigits[u & 0xF]};
    out.append(text, sizeof text);
}

} // namespace

Output::Output(QIODevice &device)
    : m_device(device)
{
    m_buffer.reserve(FlushSize + 4096);
}

Output::~Output()
{
    // Sends the bytes still below the threshold, so the device must outlive this object.
    flush();
}

void Output::write(QByteArrayView bytes)
{
    m_buffer += bytes;
    // Tested after appending, so a piece larger than FlushSize goes out whole, behind the bytes
    // already waiting, and order is kept.
    if (m_buffer.size() >= FlushSize)
        flush();
}

void Output::write(const QString &text)
{
    write(QByteArrayView(text.toUtf8()));
}

void Output::flush()
{
    if (m_buffer.isEmpty())
        return;
    m_device.write(m_buffer);
    m_buffer.clear();
}

QString visible(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !isControl(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size() + 8);
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (isControl(u)) {
            out += QLatin1String("\\x");
            // Two digits are enough because control codes stay below 0xA0: 0x9B gives \x9b.
            out += QLatin1Char(HexDigits[u >> 4]);
            out += QLatin1Char(HexDigits[u & 0xF]);
        } else {
            out += QChar(u);
        }
    }
    return out;
}

QByteArray jsonString(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (isControl(u)) {
            appendEscape(out, u);
        } else if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            // Two-byte UTF-8: U+00E8 gives C3 A8.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            const char32_t c = QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
            // Skips the low half, already merged into c; otherwise the next pass would escape it
            // as a lone surrogate.
            ++i;
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form; Qt writes it as an escape too.
            appendEscape(out, u);
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    out += '"';
    return out;
}

JsonWriter::JsonWriter(Output &out)
    : m_out(out)
{
}

void JsonWriter::indent(qsizetype depth)
{
    static const QByteArray blanks(256, ' ');
    qsizetype n = 4 * depth;
    while (n > 0) {
        // Depth 70 needs 280 blanks, written as 256 and then 24.
        const qsizetype piece = std::min(n, blanks.size());
        m_out.write(QByteArrayView(blanks.constData(), piece));
        n -= piece;
    }
}

void JsonWriter::element()
{
    // A value after its key stays on the key's line, and the key has already placed the comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // The outermost value has no siblings, so it gets neither comma nor indentation.
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    if (!level.empty)
        m_out.write(QByteArrayView(",\n"));
    level.empty = false;
    indent(qsizetype(m_levels.size()));
}

JsonWriter &JsonWriter::key(QLatin1StringView name)
{
    element();
    // The name is written unescaped, so it must be plain ASCII without quotes, backslashes or
    // control characters.
    m_out.write(QByteArrayView("\""));
    m_out.write(QByteArrayView(name.data(), name.size()));
    m_out.write(QByteArrayView("\": "));
    m_afterKey = true;
    return *this;
}

void JsonWriter::beginObject()
{
    element();
    m_out.write(QByteArrayView("{\n"));
    // Pushed only after element() has run, so the bracket is laid out as a member of the enclosing
    // level.
    m_levels.push_back({true});
}

void JsonWriter::beginArray()
{
    element();
    m_out.write(QByteArrayView("[\n"));
    m_levels.push_back({false});
}

void JsonWriter::end()
{
    // Needs an open level: back() on an empty stack is undefined.
    const Level level = m_levels.back();
    m_levels.pop_back();
    if (!level.empty)
        m_out.write(QByteArrayView("\n"));
    // The level is already popped, so the closing bracket lines up with the line that opened it.
    indent(qsizetype(m_levels.size()));
    m_out.write(QByteArrayView(level.object ? "}" : "]"));
    if (m_levels.empty())
        m_out.write(QByteArrayView("\n"));
}

void JsonWriter::value(const QString &text)
{
    element();
    m_out.write(QByteArrayView(jsonString(text)));
}

void JsonWriter::value(QLatin1StringView text)
{
    value(QString(text));
}

void JsonWriter::value(int64_t number)
{
    element();
    m_out.write(QByteArrayView(QByteArray::number(qlonglong(number))));
}

void JsonWriter::null()
{
    element();
    m_out.write(QByteArrayView("null"));
}

void JsonWriter::value(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject o = json.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Done by hand instead of through key(), because these names are arbitrary text and
            // need jsonString() to escape them.
            element();
            m_out.write(QByteArrayView(jsonString(it.key())));
            m_out.write(QByteArrayView(": "));
            m_afterKey = true;
            value(it.value());
        }
        end();
        break;
    }
    case QJsonValue::Array:
        beginArray();
        for (const QJsonValue &v : json.toArray())
            value(v);
        end();
        break;
    case QJsonValue::String:
        value(json.toString());
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    case QJsonValue::Bool:
        element();
        m_out.write(QByteArrayView(json.toBool() ? "true" : "false"));
        break;
    case QJsonValue::Double: {
        // Numbers as Qt writes them: integers as integers, doubles in their
        // shortest exact form.
        element();
        // QJsonDocument takes only an array or object at the top, so the number is wrapped and the
        // brackets cut off again: [1.5] gives 1.5.
        const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
        m_out.write(QByteArrayView(text).sliced(1, text.size() - 2));
        break;
    }
    }
}
