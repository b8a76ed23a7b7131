/*
 * Implements the picture area as a thin layer over the common area and its play list. Preview,
 * card data and property events are forwarded to CPlayListArea with this object as the argument,
 * so a change there reaches this area too. Only the archive order and the layout of the property
 * grid are decided here.
 */
#include "model/LedPicObj.h"

#include "model/LedAreaPropertyGrid.h"
#include "model/PlayListArea.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

KORV_IMPLEMENT_SERIAL(CLedPicObj, CLedAreaObj, 0)

CLedPicObj::CLedPicObj()
{
    m_nTypeCode = AREA_PICTURE;
}

CLedPicObj::CLedPicObj(const QString& name) : CLedAreaObj(name, 64, 64)
{
    m_crDesign = 0x0C64C8;
    m_nTypeCode = AREA_PICTURE;
}

CLedPicObj::~CLedPicObj() = default;

void CLedPicObj::Serialize(CArchive& ar)
{
    CLedAreaObj::Serialize(ar);
    // Set again after the base class has loaded its fields, so the area is a picture area whatever
    // they contained.
    if (ar.IsLoading())
        m_nTypeCode = AREA_PICTURE;
    // The play list follows the base fields in the archive; storing and loading share this order,
    // so moving the call would break existing projects.
    m_fileList.Serialize(ar);
}

void CLedPicObj::SetPreviewWindow(IAreaPreviewWindow* window)
{
    CPlayListArea::SetPreviewWindow(*this, window);
}

void CLedPicObj::BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align)
{
    CPlayListArea::BuildCardData(*this, false, buffer, colorMode, colorSwap, align);
}

// ---- Property grid

void CLedPicObj::FillPropertyGrid(CPropertyGrid* grid)
{
    // Without a grid there is nothing to fill, and the call does nothing.
    if (!grid)
        return;
    CPropertyGridItem* category = grid->AddCategory(m_strName);
    CLedAreaPropertyGrid::AddGeometryItems(*this, category);
    // The same constant serves as the text id of the title and as the id of the category.
    CPropertyGridItem* files =
        grid->AddCategory(LoadStr(CLedAreaPropertyGrid::kIdFileList), CLedAreaPropertyGrid::kIdFileList);
    CLedAreaPropertyGrid::AddFileListItems(*this, files);
    category->Expand();
    files->Expand();
}

int CLedPicObj::OnPropertyValueChanged(CPropertyGridItem* item)
{
    return CPlayListArea::ValueChanged(*this, item);
}

int CLedPicObj::OnPropertySelectionChanged(CPropertyGridItem* item)
{
    return CPlayListArea::SelectionChanged(*this, item);
}

int CLedPicObj::OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId)
{
    return CPlayListArea::InplaceButton(*this, item, buttonId);
}
