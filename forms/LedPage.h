#pragma once

#include <QPointer>
#include <QWidget>

class CDataExchange;

// Base of the modeless pages (property pages, screen-parameter pages): a child window whose
// controls can be made again in another language while the page object, and every member it
// keeps, lives on.
//
// Create makes the controls (BuildControls, on a fresh body widget), puts their texts on by id
// (forms/LedWidgetText.h) and runs OnInitDialog. DestroyControls deletes the controls; until the
// next Create the page has none, and UpdateData does nothing. Pages keep Return and Escape to
// themselves, so a dialog around them does not close.
class CLedPage : public QWidget
{
    Q_OBJECT
public:
    explicit CLedPage(QWidget* parent = nullptr);

    // Makes the controls as a child of `parent` (any earlier controls go first). True when made.
    bool Create(QWidget* parent);
    void DestroyControls();
    bool IsCreated() const { return m_pBody != nullptr; }

    // As the dialogs' (CLedDialog): through DoDataExchange, in one direction, for all controls
    // or only one; false when a check failed. Nothing happens without controls.
    bool UpdateData(bool save = true);
    bool UpdateData(bool save, QWidget* onlyControl);

protected:
    // Builds the controls into `body` (the page's child that holds them).
    virtual void BuildControls(QWidget* body) = 0;
    // After the controls are made and their texts put on; the base version loads them.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    QWidget* Body() const { return m_pBody; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_pBody;
};
