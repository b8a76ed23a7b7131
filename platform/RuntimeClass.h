#pragma once

#include <QString>

class CObject;

// Run-time class information of a persistent class: its name as written in the
// project archive, its schema number, a factory for loading, and its base class.
struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

// Class name -> run-time class. Loading only creates classes that were registered.
class ClassRegistry
{
public:
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* Find(const QString& name);
};

// Declares the run-time class of a class derived from CObject.
#define KORV_DECLARE_RUNTIME(cls)                                                                            \
public:                                                                                                      \
    static const CRuntimeClass class##cls;                                                                   \
    static const CRuntimeClass* GetThisClass()                                                               \
    {                                                                                                        \
        return &class##cls;                                                                                  \
    }                                                                                                        \
    const CRuntimeClass* GetRuntimeClass() const override                                                    \
    {                                                                                                        \
        return &class##cls;                                                                                  \
    }                                                                                                        \
    static CObject* CreateObject();

// Defines it: name, base class, schema. The factory default-constructs the object, and the
// class is registered by name at static initialisation so that loading can create it.
#define KORV_IMPLEMENT_SERIAL(cls, base, schema)                                                             \
    CObject* cls::CreateObject()                                                                             \
    {                                                                                                        \
        return new cls;                                                                                      \
    }                                                                                                        \
    const CRuntimeClass cls::class##cls = {#cls, schema, &cls::CreateObject, &base::class##base};            \
    [[maybe_unused]] static const bool korv_registered_##cls =                                               \
        (ClassRegistry::Register(&cls::class##cls), true);

// For an abstract or non-creatable class: no factory.
#define KORV_IMPLEMENT_RUNTIME(cls, base)                                                                    \
    CObject* cls::CreateObject()                                                                             \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, nullptr, &base::class##base};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
