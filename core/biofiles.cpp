#include "core/biofiles.h"

#include "core/dates.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// No file of the program comes anywhere near this; anything larger is not
// one of its files, and reading it would only fill the memory.
constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;

constexpr char CodePage[] = "windows-1252";

const QByteArray &utf8Bom()
{
    static const QByteArray bom("\xEF\xBB\xBF");
    return bom;
}

// Windows-1252 and Latin-1 agree on every character but those at 0x80 to
// 0x9F; text without them converts by the fast Latin-1 routines.
bool latin1Compatible(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80 && uchar(c) < 0xA0)
            return false;
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// The text of a file's fields. A file that starts with the UTF-8 byte-order
// mark is UTF-8, any other is Windows-1252. Both agree with ASCII on every
// byte below 0x80 and never use such a byte inside another character, so
// the fields are found in the bytes themselves and only the texts that are
// kept are converted.
class FileText
{
public:
    explicit FileText(QByteArrayView bytes)
    {
        if (bytes.startsWith(QByteArrayView(utf8Bom()))) {
            m_utf8 = true;
            m_bytes = bytes.sliced(utf8Bom().size());
        } else {
            m_bytes = bytes;
        }
    }

    QByteArrayView bytes() const { return m_bytes; }
    bool isUtf8() const { return m_utf8; }

    QString decode(QByteArrayView field)
    {
        // A byte-order mark inside a field is a character of it: only the
        // one at the start of the file marks the encoding.
        if (m_utf8)
            return m_utf8Decoder.decode(field);
        if (latin1Compatible(field))
            return QString::fromLatin1(field);
        // Qt without ICU has no Windows-1252 converter; Latin-1 then stands in.
        if (!m_decoder)
            m_decoder.emplace(CodePage);
        if (!m_decoder->isValid())
            return QString::fromLatin1(field);
        return m_decoder->decode(field);
    }

private:
    QByteArrayView m_bytes;
    bool m_utf8 = false;
    QStringDecoder m_utf8Decoder{QStringDecoder::Utf8,
                                 QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    std::optional<QStringDecoder> m_decoder;
};

// Builds the bytes of a file: Windows-1252 when every text has a place in
// it, otherwise the whole file as UTF-8 behind a byte-order mark.
class FileBytes
{
public:
    explicit FileBytes(bool utf8) : m_utf8(utf8)
    {
        if (m_utf8)
            m_bytes = utf8Bom().toStdString();
    }

    // A name between double quotes. The formats have no escape: a double
    // quote inside a name would end its field early and shift every field
    // after it (the birth date and the options would be lost on reading).
    // Such a quote is written as an apostrophe, which reads back as part of
    // the name and keeps its length. False when the name cannot be written
    // in Windows-1252; the file must then be built again as UTF-8.
    bool appendQuoted(const QString &text)
    {
        m_bytes += '"';
        const size_t start = m_bytes.size();
        bool ok = true;
        if (!m_utf8) {
            // Latin-1 characters are the same bytes in Windows-1252.
            m_bytes.resize(start + size_t(text.size()));
            char *out = m_bytes.data() + start;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                if (u >= 0x80 && (u < 0xA0 || u > 0xFF)) {
                    m_bytes.resize(start);
                    ok = appendEncoded(withoutQuotes(text));
                    break;
                }
                *out++ = u == u'"' ? '\'' : char(u);
            }
        } else {
            const QByteArray utf8 = withoutQuotes(text).toUtf8();
            m_bytes.append(utf8.constData(), size_t(utf8.size()));
        }
        m_bytes += '"';
        return ok;
    }

    void appendAscii(std::string_view ascii) { m_bytes += ascii; }
    void appendNumber(qint64 value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_bytes.append(digits, size_t(end - digits));
    }
    void appendDate(DaySerial serial) { appendFileDate(m_bytes, serial); }
    void endLine() { m_bytes += "\r\n"; }
    // A person's line: the quoted name, a comma, the date. False as appendQuoted.
    bool appendPersonLine(const QString &name, DaySerial date)
    {
        const bool ok = appendQuoted(name);
        appendAscii(",");
        appendDate(date);
        endLine();
        return ok;
    }
    void reserve(qsizetype size) { m_bytes.reserve(size_t(size)); }

