/*
 * Holds the fixed table of interface languages and finds records in it, by exact id or by a looser
 * match that always yields one.
 */
#include "shell/LanguageRecord.h"

#include "platform/TextIds.h"

const QList<LanguageRecord>& LanguageRecords()
{
    // Row order matters: LanguageForStoredId picks by index, and CreateLanguageMenu pairs its
    // action names with the rows by position.
    static const QList<LanguageRecord> records = {
        {TextId::kCmdLanguageChinese, 2052, "zh_CN", "China", false, true},
        {TextId::kCmdLanguageTraditional, 1028, "zh_TW", "Traditional", false, false},
        {TextId::kCmdLanguageEnglish, 1033, "en_US", "English", false, false},
        {TextId::kCmdLanguageJapanese, 1041, "ja_JP", "Japanese", false, false},
    };
    return records;
}

const LanguageRecord* FindLanguage(int langId)
{
    for (const LanguageRecord& r : LanguageRecords()) {
        if (r.langId == langId)
            return &r;
    }
    return nullptr;
}

const LanguageRecord& LanguageForStoredId(int storedLangId)
{
    const QList<LanguageRecord>& r = LanguageRecords();
    // Regional variants share a low byte: 2057 (0x0809) gives English, 3076 (0x0C04) Traditional.
    switch (storedLangId & 0xFF) {
    case 0x04: return storedLangId == 2052 ? r[0] : r[1];
    case 0x09: return r[2];
    case 0x11: return r[3];
    default: return r[0];
    }
}

QString LanguageFileName(const LanguageRecord& record)
{
    return QString::fromLatin1(record.fileBase) + QStringLiteral(".xml");
}
