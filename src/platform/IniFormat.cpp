#include "platform/IniFormat.h"

#include <QIODevice>

#include <algorithm>
#include <optional>

namespace ini {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
const QLatin1String kGeneral("general");

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Section names and keys: "\" stands for "/", "%XX" and "%UXXXX" for any other character that is
// not a letter, a digit, "_", "-" or ".".
QString unescapedKey(QByteArrayView escaped) {
    const QString text = QString::fromUtf8(escaped);
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\\') {
            key += u'/';
            continue;
        }
        if (ch == u'%') {
            const bool wide = i + 1 < text.size() && text.at(i + 1) == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype last = first + (wide ? 4 : 2);
            char16_t code = 0;
            qsizetype at = first;
            for (; at < last && at < text.size(); ++at) {
                const int digit = hexValue(text.at(at).toLatin1());
                if (digit < 0)
                    break;
                code = char16_t(code * 16 + digit);
            }
            if (at == last) {
                key += QChar(code);
                i = last - 1;
                continue;
            }
        }
        key += ch;
    }
    return key;
}

void appendEscapedKey(QByteArray& out, QStringView key) {
    for (const QChar ch : key) {
        const char16_t code = ch.unicode();
        if (code == u'/') {
            out += '\\';
        } else if ((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
                   (code >= u'0' && code <= u'9') || code == u'_' || code == u'-' || code == u'.') {
            out += char(code);
        } else if (code <= 0xff) {
            out += '%';
            out += kHexDigits[code / 16];
            out += kHexDigits[code % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(code >> shift) & 0xf];
        }
    }
}

// "[name]" to the prefix of its keys: "name/", or nothing for the keys outside any section.
QString sectionPrefix(QByteArrayView line) {
    const qsizetype close = line.indexOf(']');
    const QByteArrayView name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
    if (name.isEmpty() || QLatin1String(name).compare(kGeneral, Qt::CaseInsensitive) == 0)
        return QString();
    // A section that is really called "general" is written with a "%" in front.
    if (name.front() == '%' &&
        QLatin1String(name.sliced(1)).compare(kGeneral, Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return unescapedKey(name) + u'/';
}

char16_t namedEscape(char code) {
    switch (code) {
    case 'a':
        return u'\a';
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    case 'v':
        return u'\v';
    default:
        // "\"", "\\" and anything else stand for the character itself.
        return char16_t(static_cast<unsigned char>(code));
    }
}

// Reads digits of the radix from `at` on, as many as follow, as Qt's reader does.
char16_t readNumber(QByteArrayView text, qsizetype& at, int radix, char32_t number) {
    for (; at < text.size(); ++at) {
        const int digit = hexValue(text[at]);
        if (digit < 0 || digit >= radix)
            break;
        number = number * char32_t(radix) + char32_t(digit);
    }
    return char16_t(number);
}

// A value as Qt's writer escapes it: quoted parts, backslash escapes, "\x" followed by any number
// of hex digits, octal after "\0". Commas and semicolons are plain characters. The caller has
// dropped the blanks around it; blanks inside quotes or escaped stay.
QString unescapedValue(QByteArrayView escaped) {
    QString value;
    QByteArray pending; // decoded together, so that a character of several bytes stays whole
    const auto flush = [&] {
        value += QString::fromUtf8(pending);
        pending.clear();
    };
    qsizetype i = 0;
    while (i < escaped.size()) {
        const char c = escaped[i++];
        if (c == '"')
            continue; // quotes only keep the blanks they enclose
        if (c != '\\') {
            pending += c;
            continue;
        }
        if (i == escaped.size())
            break;
        flush();
        const char code = escaped[i++];
        if (code == 'x' && i < escaped.size() && hexValue(escaped[i]) >= 0)
            value += QChar(readNumber(escaped, i, 16, 0));
        else if (code >= '0' && code <= '7')
            value += QChar(readNumber(escaped, i, 8, char32_t(code - '0')));
        else
            value += QChar(namedEscape(code));
    }
    flush();
    return value;
}

// Qt marks typed values with a leading "@": a text that begins with "@" has it doubled, and a
// text that holds a NUL character is written as "@String(...)".
QString textOf(const QString& stored) {
    if (stored.startsWith(QLatin1String("@@")))
        return stored.mid(1);
    if (stored.startsWith(QLatin1String("@String(")) && stored.endsWith(u')'))
        return stored.mid(8, stored.size() - 9);
    return stored;
}

QString storedForm(const QString& text) {
    if (text.contains(QChar::Null))
        return QLatin1String("@String(") + text + u')';
    if (text.startsWith(u'@'))
        return u'@' + text;
    return text;
}

void appendHexEscape(QByteArray& out, unsigned char byte) {
    out += "\\x";
    out += QByteArray::number(byte, 16);
}

// Escapes as Qt's INI writer does, byte by byte over the UTF-8 form: bytes of characters beyond
// ASCII pass unchanged, control characters are escaped, and a hex digit that follows a numeric
// escape is escaped too, or a reader would take it for part of the number.
void appendEscapedValue(QByteArray& out, const QString& text) {
    const qsizetype start = out.size();
    const QByteArray utf8 = storedForm(text).toUtf8();
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeHexDigit && hexValue(c) >= 0) {
            appendHexEscape(out, byte);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += c;
            break;
        default:
            if (byte <= 0x1f) {
                appendHexEscape(out, byte);
                escapeHexDigit = true;
            } else {
                out += c;
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

void read(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray text = device.readAll();
    QByteArrayView rest(text);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QString section;
    while (!rest.isEmpty()) {
        const auto lineEnd =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype length = lineEnd - rest.begin();
        const QByteArrayView line = rest.first(length).trimmed();
        rest = rest.sliced(std::min(length + 1, rest.size()));
        if (line.isEmpty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            section = sectionPrefix(line);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        map.insert(section + unescapedKey(line.first(equals).trimmed()),
                   textOf(unescapedValue(line.sliced(equals + 1).trimmed())));
    }
}

QByteArray settingLine(QStringView key, const QString& value) {
    QByteArray line;
    appendEscapedKey(line, key);
    line += '=';
    appendEscapedValue(line, value);
    line += '\n';
    return line;
}

QByteArray fileText(const QMap<QString, QByteArray>& lines) {
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size();
    QByteArray out;
    out.reserve(size + 64 * lines.size());
    // Like Qt's writer: the keys outside any section first, under [General].
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        if (it.key().contains(u'/'))
            continue;
        if (out.isEmpty())
            out += "[General]\n";
        out += it.value();
    }
    std::optional<QStringView> section;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const QStringView key(it.key());
        const qsizetype slash = key.indexOf(u'/');
        if (slash < 0)
            continue;
        // The map is sorted, so the keys of one section follow each other.
        const QStringView name = key.first(slash);
        if (section != name) {
            section = name;
            if (!out.isEmpty())
                out += '\n';
            if (name.compare(kGeneral, Qt::CaseInsensitive) == 0) {
                out += "[%";
                out += name.toLatin1();
            } else {
                out += '[';
                appendEscapedKey(out, name);
            }
            out += "]\n";
        }
        out += it.value();
    }
    return out;
}

} // namespace ini
