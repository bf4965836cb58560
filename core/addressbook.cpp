/*
 * Turns a vCard or CSV address book into people with birth dates and adds them to a biorhythm
 * system in two steps. ReadAddressBook loads the bytes, ParseAddressBook picks the format by
 * looking for a BEGIN:VCARD line, and either parser fills an AddressBook with people and with
 * skipped entries that carry a reason and a position. Both formats share decodeUndeclared,
 * cleanName and ReadBirthDate, so names and dates follow the same rules. PlanImport then decides
 * who may join without touching the state, and ApplyImport carries out that plan on the same
 * state.
 */
#include "core/addressbook.h"

#include "core/dates.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AddressBook", text);
}

// --- Text ---------------------------------------------------------------------

// Bytes as text: UTF-8 when they are UTF-8, otherwise Windows-1252 (what
// older address books and spreadsheets write without saying).
QString decodeUndeclared(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error. Otherwise a value ending in
    // the byte E9, which is é in Windows-1252 but opens a three-byte sequence in UTF-8, would pass
    // as UTF-8 and lose its last letter.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

// The name as an input box would hold it.
QString cleanName(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    // A run of blanks and control characters is only remembered, and written as one blank before
    // the next other character, so none remain at either end: "  Anna \t Maria " becomes "Anna
    // Maria".
    bool blank = false;
    for (const QChar c : raw) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "=XX" is the byte XX; an "=" not followed by two hex digits stays. Soft
// line breaks were taken out while unfolding.
QByteArray decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Works on bytes, before any charset is applied, because one letter may take several
        // escapes: "=C3=A8" gives C3 A8, which is è in UTF-8. The first byte is 12 * 16 + 3 = 195.
        if (in[i] == '=' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            out += char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// Undoes the backslash escapes of a vCard text value.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Taking the next character together with the backslash keeps an escaped backslash from
        // starting another escape: \\n gives a backslash and an n, not a line break. A backslash
        // at the very end stays.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at the separator where it is not escaped by a backslash.
QList<QStringView> splitUnescaped(QStringView text, QChar separator)
{
    // The parts are views, so the text must outlive them, and they keep their escapes: "a\;b;c"
    // gives "a\;b" and "c". Unescaping has to wait until after the split, or a literal semicolon
    // would be taken for a separator.
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == separator) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.mid(start));
    return parts;
}

// --- Birth dates --------------------------------------------------------------

std::optional<DaySerial> makeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return serialFromDate(d);
}

// A month and day without a year: checked against a leap year, so 29
// February is a real birthday.
BirthDateRead withoutYear(int month, int day)
{
    // The serial 0 is a filler; a serial has a meaning only beside BirthDateKind::Ok.
    return {QDate(2000, month, day).isValid() ? BirthDateKind::NoYear : BirthDateKind::Invalid, 0};
}

// --- vCard --------------------------------------------------------------------

struct Property
{
    QByteArray name;                          // upper case, without its group
    QList<QPair<QByteArray, QByteArray>> params; // key upper case ("" for a bare 2.1 value), value
    QByteArray value;

