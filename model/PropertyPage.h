#pragma once

class CObjHolder;

// An open property page of a content object. The page sets the object's
// m_pPropertyPage to itself while it is open and clears it when it closes.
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
};
