#include "forms/LedPageHost.h"

#include "forms/LedObjectPage.h"
#include "model/ObjHolder.h"
#include "model/PropertyPage.h"

#include <QVBoxLayout>

// Stands in as the page of a shown object that no registered page takes, so the host hears
// when it goes.
class CLedPageHost::CShownObjectWatch : public IPropertyPage
{
public:
    explicit CShownObjectWatch(CLedPageHost* host) : m_pHost(host) {}
    ~CShownObjectWatch() override { Watch(nullptr); }

    void Watch(CObjHolder* object)
    {
        if (m_pObject && m_pObject->m_pPropertyPage == this)
            m_pObject->m_pPropertyPage = nullptr;
        m_pObject = nullptr;
        if (object && !object->m_pPropertyPage) {
            m_pObject = object;
            object->m_pPropertyPage = this;
        }
    }
    void SetObject(CObjHolder*) override {}
    void ExchangeObject(bool) override {}
    void ExchangeRect(bool) override {}
    void RepaintPreview() override {}
    void ObjectDestroyed(CObjHolder* object) override
    {
        if (object != m_pObject)
            return;
        m_pObject = nullptr;
        m_pHost->Forget(object);
    }

private:
    CLedPageHost* m_pHost;
    CObjHolder* m_pObject = nullptr;
};

CLedPageHost::CLedPageHost(QWidget* parent)
    : QWidget(parent), m_pWatch(std::make_unique<CShownObjectWatch>(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CLedPageHost::~CLedPageHost()
{
    m_pWatch.reset();
    // Pages go in reverse order of registration, each letting its object go.
    while (!m_pages.empty())
        m_pages.pop_back();
}

CLedObjectPage* CLedPageHost::RegisterPage(LedPageKind kind, std::unique_ptr<CLedObjectPage> page)
{
    CLedObjectPage* added = page.get();
    connect(added, &CLedObjectPage::objectGone, this, &CLedPageHost::Forget);
    added->hide();
    for (auto& entry : m_pages) {
        if (entry.first == kind) {
            entry.second = std::move(page);
            return added;
        }
    }
    m_pages.emplace_back(kind, std::move(page));
    return added;
}

CLedObjectPage* CLedPageHost::Page(LedPageKind kind) const
{
    for (const auto& entry : m_pages) {
        if (entry.first == kind)
            return entry.second.get();
    }
    return nullptr;
}

CLedObjectPage* CLedPageHost::CurrentPage() const
{
    for (const auto& entry : m_pages) {
        if (entry.second->isVisibleTo(const_cast<CLedPageHost*>(this)))
            return entry.second.get();
    }
    return nullptr;
}

void CLedPageHost::CreatePages()
{
    m_bCreated = true;
    for (auto& entry : m_pages) {
        CLedObjectPage* page = entry.second.get();
        page->hide();
        if (layout()->indexOf(page) < 0)
            layout()->addWidget(page);
    }
    if (m_pShownObject)
        ShowObject(m_pShownObject);
}

void CLedPageHost::ShowObject(CObjHolder* object)
{
    if (!object)
        return;
    for (auto& entry : m_pages)
        entry.second->hide();
    m_pShownObject = object;
    CLedObjectPage* page = Page(PageKindOf(object));
    m_pWatch->Watch(page ? nullptr : object);
    if (!page)
        return;
    // A page's controls are made when it is first shown: most pages of a session never are.
    if (m_bCreated && !page->IsCreated())
        page->Create(this);
    if (page->IsCreated()) // before CreatePages a page has no place to show in
        page->show();
    page->SetObject(object);
    page->ExchangeObject(false);
}

void CLedPageHost::RecreatePages()
{
    // Only the pages that were made are made again; the others are made in the new language
    // when they are first shown.
    for (auto& entry : m_pages) {
        CLedObjectPage* page = entry.second.get();
        if (!page->IsCreated())
            continue;
        page->DestroyControls();
        page->hide();
        page->Create(this);
    }
    CreatePages();
}

void CLedPageHost::Forget(CObjHolder* object)
{
    if (object == m_pShownObject) {
        m_pShownObject = nullptr;
        for (auto& entry : m_pages)
            entry.second->hide();
    }
}
