/*
 * Turns a number and a spreadsheet format code into the text a cell shows. Sections cuts the code
 * at its semicolons and Lex makes tokens of each section; Compile keeps them in a Code, so one
 * parse serves many values. Format picks a section by the value's sign and passes it to FormatDate
 * if it holds a date or time token, else to FormatNumber. A Code without tokens goes to General,
 * which both formatters also use for cases of their own.
 */
#include "tables/NumberFormat.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace {

enum class Tok
{
    Literal,
    Placeholder, // 0 # ?
    Dot,
    Comma,
    Percent,
    Exp, // E+ or E-
    At,
    General,
    Date, // y m d h s, [h] [m] [s], AM/PM
};

// `text` is filled only where the kind is not enough: the characters of a literal, which
// placeholder it is, the sign after E, or the date letters in lower case.
struct Token
{
    Tok kind;
    QString text;
};

// Splits a code into its sections at semicolons outside quotes, brackets and escapes.
QStringList Sections(const QString& code)
{
    // Quotes, brackets and backslashes are copied along with the text, since Lex needs them again.
    // The last section is appended even if empty, so the result has at least one entry and Format
    // can use section 0 without a check.
    QStringList out;
    QString cur;
    bool quote = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quote) {
            cur += c;
            quote = c != u'"';
        } else if (bracket) {
            cur += c;
            bracket = c != u']';
        } else if (c == u'\\' && i + 1 < code.size()) {
            cur += c;
            cur += code[++i];
        } else if (c == u';') {
            out.append(cur);
            cur.clear();
        } else {
            quote = c == u'"';
            bracket = c == u'[';
            cur += c;
        }
    }
    out.append(cur);
    return out;
}

// The order of the tests matters: "general" and "am/pm" are tried before single letters, or the m
// in "am/pm" would be read as a month. Each branch leaves `i` on the last character it used,
// because the loop adds one more; that is why "general" adds 6 and not 7.
std::vector<Token> Lex(const QString& s)
{
    std::vector<Token> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            // A quote or bracket that is never closed runs to the end of the section.
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out.push_back({Tok::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                out.push_back({Tok::Literal, QString(s[++i])});
        } else if (c == u'_') {
            ++i; // the width of the next character: a space
            out.push_back({Tok::Literal, QStringLiteral(" ")});
        } else if (c == u'*') {
            ++i; // repeat to fill the column: nothing in a text
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            const QString inner = s.mid(i + 1, stop - i - 1);
            // A run of one letter is elapsed time, and its length is dropped: [hh] and [h] both
            // become "[h]". The brackets stay in the text so that FormatDate can tell it from a
            // plain hour.
            const QString li = inner.toLower();
            if (!li.isEmpty() &&
                (li.count(u'h') == li.size() || li.count(u'm') == li.size() || li.count(u's') == li.size()))
                out.push_back({Tok::Date, QLatin1Char('[') + li.left(1) + QLatin1Char(']')});
            else if (inner.startsWith(u'$')) {
                // The symbol stands between $ and the first hyphen: [$€-407] gives the literal €,
                // and [$-407] gives nothing.
                const QString symbol = inner.mid(1).section(u'-', 0, 0);
                if (!symbol.isEmpty())
                    out.push_back({Tok::Literal, symbol});
            }
            // colours, conditions and locales show nothing
            i = stop;
        } else if (s.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            out.push_back({Tok::General, QString()});
            i += 6;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            out.push_back({Tok::Placeholder, QString(c)});
        } else if (c == u'.') {
            out.push_back({Tok::Dot, QString()});
        } else if (c == u',') {
            out.push_back({Tok::Comma, QString()});
        } else if (c == u'%') {
            out.push_back({Tok::Percent, QString()});
        } else if (lower == u'e' && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // Only the sign is kept with the token. The zeros after it become ordinary
            // placeholders, which FormatNumber counts as exponent digits because they follow this
            // token.
            out.push_back({Tok::Exp, QString(s[++i])});
        } else if (c == u'@') {
            out.push_back({Tok::At, QString()});
        } else if (s.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out.push_back({Tok::Date, QStringLiteral("am/pm")});
            i += 4;
        } else if (s.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out.push_back({Tok::Date, QStringLiteral("a/p")});
            i += 2;
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            // The whole run becomes one token, since its length decides the form: m, mm and mmm
            // all show differently.
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == lower)
                ++j;
            out.push_back({Tok::Date, QString(j - i, lower)});
            i = j - 1;
        } else if (lower == u'b' && i + 1 < s.size() && (s[i + 1] == u'1' || s[i + 1] == u'2')) {
            ++i; // calendar marks
        } else {
            out.push_back({Tok::Literal, QString(c)});
        }
    }
    return out;
}

