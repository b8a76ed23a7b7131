#pragma once

#include "forms/FieldBinder.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The values of one INI file that a window's fields edit, by section and key. Read takes them
// from the file (a key it lacks gives its default); the fields edit them here; Save writes every
// declared value into the file as it is then, in the order they were declared, and leaves its
// other keys as they are. A text's `written` rule says what the file takes of it (nothing: the
// file keeps what it holds).
class CIniValues
{
public:
    using Written = std::function<std::optional<QString>(const QString& value)>;

    explicit CIniValues(QString path);
    CIniValues(const CIniValues&) = delete; // the fields' values refer to this object
    CIniValues& operator=(const CIniValues&) = delete;

    FieldValue<int> Int(const QString& section, const QString& key, int defaultValue);
    FieldValue<QString> Text(const QString& section, const QString& key, const QString& defaultValue,
                             Written written = {});

    // The value of a declared key (0 or empty for another).
    int GetInt(const QString& section, const QString& key) const;
    QString GetText(const QString& section, const QString& key) const;
    void SetInt(const QString& section, const QString& key, int value);
    void SetText(const QString& section, const QString& key, const QString& value);

    void Read();
    // False when the file could not be written (it stays as it was); `error` then tells why.
    bool Save(QString* error = nullptr) const;
    const QString& Path() const { return m_path; }

private:
    struct Entry
    {
        QString section;
        QString key;
        bool isInt = false;
        int number = 0;
        QString text;
        int defaultNumber = 0;
        QString defaultText;
        Written written;
    };
    int IndexOf(const QString& section, const QString& key) const;
    int Declare(Entry entry);

    QString m_path;
    std::vector<Entry> m_entries;
};
