#pragma once

class CObjHolder;

// The property page that shows a content object. The page sets the object's
// m_pPropertyPage to itself while it holds the object and clears it when it lets the
// object go (another object, or the page itself goes); the object's destructor tells the
// page, so no page keeps a pointer to a freed object.
class IPropertyPage
{
public:
    virtual ~IPropertyPage() = default;

    virtual void SetObject(CObjHolder* object) = 0;
    // false: copy the object's values into the page's controls; true: the other way.
    virtual void ExchangeObject(bool save) = 0;
    // true: copy the object's x, y, width and height into the page.
    virtual void ExchangeRect(bool save) = 0;
    virtual void RepaintPreview() = 0;
    // The object is being destroyed (called from its destructor: compare the pointer, use
    // nothing of the object). The page forgets it.
    virtual void ObjectDestroyed(CObjHolder* object) = 0;
    // A double click on the object's preview window: the page opens the content's editor.
    virtual void EditContent() {}
};
