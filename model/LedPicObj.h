#pragma once

#include "model/LedAreaObj.h"

// A picture area: plays a list of pictures, rich-text pages and table pages.
class CLedPicObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedPicObj)
public:
    CLedPicObj(); // for loading
    explicit CLedPicObj(const QString& name);
    ~CLedPicObj() override;

    void Serialize(CArchive& ar) override;
    void SetPreviewWindow(IAreaPreviewWindow* window) override;

    // Card data: the play list's frames (CPlayListArea's body).
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;

    // Property grid: geometry, then the play list with each entry's effect items.
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    int OnPropertySelectionChanged(CPropertyGridItem* item) override;
    int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId) override;

    // The page's "设置以下相同": an effect change of an entry reaches the entries after it too.
    // Not saved: the project file holds the play list alone.
    int m_bApplyToFollowing = 0;
};
