/*
 * Follows base-class links to answer ancestry questions, and keeps one mutex-guarded map from
 * class name to run-time class.
 */
#include "platform/RuntimeClass.h"

#include <QHash>
#include <QMutex>

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return true;
    }
    return false;
}

namespace {
QMutex g_registryLock;
QHash<QString, const CRuntimeClass*>& registry()
{
    // Built on first use: Register runs during static initialisation, when a namespace-scope map
    // might not be constructed yet.
    static QHash<QString, const CRuntimeClass*> classes;
    return classes;
}
} // namespace

void ClassRegistry::Register(const CRuntimeClass* cls)
{
    QMutexLocker lock(&g_registryLock);
    registry().insert(QString::fromLatin1(cls->m_lpszClassName), cls);
}

const CRuntimeClass* ClassRegistry::Find(const QString& name)
{
    QMutexLocker lock(&g_registryLock);
    return registry().value(name, nullptr);
}
