/*
 * Holds the settings of one animated text and moves them between memory, a byte array and a file.
 * ToBytes and FromBytes are the two halves of one format, so SaveFile and LoadFile add only the
 * path and the disk access. LoadAnimText is the way in for renderings: it switches the object to a
 * path, loads it and hands back a snapshot. The default face is shared by all objects, guarded by
 * a mutex, and read once by each construction.
 */
#include "model/LedAviFileObj.h"

#include "carddata/ContentFile.h"
#include "platform/Archive.h"

#include "platform/AtomicFile.h"
#include <QBuffer>
#include <QMutex>

namespace {

QMutex g_faceMutex;
QString g_defaultFace = QStringLiteral("微软雅黑");

} // namespace

QString CLedAviFileObj::DefaultFaceName()
{
    QMutexLocker lock(&g_faceMutex);
    return g_defaultFace;
}

// Objects that already exist keep the face they copied when they were constructed.
void CLedAviFileObj::SetDefaultFaceName(const QString& face)
{
    QMutexLocker lock(&g_faceMutex);
    g_defaultFace = face;
}

CLedAviFileObj::CLedAviFileObj() : m_strFaceName(DefaultFaceName())
{}

CLedAviFileObj::~CLedAviFileObj() = default;

QByteArray CLedAviFileObj::ToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    // The order and the fixed 32-bit widths are the file format. FromBytes reads the same fields
    // in the same order, so a change here needs the same change there and breaks existing files.
    ar << int32_t(m_nSpeed) << m_strText << m_strFaceName << uint32_t(m_crText) << int32_t(m_nEffect)
       << m_strFontSize << int32_t(m_bBold) << int32_t(m_bItalic) << int32_t(m_bUnderline)
       << int32_t(m_nAlignment);
    // Buffered output has to reach bytes before it is returned.
    ar.Flush();
    return bytes;
}

bool CLedAviFileObj::FromBytes(const QByteArray& bytes, QString* error)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Read into locals: a file that ends early or is malformed changes nothing.
    int32_t speed = 0, effect = 0, bold = 0, italic = 0, underline = 0, alignment = 0;
    uint32_t color = 0;
    QString text, face, size;
    try {
        CArchive ar(&buffer, CArchive::load);
        ar >> speed >> text >> face >> color >> effect >> size >> bold >> italic >> underline >> alignment;
    } catch (const CArchiveException& e) {
        if (error)
            *error = QStringLiteral("%1: not an animated-text file (%2)")
                         .arg(m_strPath, QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when every field was read; bytes left over after the last one are not looked
    // at.
    m_nSpeed = speed;
    m_strText = text;
    m_strFaceName = face;
    m_crText = color;
    m_nEffect = effect;
    m_strFontSize = size;
    m_bBold = bold;
    m_bItalic = italic;
    m_bUnderline = underline;
    m_nAlignment = alignment;
    return true;
}

int CLedAviFileObj::SaveFile(QString* error) const
{
    CAtomicFile file(m_strPath);
    if (m_strPath.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_strPath, file.errorString());
        return 0;
    }
    const QByteArray bytes = ToBytes();
    // A short write returns before commit, so the target is not replaced.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Unable to save Avi File");
        return 0;
    }
    return 1;
}

int CLedAviFileObj::LoadFile(QString* error)
{
    QByteArray bytes;
    if (!CContentFile::ReadRegular(m_strPath, &bytes, error))
        return 0;
    return FromBytes(bytes, error) ? 1 : 0;
}

tagAnimTextSettings CLedAviFileObj::GetSettings() const
{
    tagAnimTextSettings s;
    s.text = m_strText;
    s.crText = m_crText;
    s.effect = m_nEffect;
    s.speed = m_nSpeed;
    s.faceName = m_strFaceName;
    s.fontSize = m_strFontSize;
    s.bold = m_bBold;
    s.italic = m_bItalic;
    s.underline = m_bUnderline;
    s.alignment = m_nAlignment;
    return s;
}

void CLedAviFileObj::CopySettings(const CLedAviFileObj& other)
{
    m_strText = other.m_strText;
    m_crText = other.m_crText;
    m_nEffect = other.m_nEffect;
    m_nSpeed = other.m_nSpeed;
    m_strFaceName = other.m_strFaceName;
    m_strFontSize = other.m_strFontSize;
    m_bBold = other.m_bBold;
    m_bItalic = other.m_bItalic;
    m_bUnderline = other.m_bUnderline;
    m_nAlignment = other.m_nAlignment;
}

bool CLedAviFileObj::LoadAnimText(const QString& path, tagAnimTextSettings* settings, QString* error)
{
    SetFilePath(path);
    const bool ok = LoadFile(error) == 1;
    // Filled even when loading failed, then with the values the object had before; only the return
    // value tells whether they belong to path.
    if (settings)
        *settings = GetSettings();
    return ok;
}
