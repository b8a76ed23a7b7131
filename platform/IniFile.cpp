#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/LegacyText.h"
#include "platform/ReadRegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {
constexpr qint64 kMaxIniSize = 16 * 1024 * 1024;

struct Line
{
    enum Kind
    {
        other,
        section,
        entry
    };
    Kind kind = other;
    QString raw;   // the line as read, kept for comments and unknown lines
    QString name;  // section name or key
    QString value; // entry value, trimmed
};

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// How a file was encoded; it is written back the same way.
enum class Encoding
{
    utf8,
    utf8Bom,
    utf16Bom, // little-endian with its byte-order mark
    legacy    // the 8-bit code page of files written by the Windows program
};

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kUtf16Bom[] = "\xFF\xFE";

QString decode(const QByteArray& bytes, Encoding& encoding)
{
    if (bytes.startsWith(kUtf8Bom)) {
        encoding = Encoding::utf8Bom;
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith(kUtf16Bom)) {
        encoding = Encoding::utf16Bom;
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return utf16.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        encoding = Encoding::utf8;
        return text;
    }
    encoding = Encoding::legacy;
    return DecodeLegacyText(bytes);
}

QByteArray encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf8Bom: return kUtf8Bom + text.toUtf8();
    case Encoding::utf16Bom: {
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        return kUtf16Bom + QByteArray(utf16.encode(text));
    }
    case Encoding::legacy: return EncodeLegacyText(text);
    case Encoding::utf8: break;
    }
    return text.toUtf8();
}

// Names and values are written as they are, so nothing in them may change the lines of the
// file: a line break would start a line of its own choosing (a section, say), '=' in a key
// would move the split between key and value, ']' would end a section name early, and a key
// that starts with '[' or ';' would read as a section or a comment.
bool breaksLine(const QString& s)
{
    for (QChar c : s) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0)
            return true;
    }
    return false;
}

bool isWritableSection(const QString& section)
{
    return !breaksLine(section) && !section.contains(QLatin1Char(']'));
}

bool isWritableKey(const QString& key)
{
    const QString t = key.trimmed();
    return !t.isEmpty() && !breaksLine(key) && !key.contains(QLatin1Char('=')) &&
           !t.startsWith(QLatin1Char('[')) && !t.startsWith(QLatin1Char(';'));
}

Line parse(const QString& raw, bool inSection)
{
    Line l;
    l.raw = raw;
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return l;
    if (t.startsWith(QLatin1Char('['))) {
        qsizetype end = t.indexOf(QLatin1Char(']'));
        l.kind = Line::section;
        l.name = t.mid(1, end < 0 ? -1 : end - 1).trimmed();
        return l;
    }
    qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0 || !inSection)
        return l;
    l.kind = Line::entry;
    l.name = t.left(eq).trimmed();
    l.value = t.mid(eq + 1).trimmed();
    return l;
}

// Values in matching quotes are read without them.
QString unquote(const QString& v)
{
    if (v.size() >= 2 && v.front() == v.back() &&
        (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        return v.mid(1, v.size() - 2);
    return v;
}

// Windows reads the leading integer of a value: optional sign, then digits (or 0x and hex digits).
int toInt(const QString& value)
{
    const QString v = value.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        negative = v[i++] == QLatin1Char('-');
    int base = 10;
    if (i + 1 < v.size() && v[i] == QLatin1Char('0') &&
        (v[i + 1] == QLatin1Char('x') || v[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    quint64 n = 0;
    for (; i < v.size(); ++i) {
        const ushort c = v[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        n = qMin<quint64>(n * base + quint64(digit), 0xFFFFFFFFull); // a 32-bit value as on Windows
    }
    uint32_t u = uint32_t(n);
    if (negative)
        u = 0u - u;
    return int(u);
}
} // namespace

struct CIniFile::Impl
{
    QString path;
    std::vector<Line> lines;
    QString eol = QStringLiteral("\n");
    Encoding encoding = Encoding::utf8;
    bool readable = true;
    QString error; // why the last Save failed

    qsizetype findSection(const QString& section) const
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::section && same(lines[i].name, section))
                return qsizetype(i);
        }
        return -1;
    }
    // One past the last line of the section starting at `start`.
    size_t sectionEnd(qsizetype start) const
    {
        size_t i = size_t(start) + 1;
        while (i < lines.size() && lines[i].kind != Line::section)
            ++i;
        return i;
    }
    qsizetype findKey(const QString& section, const QString& key) const
    {
        qsizetype s = findSection(section);
        if (s < 0)
            return -1;
        for (size_t i = size_t(s) + 1, end = sectionEnd(s); i < end; ++i) {
            if (lines[i].kind == Line::entry && same(lines[i].name, key))
                return qsizetype(i);
        }
        return -1;
    }
};

CIniFile::CIniFile(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    if (!QFileInfo::exists(path))
        return;
    // Only a regular file is read, and the open never waits (a FIFO in its place cannot hang
    // the program); anything else counts as unreadable and is never replaced.
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes, nullptr, kMaxIniSize)) {
        d->readable = false;
        return;
    }
    QString text = decode(bytes, d->encoding);
    if (text.contains(QLatin1String("\r\n")))
        d->eol = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast(); // the final line ending
    bool inSection = false;
    for (const QString& row : rows) {
        Line l = parse(row, inSection);
        if (l.kind == Line::section)
            inSection = true;
        d->lines.push_back(std::move(l));
    }
}

