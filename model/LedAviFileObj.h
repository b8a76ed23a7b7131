#pragma once

#include "carddata/LedBitmapList.h"
#include "platform/ColorRef.h"
#include "platform/Object.h"

#include <QByteArray>
#include <QString>

// The settings of an animated-text file (".qvf"): a text with its font, colour, alignment,
// animation effect and speed, which the animation library turns into frames. The file is
// ten archive fields without header; the path is not stored in it.
class CLedAviFileObj : public CObject, public ILedAnimTextSource
{
public:
    CLedAviFileObj();
    ~CLedAviFileObj() override;

    void SetFilePath(const QString& path) { m_strPath = path; }
    // Writes the members to m_strPath, atomically (a failed save leaves the old file).
    // 1 written; 0 with the reason in error.
    int SaveFile(QString* error = nullptr) const;
    // Reads the file at m_strPath. 1 read; 0 with the reason in error, the members unchanged
    // (a truncated or malformed file changes nothing).
    int LoadFile(QString* error = nullptr);

    // The file's bytes for the members, and the members from bytes (false: malformed, nothing changed).
    QByteArray ToBytes() const;
    bool FromBytes(const QByteArray& bytes, QString* error = nullptr);

    // The settings as a rendering uses them; copies another object's settings (not its path).
    tagAnimTextSettings GetSettings() const;
    void CopySettings(const CLedAviFileObj& other);

    // Renderings load the file again before every use.
    bool LoadAnimText(const QString& path, tagAnimTextSettings* settings, QString* error) override;

    // The default face of new files (aviconfig.ini [Property] DefFont, set at start-up).
    static QString DefaultFaceName();
    static void SetDefaultFaceName(const QString& face);

    QString m_strPath;
    QString m_strText;
    COLORREF m_crText = 0x000000FF;
    int m_nEffect = 32;
    int m_nSpeed = 0;
    QString m_strFaceName;
    QString m_strFontSize = QStringLiteral("24");
    int m_bBold = 1;
    int m_bItalic = 0;
    int m_bUnderline = 0;
    int m_nAlignment = 1; // 0 left, 1 centre, 2 right
};
