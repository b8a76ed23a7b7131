#pragma once

#include "forms/LedDialog.h"
#include "platform/LogFont.h"

#include <QString>

class CGridCtrl;
class CLedAreaObj;
class CPropertyGridItem;
class CPropertyGridWidget;

// The table's own settings: the title (text, font, colour, start and end page) and the grid
// line and background colours, in a property grid. The dialog edits a copy of them; OK puts
// the copy into the table, Cancel changes nothing.
class CLedScreenGridPropertyDlg : public CLedDialog
{
    Q_OBJECT
public:
    // The table members the dialog edits.
    struct TitleBlock
    {
        LogFontRecord font; // the title font (the record's trailing int is not used)
        int showTitle = 0;
        int titleColor = 0;
        int gridColor = 0;
        int backColor = 3;
        QString title;
        int titleStartPage = 1;
        int titleEndPage = 1;

        static TitleBlock From(const CGridCtrl& grid);
        void ApplyTo(CGridCtrl& grid) const;
    };

    CLedScreenGridPropertyDlg(QWidget* parent, CGridCtrl& grid, const CLedAreaObj* area);
    ~CLedScreenGridPropertyDlg() override;

    CPropertyGridWidget* PropertyGrid() const { return m_pGrid; }
    TitleBlock& Block() { return m_block; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void Fill();
    void OnValueChanged(CPropertyGridItem* item);

    CGridCtrl& m_table;
    const CLedAreaObj* m_pAreaObj;
    CPropertyGridWidget* m_pGrid;
    TitleBlock m_block;
};
