#pragma once

#include <QList>
#include <QString>

// One interface language: the menu command that chooses it, its language id (stored in the
// profile), the locale that goes with it, its language file's base name and its direction.
struct LanguageRecord
{
    int command;          // menu command and the text id of its menu item
    int langId;           // the Windows language id kept in "Settings"/"Current Language"
    const char* locale;   // the locale name for dates and numbers ("zh_CN", "en_US", ...)
    const char* fileBase; // Language/<fileBase>.xml
    bool rightToLeft;
    bool builtin; // its texts are the built-in ones; a language file is optional
};

// The four interface languages: Simplified and Traditional Chinese, English, Japanese.
const QList<LanguageRecord>& LanguageRecords();
// The record of a language id, or null.
const LanguageRecord* FindLanguage(int langId);
// The language that start-up loads for a stored language id, chosen by its low byte:
// 4 is Simplified Chinese when the id is exactly 2052, else Traditional; 9 English;
// 0x11 Japanese; anything else Simplified Chinese.
const LanguageRecord& LanguageForStoredId(int storedLangId);
// The file name of a language's file: its base name and ".xml".
QString LanguageFileName(const LanguageRecord& record);
