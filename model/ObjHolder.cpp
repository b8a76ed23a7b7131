/*
 * Supplies do-nothing defaults for the object operations, so a derived class overrides just what
 * it supports.
 */
#include "model/ObjHolder.h"

#include "model/PropertyPage.h"

CObjHolder::~CObjHolder()
{
    // The member is cleared before the call, so the page finds the object already detached.
    // Derived parts are destroyed by now; the page can use CObjHolder's members at most.
    if (IPropertyPage* page = m_pPropertyPage) {
        m_pPropertyPage = nullptr;
        page->ObjectDestroyed(this);
    }
}

void CObjHolder::Serialize(CArchive&)
{}
void CObjHolder::FillPropertyGrid(CPropertyGrid*)
{}
int CObjHolder::OnPropertyValueChanged(CPropertyGridItem*)
{
    return 0;
}
int CObjHolder::OnPropertySelectionChanged(CPropertyGridItem*)
{
    return 0;
}
int CObjHolder::OnPropertyInplaceButton(CPropertyGridItem*, int)
{
    return 0;
}
void CObjHolder::WriteAreaHeader(CLedCardBuffer&, uint32_t, int)
{}
void CObjHolder::BuildCardData(CLedCardBuffer&, int, int, int)
{}
tagUsbExportResult CObjHolder::WriteUsbConfig(const QString&)
{
    return {};
}
tagUsbExportResult CObjHolder::ExportUsbData(const QString&)
{
    return {};
}
