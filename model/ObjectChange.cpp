#include "model/ObjectChange.h"

#include "model/ObjHolder.h"
#include "model/PropertyPage.h"

namespace {

ObjectChangeHandler g_handler;

} // namespace

void NotifyObjectChanged(CObjHolder* object, ObjectChange change, const void* source)
{
    if (!object)
        return;
    if (g_handler) {
        g_handler(object, change, source);
        return;
    }
    IPropertyPage* page = object->m_pPropertyPage;
    // The source names the page as a whole object; the interface is one of its bases.
    if (!page || dynamic_cast<const void*>(page) == source)
        return;
    if (change == ObjectChange::Rect)
        page->ExchangeRect(true);
    else
        page->ExchangeObject(false);
}

void SetObjectChangeHandler(ObjectChangeHandler handler)
{
    g_handler = std::move(handler);
}