    const std::string &bytes() const { return m_bytes; }

private:
    static QString withoutQuotes(QString text) { return text.replace(QLatin1Char('"'), QLatin1Char('\'')); }

    // Windows-1252 through the converter (for the characters it places at
    // 0x80 to 0x9F, such as the euro sign).
    bool appendEncoded(QStringView text)
    {
        if (!m_encoder)
            m_encoder.emplace(CodePage);
        if (!m_encoder->isValid())
            return false;
        const QByteArray encoded = m_encoder->encode(text);
        m_bytes.append(encoded.constData(), size_t(encoded.size()));
        return !m_encoder->hasError();
    }

    bool m_utf8;
    std::string m_bytes;
    std::optional<QStringEncoder> m_encoder;
};

void appendOptionLines(FileBytes &out, const BiorhythmState &state)
{
    out.appendDate(state.CalcDate);
    out.endLine();
    out.appendNumber(int(state.IndexPosition));
    out.endLine();
    out.appendNumber(int(state.DaysAround));
    out.endLine();
    for (int i = 0; i < 4; ++i) {
        out.appendNumber(state.CurveColors[i]);
        out.endLine();
    }
    for (int i = 0; i < 3; ++i) {
        out.appendNumber(state.WeekColors[i]);
        out.endLine();
    }
}

// Builds a file with build(out), first in Windows-1252 and, when a text has
// no place there, again as UTF-8.
template<typename Build>
std::string fileBytes(Build build)
{
    FileBytes out(false);
    if (build(out))
        return out.bytes();
    FileBytes utf8(true);
    build(utf8);
    return utf8.bytes();
}

// Reads a whole file of the program: a regular file of at most MaxFileSize.
ReadResult readFileBytes(const QString &path, QByteArray &bytes)
{
    switch (ReadRegularFile(path, MaxFileSize, bytes)) {
    case FileReadResult::Ok:
        return ReadResult::Ok;
    case FileReadResult::TooLarge:
        return ReadResult::TooLarge;
    case FileReadResult::CannotOpen:
        break;
    }
    return ReadResult::CannotOpen;
}

// Reads the fields of a file in order, whatever the line breaks. Each read
// uses up one field's place, whether or not its text converts to the type
// asked for, so a bad field never shifts the fields after it.
//
// - Blanks (spaces, tabs) around a field and blank lines are skipped.
// - An unquoted field ends at a comma or a line end (CR LF, CR or LF).
// - A quoted field runs to the next double quote, across line ends; without
//   a closing quote the rest of the text is one unreadable field.
// - A date runs from '#' to the next '#' on the same line; without a closing
//   '#' it is unreadable and ends at the line end.
// - Anything after a closing quote or '#' up to the next comma or line end
//   is ignored.
// Every character is looked at a bounded number of times, so reading is
// linear in the size of the text.
class FieldReader
{
public:
    explicit FieldReader(FileText &file) : m_file(file), m_text(file.bytes()) {}

    // True when nothing but blanks and line ends is left.
    bool atEnd()
    {
        skipBlanks(true);
        return m_pos >= m_text.size();
    }

    // A quoted string or a non-empty unquoted text of at most maxLength
    // characters. A longer one is not converted at all.
    std::optional<QString> readString(qsizetype maxLength)
    {
        const Field f = next();
        if (!(f.kind == Kind::Quoted || (f.kind == Kind::Plain && !f.text.isEmpty())))
            return std::nullopt;
        // A character takes one byte in Windows-1252, at most three bytes
        // per UTF-16 unit in UTF-8.
        if (f.text.size() > (m_file.isUtf8() ? 3 * maxLength : maxLength))
            return std::nullopt;
        QString text = m_file.decode(f.text);
        if (text.size() > maxLength)
            return std::nullopt;
        return text;
    }

