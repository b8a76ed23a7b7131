#pragma once

#include "forms/LedPage.h"
#include "model/PropertyPage.h"

class CObjHolder;

// A page that edits one content object (screen, program or area) in the page host. It holds
// the object given last to SetObject, and the object points back to it (m_pPropertyPage) while
// it does. The pointers are cleared on both sides when either goes: an object being destroyed
// tells the page, which forgets it and reports objectGone; a page being destroyed, or given
// another object, clears the object's pointer to it. So a hidden page, or pages made again
// after a language switch, never touch a freed object.
class CLedObjectPage : public CLedPage, public IPropertyPage
{
    Q_OBJECT
public:
    explicit CLedObjectPage(QWidget* parent = nullptr);
    ~CLedObjectPage() override;

    CObjHolder* Object() const { return m_pObject; }

    // Stores the object and becomes its page. Overrides keep typed copies and call this first.
    void SetObject(CObjHolder* object) override;
    // The base versions do nothing.
    void ExchangeObject(bool save) override;
    void ExchangeRect(bool save) override;
    void RepaintPreview() override;
    // Forgets the object. Overrides clear their typed copies and call this.
    void ObjectDestroyed(CObjHolder* object) override;

signals:
    // The page's object is being destroyed (compare the pointer only).
    void objectGone(CObjHolder* object);

protected:
    CObjHolder* m_pObject = nullptr;

private:
    void Release();
};
