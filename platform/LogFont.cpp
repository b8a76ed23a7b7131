#include "platform/LogFont.h"

#include "platform/Archive.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <tuple>

QString LOGFONTW::FaceName() const
{
    qsizetype n = 0;
    while (n < 32 && lfFaceName[n] != 0)
        ++n;
    return QString::fromUtf16(lfFaceName, n);
}

void LOGFONTW::SetFaceName(const QString& name)
{
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    // Cut to 31 UTF-16 units without splitting a surrogate pair.
    qsizetype n = qMin<qsizetype>(name.size(), 31);
    if (n == 31 && name.at(30).isHighSurrogate())
        n = 30;
    for (qsizetype i = 0; i < n; ++i)
        lfFaceName[i] = name.at(i).unicode();
}

QByteArray LogFontToBytes(const LogFontRecord& rec)
{
    QByteArray b(kLogFontRecordSize, '\0');
    uchar* p = reinterpret_cast<uchar*>(b.data());
    const LOGFONTW& lf = rec.lf;
    const int32_t ints[5] = {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(ints[i], p + 4 * i);
    const uint8_t bytes[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                              lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    std::memcpy(p + 20, bytes, 8);
    for (int i = 0; i < 32; ++i)
        qToLittleEndian<uint16_t>(lf.lfFaceName[i], p + 28 + 2 * i);
    qToLittleEndian(rec.trailing, p + kLogFontSize);
    return b;
}

bool LogFontFromBytes(const QByteArray& bytes, LogFontRecord& rec)
{
    if (bytes.size() != kLogFontRecordSize)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    LOGFONTW& lf = rec.lf;
    int32_t* ints[5] = {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation, &lf.lfWeight};
    for (int i = 0; i < 5; ++i)
        *ints[i] = qFromLittleEndian<int32_t>(p + 4 * i);
    uint8_t* bytesOut[8] = {&lf.lfItalic,       &lf.lfUnderline,     &lf.lfStrikeOut, &lf.lfCharSet,
                            &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *bytesOut[i] = p[20 + i];
    for (int i = 0; i < 32; ++i)
        lf.lfFaceName[i] = qFromLittleEndian<uint16_t>(p + 28 + 2 * i);
    rec.trailing = qFromLittleEndian<int32_t>(p + kLogFontSize);
    return true;
}

void SerializeLogFont(CArchive& ar, LogFontRecord& rec)
{
    if (ar.IsStoring()) {
        const QByteArray b = LogFontToBytes(rec);
        ar.Write(b.constData(), b.size());
    } else {
        QByteArray b(kLogFontRecordSize, Qt::Uninitialized);
        ar.Read(b.data(), b.size());
        LogFontFromBytes(b, rec);
    }
}

namespace {
// Windows faces of old projects and the installed faces that stand in for them, in order of
// preference. Faces not listed and not installed fall back to the default face.
struct FaceSubstitute
{
    const char16_t* windowsFace;
    const char* substitutes[3];
};
const FaceSubstitute kFaceTable[] = {
    {u"宋体", {}},
    {u"新宋体", {}},
    {u"SimSun", {}},
    {u"NSimSun", {}},
    {u"黑体", {}},
    {u"SimHei", {}},
    {u"微软雅黑", {}},
    {u"Microsoft YaHei", {}},
    {u"楷体", {}},
    {u"楷体_GB2312", {}},
    {u"KaiTi", {}},
    {u"仿宋", {}},
    {u"仿宋_GB2312", {}},
    {u"FangSong", {}},
    {u"隶书", {}},
    {u"幼圆", {}},
    {u"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {u"Tahoma", {"DejaVu Sans"}},
    {u"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {u"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
};
} // namespace

QString DefaultFaceName()
{
    return QStringLiteral("WenQuanYi Zen Hei Sharp");
}

namespace {

// What the font database answered, kept until it changes: asking it costs about 100 us a face
// (a fontconfig look-up), and every text area of a compile asks for its font more than once.
// Guarded by one lock, since compiles run on worker threads.
struct CellKey
{
    QString face; // the resolved face
    int weight;
    bool italic;
    int cell;
    bool operator==(const CellKey& o) const
    {
        return std::tie(face, weight, italic, cell) == std::tie(o.face, o.weight, o.italic, o.cell);
    }
};
size_t qHash(const CellKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.weight, k.italic, k.cell);
}

struct FontResolutionCache
{
    QMutex lock;
    QHash<QString, QString> faces;  // face name of a record -> installed face
    QHash<CellKey, int> pixelSizes; // cell height of a record -> pixel size
    bool watching = false;          // cleared when the application's font database changes
};

FontResolutionCache& Cache()
{
    static FontResolutionCache cache;
    return cache;
}

// Subscribes the cache to the application's font changes once an application exists. The
// signal comes on the interface thread; the cache is cleared there under its lock.
void WatchFontDatabase(FontResolutionCache& cache)
{
    if (cache.watching || !qGuiApp)
        return;
    cache.watching = true;
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { ClearFontResolutionCache(); });
    QObject::connect(qGuiApp, &QObject::destroyed, [] {
        FontResolutionCache& c = Cache();
        QMutexLocker locker(&c.lock);
        c.faces.clear();
        c.pixelSizes.clear();
        c.watching = false;
    });
}

QString ResolveFaceNameUncached(const QString& name)
{
    if (name.isEmpty())
        return DefaultFaceName();
    if (QFontDatabase::hasFamily(name))
        return name;
    for (const FaceSubstitute& row : kFaceTable) {
        if (name.compare(QString::fromUtf16(row.windowsFace), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* sub : row.substitutes) {
            if (sub && QFontDatabase::hasFamily(QLatin1String(sub)))
                return QLatin1String(sub);
        }
        break;
    }
    return DefaultFaceName();
}

// The pixel size whose ascent + descent comes closest to the cell height without exceeding it.
int PixelSizeForCell(QFont font, int cell)
{
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    int size = measured > 0 ? qBound(1, cell * cell / measured, 4096) : cell;
    auto fits = [&](int px) {
        font.setPixelSize(px);
        return QFontMetrics(font).height() <= cell;
    };
    while (size > 1 && !fits(size))
        --size;
    while (size < 4096 && fits(size + 1))
        ++size;
    return size;
}

} // namespace

void ClearFontResolutionCache()
{
    FontResolutionCache& cache = Cache();
    QMutexLocker locker(&cache.lock);
    cache.faces.clear();
    cache.pixelSizes.clear();
}

QString ResolveFaceName(const QString& face)
{
    const QString name = face.trimmed();
    FontResolutionCache& cache = Cache();
    {
        QMutexLocker locker(&cache.lock);
        WatchFontDatabase(cache);
        const auto it = cache.faces.constFind(name);
        if (it != cache.faces.constEnd())
            return *it;
    }
    // Asked without the lock: two threads may both ask for a new face; both get the same answer.
    const QString resolved = ResolveFaceNameUncached(name);
    QMutexLocker locker(&cache.lock);
    cache.faces.insert(name, resolved);
    return resolved;
}

namespace {

// a * b / c rounded half away from zero, in 64 bits.
int MulDivRounded(qint64 a, qint64 b, qint64 c)
{
    const qint64 p = a * b;
    const qint64 q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return int(std::clamp<qint64>(q, INT32_MIN, INT32_MAX));
}

} // namespace

int PointsToFontHeight(int points)
{
    return -MulDivRounded(points, 96, 72);
}

int FontHeightToPoints(int lfHeight)
{
    return MulDivRounded(qAbs(qint64(lfHeight)), 72, 96);
}

QFont LogFontToQFont(const LOGFONTW& lf)
{
    QFont font(ResolveFaceName(lf.FaceName()));
    // LED pixels are on or off: no grey edges, no kerning, full hinting. Bitmap preference is left
    // off: it only steers the choice among faces, and the embedded bitmaps of the default face are
    // used anyway when anti-aliasing is off.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);

    int weight = lf.lfWeight <= 0 ? 400 : qBound(1, int(lf.lfWeight), 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    if (lf.lfHeight < 0) {
        // The character height in pixels.
        font.setPixelSize(lf.lfHeight == INT32_MIN ? 4096 : qMin(-lf.lfHeight, 4096));
    } else if (lf.lfHeight > 0) {
        // The cell height: the pixel size whose line fits it, measured once per face and style.
        const int cell = qMin(lf.lfHeight, 4096);
        const CellKey key{font.family(), int(font.weight()), font.italic(), cell};
        FontResolutionCache& cache = Cache();
        int size = 0;
        {
            QMutexLocker locker(&cache.lock);
            size = cache.pixelSizes.value(key, 0);
        }
        if (size <= 0) {
            size = PixelSizeForCell(font, cell);
            QMutexLocker locker(&cache.lock);
            cache.pixelSizes.insert(key, size);
        }
        font.setPixelSize(size);
    } else {
        // Zero asks for the default size: the program's default text height.
        font.setPixelSize(16);
    }
    return font;
}
