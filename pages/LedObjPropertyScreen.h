#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

class CLedScreenObj;
class QLabel;

// The page of a screen: a read-only summary of its controller card and connection (card model,
// communication, width, height, colour type, memory). Screens are edited in the screen-parameter
// dialog; this page writes nothing.
class CLedObjPropertyScreen : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyScreen(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    // false: shows the screen's texts; true: stores nothing.
    void ExchangeObject(bool save) override;

    // The shown texts (tests).
    QString CommModeText() const { return m_strCommMode; }
    QString MemoryText() const { return m_strMemory; }
    QString CardModelText() const { return m_strCardModel; }

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CLedScreenObj* m_pScreen = nullptr;
    QString m_strCommMode;
    QString m_strWidth;
    QString m_strHeight;
    QString m_strColorType;
    QString m_strMemory;
    QString m_strCardModel;
    QLabel* m_labelCommMode = nullptr;
    QLabel* m_labelWidth = nullptr;
    QLabel* m_labelHeight = nullptr;
    QLabel* m_labelColorType = nullptr;
    QLabel* m_labelMemory = nullptr;
    QLabel* m_labelCardModel = nullptr;
};
