/*
 * Expands a user text in one left-to-right pass: ordinary characters are copied, and each
 * recognised conversion takes the next value, already a string, whatever its letter.
 */
#include "platform/TextFormat.h"

QString FormatText(const QString& text, const QStringList& values)
{
    QString out;
    out.reserve(text.size() + 16);
    int next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        if (text.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // Flags, width and length modifiers, then the conversion letter.
        qsizetype j = i + 1;
        while (j < text.size() && QStringLiteral("-+ #0123456789.lhL").contains(text.at(j)))
            ++j;
        if (j < text.size() && QStringLiteral("sdiuxXc").contains(text.at(j))) {
            QString value = next < values.size() ? values.at(next) : QString();
            ++next;
            // A plain width right-aligns, as printf would.
            const QString spec = text.mid(i + 1, j - i - 1);
            bool ok = false;
            // The whole spec must parse as a number: "%5d" with "42" gives three spaces and "42",
            // while "%.2d" adds no padding.
            const int width = spec.startsWith(QLatin1Char('-')) ? 0 : spec.toInt(&ok);
            if (ok && width > value.size() && width < 256)
                value = value.rightJustified(width, QLatin1Char(' '));
            out += value;
            i = j;
            continue;
        }
        // Only the '%' is consumed, so the following characters are scanned as ordinary text: "50%
        // off" comes out unchanged.
        out += c; // not a placeholder
    }
    return out;
}