bool HasDate(const std::vector<Token>& tokens)
{
    for (const Token& t : tokens)
        if (t.kind == Tok::Date)
            return true;
    return false;
}

// Digits of an integer string grouped by thousands.
QString Group(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before a digit when a multiple of three digits is left: 1234567 gets one
        // with 6 and one with 3 digits to go, giving 1,234,567. The test on `i` keeps 123 from
        // starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Works on the absolute value and puts the minus sign in front of the prefix, so -5 under "$0" is
// -$5. `negativeSign` is false when the code has a section of its own for negatives, which then
// brings its own marks.
QString FormatNumber(double value, const std::vector<Token>& tokens, bool negativeSign)
{
    // The first and last placeholder enclose the number part; literals before it go to the prefix
    // and those after it to the suffix. Without a placeholder everything counts as before.
    int first = -1, last = -1;
    for (int i = 0; i < int(tokens.size()); ++i) {
        if (tokens[size_t(i)].kind == Tok::Placeholder) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    QString prefix, suffix;
    int percents = 0;
    bool at = false, general = false;
    for (int i = 0; i < int(tokens.size()); ++i) {
        const Token& t = tokens[size_t(i)];
        const bool before = first < 0 || i < first;
        const bool after = first >= 0 && i > last;
        if (t.kind == Tok::Percent) {
            ++percents;
            (before ? prefix : suffix) += u'%';
        } else if (t.kind == Tok::Literal && (before || after)) {
            (before ? prefix : suffix) += t.text;
        } else if (t.kind == Tok::At) {
            at = true;
        } else if (t.kind == Tok::General) {
            general = true;
        }
    }
    // Each percent sign multiplies by 100 before any rounding: 0.125 under "0.0%" becomes 12.5 and
    // shows 12.5%.
    double v = std::fabs(value);
    for (int i = 0; i < percents; ++i)
        v *= 100;
    const QString sign = negativeSign && value < 0 ? QStringLiteral("-") : QString();
    if (first < 0) {
        if (general || at)
            return sign + prefix + CNumberFormat::General(v) + suffix;
        return sign + prefix + suffix; // only literals: the code shows them
    }

    // The number part: integer placeholders, grouping, decimals, exponent, scaling commas.
    int intZeros = 0, decZeros = 0, decPlaces = 0, expDigits = -1, scale = 0;
    bool dot = false, grouping = false, exp = false, expPlus = false;
    for (int i = first; i <= last; ++i) {
        const Token& t = tokens[size_t(i)];
        if (t.kind == Tok::Exp) {
            exp = true;
            expPlus = t.text == u"+";
            expDigits = 0;
        } else if (t.kind == Tok::Dot && !exp) {
            dot = true;
        } else if (t.kind == Tok::Comma && !dot && !exp) {
            grouping = true;
        } else if (t.kind == Tok::Placeholder) {
            if (exp)
                ++expDigits;
            else if (dot) {
                // `decPlaces` is the precision to round to and `decZeros` the last place that must
                // show even when it is zero. "0.0#" gives 2 and 1, so 1.5 prints as 1.50 and is
                // then cut to 1.5.
                ++decPlaces;
                if (t.text != u"#")
                    decZeros = decPlaces;
            } else if (t.text != u"#") {
                ++intZeros;
            }
        }
    }
    // Commas right after the last placeholder divide by a thousand each.
    for (size_t i = size_t(last) + 1; i < tokens.size() && tokens[i].kind == Tok::Comma; ++i)
        ++scale;
    // 2500000 under "0.0,," has two such commas and shows 2.5. The loop above ends at the last
    // placeholder, so these commas do not switch grouping on.
    for (int i = 0; i < scale; ++i)
        v /= 1000;

    if (!std::isfinite(v))
        return QStringLiteral("#NUM!"); // scaled past what a number holds
    QString number;
    if (exp) {
        // The mantissa and exponent as printed, so rounding carries into the exponent and
        // the smallest numbers keep their digits.
        const QString printed = QString::number(v, 'e', decPlaces);
        // 12345 under "0.00E+00" prints as 1.23e+04; the part before the e is the mantissa, and
        // the exponent 4 is padded to two digits, giving 1.23E+04. After E- a positive exponent
        // gets no sign.
        const qsizetype at = printed.indexOf(u'e');
        const QString m = printed.left(at);
        const int e = printed.mid(at + 1).toInt();
        const QString ed = QString::number(std::abs(e)).rightJustified(std::max(expDigits, 1), u'0');
        number = m + QLatin1Char('E') +
                 (e < 0 ? QStringLiteral("-") : (expPlus ? QStringLiteral("+") : QString())) + ed;
    } else {
        const QString fixed = QString::number(v, 'f', decPlaces);
        const qsizetype point = fixed.indexOf(u'.');
        QString intPart = point < 0 ? fixed : fixed.left(point);
        QString decPart = point < 0 ? QString() : fixed.mid(point + 1);
        // Without a 0 or ? before the point a lone zero is dropped: 0.5 under "#.##" shows .5.
        if (intPart == u"0" && intZeros == 0)
            intPart.clear();
        if (intPart.size() < intZeros)
            intPart = intPart.rightJustified(intZeros, u'0');
        // Grouped after the padding, so that the added zeros count too: 12 under "0,000" is padded
        // to 0012 and shows 0,012.
        if (grouping)
            intPart = Group(intPart);
        while (decPart.size() > decZeros && decPart.endsWith(u'0'))
            decPart.chop(1);
        number = intPart;
        // The point belongs to the code and stays even if no decimals are left: 5 under "0.##"
        // shows "5.".
        if (dot)
            number += QLatin1Char('.') + decPart;
    }
    return sign + prefix + number + suffix;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString FormatDate(double value, const std::vector<Token>& tokens, bool date1904)
{
    // Fractions of seconds shown after "ss."; otherwise the time is rounded to the second.
    int fraction = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Date && tokens[i].text.startsWith(u's') &&
            tokens[i + 1].kind == Tok::Dot) {
            for (size_t j = i + 2; j < tokens.size() && tokens[j].kind == Tok::Placeholder; ++j)
                ++fraction;
        }
    }
    // The value is rounded to the smallest unit shown before it is split into date and time, so a
    // carry reaches every field. 0.999999 under "h:mm" is 86399.9 seconds, rounds to a full day
    // and shows 0:00, not 23:59.
    const double unit = std::pow(10.0, fraction) * 86400.0;
    const double rounded = std::round(value * unit) / unit;
    const QDateTime dt = CNumberFormat::SerialToDateTime(rounded, date1904);
    // A value outside the calendar, such as a negative one, is shown as a plain number.
    if (!dt.isValid())
        return CNumberFormat::General(value);
    // Looked up ahead of the output loop, because the hour usually stands before the AM/PM mark
    // that changes how it is written.
    bool ampm = false;
    for (const Token& t : tokens)
        ampm = ampm || (t.kind == Tok::Date && (t.text == u"am/pm" || t.text == u"a/p"));

    const QDate d = dt.date();
    const QTime tm = dt.time();
    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Tok::Date) {
            if (t.kind == Tok::Literal)
                out += t.text;
            else if (t.kind == Tok::Dot && fraction > 0 && i > 0 && tokens[i - 1].kind == Tok::Date &&
                     tokens[i - 1].text.startsWith(u's')) {
                out += QLatin1Char('.') +
                       QString::number(tm.msec() / int(std::pow(10.0, 3 - std::min(fraction, 3))))
                           .rightJustified(std::min(fraction, 3), u'0');
                // Skips the placeholders whose digits have just been written; otherwise each 0
                // would be output again as a literal zero.
                i += size_t(fraction);
            } else if (t.kind == Tok::Placeholder)
                out += t.text == u"0" ? QStringLiteral("0") : QString();
            else if (t.kind == Tok::Comma)
                out += u',';
            else if (t.kind == Tok::Percent)
                out += u'%';
            continue;
        }
        const QString& s = t.text;
        const int n = int(s.size());
        if (s == u"[h]") {
            // Elapsed units count from serial 0 and do not wrap at a day: 1.5 under "[h]" is 36.
            // The small addend keeps a product that lands just below a whole number from being
            // floored one too low.
            out += QString::number(qint64(std::floor(rounded * 24 + 1e-9)));
        } else if (s == u"[m]") {
            out += QString::number(qint64(std::floor(rounded * 1440 + 1e-9)));
        } else if (s == u"[s]") {
            out += QString::number(qint64(std::floor(rounded * 86400 + 1e-9)));
        } else if (s == u"am/pm") {
            out += tm.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (s == u"a/p") {
            out += tm.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (s[0] == u'y') {
            out +=
                n <= 2 ? QString::number(d.year() % 100).rightJustified(2, u'0') : QString::number(d.year());
        } else if (s[0] == u'd') {
            // One or two letters give the day of the month, three the short weekday and more the
            // full one. dayOfWeek() runs from 1 for Monday, hence the minus one into kDays.
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QString::number(d.day()).rightJustified(2, u'0');
            else if (n == 3)
                out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
        } else if (s[0] == u'h') {
            int h = tm.hour();
            if (ampm) {
                // On the 12-hour clock 13 becomes 1, while 0 and 12 both show as 12.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? QString::number(h).rightJustified(2, u'0') : QString::number(h);
        } else if (s[0] == u's') {
            out +=
                n >= 2 ? QString::number(tm.second()).rightJustified(2, u'0') : QString::number(tm.second());
        } else if (s[0] == u'm') {
            // Minutes after an hour or before seconds; otherwise the month.
            bool minute = false;
            // Only the nearest date token on each side counts, with separators skipped. In "h:mm"
            // the hour before makes it minutes, in "mm:ss" the seconds after do, and in "yyyy/m/d"
            // neither does, so it is the month.
            for (size_t j = i; j-- > 0;) {
                if (tokens[j].kind != Tok::Date)
                    continue;
                minute = tokens[j].text.startsWith(u'h') || tokens[j].text == u"[h]";
                break;
            }
            for (size_t j = i + 1; !minute && j < tokens.size(); ++j) {
                if (tokens[j].kind != Tok::Date)
                    continue;
                minute = tokens[j].text.startsWith(u's') || tokens[j].text == u"[s]";
                break;
            }
            // Three or more letters name a month even next to an hour or seconds. Five give just
            // its first letter, J for January.
            if (minute && n <= 2) {
                out += n == 2 ? QString::number(tm.minute()).rightJustified(2, u'0')
                              : QString::number(tm.minute());
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QString::number(d.month()).rightJustified(2, u'0');
            } else if (n == 3) {
                out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            } else if (n == 5) {
                out += QString::fromLatin1(kMonths[d.month() - 1]).left(1);
            } else {
                out += QString::fromLatin1(kMonths[d.month() - 1]);
            }
        }
    }
    return out;
}

} // namespace

// Codes for the format ids that a workbook uses without spelling them out. An id not listed gives
// a null string, which Compile takes as General.
QString CNumberFormat::BuiltinCode(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    // The short date and date-time ids follow the reader's locale in the spreadsheets; these
    // are their Chinese forms.
    case 14: return QStringLiteral("yyyy/m/d");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy/m/d h:mm");
    case 27:
    case 36:
    case 50:
    case 57: return QString::fromUtf16(u"yyyy\"年\"m\"月\"");
    case 28:
    case 29:
    case 51:
    case 58: return QString::fromUtf16(u"m\"月\"d\"日\"");
    case 30: return QStringLiteral("m-d-yy");
    case 31: return QString::fromUtf16(u"yyyy\"年\"m\"月\"d\"日\"");
    case 32: return QString::fromUtf16(u"h\"时\"mm\"分\"");
    case 33: return QString::fromUtf16(u"h\"时\"mm\"分\"ss\"秒\"");
    case 37:
    case 38: return QStringLiteral("#,##0 ;-#,##0 ");
    case 39:
    case 40: return QStringLiteral("#,##0.00;-#,##0.00");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

QString CNumberFormat::General(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0");
    const double av = std::fabs(value);
    if (av >= 1e11 || av < 1e-5) {
        // Six significant digits with trailing zeros removed from the mantissa only: 1e11 prints
        // as 1.00000E+11 and becomes 1E+11.
        QString s = QString::number(value, 'E', 5); // 1.23457E+11
        const qsizetype e = s.indexOf(u'E');
        QString mant = s.left(e);
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        return mant + s.mid(e);
    }
    // At most 11 characters: the sign, the integer digits, the point and the decimals.
    const int intDigits = av < 1 ? 1 : int(std::floor(std::log10(av))) + 1;
    // 1234.5678 has 4 integer digits, which leaves 11 - 4 - 1 = 6 decimals, and the zeros are cut
    // afterwards. One third gets 9 decimals, a negative number one fewer for its sign, and with 11
    // integer digits the result would be -1, so it is held at 0.
    const int decimals = std::max(0, 11 - (value < 0 ? 1 : 0) - intDigits - 1);
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

// One section with a date or time token is enough. Letters in quotes or in brackets such as [Red]
// do not count, because Lex makes no date tokens of them.
bool CNumberFormat::IsDateCode(const QString& code)
{
    for (const QString& section : Sections(code))
        if (HasDate(Lex(section)))
            return true;
    return false;
}

QDateTime CNumberFormat::SerialToDateTime(double serial, bool date1904)
{
    // Serial 2958465 is 9999-12-31 when counting from 1900. Counting from 1904 the same limit
    // reaches past the year 9999, which the check on the finished date catches.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return QDateTime();
    double days = std::floor(serial);
    qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    // Rounding to milliseconds can fill up the day; a QTime ends at 86399999, so the full day is
    // carried into the date.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += 1;
    }
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else if (days < 60) {
        date = QDate(1899, 12, 31).addDays(qint64(days)); // day 0 shows as 1900-01-00 there
    } else if (days == 60) {
        date = QDate(1900, 2, 28); // the 29th of February 1900 that the spreadsheets count
    } else {
        // The base is one day earlier than for serials below 60, to make up for the extra leap
        // day: 59 is 1900-02-28 and 61 is 1900-03-01.
        date = QDate(1899, 12, 30).addDays(qint64(days));
    }
    if (!date.isValid() || date.year() > 9999)
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The two vectors run in parallel: dates[i] belongs to sections[i], and Compile appends to both
// together.
struct CNumberFormat::Code::Parsed
{
    std::vector<std::vector<Token>> sections;
    std::vector<bool> dates; // whether each section shows a date or a time
};

CNumberFormat::Code::Code() = default;
CNumberFormat::Code::~Code() = default;
CNumberFormat::Code::Code(const Code&) = default;
CNumberFormat::Code& CNumberFormat::Code::operator=(const Code&) = default;

// The result of Compile is not needed: if the code is refused, the object is left without tokens
// and shows General.
CNumberFormat::Code::Code(const QString& code)
{
    Compile(code, this);
}

QString CNumberFormat::Code::Format(double value, bool date1904) const
{
    return CNumberFormat::Format(value, *this, date1904);
}

// `out` is reset first, so a refused code never leaves the tokens of an earlier one behind. False
// is returned only for a code over the length limit, and `error`, which may be null, is written
// only then.
bool CNumberFormat::Compile(const QString& code, Code* out, QString* error)
{
    *out = Code();
    if (code.size() > kMaxCodeLength) {
        if (error)
            *error = QStringLiteral("a number format of %1 characters (at most %2)")
                         .arg(code.size())
                         .arg(kMaxCodeLength);
        return false;
    }
    if (code.isEmpty() || code.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return true;
    // Each call builds a new Parsed and does not alter one in place, so copies of a Code that
    // share the old one keep their format.
    auto parsed = std::make_shared<Code::Parsed>();
    for (const QString& section : Sections(code)) {
        parsed->sections.push_back(Lex(section));
        parsed->dates.push_back(HasDate(parsed->sections.back()));
    }
    out->m_parsed = std::move(parsed);
    return true;
}

QString CNumberFormat::Format(double value, const Code& code, bool date1904)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const Code::Parsed* p = code.m_parsed.get();
    if (!p)
        return General(value);
    size_t section = 0;
    bool negativeSign = true;
    // -2.5 under "0.0;(0.0)" takes the second section and shows (2.5) without a minus. With a
    // single section it uses that one and gets the sign. Zero has its own section only from three
    // up; with two it shares the first.
    if (value < 0 && p->sections.size() >= 2) {
        section = 1;
        negativeSign = false; // the section shows negatives in its own way
    } else if (value == 0 && p->sections.size() >= 3) {
        section = 2;
    }
    QString text = p->dates[section] ? FormatDate(value, p->sections[section], date1904)
                                     : FormatNumber(value, p->sections[section], negativeSign);
    if (text.size() > kMaxTextLength)
        text.truncate(kMaxTextLength);
    return text;
}

QString CNumberFormat::Format(double value, const QString& code, bool date1904)
{
    // Parses the code on every call; a caller with many values for one code should keep a Code and
    // use the overload above.
    Code compiled;
    Compile(code, &compiled); // a code too long to take shows General
    return Format(value, compiled, date1904);
}
