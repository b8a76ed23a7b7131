#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// Shows a workbook's number the way its cell's number format does: General, fixed decimals,
// thousands separators, percent, scientific, dates and times (built-in ids and simple custom
// codes such as "yyyy-mm-dd hh:mm" or "#,##0.00\" kg\""), with the 1900 or 1904 date system.
// Conditions, fractions and other rarely used parts of the code language fall back to General.
class CNumberFormat
{
public:
    // The code of a built-in format id; empty for General and for ids without a fixed code.
    static QString BuiltinCode(int id);
    // The number as a cell with the code shows it (an empty code is General).
    static QString Format(double value, const QString& code, bool date1904);

    // A code read once, for the many numbers of one cell style: Format gives what the static
    // Format gives with the code, without splitting and reading the code for every number.
    class Code
    {
    public:
        Code() = default; // General
        explicit Code(const QString& code);
        QString Format(double value, bool date1904) const;

    private:
        struct Lexed;
        std::shared_ptr<const Lexed> m_sections; // null for General
    };

    // General: integers as they are, other numbers in at most 11 characters.
    static QString General(double value);
    // Whether the code shows a date or a time.
    static bool IsDateCode(const QString& code);
    // A serial day number as a date and time (the 1900 system counts the day 1900-02-29 that
    // never was, as the spreadsheets do); invalid outside years 1900 (1904) to 9999.
    static QDateTime SerialToDateTime(double serial, bool date1904);
};
