#pragma once

#include "KNBaseString.h"

// One character of a text, placed by its container.
class CKNBaseChar : public CKNBaseString
{
public:
    CKNBaseChar(const CKNFont& font, const QString& ch, int index, int length)
        : CKNBaseString(font, ch), m_nIndex(index), m_nLength(length)
    {}

    // The path's matrix (when set), with the translation to the box offset by the character's own
    // origin applied first; the origin argument is not used.
    void SetupTransform(QPainter& g, const QPointF& origin) override;

    int m_nIndex;
    int m_nLength;
};