    // The first parameter with this key wins. The key must be given in upper case, as
    // parseProperty stores it, and an absent parameter looks the same as an empty one.
    QByteArray param(const char *key) const
    {
        for (const auto &p : params)
            if (p.first == key)
                return p.second;
        return {};
    }
    bool hasBare(const char *bare) const
    {
        for (const auto &p : params)
            if (p.first.isEmpty() && p.second.compare(bare, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    bool quotedPrintable() const
    {
        return param("ENCODING").compare("QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0
               || hasBare("QUOTED-PRINTABLE");
    }
};

// Splits "group.NAME;PARAM=x;BARE:value". The parameters end at the first
// ':' outside double quotes. nullopt for a line without ':'.
std::optional<Property> parseProperty(const QByteArray &line)
{
    // Finding the colon first, outside quotes, keeps a colon in a quoted parameter from ending the
    // head: NAME;X="a:b":c has the value c.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;
    Property p;
    p.value = line.mid(colon + 1);
    QList<QByteArray> head;
    qsizetype start = 0;
    quoted = false;
    // The loop includes the colon itself, which closes the last piece, so head has at least one
    // element and takeFirst() is valid even for ":x".
    for (qsizetype i = 0; i <= colon; ++i) {
        if (i < colon && line[i] == '"')
            quoted = !quoted;
        else if (i == colon || (line[i] == ';' && !quoted)) {
            head.append(line.mid(start, i - start));
            start = i + 1;
        }
    }
    // From "item1.BDAY;VALUE=date:1980-05-12" head holds "item1.BDAY" and "VALUE=date"; without
    // its group the name is BDAY. Names and keys are stored in upper case so that the comparisons
    // elsewhere can be exact.
    QByteArray name = head.takeFirst().trimmed();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    p.name = name.toUpper();
    for (const QByteArray &param : head) {
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            p.params.append({QByteArray(), param.trimmed()});
            continue;
        }
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        p.params.append({param.left(eq).trimmed().toUpper(), value});
    }
    return p;
}

// The value of a property as text: transfer encoding, then charset.
// nullopt when the declared charset is not known.
std::optional<QString> propertyText(const Property &p)
{
    QByteArray bytes = p.value;
    const QByteArray encoding = p.param("ENCODING").toUpper();
    if (p.quotedPrintable())
        bytes = decodeQuotedPrintable(bytes);
    else if (encoding == "B" || encoding == "BASE64" || p.hasBare("BASE64"))
        bytes = QByteArray::fromBase64(bytes);
    const QByteArray charset = p.param("CHARSET");
    // A missing charset is guessed from the bytes, but a declared one that Qt does not know is
    // not: the nullopt becomes SkipReason::UnknownCharset in finishCard.
    if (charset.isEmpty())
        return decodeUndeclared(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(bytes);
}

// What is kept of a card while its lines are read: the properties still encoded, the number
// counted from 1, and whether it is a 2.1 card, which changes how folded lines are joined.
struct Card
{
    int number = 0;
    bool version21 = false;
    std::optional<Property> fn;
    std::optional<Property> n;
    std::optional<Property> bday;
};

// The name of a card: FN, or N's parts in reading order when FN is missing
// or empty. nullopt when a charset is unknown.
std::optional<QString> cardName(const Card &card)
{
    // An FN in an unknown charset ends the search even if there is an N. An FN that is empty after
    // cleaning gives way to N, or is returned empty when there is no N, so that the card is
    // reported as nameless.
    if (card.fn) {
        const std::optional<QString> text = propertyText(*card.fn);
        if (!text)
            return std::nullopt;
        const QString name = cleanName(unescape(*text));
        if (!name.isEmpty() || !card.n)
            return name;
    }
    if (!card.n)
        return QString();
    const std::optional<QString> text = propertyText(*card.n);
    if (!text)
        return std::nullopt;
    // Family; Given; Additional; Prefix; Suffix.
    const QList<QStringView> parts = splitUnescaped(*text, u';');
    const auto part = [&](qsizetype i) { return i < parts.size() ? unescape(parts[i]) : QString(); };
    // "F;G;A;P;S" comes out as "P G A F S". Missing parts count as empty, and cleanName removes
    // the surplus blanks they leave.
    const QString ordered[] = {part(3), part(1), part(2), part(0), part(4)};
    QString joined;
    for (const QString &s : ordered) {
        // Several values of one part are separated by commas.
        QString piece = s;
        piece.replace(QLatin1Char(','), QLatin1Char(' '));
        joined += QLatin1Char(' ') + piece;
    }
    return cleanName(joined);
}

// Files a completed card once, under people or under skipped. The first check that fails gives the
// only reason reported, so a card lacking both name and date counts as NoName.
void finishCard(const Card &card, AddressBook &book)
{
    const std::optional<QString> name = cardName(card);
    const auto skip = [&](SkipReason reason) { book.skipped.push_back({card.number, name.value_or(QString()), reason}); };
    if (!name)
        return skip(SkipReason::UnknownCharset);
    if (name->isEmpty())
        return skip(SkipReason::NoName);
    if (name->contains(QLatin1Char('"')))
        return skip(SkipReason::QuoteInName);
    if (name->size() > MaxNameLength)
        return skip(SkipReason::NameTooLong);
    if (!card.bday)
        return skip(SkipReason::NoBirthDate);
    const std::optional<QString> text = propertyText(*card.bday);
    if (!text)
        return skip(SkipReason::UnknownCharset);
    BirthDateRead date = ReadBirthDate(unescape(*text));
    // Apple's address book writes a birthday without a year as that year.
    const QByteArray omit = card.bday->param("X-APPLE-OMIT-YEAR");
    // With X-APPLE-OMIT-YEAR=1604 the date 1604-05-12 becomes NoYear, while 1980-05-12 stays Ok. A
    // parameter that is not a number reads as 0, which is no year in QDate, so it matches nothing.
    if (date.kind == BirthDateKind::Ok && !omit.isEmpty() && omit.toInt() == dateFromSerial(date.serial).year())
        date.kind = BirthDateKind::NoYear;
    switch (date.kind) {
    case BirthDateKind::Ok:
        book.people.push_back({*name, date.serial, card.number});
        return;
    case BirthDateKind::Missing:
        return skip(SkipReason::NoBirthDate);
    case BirthDateKind::NoYear:
        return skip(SkipReason::NoBirthYear);
    case BirthDateKind::Incomplete:
        return skip(SkipReason::IncompleteBirthDate);
    case BirthDateKind::Invalid:
        return skip(SkipReason::InvalidBirthDate);
    }
}

bool isBeginOrEnd(const Property &p, const char *what)
{
    return p.name == what && p.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0;
}

// The bytes as lines, whatever the line ends; UTF-16 and UTF-32 files (with
// their marks) become UTF-8 first, and a UTF-8 mark is dropped.
QList<QByteArray> physicalLines(const QByteArray &input)
{
    QByteArray bytes = input;
    // Conversion comes before the split because line ends are sought byte by byte: in UTF-16 a 0A
    // byte can be half of another character, such as U+010A.
    const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(bytes);
    if (e && *e != QStringConverter::Utf8) {
        QStringDecoder decoder(*e);
        bytes = QString(decoder.decode(bytes)).toUtf8();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.append(bytes.mid(start, i - start));
            // CR LF is one line end, and a lone CR or LF is one by itself. Empty lines are kept,
            // but a final line end adds none.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

bool hasVCard(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (line.trimmed().compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Joins physical lines into logical ones and hands each to process, which tracks the nesting and
// collects the properties. A logical line is processed only when the next one starts or the input
// ends, since only then is it known to be complete.
AddressBook parseVCardLines(const QList<QByteArray> &lines)
{
    AddressBook book;
    book.format = AddressBookFormat::VCard;
    int depth = 0;
    int cards = 0;
    Card card;

    const auto process = [&](const QByteArray &line) {
        const std::optional<Property> p = parseProperty(line);
        if (!p)
            return;
        if (isBeginOrEnd(*p, "BEGIN")) {
            // Only an outer BEGIN starts a card and takes a number. One inside a card just raises
            // the depth, so an embedded card's FN or BDAY cannot stand in for its owner's, and its
            // END does not finish the outer card.
            if (depth++ == 0) {
                card = Card();
                card.number = ++cards;
            }
            return;
        }
        // Ignoring lines outside a card also keeps a stray END from taking the depth below zero.
        if (depth == 0)
            return;
        if (isBeginOrEnd(*p, "END")) {
            if (--depth == 0)
                finishCard(card, book);
            return;
        }
        if (depth > 1)
            return;
        if (p->name == "VERSION")
            card.version21 = p->value.trimmed() == "2.1";
        else if (p->name == "FN" && !card.fn)
            card.fn = p;
        else if (p->name == "N" && !card.n)
            card.n = p;
        else if (p->name == "BDAY" && !card.bday)
            card.bday = p;
    };

    // Whether the logical line is quoted-printable is read from its first
    // physical line, where its parameters stand, once: a long value with
    // many soft line breaks is joined in linear time.
    QByteArray current;
    bool have = false;
    bool quotedPrintable = false;
    for (const QByteArray &line : lines) {
        // Soft breaks are tested before folding: the "=" goes and the next line is appended whole,
        // because a blank at its start belongs to the value.
        if (have && quotedPrintable && current.endsWith('=')) {
            current.chop(1);
            current += line;
            continue;
        }
        if (have && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            // In vCard 2.1 a line is folded at a blank of the text, so the blank stays; in later
            // versions it only marks the fold and goes. "a" followed by " b" gives "a b" in 2.1
            // and "ab" otherwise. A VERSION line standing before the folded one has been processed
            // by now.
            current += depth > 0 && card.version21 ? line : line.mid(1);
            continue;
        }
        if (have)
            process(current);
        current = line;
        have = true;
        const std::optional<Property> p = parseProperty(line);
        quotedPrintable = p && p->quotedPrintable();
    }
    if (have)
        process(current);
    // A card cut off by the end of the input is still filed with what it has.
    if (depth > 0)
        finishCard(card, book);
    return book;
}

// --- CSV ----------------------------------------------------------------------

struct Record
{
    int line = 0;
    QStringList fields;
    bool readable = true;
};

// The rows of the text, split at `separator`, at most `limit` of them (0:
// all). A row ends at a line break outside quotes.
QList<Record> splitRecords(QStringView text, QChar separator, int limit = 0)
{
    QList<Record> records;
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (limit == 0 || records.size() < limit)) {
        Record r;
        r.line = line;
        QString field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // A quote opens a quoted field only as its first character; elsewhere it is ordinary
            // text. The row "a ""b"";c";d gives the fields a "b";c and d.
            if (i < size && text[i] == u'"' && field.isEmpty()) {
                // A quoted field: up to the closing quote, "" is a quote.
                ++i;
                bool closed = false;
                while (i < size) {
                    const QChar c = text[i++];
                    if (c == u'"') {
                        if (i < size && text[i] == u'"') {
                            field += c;
                            ++i;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    // For CR LF the count waits for the LF, so the pair adds one line and not two.
                    if (c == u'\n' || (c == u'\r' && !(i < size && text[i] == u'\n')))
                        ++line;
                    field += c;
                }
                // A quote left open runs to the end of the text, so this one unreadable record
                // takes in the rows that follow.
                if (!closed)
                    r.readable = false;
                // Only a separator or the end of the row may follow.
                if (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n') {
                    // The stray text is passed over up to the next separator or line end, so that
                    // reading resumes in step and the next row is not affected.
                    r.readable = false;
                    while (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
                        ++i;
                }
            } else {
                while (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
                    field += text[i++];
            }
            r.fields.append(field);
            field.clear();
            // Going round again after a separator, even at the end of the text, gives "a;" its
            // empty second field.
            if (i < size && text[i] == separator) {
                ++i;
                continue;
            }
            endOfRecord = true;
            if (i < size && text[i] == u'\r')
                ++i;
            if (i < size && text[i] == u'\n')
                ++i;
            ++line;
        }
        records.append(r);
    }
    return records;
}

// Scores each separator by how many of the first ten rows have as many fields as the first row;
// ties go to more fields, then to the earlier candidate. The single row "a,b;1980-05-12" makes two
// fields with ";" and with ",", and the semicolon wins because it is tried first. If none splits
// the first row, the comma stands.
QChar detectSeparator(QStringView text)
{
    const QChar candidates[] = {u'\t', u';', u','};
    QChar best = u',';
    int bestScore = -1;
    qsizetype bestFields = 0;
    for (const QChar c : candidates) {
        const QList<Record> first = splitRecords(text, c, 10);
        if (first.isEmpty() || first[0].fields.size() < 2)
            continue;
        const qsizetype fields = first[0].fields.size();
        int score = 0;
        for (const Record &r : first)
            score += r.fields.size() == fields ? 1 : 0;
        if (score > bestScore || (score == bestScore && fields > bestFields)) {
            best = c;
            bestScore = score;
            bestFields = fields;
        }
    }
    return best;
}

// "Data di nascita" and "data_di_nascita" both give "datadinascita". The sets in columnOf must
// hold names already in this reduced form, or they would not match.
QString headerKey(const QString &field)
{
    QString key;
    for (const QChar c : field.toLower()) {
        if (c.isSpace() || c == u'_' || c == u'-' || c == u'.')
            continue;
        key += c;
    }
    return key;
}

enum class Column { Other, FullName, Name, GivenName, FamilyName, BirthDate };

Column columnOf(const QString &field)
{
    static const QSet<QString> full{QStringLiteral("name"),        QStringLiteral("fn"),
                                    QStringLiteral("nomecompleto"), QStringLiteral("fullname"),
                                    QStringLiteral("displayname"),  QStringLiteral("nominativo"),
                                    QStringLiteral("nomeecognome"), QStringLiteral("nomevisualizzato"),
                                    QStringLiteral("formattedname"), QStringLiteral("cognomeenome")};
    static const QSet<QString> given{QStringLiteral("firstname"), QStringLiteral("givenname"),
                                     QStringLiteral("nomeproprio")};
    static const QSet<QString> family{QStringLiteral("cognome"), QStringLiteral("lastname"),
                                      QStringLiteral("familyname"), QStringLiteral("surname")};
    static const QSet<QString> date{QStringLiteral("nascita"),      QStringLiteral("datadinascita"),
                                    QStringLiteral("datanascita"),  QStringLiteral("compleanno"),
                                    QStringLiteral("birthday"),     QStringLiteral("bday"),
                                    QStringLiteral("birthdate"),    QStringLiteral("dateofbirth"),
                                    QStringLiteral("dob"),          QStringLiteral("natoil"),
                                    QStringLiteral("data"),         QStringLiteral("date"),
                                    QStringLiteral("datadelcompleanno")};
    const QString key = headerKey(field);
    if (key == QLatin1String("nome"))
        return Column::Name; // a full name, or the given name beside "cognome"
    if (full.contains(key))
        return Column::FullName;
    if (given.contains(key))
        return Column::GivenName;
    if (family.contains(key))
        return Column::FamilyName;
    if (date.contains(key))
        return Column::BirthDate;
    return Column::Other;
}

// The index of the column for each role; -1 means there is none, which fieldAt turns into an empty
// field.
struct Layout
{
    qsizetype full = -1;
    qsizetype given = -1;
    qsizetype family = -1;
    qsizetype date = -1;
    bool header = false;
};

// Dates without a year count too, so a column of "12/5" is found and its rows are reported as
// lacking the year. Incomplete ones do not, which keeps a column of four-digit numbers such as
// 1980 from passing for dates.
bool readsAsDate(const QString &field)
{
    const BirthDateKind k = ReadBirthDate(field).kind;
    return k == BirthDateKind::Ok || k == BirthDateKind::NoYear;
}

// Finds the columns from the sample rows. One known header cell makes the first row a header, and
// there is then no falling back to the search by content: a header without a birth date column or
// without any name column gives nullopt.
std::optional<Layout> layoutOf(const QList<Record> &first)
{
    Layout l;
    if (first.isEmpty())
        return std::nullopt;
    const QStringList &head = first[0].fields;
    qsizetype name = -1;
    bool named = false;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const Column c = columnOf(head[i]);
        named = named || c != Column::Other;
        const auto take = [&](qsizetype &slot) {
            if (slot < 0)
                slot = i;
        };
        switch (c) {
        case Column::FullName: take(l.full); break;
        case Column::Name: take(name); break;
        case Column::GivenName: take(l.given); break;
        case Column::FamilyName: take(l.family); break;
        case Column::BirthDate: take(l.date); break;
        case Column::Other: break;
        }
    }
    if (named) {
        l.header = true;
        // "Nome" beside "Cognome" is the given name, otherwise the full one.
        if (name >= 0) {
            // "Nome;Cognome;Data di nascita" gives given = 0, family = 1, date = 2, while
            // "Nome;Data di nascita" gives full = 0, date = 1. This waits until after the loop
            // because "Cognome" may stand to the right of "Nome".
            if (l.family >= 0 && l.given < 0)
                l.given = name;
            else if (l.full < 0)
                l.full = name;
        }
        if (l.date < 0 || (l.full < 0 && l.given < 0 && l.family < 0))
            return std::nullopt;
        return l;
    }
    // No header: the column that reads as dates most often in the first rows.
    qsizetype columns = 0;
    for (const Record &r : first)
        columns = std::max(columns, r.fields.size());
    if (columns < 2)
        return std::nullopt;
    int bestCount = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        int count = 0;
        for (const Record &r : first)
            count += c < r.fields.size() && readsAsDate(r.fields[c]) ? 1 : 0;
        // The strict comparison keeps the leftmost column on a tie and leaves date at -1 when
        // nothing reads as a date.
        if (count > bestCount) {
            bestCount = count;
            l.date = c;
        }
    }
    if (l.date < 0)
        return std::nullopt;
    l.full = l.date == 0 ? 1 : 0;
    return l;
}

QString fieldAt(const Record &r, qsizetype i)
{
    // Rows may be shorter than the header; a missing field reads as empty instead of being an
    // index out of range.
    return i >= 0 && i < r.fields.size() ? r.fields[i] : QString();
}

// Returns false for Ok alone, leaving reason untouched; otherwise sets the reason and returns
// true.
bool readSkipReason(BirthDateKind kind, SkipReason &reason)
{
    switch (kind) {
    case BirthDateKind::Ok:
        return false;
    case BirthDateKind::Missing:
        reason = SkipReason::NoBirthDate;
        break;
    case BirthDateKind::NoYear:
        reason = SkipReason::NoBirthYear;
        break;
    case BirthDateKind::Incomplete:
        reason = SkipReason::IncompleteBirthDate;
        break;
    case BirthDateKind::Invalid:
        reason = SkipReason::InvalidBirthDate;
        break;
    }
    return true;
}

// --- Files --------------------------------------------------------------------

// Reads a whole regular file without blocking on pipes or devices: the type
// is checked before opening and again on the opened file.
ReadResult readBytes(const QString &path, QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadResult::CannotOpen;
    if (info.st_size > MaxAddressBookSize)
        return ReadResult::TooLarge;
    // O_NONBLOCK keeps open() from waiting if the path has become a pipe since the check, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::CannotOpen;
    QFile file;
    // fstat looks at the file actually opened, whatever the path now names. Once the open
    // succeeds, AutoCloseHandle makes file the owner of the descriptor, which it closes at each
    // later return.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    // Read in pieces up to one byte more than the limit, which tells a file
    // that grew meanwhile.
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    for (;;) {
        // read() gives an empty piece both at the end and on failure, so the error is checked
        // first. With pieces of at most 1 MiB, data passes the limit by no more than that before
        // the file is refused.
        const QByteArray piece = file.read(qint64(1) << 20);
        if (file.error() != QFileDevice::NoError)
            return ReadResult::CannotOpen;
        if (piece.isEmpty())
            break;
        data += piece;
        if (data.size() > MaxAddressBookSize)
            return ReadResult::TooLarge;
    }
    bytes = std::move(data);
    return ReadResult::Ok;
}

} // namespace

QString SkipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::NoName: return tr("senza nome");
    case SkipReason::NoBirthDate: return tr("senza data di nascita");
    case SkipReason::NoBirthYear: return tr("senza anno di nascita");
    case SkipReason::IncompleteBirthDate: return tr("data di nascita incompleta");
    case SkipReason::InvalidBirthDate: return tr("data di nascita non valida");
    case SkipReason::QuoteInName: return tr("il nome contiene il carattere \"");
    case SkipReason::NameTooLong: return tr("nome troppo lungo");
    case SkipReason::UnknownCharset: return tr("set di caratteri sconosciuto");
    case SkipReason::UnreadableRow: return tr("riga illeggibile");
    case SkipReason::AlreadyInSystem: return tr("già presente nel sistema");
    case SkipReason::RepeatedInFile: return tr("nome ripetuto nel file");
    // The number is part of the text and does not follow the limit given to PlanImport.
    case SkipReason::LimitReached: return tr("limite di 32.767 bioritmi raggiunto");
    }
    return {};
}

// The position is a card's number in a vCard file and the line where the row starts in a CSV file.
QString PositionText(AddressBookFormat format, int position)
{
    return (format == AddressBookFormat::VCard ? tr("scheda %1") : tr("riga %1")).arg(position);
}

QString SkippedText(AddressBookFormat format, const SkippedEntry &entry)
{
    // Gives for instance "riga 7, Anna: senza data di nascita", or "riga 7: senza nome" for an
    // empty name. The name is joined on after arg() has run, so a "%1" in it stays as it is.
    QString text = PositionText(format, entry.position);
    if (!entry.name.isEmpty())
        text += QStringLiteral(", ") + entry.name;
    return text + QStringLiteral(": ") + SkipReasonText(entry.reason);
}

// Tries the patterns in turn and stops at the first that fits, leaving other forms to parseDate. A
// text in full year-month-day form that names no real day, like 1980-02-30, is Invalid at once and
// is not offered to parseDate.
BirthDateRead ReadBirthDate(const QString &input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return {BirthDateKind::Missing, 0};
    // A time after the date ("T000000", "T00:00:00Z", " 00:00:00") is dropped.
    static const QRegularExpression time(QStringLiteral("^([0-9-]{4,10})(?:T| +)[0-9]{2}:?[0-9]{2}.*$"));
    // "1980-05-12T00:00:00Z" becomes "1980-05-12" and "19800512T000000" becomes "19800512", so the
    // patterns below need not allow for a time.
    if (const auto m = time.match(text); m.hasMatch())
        text = m.captured(1);

    static const QRegularExpression basic(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression extended(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (auto m = basic.match(text); m.hasMatch() || (m = extended.match(text)).hasMatch()) {
        const std::optional<DaySerial> d =
            makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d ? BirthDateRead{BirthDateKind::Ok, *d} : BirthDateRead{BirthDateKind::Invalid, 0};
    }
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})$"));
    if (const auto m = noYear.match(text); m.hasMatch())
        return withoutYear(m.captured(1).toInt(), m.captured(2).toInt());
    static const QRegularExpression dayOnly(QStringLiteral("^---(\\d{2})$"));
    // A day alone is checked against January, which has 31 days, so 01 to 31 pass as NoYear.
    if (const auto m = dayOnly.match(text); m.hasMatch())
        return withoutYear(1, m.captured(1).toInt());
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})$"));
    // The day comes first here, so the captures are swapped in the call: "12/5" is 12 May, and
    // "5/13" is Invalid because there is no month 13.
    if (const auto m = dayMonth.match(text); m.hasMatch())
        return withoutYear(m.captured(2).toInt(), m.captured(1).toInt());
    static const QRegularExpression reduced(QStringLiteral("^(\\d{4})(?:-(\\d{2}))?$"));
    if (const auto m = reduced.match(text); m.hasMatch()) {
        // Day 1, and January when the month is missing, only serve to test the rest: "1980-05" is
        // Incomplete, "1980-13" is Invalid.
        const int month = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        return {QDate(m.captured(1).toInt(), month, 1).isValid() ? BirthDateKind::Incomplete : BirthDateKind::Invalid,
                0};
    }
    if (const std::optional<DaySerial> d = parseDate(text))
        return {BirthDateKind::Ok, *d};
    return {BirthDateKind::Invalid, 0};
}

// An input without a card gives an empty book, not a failure.
AddressBook ParseVCard(const QByteArray &bytes)
{
    return parseVCardLines(physicalLines(bytes));
}

// Splits the whole text, finds the layout from the first filled rows, then goes through the rows
// one by one. The result is nullopt only when no layout is found; a bad row is skipped with a
// reason and does not fail the file.
std::optional<AddressBook> ParseCsv(const QByteArray &bytes)
{
    QString text;
    if (const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*e);
        text = decoder.decode(bytes);
        if (*e == QStringConverter::Utf8 && decoder.hasError())
            text = decodeUndeclared(bytes);
    } else {
        text = decodeUndeclared(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QChar separator = detectSeparator(text);
    const QList<Record> records = splitRecords(text, separator);
    QList<Record> first;
    for (const Record &r : records) {
        if (first.size() == 10)
            break;
        // Blank and unreadable rows are left out of the sample, so that its first entry is the
        // header if there is one and the ten places go to rows that can show where the dates are.
        if (r.readable && std::any_of(r.fields.begin(), r.fields.end(), [](const QString &f) { return !f.trimmed().isEmpty(); }))
            first.append(r);
    }
    const std::optional<Layout> layout = layoutOf(first);
    if (!layout)
        return std::nullopt;

    AddressBook book;
    book.format = AddressBookFormat::Csv;
    bool headerSeen = !layout->header;
    for (const Record &r : records) {
        if (std::all_of(r.fields.begin(), r.fields.end(), [](const QString &f) { return f.trimmed().isEmpty(); })
            && r.readable)
            continue;
        // The first readable filled row is the one layoutOf took as the header. An unreadable row
        // before it falls through and is reported without using up the header.
        if (!headerSeen && r.readable) {
            headerSeen = true;
            continue;
        }
        if (!r.readable) {
            book.skipped.push_back({r.line, QString(), SkipReason::UnreadableRow});
            continue;
        }
        // The full name is preferred row by row, with given and family name as the substitute
        // where it is empty. cleanName removes the joining blank when one half is missing.
        QString name = cleanName(fieldAt(r, layout->full));
        if (name.isEmpty())
            name = cleanName(fieldAt(r, layout->given) + QLatin1Char(' ') + fieldAt(r, layout->family));
        const auto skip = [&](SkipReason reason) { book.skipped.push_back({r.line, name, reason}); };
        if (name.isEmpty()) {
            skip(SkipReason::NoName);
            continue;
        }
        if (name.contains(QLatin1Char('"'))) {
            skip(SkipReason::QuoteInName);
            continue;
        }
        if (name.size() > MaxNameLength) {
            skip(SkipReason::NameTooLong);
            continue;
        }
        const BirthDateRead date = ReadBirthDate(fieldAt(r, layout->date));
        SkipReason reason{};
        if (readSkipReason(date.kind, reason)) {
            skip(reason);
            continue;
        }
        book.people.push_back({name, date.serial, r.line});
    }
    return book;
}

std::optional<AddressBook> ParseAddressBook(const QByteArray &bytes)
{
    const QList<QByteArray> lines = physicalLines(bytes);
    if (hasVCard(lines))
        return parseVCardLines(lines);
    // ParseCsv gets the original bytes because it decodes them itself and must see the line breaks
    // inside quoted fields, which are gone from lines.
    return ParseCsv(bytes);
}

ReadResult ReadAddressBook(const QString &path, AddressBook &book)
{
    QByteArray bytes;
    // book is replaced only after both reading and parsing succeed. NotValid comes from the CSV
    // branch, since the vCard branch always yields a book.
    if (const ReadResult r = readBytes(path, bytes); r != ReadResult::Ok)
        return r;
    std::optional<AddressBook> parsed = ParseAddressBook(bytes);
    if (!parsed)
        return ReadResult::NotValid;
    book = std::move(*parsed);
    return ReadResult::Ok;
}

ImportPlan PlanImport(const AddressBook &book, const BiorhythmState &state, int limit)
{
    ImportPlan plan;
    // Entries past SystemCount are not members, and a negative or too large count is brought into
    // the range of the list.
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    QSet<QString> present;
    present.reserve(qsizetype(count + book.people.size()));
    for (size_t i = 0; i < count; ++i)
        present.insert(state.SystemEntries[i].Name);
    QSet<QString> imported;
    std::vector<SkippedEntry> refused;
    size_t members = count;
    // Names are compared exactly, case included. Duplicates are tested before the limit, so they
    // are reported as such even when the system is full. With limit 5 and 4 members, the new names
    // A, A, B give one accepted, one RepeatedInFile and one LimitReached.
    for (const ImportedPerson &p : book.people) {
        if (present.contains(p.name))
            refused.push_back({p.position, p.name, SkipReason::AlreadyInSystem});
        else if (imported.contains(p.name))
            refused.push_back({p.position, p.name, SkipReason::RepeatedInFile});
        else if (members >= size_t(std::max(limit, 0)))
            refused.push_back({p.position, p.name, SkipReason::LimitReached});
        else {
            plan.accepted.push_back({p.name, p.birthDate});
            imported.insert(p.name);
            ++members;
        }
    }
    // Both lists are in file order; merged by position, the book's first
    // where they share one (they never do: an entry is either a person or
    // skipped).
    plan.skipped.reserve(book.skipped.size() + refused.size());
    // std::merge needs both inputs sorted by position, so the parsers must go on filing entries in
    // the order they read them.
    std::merge(book.skipped.begin(), book.skipped.end(), refused.begin(), refused.end(),
               std::back_inserter(plan.skipped),
               [](const SkippedEntry &a, const SkippedEntry &b) { return a.position < b.position; });
    return plan;
}

// Expects a plan made for this same state, as names are not compared again. Returns the number
// added, or 0 with the state untouched when the plan is empty or the total would pass
// ImportMemberLimit: an import is done whole or not at all.
int ApplyImport(const ImportPlan &plan, BiorhythmState &state)
{
    if (plan.accepted.empty())
        return 0;
    const size_t count = std::min(size_t(std::max<int16_t>(state.SystemCount, 0)), state.SystemEntries.size());
    // The new list is built beside the old one, which is replaced only after the size check; that
    // check must also stay ahead of the narrowing cast to int16_t.
    std::vector<SystemEntry> entries;
    entries.reserve(count + plan.accepted.size());
    entries.insert(entries.end(), state.SystemEntries.begin(), state.SystemEntries.begin() + std::ptrdiff_t(count));
    entries.insert(entries.end(), plan.accepted.begin(), plan.accepted.end());
    if (entries.size() > size_t(ImportMemberLimit))
        return 0;
    state.SystemEntries = std::move(entries);
    state.SystemCount = int16_t(state.SystemEntries.size());
    state.BioModified = true;
    return int(plan.accepted.size());
}
