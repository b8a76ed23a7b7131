#pragma once

#include "carddata/LedBitmapList.h"
#include "model/LedAreaObj.h"

// An animation area: plays a list of GIF and animated-text files, and keeps the
// settings of one animation file of its own.
class CLedVideoObj : public CLedAreaObj
{
    KORV_DECLARE_RUNTIME(CLedVideoObj)
public:
    CLedVideoObj(); // for loading
    explicit CLedVideoObj(const QString& name);
    ~CLedVideoObj() override;

    void Serialize(CArchive& ar) override;
    void SetPreviewWindow(IAreaPreviewWindow* window) override;

    QString m_strAnimFile;
    CLedBitmapList m_animFrames;
    int m_nAnimEffect = 2;
    int m_nAnimSpeed = 0;
    int m_nAnimStay = 0;
    int m_nTotalFrames = 0;
    int m_nValidFrames = 0;
};
