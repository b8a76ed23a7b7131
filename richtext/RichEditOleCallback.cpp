/*
 * Keeps a document's storage counter in a named QObject child of the document, so attach() finds
 * the same counter again and the numbers go on instead of restarting at 1.
 */
#include "RichEditOleCallback.h"

#include <QTextDocument>

namespace {
const char kObjectName[] = "scrivane-ole-callback";
}

RichEditOleCallback::RichEditOleCallback(QTextDocument* document) : QObject(document)
{
    setObjectName(QLatin1String(kObjectName));
}

QString RichEditOleCallback::GetNewStorage()
{
    ++m_nStorages;
    return QStringLiteral(" REOLEStorage%1 ").arg(m_nStorages);
}

RichEditOleCallback* RichEditOleCallback::attachedTo(const QTextDocument* document)
{
    if (!document)
        return nullptr;
    QObject* child = document->findChild<QObject*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    // The search goes by name alone, so a direct child of another type with that name gives
    // nullptr here.
    return dynamic_cast<RichEditOleCallback*>(child);
}

RichEditOleCallback* RichEditOleCallback::attach(QTextDocument* document)
{
    if (!document)
        return nullptr;
    if (RichEditOleCallback* existing = attachedTo(document))
        return existing;
    return new RichEditOleCallback(document);
}
