#pragma once

#include "pages/LedObjPropertyPartsDlg.h"

class CLedDymanicObj;
class QPushButton;

// The page of a dynamic area: the source file ("打开" chooses it; the current source stays until
// a new one was chosen and read), the text's font, colour and layout, the entry effect, speed
// and stay time, the interval at which the source is checked, and the button that starts or
// stops the area's watcher. The page never writes the area's text: what the watcher reloaded
// stays, and the page loads again when it is told of the reload.
class CLedObjPropertyDymanic : public CLedObjPropertyPartsDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyDymanic(QWidget* parent = nullptr);

protected:
    void BuildControls(QWidget* body) override;
    bool TakeObject(CObjHolder* object) override;
    void ForgetObject() override { m_pDymanic = nullptr; }
    EffectMembers AreaEffects() const override;

private:
    void OnOpenSource();
    void OnStartStop();
    void ShowStartStop();

    CLedDymanicObj* m_pDymanic = nullptr;
    QPointer<QLineEdit> m_editSource;
    QPointer<QSpinBox> m_spinInterval;
    QPointer<QPushButton> m_btnOpen;
    QPointer<QPushButton> m_btnStartStop;
};
