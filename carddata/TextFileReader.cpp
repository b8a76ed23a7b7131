#include "carddata/TextFileReader.h"

#include "carddata/LedRegularFile.h"

#include <QFile>
#include <QStringDecoder>

bool CTextFileReader::Read(const QString& path, QString* out)
{
    QFile file;
    if (!CLedRegularFile::Open(file, path))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        text = gb.isValid() ? QString(gb.decode(bytes)) : QString::fromLatin1(bytes);
    }
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    *out = text;
    return true;
}
