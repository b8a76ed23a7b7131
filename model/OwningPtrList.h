#pragma once

#include "platform/Archive.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

// A list of objects that it owns, in list order from the head (index 0) to the
// tail. New content objects are added at the head. Deleting the list, or DeleteAll,
// deletes the objects one by one from the head.
template <class T>
class COwningPtrList
{
public:
    // A vector: an empty list allocates nothing (a project holds one list per area), and
    // the lists are short, so adding at the head costs little.
    using Container = std::vector<T*>;
    using const_iterator = typename Container::const_iterator;
    using const_reverse_iterator = typename Container::const_reverse_iterator;

    COwningPtrList() = default;
    COwningPtrList(const COwningPtrList&) = delete;
    COwningPtrList& operator=(const COwningPtrList&) = delete;
    ~COwningPtrList() { DeleteAll(); }

    int GetCount() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // The list takes ownership.
    T* AddHead(T* item)
    {
        m_items.insert(m_items.begin(), item);
        return item;
    }
    T* AddTail(T* item)
    {
        m_items.push_back(item);
        return item;
    }
    T* InsertAt(int index, T* item)
    {
        m_items.insert(m_items.begin() + index, item);
        return item;
    }

    T* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }
    T* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_items[size_t(index)] : nullptr; }
    // Position from the head; -1 when absent.
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i] == item)
                return int(i);
        }
        return -1;
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    // Removes the item without deleting it; the caller owns it afterwards.
    T* Detach(T* item)
    {
        const int i = IndexOf(item);
        if (i < 0)
            return nullptr;
        m_items.erase(m_items.begin() + i);
        return item;
    }
    // Removes and deletes the item.
    void Delete(T* item) { delete Detach(item); }
    void SwapAt(int a, int b) { std::swap(m_items[size_t(a)], m_items[size_t(b)]); }

    // Deletes every item, from the head; the list is empty afterwards.
    void DeleteAll()
    {
        while (!m_items.empty()) {
            T* item = m_items.front();
            m_items.erase(m_items.begin());
            delete item;
        }
    }
    // Forgets every item without deleting it (their owner is elsewhere).
    void RemoveAll() { m_items.clear(); }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_reverse_iterator rbegin() const { return m_items.rbegin(); }
    const_reverse_iterator rend() const { return m_items.rend(); }

    // Stores the element count and every object from head to tail as an object
    // reference; loading replaces the content with the objects read, each of kind
    // `expected` and owned by this list, appended in file order.
    void SerializeItems(CArchive& ar, const CRuntimeClass* expected)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(uint32_t(m_items.size()));
            for (T* item : m_items)
                ar.WriteObject(item);
            return;
        }
        DeleteAll();
        const uint32_t count = ar.ReadCount(2); // an object reference takes at least 2 bytes
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<T> obj(static_cast<T*>(ar.ReadOwnedObject(expected)));
            if (!obj)
                throw CArchiveException(CArchiveException::badClass,
                                        QStringLiteral("empty entry in an object list"));
            m_items.push_back(obj.get());
            obj.release();
        }
    }

private:
    Container m_items;
};

// Deletes every element of an owning list, from the head.
template <class L>
void DeleteListObjects(L& list)
{
    list.DeleteAll();
}