    // A real calendar date between number signs.
    std::optional<DaySerial> readDate()
    {
        const Field f = next();
        // "yyyy-mm-dd" with blanks around it; anything much longer is no date.
        if (f.kind != Kind::Dated || f.text.size() > 32)
            return std::nullopt;
        // Dates are ASCII in every file the program writes.
        if (latin1Compatible(f.text) && (!m_file.isUtf8() || isAscii(f.text)))
            return parseFileDate(QLatin1StringView(f.text));
        return parseFileDate(m_file.decode(f.text));
    }

    // Decimal digits with an optional sign, within the range of T.
    template<typename T>
    std::optional<T> readInteger()
    {
        const Field f = next();
        if (f.kind != Kind::Plain)
            return std::nullopt;
        QByteArrayView digits = f.text;
        bool negative = false;
        if (!digits.isEmpty() && (digits.front() == '-' || digits.front() == '+')) {
            negative = digits.front() == '-';
            digits = digits.sliced(1);
        }
        if (digits.isEmpty())
            return std::nullopt;
        // Accumulate with a cap so that a long run of digits cannot overflow.
        constexpr int64_t cap = int64_t(1) << 40;
        int64_t value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = std::min(cap, value * 10 + (c - '0'));
        }
        if (negative)
            value = -value;
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(value);
    }

private:
    enum class Kind { Missing, Broken, Quoted, Dated, Plain };
    struct Field
    {
        Kind kind;
        QByteArrayView text;
    };

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

    void skipBlanks(bool lineEndsToo)
    {
        while (m_pos < m_text.size()
               && (isBlank(m_text[m_pos]) || (lineEndsToo && isLineEnd(m_text[m_pos]))))
            ++m_pos;
    }

    // Moves past the next comma or line end, ignoring what comes before it.
    void finishField()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return;
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
    }

    Field next()
    {
        skipBlanks(true);
        const qsizetype size = m_text.size();
        if (m_pos >= size)
            return {Kind::Missing, {}};

        if (m_text[m_pos] == '"') {
            const qsizetype close = m_text.indexOf('"', m_pos + 1);
            if (close < 0) {
                m_pos = size;
                return {Kind::Broken, {}};
            }
            const Field f{Kind::Quoted, m_text.sliced(m_pos + 1, close - m_pos - 1)};
            m_pos = close + 1;
            finishField();
            return f;
        }

        if (m_text[m_pos] == '#') {
            qsizetype close = m_pos + 1;
            while (close < size && m_text[close] != '#' && !isLineEnd(m_text[close]))
                ++close;
            Field f{Kind::Broken, {}};
            if (close < size && m_text[close] == '#') {
                f = {Kind::Dated, m_text.sliced(m_pos + 1, close - m_pos - 1)};
                ++close;
            }
            m_pos = close;
            finishField();
            return f;
        }

        const qsizetype start = m_pos;
        while (m_pos < size && m_text[m_pos] != ',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        QByteArrayView text = m_text.sliced(start, m_pos - start);
        while (!text.isEmpty() && isBlank(text.back()))
            text.chop(1);
        finishField();
        return {Kind::Plain, text};
    }

    FileText &m_file;
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// A name as the file holds it. Text longer than an input box can hold is no
// name (a file without line ends, say) and is unreadable like any other bad
// field: shown in the windows, a name of millions of letters stalls the
// program for as many seconds.
std::optional<QString> readName(FieldReader &reader)
{
    return reader.readString(MaxNameLength);
}

// Reads the calculation date and the display options; fields that cannot be
// read leave their variables as they were.
void readOptions(FieldReader &reader, BiorhythmState &state)
{
    if (const auto d = reader.readDate())
        state.CalcDate = *d;
    if (const auto v = reader.readInteger<uint8_t>())
        state.IndexPosition = *v;
    if (const auto v = reader.readInteger<int16_t>())
        state.DaysAround = *v;
    for (int i = 0; i < 4; ++i)
        if (const auto v = reader.readInteger<int32_t>())
            state.CurveColors[i] = *v;
    for (int i = 0; i < 3; ++i)
        if (const auto v = reader.readInteger<int32_t>())
            state.WeekColors[i] = *v;
}

} // namespace

