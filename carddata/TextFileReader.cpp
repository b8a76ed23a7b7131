#include "carddata/TextFileReader.h"

#include "carddata/ContentFile.h"

#include <QStringDecoder>

bool CTextFileReader::Read(const QString& path, QString* out, QString* error)
{
    // Bounded like every content file: a huge (or sparse) file is refused before it is read.
    QByteArray bytes;
    if (!CContentFile::ReadRegular(path, &bytes, error))
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        text = gb.isValid() ? QString(gb.decode(bytes)) : QString::fromLatin1(bytes);
    }
    bytes = QByteArray();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    *out = text;
    return true;
}
