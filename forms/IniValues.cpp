/*
 * Keeps a window's INI settings in memory between reading and saving the file. Declaring a key
 * adds an entry and returns a getter and setter that work on it, so fields never touch the file.
 * Read and Save each open the file anew and go through the declared entries, so keys must be
 * declared before either call to take part.
 */
#include "forms/IniValues.h"

#include "platform/IniFile.h"

CIniValues::CIniValues(QString path) : m_path(std::move(path))
{}

int CIniValues::IndexOf(const QString& section, const QString& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// A key declared twice shares one entry, and case does not matter: "Port" and "PORT" in one
// section are the same. The first declaration's type, default and rule stay. Until Read runs, the
// entry holds its default.
int CIniValues::Declare(Entry entry)
{
    const int i = IndexOf(entry.section, entry.key);
    if (i >= 0)
        return i;
    entry.number = entry.defaultNumber;
    entry.text = entry.defaultText;
    m_entries.push_back(std::move(entry));
    return int(m_entries.size()) - 1;
}

FieldValue<int> CIniValues::Int(const QString& section, const QString& key, int defaultValue)
{
    Entry e;
    e.section = section;
    e.key = key;
    e.isInt = true;
    e.defaultNumber = defaultValue;
    const int i = Declare(std::move(e));
    // Keeps the index and not a pointer, because later declarations may move the entries. Entries
    // are never removed, so the index stays right. This object must outlive the returned value.
    return {[this, i]() -> std::optional<int> { return m_entries[size_t(i)].number; },
            [this, i](const int& v) { m_entries[size_t(i)].number = v; }};
}

FieldValue<QString> CIniValues::Text(const QString& section, const QString& key, const QString& defaultValue,
                                     Written written)
{
    Entry e;
    e.section = section;
    e.key = key;
    e.defaultText = defaultValue;
    e.written = std::move(written);
    const int i = Declare(std::move(e));
    return {[this, i]() -> std::optional<QString> { return m_entries[size_t(i)].text; },
            [this, i](const QString& v) { m_entries[size_t(i)].text = v; }};
}

int CIniValues::GetInt(const QString& section, const QString& key) const
{
    const int i = IndexOf(section, key);
    return i >= 0 ? m_entries[size_t(i)].number : 0;
}

QString CIniValues::GetText(const QString& section, const QString& key) const
{
    const int i = IndexOf(section, key);
    return i >= 0 ? m_entries[size_t(i)].text : QString();
}

// Changes memory only, until Save; an undeclared key is ignored and not added.
void CIniValues::SetInt(const QString& section, const QString& key, int value)
{
    const int i = IndexOf(section, key);
    if (i >= 0)
        m_entries[size_t(i)].number = value;
}

void CIniValues::SetText(const QString& section, const QString& key, const QString& value)
{
    const int i = IndexOf(section, key);
    if (i >= 0)
        m_entries[size_t(i)].text = value;
}

void CIniValues::Read()
{
    const CIniFile ini(m_path);
    for (Entry& e : m_entries) {
        if (e.isInt)
            e.number = ini.GetInt(e.section, e.key, e.defaultNumber);
        else
            e.text = ini.GetString(e.section, e.key, e.defaultText);
    }
}

bool CIniValues::Save(QString* error) const
{
    CIniFile ini(m_path);
    for (const Entry& e : m_entries) {
        if (e.isInt) {
            ini.SetInt(e.section, e.key, e.number);
        } else if (!e.written) {
            // Without a rule the text is written as it is. With one, an empty string from the rule
            // is still written; only no value skips the key.
            ini.SetString(e.section, e.key, e.text);
        } else if (const std::optional<QString> text = e.written(e.text)) {
            ini.SetString(e.section, e.key, *text);
        }
    }
    if (ini.Save())
        return true;
    if (error)
        *error = ini.ErrorString();
    return false;
}
