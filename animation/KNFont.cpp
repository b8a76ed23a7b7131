#include "KNFont.h"

#include <QFontMetricsF>
#include <QStringList>

CKNFont::CKNFont(const KNFontInfo& info) : m_info(info), m_nPixelSize(PixelSizeOf(info))
{
    // The face from the record first; glyphs it lacks (or the whole text, when it is not installed)
    // come from the default LED face.
    QStringList families;
    const QString face = FaceName();
    if (!face.isEmpty() && face != QLatin1String(kDefaultFace))
        families << face;
    families << QString::fromLatin1(kDefaultFace);
    m_font.setFamilies(families);
    if (m_nPixelSize > 0)
        m_font.setPixelSize(m_nPixelSize);
    m_font.setBold(info.m_nStyle & 1);
    m_font.setItalic(info.m_nStyle & 2);
    m_font.setUnderline(info.m_nStyle & 4);
    m_font.setStrikeOut(info.m_nStyle & 8);
    m_font.setKerning(false);
}

QString CKNFont::FaceName() const
{
    constexpr int kMax = int(sizeof(m_info.m_szFaceName) / sizeof(char16_t));
    int n = 0;
    while (n < kMax && m_info.m_szFaceName[n] != 0)
        ++n;
    return QString::fromUtf16(m_info.m_szFaceName, n).trimmed();
}

QRectF MeasureText(const QString& text, const CKNFont& font)
{
    if (text.isEmpty() || !font.IsUsable())
        return QRectF();
    QFontMetricsF fm(font.Font());
    return QRectF(0, 0, fm.horizontalAdvance(text), fm.lineSpacing());
}
