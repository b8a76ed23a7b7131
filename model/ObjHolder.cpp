#include "model/ObjHolder.h"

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
void CObjHolder::WriteUsbConfig(const QString&)
{}
void CObjHolder::ExportUsbData(const QString&)
{}
