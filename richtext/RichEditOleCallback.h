#pragma once

#include <QObject>
#include <QString>

class QTextDocument;

// Gives a document's embedded pictures their storage names: " REOLEStorage1 ",
// " REOLEStorage2 ", ... (one blank before and after), counted per callback. A callback
// is attached to a document as its child and lives as long as the document.
class RichEditOleCallback : public QObject
{
public:
    explicit RichEditOleCallback(QTextDocument* document);

    // The name of the next storage: the counter goes up by one.
    QString GetNewStorage();

    // The callback attached to the document, or nullptr.
    static RichEditOleCallback* attachedTo(const QTextDocument* document);
    // The attached callback, attaching a new one when there is none.
    static RichEditOleCallback* attach(QTextDocument* document);

private:
    int m_nStorages = 0;
};
