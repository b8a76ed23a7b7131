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
    // Spreadsheet programs take format codes of at most this many characters.
    static constexpr int kMaxCodeLength = 255;
    // The most a cell's shown text may hold (a spreadsheet cell's limit).
    static constexpr int kMaxTextLength = 32767;

    // A code taken apart once, to show any number of cells. A default one is General.
    class Code
    {
    public:
        Code();
        ~Code();
        Code(const Code&);
        Code& operator=(const Code&);
        // The code taken apart (General when it is too long to take).
        explicit Code(const QString& code);
        // A number shown as this code shows it.
        QString Format(double value, bool date1904) const;

    private:
        friend class CNumberFormat;
        struct Parsed;
        std::shared_ptr<const Parsed> m_parsed;
    };

    // The code taken apart; false, with the reason in *error (when given), for a code longer
    // than kMaxCodeLength.
    static bool Compile(const QString& code, Code* out, QString* error = nullptr);
    // The number as a cell with the code shows it. Infinite and undefined numbers show as the
    // spreadsheet programs show them, "#NUM!".
    static QString Format(double value, const Code& code, bool date1904);
    // The code of a built-in format id; empty for General and for ids without a fixed code.
    static QString BuiltinCode(int id);
    // The number as a cell with the code shows it (an empty code is General, and so is a code
    // longer than kMaxCodeLength).
    static QString Format(double value, const QString& code, bool date1904);
    // General: integers as they are, other numbers in at most 11 characters.
    static QString General(double value);
    // Whether the code shows a date or a time.
    static bool IsDateCode(const QString& code);
    // A serial day number as a date and time (the 1900 system counts the day 1900-02-29 that
    // never was, as the spreadsheets do); invalid outside years 1900 (1904) to 9999.
    static QDateTime SerialToDateTime(double serial, bool date1904);
};
