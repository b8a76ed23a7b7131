#pragma once

#include "model/AreaKindTable.h"

#include <QWidget>
#include <memory>
#include <vector>

class CLedObjectPage;
class CObjHolder;

// Hosts one page per kind of object (screen, program, each area kind) and shows the page that
// fits the selected object. Pages are registered before CreatePages, in the order they are
// made; the host owns them. The host forgets its shown object when the object is destroyed,
// whether or not a page holds it.
class CLedPageHost : public QWidget
{
    Q_OBJECT
public:
    explicit CLedPageHost(QWidget* parent = nullptr);
    ~CLedPageHost() override;

    // Registers (or replaces) the page of a kind.
    CLedObjectPage* RegisterPage(LedPageKind kind, std::unique_ptr<CLedObjectPage> page);
    CLedObjectPage* Page(LedPageKind kind) const;

    // Puts the pages in place and shows the remembered object (all pages stay hidden while
    // there is none). A page's controls are made when it first shows an object.
    void CreatePages();
    // Null changes nothing. Otherwise hides every page, shows the object's page, gives it the
    // object and loads it (ExchangeObject(false)); the object is remembered even when no page fits.
    void ShowObject(CObjHolder* object);
    // After a language switch: the controls of every page that has them are made again; the
    // same object shows.
    void RecreatePages();

    CObjHolder* ShownObject() const { return m_pShownObject; }
    // The page showing now, or null.
    CLedObjectPage* CurrentPage() const;

private:
    class CShownObjectWatch;
    void Forget(CObjHolder* object);

    std::vector<std::pair<LedPageKind, std::unique_ptr<CLedObjectPage>>> m_pages;
    CObjHolder* m_pShownObject = nullptr;
    bool m_bCreated = false;                     // CreatePages has run: pages make their controls when shown
    std::unique_ptr<CShownObjectWatch> m_pWatch; // watches a shown object no page holds
};
