#pragma once

#include "KNTypes.h"
#include <QFont>
#include <QRectF>
#include <QRgb>
#include <QString>

// The caller's font block with the Qt font made from it. Sizes of 0 or less make a font that draws
// and measures nothing.
class CKNFont
{
public:
    explicit CKNFont(const KNFontInfo& info);

    static constexpr const char* kDefaultFace = "WenQuanYi Zen Hei Sharp";
    // The em size as the record carries it: the low 16 bits, signed.
    static int PixelSizeOf(const KNFontInfo& info) { return int(int16_t(uint16_t(info.m_nSize))); }

    const KNFontInfo& Info() const { return m_info; }
    const QFont& Font() const { return m_font; }
    int PixelSize() const { return m_nPixelSize; }
    bool IsUsable() const { return m_nPixelSize > 0; }
    QRgb TextColor() const { return QRgb(m_info.m_clrText); }
    QString FaceName() const;

private:
    KNFontInfo m_info;
    int m_nPixelSize;
    QFont m_font;
};

// The text's layout box at the origin: its advance width and the font's line height. An empty text
// or an unusable font gives an empty rectangle.
QRectF MeasureText(const QString& text, const CKNFont& font);
