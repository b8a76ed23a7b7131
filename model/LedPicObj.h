#pragma once

#include "carddata/LedPlayListCardWriter.h"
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

    // Card data: the play list's frames (the body writer is CLedPlayListCardWriter).
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;
    // What the card-data writer needs of a picture or animation area.
    static CLedPlayListCardWriter::Params GetPlayListParams(const CLedAreaObj& area, bool animation,
                                                            int colorMode, int colorSwap, int align);
    // The body of a picture or animation area, its frames rendered by the source.
    static void BuildPlayListData(CLedAreaObj& area, bool animation, CLedCardBuffer& buffer, int colorMode,
                                  int colorSwap, int align,
                                  CLedPlayListCardWriter::IFrameSource* source = nullptr);

    // Property grid: geometry, then the play list with each entry's effect items.
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    int OnPropertySelectionChanged(CPropertyGridItem* item) override;
    int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId) override;
    // The value handler of picture and animation areas.
    static int PlayListValueChanged(CLedAreaObj& area, CPropertyGridItem* item);
    // The in-place buttons of a play-list entry (another picture, the rich-text or table
    // editor) of any area with a play list, then the entry is shown in the preview.
    static int PlayListInplaceButton(CLedAreaObj& area, CPropertyGridItem* item, int buttonId);

    // Filter of the picture file dialog.
    static constexpr const char* kPictureFilter = "(*.bmp,*.png,*.jpg,*.gif)|*.bmp;*jpg;*.png;*.gif;";
};
