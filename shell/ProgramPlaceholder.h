#pragma once

#include <QWidget>

class CLedProgramObj;

// Until the design surface comes, the central area shows the current program's areas
// as outlined rectangles with their names, scaled to fit.
class CProgramPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit CProgramPlaceholder(QWidget* parent = nullptr);
    // The program shown (null: none). The caller clears it before the program goes.
    void SetProgram(CLedProgramObj* program);
    CLedProgramObj* GetProgram() const { return m_pProgram; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CLedProgramObj* m_pProgram = nullptr;
};
