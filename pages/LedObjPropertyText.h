#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

class CLedTextObj;
class QButtonGroup;
class QPlainTextEdit;
class QPushButton;

// The page of a text area: the text with its font, size, colour and style, single or multiple
// lines with a line spacing, the entry effect, speed and stay time, and the area's name,
// rectangle and border (the base page). Each change is stored at once and the area's preview
// renders the text again; the page shows how many pages the preview made.
//
// Sizes are points at a fixed 96 dpi (12 points are 16 pixels). Faces come from the installed
// families; a stored face that is not installed, or a stored size the list lacks, is listed as
// it is and kept.
class CLedObjPropertyText : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyText(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;
    void ExchangeRect(bool fromObject) override;
    void RepaintPreview() override;

    // The page count the label shows (-1: none known).
    int PageCount() const { return m_nPageCount; }
    // The installed faces the list offers (read once).
    static const QStringList& InstalledFaces();

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;
    EffectMembers AreaEffects() const override;
    void OnEffectChosen() override;

private:
    void FillColorList();
    void UpdatePageCount();
    void OnChangeFace();
    void OnImportText();

    CLedTextObj* m_pText = nullptr;
    QString m_strFaceName;
    int m_nFontSize = 12; // points; -1 for a stored height the list does not hold
    int m_nColorIndex = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bUnderline = 0;
    int m_bMultiLine = 0;
    QString m_strText;
    int m_nLineSpacing = 1;
    int m_nPageCount = -1;

    QPointer<QComboBox> m_comboFace;
    QPointer<QComboBox> m_comboSize;
    QPointer<QComboBox> m_comboColor;
    QPointer<QCheckBox> m_checkBold;
    QPointer<QCheckBox> m_checkItalic;
    QPointer<QCheckBox> m_checkUnderline;
    QPointer<QButtonGroup> m_groupLines;
    QPointer<QPlainTextEdit> m_editText;
    QPointer<QPushButton> m_btnImport;
    QPointer<QSpinBox> m_spinLineSpacing;
    QPointer<QLabel> m_labelPages;
};
