#pragma once

// Builds table-file bytes from the file layout, independently of the grid's writer, and
// reads the hand-written hex fixtures.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>

class GridBytes
{
public:
    GridBytes& Int(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    GridBytes& Byte(uint8_t b)
    {
        m_bytes.append(char(b));
        return *this;
    }
    GridBytes& U16(uint16_t v) { return Byte(uint8_t(v & 0xFF)).Byte(uint8_t(v >> 8)); }
    // Archive string with the Unicode tag.
    GridBytes& Str(const QString& s)
    {
        Byte(0xFF).U16(0xFFFE);
        const int n = int(s.size());
        if (n < 255)
            Byte(uint8_t(n));
        else if (n < 0xFFFE)
            Byte(0xFF).U16(uint16_t(n));
        else
            Byte(0xFF).U16(0xFFFF).Int(n);
        for (QChar c : s)
            U16(c.unicode());
        return *this;
    }
    // 92-byte font record: height, weight, charset, quality and face; the rest zero.
    GridBytes& Font(int32_t height, int32_t weight, uint8_t charset, uint8_t quality, const QString& face)
    {
        Int(height).Int(0).Int(0).Int(0).Int(weight);
        Byte(0).Byte(0).Byte(0).Byte(charset).Byte(0).Byte(0).Byte(quality).Byte(0);
        for (int i = 0; i < 32; ++i)
            U16(i < face.size() ? face[i].unicode() : 0);
        return *this;
    }
    GridBytes& Raw(const QByteArray& b)
    {
        m_bytes.append(b);
        return *this;
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// "xx" bytes, "xx*N" repeats, "#" comments to the end of the line.
inline QByteArray ReadHexFixture(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray out;
    for (QByteArray line : f.readAll().split('\n')) {
        const int hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        for (const QByteArray& tok : line.simplified().split(' ')) {
            if (tok.isEmpty())
                continue;
            const int star = tok.indexOf('*');
            const char b = char(tok.left(star < 0 ? tok.size() : star).toInt(nullptr, 16));
            const int n = star < 0 ? 1 : tok.mid(star + 1).toInt();
            out.append(QByteArray(n, b));
        }
    }
    return out;
}

inline QString FixturePath(const char* name)
{
    return QStringLiteral(KORV_TEST_DATA_DIR "/fixtures/") + QLatin1String(name);
}
