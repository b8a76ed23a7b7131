#pragma once

#include "carddata/LedBitmapList.h"
#include "model/LedAreaObj.h"
#include "platform/TextIds.h"

// An animation area: plays a list of GIF and animated-text files, and keeps the
// settings of one animation file of its own (shown and saved, not sent).
class CLedVideoObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedVideoObj)
public:
    CLedVideoObj(); // for loading
    explicit CLedVideoObj(const QString& name);
    ~CLedVideoObj() override;

    void Serialize(CArchive& ar) override;
    void SetPreviewWindow(IAreaPreviewWindow* window) override;
    // The page's editor of the selected play-list entry, when the area has its page.
    void EditContent() override;

    // Card data: the play list's frames with the animation speed and stay rules.
    void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align) override;

    // Property grid: geometry, stay, frame counts and the area's own animation file.
    void FillPropertyGrid(CPropertyGrid* grid) override;
    int OnPropertyValueChanged(CPropertyGridItem* item) override;
    int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId) override;
    // Lets the user choose the area's animation file; 1 when it changed.
    int ChooseAnimationFile();

    static constexpr int kIdFrameCount = TextId::kTotalFrames;
    static constexpr int kIdValidFrames = TextId::kValidFrames;
    static constexpr int kIdAnimFile = TextId::kAnimationFile;
    static constexpr int kButtonOpen = TextId::kOpen;
    static constexpr const char* kAnimationFilter = "(*.swf,*.avi,*.gif |*.swf;*.avi;*.gif||";

    QString m_strAnimFile;
    CLedBitmapList m_animFrames;
    int m_nAnimEffect = 2;
    int m_nAnimSpeed = 0;
    int m_nAnimStay = 0;
    int m_nTotalFrames = 0;
    int m_nValidFrames = 0;
};
