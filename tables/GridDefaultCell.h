#pragma once

#include "tables/GridCell.h"

// The per-grid template of cells: the attributes ordinary cells leave at default, and the
// default row height and column width, measured from its font.
class CGridDefaultCell : public CGridCell
{
    KORV_DECLARE_RUNTIME(CGridDefaultCell)
public:
    CGridDefaultCell();
    ~CGridDefaultCell() override;

    void SetData(intptr_t) override {}
    void SetState(uint32_t) override {}
    uint32_t GetState() const override { return m_nState | CELLSTATE_READONLY; }
    uint32_t GetFormat() const override { return m_nFormat; }
    uint32_t GetMargin() const override { return m_nMargin; }
    const LOGFONTW* GetFont() const override { return m_pLogFont.get(); }
    QFont GetFontObject() const override { return m_Font; }
    // Stores the font, realises it and measures the margin (one space), the default width
    // (" XXXXXXXXXXXX ") and height (3/2 of that text's height).
    void SetFont(const LOGFONTW* lf) override;

    int GetExtraValue() const { return m_nExtraValue; }
    void SetExtraValue(int value) { m_nExtraValue = value; }
    int GetWidth() const { return m_nDefWidth; }
    int GetHeight() const { return m_nDefHeight; }
    void SetWidth(int width) { m_nDefWidth = width; }
    void SetHeight(int height) { m_nDefHeight = height; }

    // The font every grid's default cells start with: the default LED face at 12 pixels.
    static LOGFONTW SystemMessageFont();

protected:
    int m_nDefWidth = 30;
    int m_nDefHeight = 10;
    QFont m_Font;
    int m_nExtraValue = 0;
};
