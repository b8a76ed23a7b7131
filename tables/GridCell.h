#pragma once

#include "tables/GridCellBase.h"

#include <memory>

// The ordinary cell: text, user data, format, colours, font and margin. Attributes left at
// their default (-1, CLR_DEFAULT, no font) are taken from the grid's default cell.
class CGridCell : public CGridCellBase
{
    KORV_DECLARE_RUNTIME(CGridCell)
public:
    CGridCell();
    ~CGridCell() override;

    void SetText(const QString& text) override { m_strText = text; }
    void SwapText(QString& text) override { m_strText.swap(text); }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(intptr_t data) override { m_lParam = data; }
    // Stores the flags with DT_WORDBREAK added; -1 keeps taking the default cell's.
    void SetFormat(uint32_t format) override;
    void SetTextClr(COLORREF clr) override { m_crTextColor = clr; }
    void SetBackClr(COLORREF clr) override { m_crBackColor = clr; }
    // Null frees the own font.
    void SetFont(const LOGFONTW* lf) override;
    void SetMargin(uint32_t margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int, int) override {}

    QString GetText() const override { return m_strText; }
    int GetImage() const override { return m_nImage; }
    intptr_t GetData() const override { return m_lParam; }
    uint32_t GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crTextColor; }
    COLORREF GetBackClr() const override { return m_crBackColor; }
    const LOGFONTW* GetFont() const override;
    // A cell with its own font draws it without anti-aliasing: the quality byte of the
    // stored font becomes 3 (non-antialiased) the first time it is asked for.
    QFont GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    uint32_t GetMargin() const override;
    bool IsDefaultFont() const override { return !m_pLogFont; }
    bool IsEditing() const override { return m_bEditing; }
    void SetEditing(bool editing) override { m_bEditing = editing; }

    void Reset() override;

protected:
    QString m_strText;
    intptr_t m_lParam = 0;
    int m_nImage = -1;
    uint32_t m_nFormat = uint32_t(-1);
    COLORREF m_crTextColor = CLR_DEFAULT;
    COLORREF m_crBackColor = CLR_DEFAULT;
    std::unique_ptr<LOGFONTW> m_pLogFont;
    uint32_t m_nMargin = uint32_t(-1);
    bool m_bEditing = false;
    CGridCtrl* m_pGrid = nullptr;
};
