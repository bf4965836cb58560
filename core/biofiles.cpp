#include "core/biofiles.h"

#include "core/dates.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr char CodePage[] = "windows-1252";

const QByteArray &utf8Bom()
{
    static const QByteArray bom("\xEF\xBB\xBF");
    return bom;
}

// A file that starts with the UTF-8 byte-order mark is UTF-8, any other is
// Windows-1252. Qt without ICU has no Windows-1252 converter; Latin-1 is the
// same code page apart from the printable characters at 0x80 to 0x9F.
QString decodeFileText(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8Bom()))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(utf8Bom().size()));
    QStringDecoder decoder(CodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// Windows-1252 when every character of the text has a place in it, otherwise
// the whole text as UTF-8 behind a byte-order mark.
QByteArray encodeFileText(const QString &text)
{
    QStringEncoder encoder(CodePage);
    if (encoder.isValid()) {
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError())
            return bytes;
    }
    return utf8Bom() + text.toUtf8();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers the bytes and does not notice when writing them out
    // fails inside commit() (a full disk): it would then replace the old file
    // with a truncated one. Flushing first surfaces that error here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

const QString lineEnd = QStringLiteral("\r\n");

// A name between double quotes. The formats have no escape: a double quote
// inside a name would end its field early and shift every field after it
// (the birth date and the options would be lost on reading). Such a quote is
// written as an apostrophe, which reads back as part of the name and keeps
// its length.
QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString optionLines(const BiorhythmState &state)
{
    QString text = fileDate(state.CalcDate) + lineEnd;
    text += QString::number(int(state.IndexPosition)) + lineEnd;
    text += QString::number(int(state.DaysAround)) + lineEnd;
    for (int i = 0; i < 4; ++i)
        text += QString::number(state.CurveColors[i]) + lineEnd;
    for (int i = 0; i < 3; ++i)
        text += QString::number(state.WeekColors[i]) + lineEnd;
    return text;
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
    explicit FieldReader(QStringView text) : m_text(text) {}

    // True when nothing but blanks and line ends is left.
    bool atEnd()
    {
        skipBlanks(true);
        return m_pos >= m_text.size();
    }

    // A quoted string or a non-empty unquoted text.
    std::optional<QString> readString()
    {
        const Field f = next();
        if (f.kind == Kind::Quoted || (f.kind == Kind::Plain && !f.text.isEmpty()))
            return f.text.toString();
        return std::nullopt;
    }

    // A real calendar date between number signs.
    std::optional<DaySerial> readDate()
    {
        const Field f = next();
        // "yyyy-mm-dd" with blanks around it; anything much longer is no date.
        if (f.kind != Kind::Dated || f.text.size() > 32)
            return std::nullopt;
        return parseFileDate(f.text.toString());
    }

    // Decimal digits with an optional sign, within the range of T.
    template<typename T>
    std::optional<T> readInteger()
    {
        const Field f = next();
        if (f.kind != Kind::Plain)
            return std::nullopt;
        QStringView digits = f.text;
        bool negative = false;
        if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
            negative = digits.front() == u'-';
            digits = digits.sliced(1);
        }
        if (digits.isEmpty())
            return std::nullopt;
        // Accumulate with a cap so that a long run of digits cannot overflow.
        constexpr int64_t cap = int64_t(1) << 40;
        int64_t value = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = std::min(cap, value * 10 + (c.unicode() - u'0'));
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
        QStringView text;
    };

    static bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
    static bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

    void skipBlanks(bool lineEndsToo)
    {
        while (m_pos < m_text.size()
               && (isBlank(m_text[m_pos]) || (lineEndsToo && isLineEnd(m_text[m_pos]))))
            ++m_pos;
    }

    // Moves past the next comma or line end, ignoring what comes before it.
    void finishField()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return;
        if (m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
    }

    Field next()
    {
        skipBlanks(true);
        const qsizetype size = m_text.size();
        if (m_pos >= size)
            return {Kind::Missing, {}};

        if (m_text[m_pos] == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
            if (close < 0) {
                m_pos = size;
                return {Kind::Broken, {}};
            }
            const Field f{Kind::Quoted, m_text.sliced(m_pos + 1, close - m_pos - 1)};
            m_pos = close + 1;
            finishField();
            return f;
        }

        if (m_text[m_pos] == u'#') {
            qsizetype close = m_pos + 1;
            while (close < size && m_text[close] != u'#' && !isLineEnd(m_text[close]))
                ++close;
            Field f{Kind::Broken, {}};
            if (close < size && m_text[close] == u'#') {
                f = {Kind::Dated, m_text.sliced(m_pos + 1, close - m_pos - 1)};
                ++close;
            }
            m_pos = close;
            finishField();
            return f;
        }

        const qsizetype start = m_pos;
        while (m_pos < size && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        QStringView text = m_text.sliced(start, m_pos - start);
        while (!text.isEmpty() && isBlank(text.back()))
            text.chop(1);
        finishField();
        return {Kind::Plain, text};
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// A name as the file holds it. Text longer than an input box can hold is no
// name (a file without line ends, say) and is unreadable like any other bad
// field: shown in the windows, a name of millions of letters stalls the
// program for as many seconds.
std::optional<QString> readName(FieldReader &reader)
{
    std::optional<QString> name = reader.readString();
    if (name && name->size() > MaxNameLength)
        return std::nullopt;
    return name;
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

bool SaveBioFile(const QString &path, BiorhythmState &state)
{
    const QString text = quoted(state.PersonName) + QLatin1Char(',') + fileDate(state.BirthDate)
                         + lineEnd + optionLines(state);
    if (!writeFileBytes(path, encodeFileText(text)))
        return false;
    state.BioModified = false;
    return true;
}

bool SaveSystemFile(const QString &path, BiorhythmState &state)
{
    // The count written is the number of people actually written, so the file
    // stays readable even if SystemCount and SystemEntries ever disagree.
    const int count = std::clamp<int>(state.SystemCount, 0, int(state.SystemEntries.size()));
    QString text = QString::number(count) + lineEnd;
    for (int i = 0; i < count; ++i) {
        const SystemEntry &entry = state.SystemEntries[size_t(i)];
        text += quoted(entry.Name) + QLatin1Char(',') + fileDate(entry.BirthDate) + lineEnd;
    }
    text += optionLines(state);
    if (!writeFileBytes(path, encodeFileText(text)))
        return false;
    state.BioModified = false;
    return true;
}

bool ReadBioBytes(const QByteArray &bytes, BiorhythmState &state)
{
    const QString text = decodeFileText(bytes);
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
    const QString text = decodeFileText(bytes);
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
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return ReadResult::CannotOpen;
    if (!ReadBioBytes(*bytes, state))
        return ReadResult::NotValid;
    state.BioFilePath = path;
    return ReadResult::Ok;
}

ReadResult ReadSystemFile(const QString &path, BiorhythmState &state)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return ReadResult::CannotOpen;
    if (!ReadSystemBytes(*bytes, state))
        return ReadResult::NotValid;
    return ReadResult::Ok;
}
