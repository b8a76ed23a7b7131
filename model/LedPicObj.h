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
};