namespace {

// Saves a file's bytes; BioModified = false on success.
SaveResult saveFileBytes(const QString &path, const std::string &bytes, BiorhythmState &state)
{
    const auto write = [&bytes](QIODevice &file) {
        return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    const SaveResult saved = SaveFileAtomically(path, write);
    if (saved)
        state.BioModified = false;
    return saved;
}

} // namespace

SaveResult SaveBioFile(const QString &path, BiorhythmState &state)
{
    const std::string bytes = fileBytes([&state](FileBytes &out) {
        const bool ok = out.appendPersonLine(state.PersonName, state.BirthDate);
        appendOptionLines(out, state);
        return ok;
    });
    return saveFileBytes(path, bytes, state);
}

SaveResult SaveSystemFile(const QString &path, BiorhythmState &state)
{
    // The count written is the number of people actually written, so the file
    // stays readable even if SystemCount and SystemEntries ever disagree.
    const int count = std::clamp<int>(state.SystemCount, 0, int(state.SystemEntries.size()));
    const std::string bytes = fileBytes([&state, count](FileBytes &out) {
        qsizetype size = 128;
        for (int i = 0; i < count; ++i)
            size += state.SystemEntries[size_t(i)].Name.size() + 20;
        out.reserve(size);
        bool ok = true;
        out.appendNumber(count);
        out.endLine();
        for (int i = 0; i < count; ++i) {
            const SystemEntry &entry = state.SystemEntries[size_t(i)];
            ok = out.appendPersonLine(entry.Name, entry.BirthDate) && ok;
        }
        appendOptionLines(out, state);
        return ok;
    });
    return saveFileBytes(path, bytes, state);
}

bool ReadBioBytes(const QByteArray &bytes, BiorhythmState &state)
{
    FileText text(bytes);
    FieldReader reader(text);
    const auto name = readName(reader);
    const auto birth = reader.readDate();
    // Without a birth date there is no biorhythm to show.
    if (!birth)
        return false;
    if (name)
        state.PersonName = *name;
    state.BirthDate = *birth;
    // With a system open only the person is taken; the system's calculation
    // date and options stay as they are.
    if (!state.SystemOpen)
        readOptions(reader, state);
    state.BioModified = false;
    return true;
}

bool ReadSystemBytes(const QByteArray &bytes, BiorhythmState &state)
{
    FileText text(bytes);
    FieldReader reader(text);
    const auto n = reader.readInteger<int16_t>();
    // Without the count there is no system in the file.
    if (!n)
        return false;
    const int count = std::max<int>(0, *n);

    // Each person takes the places of a name and a birth date. A person is
    // kept when its name could be read (an unreadable birth date stays 0);
    // when the text runs out, the people still missing are dropped. The
    // count then follows the people kept, so the system never holds an
    // entry that the file did not name. Nothing is reserved from the count
    // itself: a short file claiming thousands of people stays cheap.
    std::vector<SystemEntry> entries;
    for (int i = 0; i < count && !reader.atEnd(); ++i) {
        const auto name = readName(reader);
        const auto birth = reader.readDate();
        if (name)
            entries.push_back({*name, birth.value_or(0)});
    }
    state.SystemEntries = std::move(entries);
    state.SystemCount = static_cast<int16_t>(state.SystemEntries.size());

    readOptions(reader, state);
    state.BioModified = false;
    return true;
}

ReadResult ReadBioFile(const QString &path, BiorhythmState &state)
{
    QByteArray bytes;
    if (const ReadResult read = readFileBytes(path, bytes); read != ReadResult::Ok)
        return read;
    if (!ReadBioBytes(bytes, state))
        return ReadResult::NotValid;
    state.BioFilePath = path;
    return ReadResult::Ok;
}

ReadResult ReadSystemFile(const QString &path, BiorhythmState &state)
{
    QByteArray bytes;
    if (const ReadResult read = readFileBytes(path, bytes); read != ReadResult::Ok)
        return read;
    if (!ReadSystemBytes(bytes, state))
        return ReadResult::NotValid;
    return ReadResult::Ok;
}
