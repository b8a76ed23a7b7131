#pragma once

#include <QString>
#include <QTemporaryDir>

// Points KORVELANTIS_HOME at a fresh temporary folder for the lifetime of the object,
// so a test never touches the user's data folder.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
