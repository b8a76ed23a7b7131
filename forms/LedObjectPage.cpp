/*
 * Keeps the pointers between a page and its object in step: SetObject links both sides, Release
 * unlinks both, and ObjectDestroyed drops only the page's side.
 */
#include "forms/LedObjectPage.h"

#include "model/ObjHolder.h"

CLedObjectPage::CLedObjectPage(QWidget* parent) : CLedPage(parent)
{}

CLedObjectPage::~CLedObjectPage()
{
    Release();
}

void CLedObjectPage::Release()
{
    // Another page may have taken the object since; its link must then stay.
    if (m_pObject && m_pObject->m_pPropertyPage == this)
        m_pObject->m_pPropertyPage = nullptr;
    m_pObject = nullptr;
}

void CLedObjectPage::SetObject(CObjHolder* object)
{
    if (object != m_pObject)
        Release();
    m_pObject = object;
    if (object)
        object->m_pPropertyPage = this;
}

void CLedObjectPage::ExchangeObject(bool)
{}

void CLedObjectPage::ExchangeRect(bool)
{}

void CLedObjectPage::RepaintPreview()
{}

void CLedObjectPage::ObjectDestroyed(CObjHolder* object)
{
    if (object != m_pObject)
        return;
    m_pObject = nullptr; // the object cleared its own pointer
    emit objectGone(object);
}
