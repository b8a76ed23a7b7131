#include "platform/LegacyText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char kLegacyCodec[] = "GB18030";
}

QString DecodeLegacyText(const QByteArray& bytes)
{
    QStringDecoder decoder(kLegacyCodec);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    // The decoder keeps an unfinished sequence for the next call, and gives nothing for it
    // when there is none. A line feed never continues a sequence, so decoding one after the
    // text flushes what is pending as a replacement character; the line feed is then cut.
    QString text = decoder.decode(bytes + '\n');
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QByteArray EncodeLegacyText(const QString& text)
{
    QStringEncoder encoder(kLegacyCodec);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}
