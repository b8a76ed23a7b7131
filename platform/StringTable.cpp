#include "platform/StringTable.h"

#include "platform/ReadRegularFile.h"

#include <QHash>
#include <QReadWriteLock>
#include <QXmlStreamReader>

namespace {
struct BuiltinString
{
    int id;
    const char16_t* text;
};

const BuiltinString kBuiltin[] = {
#include "platform/BuiltinStrings.inc"
};

const QHash<int, QString>& builtin()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        for (const BuiltinString& s : kBuiltin)
            t.insert(s.id, QString::fromUtf16(s.text));
        return t;
    }();
    return table;
}

// The texts of the loaded language file; empty while the built-in language is in use.
QReadWriteLock g_lock;
QHash<int, QString> g_loaded;

constexpr qint64 kMaxLanguageFileSize = 16 * 1024 * 1024;
// Longer than any interface text; a longer one marks a damaged or hostile file.
constexpr qsizetype kMaxTextLength = 4096;

// Reads <strings language="..."><s id="N">text</s>...</strings>. False on anything else. A
// document type declaration is refused: the files need none, and its entity declarations
// would let a small file expand into a huge text.
bool parseLanguageFile(const QByteArray& data, QHash<int, QString>& out)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD || xml.tokenType() == QXmlStreamReader::EntityReference)
            return false;
    }
    if (xml.hasError() || !xml.isStartElement() || xml.name() != QLatin1String("strings"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("s"))
            return false;
        bool ok = false;
        const int id = xml.attributes().value(QLatin1String("id")).toInt(&ok);
        if (!ok || id < 0)
            return false;
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError() || text.size() > kMaxTextLength)
            return false;
        out.insert(id, text);
    }
    if (xml.hasError())
        return false;
    // Nothing but the end of the document may follow.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() || xml.hasError())
            return false;
    }
    return !xml.hasError();
}
} // namespace

QString BuiltinStr(int id)
{
    return builtin().value(id);
}

QString LoadStr(int id)
{
    {
        QReadLocker lock(&g_lock);
        auto it = g_loaded.constFind(id);
        if (it != g_loaded.constEnd())
            return it.value();
    }
    // Texts missing from a language file come from the built-in language.
    return builtin().value(id);
}

bool StringTable::ReadLanguageFile(const QString& path, QHash<int, QString>* out)
{
    out->clear();
    QByteArray data;
    if (!ReadRegularFile(path, data, nullptr, kMaxLanguageFileSize))
        return false;
    QHash<int, QString> texts;
    if (!parseLanguageFile(data, texts))
        return false;
    *out = std::move(texts);
    return true;
}

bool StringTable::LoadLanguageFile(const QString& path)
{
    QHash<int, QString> texts;
    if (!ReadLanguageFile(path, &texts))
        return false;
    QWriteLocker lock(&g_lock);
    g_loaded = std::move(texts);
    return true;
}

void StringTable::InstallTexts(QHash<int, QString> texts)
{
    QWriteLocker lock(&g_lock);
    g_loaded = std::move(texts);
}

void StringTable::ResetToBuiltin()
{
    QWriteLocker lock(&g_lock);
    g_loaded.clear();
}

QHash<int, QString> StringTable::CurrentTexts()
{
    QHash<int, QString> texts = builtin();
    QReadLocker lock(&g_lock);
    for (auto it = g_loaded.constBegin(); it != g_loaded.constEnd(); ++it)
        texts.insert(it.key(), it.value());
    return texts;
}