CIniFile::~CIniFile() = default;

QString CIniFile::GetString(const QString& section, const QString& key, const QString& def) const
{
    qsizetype i = d->findKey(section, key);
    return i < 0 ? def : unquote(d->lines[size_t(i)].value);
}

int CIniFile::GetInt(const QString& section, const QString& key, int def) const
{
    qsizetype i = d->findKey(section, key);
    return i < 0 ? def : toInt(unquote(d->lines[size_t(i)].value));
}

QStringList CIniFile::Sections() const
{
    QStringList out;
    for (const Line& l : d->lines) {
        if (l.kind != Line::section)
            continue;
        bool seen = false;
        for (const QString& s : out)
            seen = seen || same(s, l.name);
        if (!seen)
            out << l.name;
    }
    return out;
}

QStringList CIniFile::Keys(const QString& section) const
{
    QStringList out;
    qsizetype s = d->findSection(section);
    if (s < 0)
        return out;
    for (size_t i = size_t(s) + 1, end = d->sectionEnd(s); i < end; ++i) {
        if (d->lines[i].kind != Line::entry)
            continue;
        bool seen = false;
        for (const QString& k : out)
            seen = seen || same(k, d->lines[i].name);
        if (!seen)
            out << d->lines[i].name;
    }
    return out;
}

bool CIniFile::SetString(const QString& section, const QString& key, const QString& value)
{
    if (!IsWritable(section, key, value))
        return false;
    Line entry;
    entry.kind = Line::entry;
    entry.value = value;
    qsizetype i = d->findKey(section, key);
    if (i >= 0) {
        Line& l = d->lines[size_t(i)];
        entry.name = l.name; // keep the key as the file spells it
        entry.raw = l.name + QLatin1Char('=') + value;
        l = std::move(entry);
        return true;
    }
    entry.name = key;
    entry.raw = key + QLatin1Char('=') + value;
    qsizetype s = d->findSection(section);
    if (s < 0) {
        Line head;
        head.kind = Line::section;
        head.name = section;
        head.raw = QLatin1Char('[') + section + QLatin1Char(']');
        d->lines.push_back(std::move(head));
        d->lines.push_back(std::move(entry));
        return true;
    }
    // After the section's last entry, before the blank lines and comments that end it.
    size_t at = d->sectionEnd(s);
    while (at > size_t(s) + 1 && d->lines[at - 1].kind == Line::other &&
           d->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    d->lines.insert(d->lines.begin() + qsizetype(at), std::move(entry));
    return true;
}

bool CIniFile::SetInt(const QString& section, const QString& key, int value)
{
    return SetString(section, key, QString::number(value));
}

bool CIniFile::IsWritable(const QString& section, const QString& key, const QString& value)
{
    return isWritableSection(section) && isWritableKey(key) && !breaksLine(value);
}

void CIniFile::RemoveKey(const QString& section, const QString& key)
{
    qsizetype i;
    while ((i = d->findKey(section, key)) >= 0)
        d->lines.erase(d->lines.begin() + i);
}

void CIniFile::RemoveSection(const QString& section)
{
    qsizetype s;
    while ((s = d->findSection(section)) >= 0)
        d->lines.erase(d->lines.begin() + s, d->lines.begin() + qsizetype(d->sectionEnd(s)));
}

bool CIniFile::IsReadable() const
{
    return d->readable;
}

bool CIniFile::Save()
{
    d->error.clear();
    if (!d->readable) {
        // Never replace a file whose contents we do not know.
        d->error = QStringLiteral("%1 could not be read, so it is not replaced").arg(d->path);
        return false;
    }
    QString text;
    for (const Line& l : d->lines) {
        text += l.raw;
        text += d->eol;
    }
    const QString dir = QFileInfo(d->path).absolutePath();
    QDir().mkpath(dir);
    CAtomicFile file(d->path);
    if (!file.open(QIODevice::WriteOnly)) {
        d->error = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(text, d->encoding);
    if (file.write(bytes) != bytes.size()) {
        d->error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        d->error = file.errorString();
        return false;
    }
    return true;
}

QString CIniFile::ErrorString() const
{
    return d->error;
}

QString CIniFile::Path() const
{
    return d->path;
}

namespace {
// The one-shot helpers read, change and write whole files: one at a time.
QMutex g_profileLock;
} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& path)
{
    QMutexLocker lock(&g_profileLock);
    return CIniFile(path).GetString(section, key, def);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& path)
{
    QMutexLocker lock(&g_profileLock);
    return CIniFile(path).GetInt(section, key, def);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, QString* error)
{
    QMutexLocker lock(&g_profileLock);
    if (error)
        error->clear();
    CIniFile ini(path);
    if (key.isNull()) {
        ini.RemoveSection(section);
    } else if (value.isNull()) {
        ini.RemoveKey(section, key);
    } else if (!ini.SetString(section, key, value)) {
        if (error)
            *error =
                QStringLiteral("%1: [%2] %3 cannot be written as a line of the file").arg(path, section, key);
        return false;
    }
    if (ini.Save())
        return true;
    if (error)
        *error = ini.ErrorString();
    return false;
}
